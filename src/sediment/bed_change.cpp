#include "sediment/bed_change.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <omp.h>

#include "hydro/cell_passes.h"
#include "model.h"

namespace hov {

namespace {

// Cells per block of the bed changes. A block of BEDCHANGESORT keeps its per-cell
// values and the class terms of every class in the first-level cache.
constexpr int kBedBlock = 256;

// Hard-bottom cells whose new bed would lie below the hard bottom, hardzb > zb1 + dz:
// CtstarP of every class times 0.7 (for the next iteration).
void lower_hard_bottom_capacity(SedimentState& s) {
  for (int j = 1; j <= s.nhard; ++j) {
    const int i = s.idhard(j);
    if (s.hardzb(i) > s.zb1(i) + s.dz(i))
      for (int k = 1; k <= s.nsed; ++k) s.CtstarP(i, k) *= 0.7f;
  }
}

}  // namespace

// dz = c (alphat ws1 (Ctk(.,1) - Ctkstar(.,1)) + Sb(.,1)),  c = morfac dtime/((1 - porosity) rhosed)
void BEDCHANGE(Model& m) {
  auto& s = m.sed;
  const auto& b = m.bnd;
  const float c = s.morfac * m.run.dtime / ((1.0f - s.porosity) * s.rhosed);
  const float ws = s.wsfall(1);
  const Vec<const float> alphat(s.alphat), Ctk = column_of(s.Ctk, 1), Ctkstar = column_of(s.Ctkstar, 1),
                         Sb = column_of(s.Sb, 1);
  const Vec<float> dz(s.dz);
  for_cell_blocks<kBedBlock>(m.grid.ncells, [&](int c0, int c1) {
#pragma omp simd
    for (int i = c0; i <= c1; ++i) dz(i) = c * (alphat(i) * ws * (Ctk(i) - Ctkstar(i)) + Sb(i));
  });
  for (int g = 1; g <= b.ngate; ++g)
    for (int e = b.igateptr(g - 1) + 1; e <= b.igateptr(g); ++e) {
      const int i = b.gatecell(e);
      s.dz(i) = 0.0f;
      if (!s.dzk.empty())
        for (int k = 1; k <= s.nsed; ++k) s.dzk(i, k) = 0.0f;
    }
  lower_hard_bottom_capacity(s);
}

namespace {

// What BEDCHANGESORT reads and writes besides the class columns (taken per class from
// s), and its constants A = (1 - porosity) rhosed and dbmin/2.
struct SortCall {
  SedimentState& s;
  Vec<const int> idry;
  Vec<const float> db1, dbmin0, alphat;  // db1 of layer 1
  Vec<float> dz, db;                     // db of layer 1
  int layer2;                            // the layer below the mixing layer (1 for a bed of one layer)
  float dt, A, morfac, halfmin;
};

// The per-cell values of a run of wet cells r0..r1 (at most kBedBlock) that every
// class uses: delta = db1(.,1), delta' = max(dbmin0, dz_old + dbmin/2), Ddelta =
// delta' - delta and e = Ddelta - dz_old (the downward motion of the layer bottom);
// the sums over the classes sb = sum b/a, sc = sum c/a and sum of the relaxed
// fractions; D; the largest fraction change of the cell.
struct RunValues {
  alignas(32) float delta[kBedBlock], delta1[kBedBlock], ddelta[kBedBlock], e[kBedBlock];
  alignas(32) float sb[kBedBlock], sc[kBedBlock], sum[kBedBlock], D[kBedBlock], change[kBedBlock];
};

// The class terms of class k over the wet cells r0..r1, with P = Ctkstar/max(pbk, 1e-20),
// w = alphat ws(k) and the exchange composition pex = pbk1 (e <= 0) or pbk(.,k,2) (e > 0):
//   a = dt w P + A delta',  b = dt (Sb delta' + w (Ctk delta' - P (pex Ddelta + pbk1 delta))),
//   c = dt w P pex;  sb += b/a, sc += c/a.
// Without Sinks no layer bottom of the run sinks (e <= 0 everywhere) and layer 2 is not
// read; with Sinks it is read in every cell, so that pex is a blend (a load under a mask
// was the slowest instruction of the loop).
template <bool Sinks>
[[gnu::always_inline]] inline void sort_class_terms(const SortCall& q, int k, int r0, int r1, const BlockVec<float>& a,
                                                    const BlockVec<float>& b, const BlockVec<float>& c,
                                                    RunValues& v) {
  SedimentState& s = q.s;
  const int n = r1 - r0 + 1;
  const Vec<const float> Ctkstar = column_of(s.Ctkstar, k), Ctk = column_of(s.Ctk, k), Sb = column_of(s.Sb, k),
                         pbk1 = column_of(s.pbk1, k), pbk = column_of(s.pbk, k, 1), pbk2 = column_of(s.pbk, k, q.layer2),
                         alphat = q.alphat;
  const Vec<float> pbkex = column_of(s.pbkex, k);
  const BlockVec<const float> delta(v.delta, r0, n), delta1(v.delta1, r0, n), ddelta(v.ddelta, r0, n), e(v.e, r0, n);
  const BlockVec<float> sb(v.sb, r0, n), sc(v.sc, r0, n);
  const float ws = s.wsfall(k), dt = q.dt, A = q.A;
#pragma omp simd
  for (int i = r0; i <= r1; ++i) {
    const float p1 = pbk1(i), p2 = Sinks ? pbk2(i) : p1;
    const float pex = e(i) <= 0.0f ? p1 : p2;
    pbkex(i) = pex;
    const float pnow = pbk(i);  // a value: std::max of an element itself keeps the loop scalar
    const float P = Ctkstar(i) / std::max(pnow, 1e-20f), w = alphat(i) * ws;
    a(i) = dt * w * P + A * delta1(i);
    b(i) = dt * (Sb(i) * delta1(i) + w * (Ctk(i) * delta1(i) - P * (pex * ddelta(i) + p1 * delta(i))));
    c(i) = dt * w * P * pex;
    sb(i) += b(i) / a(i);
    sc(i) += c(i) / a(i);
  }
}

// The wet cells r0..r1 of one block (see BEDCHANGESORT); terms(k, t): the class terms
// a, b, c (t = 0, 1, 2) of class k in the thread's scratch. Returns the largest
// fraction change.
template <class Terms>
[[gnu::always_inline]] inline float sort_wet_run(const SortCall& q, int r0, int r1, Terms terms) {
  SedimentState& s = q.s;
  const int n = r1 - r0 + 1, nsed = s.nsed;
  const Vec<const float> db1 = q.db1, dbmin0 = q.dbmin0;
  const Vec<float> dz = q.dz, db = q.db;
  RunValues v;
  const BlockVec<float> delta(v.delta, r0, n), delta1(v.delta1, r0, n), ddelta(v.ddelta, r0, n), e(v.e, r0, n),
      sb(v.sb, r0, n), sc(v.sc, r0, n), sum(v.sum, r0, n), D(v.D, r0, n), change(v.change, r0, n);
  const float halfmin = q.halfmin, morfac = q.morfac;

  // The mixing layer: delta' into db(.,1).
  int sinks = 0;  // cells whose layer bottom sinks (e > 0): they take pex from layer 2
#pragma omp simd reduction(+ : sinks)
  for (int i = r0; i <= r1; ++i) {
    delta(i) = db1(i);
    delta1(i) = std::max(dbmin0(i), dz(i) + halfmin);
    db(i) = delta1(i);
    ddelta(i) = delta1(i) - delta(i);
    e(i) = ddelta(i) - dz(i);
    sinks += e(i) > 0.0f ? 1 : 0;
    sb(i) = 0.0f;
    sc(i) = 0.0f;
    sum(i) = 0.0f;
    change(i) = 0.0f;
  }
  for (int k = 1; k <= nsed; ++k) {
    if (sinks > 0) {
      sort_class_terms<true>(q, k, r0, r1, terms(k, 0), terms(k, 1), terms(k, 2), v);
    } else {
      sort_class_terms<false>(q, k, r0, r1, terms(k, 0), terms(k, 1), terms(k, 2), v);
    }
  }

  // D = (sum b/a)/(1 - sum c/a)
#pragma omp simd
  for (int i = r0; i <= r1; ++i) D(i) = sb(i) / (1.0f - sc(i));

  // dzk = morfac (b + c D)/a; p = (pex e + pbk1 delta + dzk)/delta'; the relaxed fraction
  // max(p/2 + pold/2, 1e-20) into a (spent), summed over the classes.
  for (int k = 1; k <= nsed; ++k) {
    const Vec<const float> pbk1 = column_of(s.pbk1, k), pbkex = column_of(std::as_const(s.pbkex), k),
                           pbk = column_of(s.pbk, k, 1);
    const Vec<float> dzk = column_of(s.dzk, k);
    const BlockVec<float> a = terms(k, 0), relaxed = terms(k, 0), b = terms(k, 1), c = terms(k, 2);
#pragma omp simd
    for (int i = r0; i <= r1; ++i) {
      const float dzki = morfac * (b(i) + c(i) * D(i)) / a(i);
      dzk(i) = dzki;
      const float p = (pbkex(i) * e(i) + pbk1(i) * delta(i) + dzki) / delta1(i);
      relaxed(i) = std::max(0.5f * p + 0.5f * pbk(i), 1e-20f);
      sum(i) += relaxed(i);
    }
  }

  // pbk(.,k,1) = relaxed/sum; change = max over the classes of |pbk - pold|.
  for (int k = 1; k <= nsed; ++k) {
    const Vec<float> pbk = column_of(s.pbk, k, 1);
    const BlockVec<const float> relaxed = terms(k, 0);
#pragma omp simd
    for (int i = r0; i <= r1; ++i) {
      const float pold = pbk(i), p = relaxed(i) / sum(i);
      pbk(i) = p;
      const float largest = change(i);  // a value, as in sort_class_terms
      change(i) = std::max(largest, std::abs(p - pold));
    }
  }

  // dz = morfac D
#pragma omp simd
  for (int i = r0; i <= r1; ++i) dz(i) = morfac * D(i);
  float err = -3.4028235e38f;
  for (int i = r0; i <= r1; ++i) err = std::max(err, change(i));
  return err;
}

// The cells c0..c1 of one block: each run of wet cells as sort_wet_run, a dry cell
// dz = dzk = 0; work: the thread's scratch, 3 nsed kBedBlock floats. Returns the
// largest fraction change of the wet cells (the lowest float without any).
float sort_block(const SortCall& q, int c0, int c1, Vec<float> work) {
  SedimentState& s = q.s;
  float err = -3.4028235e38f;
  for (int r0 = c0; r0 <= c1;) {
    if (q.idry(r0) == 0) {
      q.dz(r0) = 0.0f;
      for (int k = 1; k <= s.nsed; ++k) s.dzk(r0, k) = 0.0f;
      ++r0;
      continue;
    }
    int r1 = r0;
    while (r1 < c1 && q.idry(r1 + 1) != 0) ++r1;
    const int n = r1 - r0 + 1;
    const auto terms = [&work, r0, n](int k, int t) {
      return BlockVec<float>(&work(((k - 1) * 3 + t) * kBedBlock + 1), r0, n);
    };
    err = std::max(err, sort_wet_run(q, r0, r1, terms));
    r0 = r1 + 1;
  }
  return err;
}

}  // namespace

// Per wet active cell, with delta = db1(i,1), delta' = max(dbmin0, dz_old + dbmin/2),
// Ddelta = delta' - delta, e = Ddelta - dz_old, pex = pbk1 (e <= 0) or pbk(.,.,2),
// A = (1 - porosity) rhosed, P = Ctkstar/max(pbk1_now, 1e-20), w = alphat ws(k):
//   a = dt w P + A delta', b = dt (Sb delta' + w (Ctk delta' - P (pex Ddelta + pbk1 delta))),
//   c = dt w P pex; D = (sum b/a)/(1 - sum c/a); dz = morfac D; dzk = morfac (b + c D)/a
//   p = (pex e + pbk1 delta + dzk)/delta'; pbk(.,.,1) = (p + p_old)/2, floored at 1e-20, normalised.
// The cells go in blocks, class by class over the contiguous columns of a block's runs
// of wet cells; each cell's sums over the classes run in class order, so every value
// is that of the cell-by-cell form. The fractions before the call are read from
// pbk(.,.,1) itself until the new ones are stored.
void BEDCHANGESORT(Model& m) {
  auto& s = m.sed;
  const int nt = threads::max_threads();
  const int worksize = 3 * kBedBlock * s.nsed;
  if (s.sortwork.extent(1) < worksize || s.sortwork.extent(2) < nt) s.sortwork.assign(worksize, nt, 0.0f);
  const SortCall q{s,
                   Vec<const int>(m.flow.idry),
                   column_of(std::as_const(s.db1), 1),
                   Vec<const float>(s.dbmin0),
                   Vec<const float>(s.alphat),
                   Vec<float>(s.dz),
                   column_of(s.db, 1),
                   s.pbk.extent(3) >= 2 ? 2 : 1,
                   m.run.dtime,
                   (1.0f - s.porosity) * s.rhosed,
                   s.morfac,
                   0.5f * s.dbmin};
  const float err = max_over_cell_blocks<kBedBlock>(m.grid.ncells, -3.4028235e38f, [&](int c0, int c1) {
    return sort_block(q, c0, c1, column_of(s.sortwork, omp_get_thread_num() + 1));
  });
  s.errpbk = std::max(s.errpbk, err);
  lower_hard_bottom_capacity(s);
}

}  // namespace hov
