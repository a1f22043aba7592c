#include "sediment/bed_change.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include <immintrin.h>
#include <omp.h>

#include "model.h"
#include "platform/simd.h"
#include "platform/threads.h"

namespace hov {

void BEDCHANGE(Model& m) {
  auto& s = m.sed;
  const auto& b = m.bnd;
  const int ncells = m.grid.ncells;
  const float c = s.morfac * m.run.dtime / ((1.0f - s.porosity) * s.rhosed);
  const float ws = s.wsfall(1);
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) s.dz(i) = c * (s.alphat(i) * ws * (s.Ctk(i, 1) - s.Ctkstar(i, 1)) + s.Sb(i, 1));
  for (int g = 1; g <= b.ngate; ++g)
    for (int e = b.igateptr(g - 1) + 1; e <= b.igateptr(g); ++e) {
      const int i = b.gatecell(e);
      s.dz(i) = 0.0f;
      if (!s.dzk.empty())
        for (int k = 1; k <= s.nsed; ++k) s.dzk(i, k) = 0.0f;
    }
  for (int j = 1; j <= s.nhard; ++j) {
    const int i = s.idhard(j);
    if (s.hardzb(i) > s.zb1(i) + s.dz(i))
      for (int k = 1; k <= s.nsed; ++k) s.CtstarP(i, k) *= 0.7f;
  }
}

namespace {

// BEDCHANGESORT works on blocks of cells, class by class over contiguous columns, so
// that the compiler vectorises across cells; each cell's sums over the classes run in
// class order, so every value is that of the cell-by-cell form. The class terms of a
// block are kept in a scratch of the thread (4 nsed kSortBlock floats), so they are
// formed once, and the fractions before the call are read from pbk(.,.,1) itself until
// the new ones are stored. With streaming stores (kStream) the columns the routine only
// writes (db(.,1), pbkex, dzk) are formed in that scratch and copied out (see by_lines);
// without, they are stored in place and pbkex is read back from its column.
constexpr int kSortBlock = 256;
// a, b, c and, with streaming stores, pex of each class
template <bool kStream>
constexpr int kSortTerms = kStream ? 4 : 3;

// With streaming stores, cells 0 .. n - 1 of a column that the routine only writes
// (dst) are formed in the thread's scratch (src) by part(j0, j1), piece by piece, each
// piece copied out at once. The whole 64-byte lines of the destination take streaming
// stores, which write the line without reading it first (a plain store reads each line
// before it writes it); the partial lines at either end, shared with the cells around,
// take plain stores. Short pieces keep the stores spread among the loads of the loops.
// Streaming stores are ordered only by a store fence: each thread ends its share of the
// cells with one (see BEDCHANGESORT). Without streaming stores part(0, n) stores dst
// itself (src is dst).
constexpr int kStreamPiece = 32;  // floats, two whole lines
template <bool kStream, class Part>
[[gnu::always_inline]] inline void by_lines(float* dst, const float* src, int n, Part part) {
  if constexpr (!kStream) {
    part(0, n);
    return;
  }
  constexpr std::uintptr_t kLine = 64;
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(dst) % kLine;
  int j = std::min(n, static_cast<int>((kLine - offset) % kLine / sizeof(float)));
  const auto plain = [&](int j0, int j1) {
    part(j0, j1);
    for (int q = j0; q < j1; ++q) dst[q] = src[q];
  };
  if (j > 0) plain(0, j);
  for (; j + kStreamPiece <= n; j += kStreamPiece) {
    part(j, j + kStreamPiece);
    for (int q = j; q < j + kStreamPiece; q += 4) _mm_stream_ps(dst + q, _mm_loadu_ps(src + q));
  }
  if (j < n) plain(j, n);
}

// The columns and settings of one call. Element c of a cell column is p[c - 1]; the
// column of class k of an array starts k - 1 of its strides further.
struct SortColumns {
  const int* idry;
  const float* db1;  // layer 1
  const float* dbmin0;
  const float* alphat;
  const float* wsfall;  // by class, wsfall[k - 1]
  float* dz;
  float* db;  // layer 1
  const float* Ctkstar;
  const float* Ctk;
  const float* Sb;
  const float* pbk1;
  float* pbk;         // layer 1
  const float* pbk2;  // layer 2
  float* pbkex;
  float* dzk;
  // Between the columns of two classes: Ctkstar, Ctk, Sb, pbk1, pbk, pbkex, dzk.
  std::ptrdiff_t sCtkstar, sCtk, sSb, spbk1, spbk, spbkex, sdzk;
  int nsed;
  float dt, A, morfac, halfmin;
};

// The class terms of the closed form of one cell and class, w = alphat ws:
//   P = Ctkstar/max(pbk, 1e-20), a = dt w P + A delta', c = dt w P pex,
//   b = dt (Sb delta' + w (Ctk delta' - P (pex Ddelta + pbk1 delta)))
struct SortTerms {
  float a, b, c;
};
[[gnu::always_inline]] inline SortTerms sort_terms(float Ctkstar, float pbk, float Ctk, float Sb, float pbk1, float pex,
                                                   float w, float delta, float delta1, float ddelta, float dt, float A) {
  const float P = Ctkstar / std::max(pbk, 1e-20f);
  return SortTerms{dt * w * P + A * delta1, dt * (Sb * delta1 + w * (Ctk * delta1 - P * (pex * ddelta + pbk1 * delta))),
                   dt * w * P * pex};
}

// The exchange composition (into pbkex) and the class terms of one class over the wet
// cells j0 .. j1 - 1 (a, b, c into ta, tb, tc), their shares b/a and c/a added to sb and sc. Without kSinks no
// cell's layer bottom sinks (e <= 0 everywhere): pex is pbk1 and pbk2 is not read.
template <bool kSinks>
[[gnu::always_inline]] inline void sort_class_terms(int j0, int j1, const float* __restrict Ctkstar,
    const float* __restrict Ctk, const float* __restrict Sb, const float* __restrict pbk1,
    const float* __restrict pbk2, const float* __restrict pbk, const float* __restrict alphat,
    const float* __restrict delta, const float* __restrict delta1, const float* __restrict ddelta,
    const float* __restrict e, float* __restrict pbkex, float* __restrict ta, float* __restrict tb,
    float* __restrict tc, float* __restrict sb, float* __restrict sc, float ws, float dt, float A) {
  for (int j = j0; j < j1; ++j) {
    // With kSinks pbk2 is read in every cell, so that the choice is a blend: a load
    // under a mask was the slowest instruction of the loop.
    const float p1 = pbk1[j], p2 = kSinks ? pbk2[j] : p1;
    const float pex = e[j] <= 0.0f ? p1 : p2;
    pbkex[j] = pex;
    const SortTerms t = sort_terms(Ctkstar[j], pbk[j], Ctk[j], Sb[j], pbk1[j], pex, alphat[j] * ws, delta[j],
                                   delta1[j], ddelta[j], dt, A);
    ta[j] = t.a;
    tb[j] = t.b;
    tc[j] = t.c;
    sb[j] += t.b / t.a;
    sc[j] += t.c / t.a;
  }
}

// Class changes dzk of one class over the wet cells j0 .. j1 - 1 and its relaxed
// fractions (into ta, whose a is then spent), their sum added to sum.
[[gnu::always_inline]] inline void sort_class_changes(int j0, int j1, const float* __restrict pbk1,
    const float* __restrict pbkex, const float* __restrict pbk, const float* __restrict delta,
    const float* __restrict delta1, const float* __restrict e, const float* __restrict D, float* __restrict ta,
    const float* __restrict tb, const float* __restrict tc, float* __restrict dzk, float* __restrict sum,
    float morfac) {
  for (int j = j0; j < j1; ++j) {
    const float dzkj = morfac * (tb[j] + tc[j] * D[j]) / ta[j];
    dzk[j] = dzkj;
    const float p = (pbkex[j] * e[j] + pbk1[j] * delta[j] + dzkj) / delta1[j];
    const float relaxed = std::max(0.5f * p + 0.5f * pbk[j], 1e-20f);
    ta[j] = relaxed;
    sum[j] += relaxed;
  }
}

// The normalised fractions of one class over n wet cells (pbk, which held the
// fractions before the call), the largest change of each cell in cell.
[[gnu::always_inline]] inline void sort_class_fractions(int n, const float* __restrict relaxed,
    const float* __restrict sum, float* __restrict pbk, float* __restrict cell) {
  for (int j = 0; j < n; ++j) {
    const float pold = pbk[j], p = relaxed[j] / sum[j];
    pbk[j] = p;
    cell[j] = std::max(cell[j], std::abs(p - pold));
  }
}

// The wet cells i0 + 1 .. i1 (see BEDCHANGESORT), at most kSortBlock of them, with
// the thread's scratch work; returns the largest fraction change.
template <bool kStream>
[[gnu::always_inline]] inline float sort_wet_run(const SortColumns& c, int i0, int i1, float* work) {
  const int n = i1 - i0;
  const float dt = c.dt, A = c.A, morfac = c.morfac, halfmin = c.halfmin;
  // Per cell: delta, delta', Ddelta, e, the sums over the classes, D.
  alignas(32) float delta[kSortBlock], delta1[kSortBlock], ddelta[kSortBlock], e[kSortBlock];
  alignas(32) float sb[kSortBlock], sc[kSortBlock], D[kSortBlock], sum[kSortBlock], cell[kSortBlock];
  alignas(32) float dzks[kStream ? kSortBlock : 1];  // dzk of a class, with streaming stores
  int sinks = 0;  // cells whose layer bottom sinks (e > 0): they take pex from layer 2
  by_lines<kStream>(c.db + i0, delta1, n, [&](int j0, int j1) {
    const float* __restrict db1 = c.db1 + i0;
    const float* __restrict dbmin0 = c.dbmin0 + i0;
    const float* __restrict dz = c.dz + i0;
    float* __restrict db = c.db + i0;
    for (int j = j0; j < j1; ++j) {
      const float d = db1[j], dzold = dz[j];
      const float d1 = std::max(dbmin0[j], dzold + halfmin);
      if constexpr (!kStream) db[j] = d1;
      delta[j] = d;
      delta1[j] = d1;
      ddelta[j] = d1 - d;
      e[j] = (d1 - d) - dzold;
      sinks += e[j] > 0.0f ? 1 : 0;
      sb[j] = 0.0f;
      sc[j] = 0.0f;
      sum[j] = 0.0f;
      cell[j] = 0.0f;
    }
  });
  const float* __restrict alphat = c.alphat + i0;
  // The terms of class k at work + k kSortTerms kSortBlock: a, b, c, pex of kSortBlock
  // each; pex, the exchange composition, is the pbkex column itself without streaming.
  const auto terms = [work](int k, int t) { return work + (k * kSortTerms<kStream> + t) * kSortBlock; };
  const auto pex = [&](int k) { return kStream ? terms(k, 3) : c.pbkex + k * c.spbkex + i0; };
  for (int k = 0; k < c.nsed; ++k) {
    const auto args = std::make_tuple(c.Ctkstar + k * c.sCtkstar + i0, c.Ctk + k * c.sCtk + i0,
                                      c.Sb + k * c.sSb + i0, c.pbk1 + k * c.spbk1 + i0, c.pbk2 + k * c.spbk + i0,
                                      c.pbk + k * c.spbk + i0, alphat, delta, delta1, ddelta, e, pex(k),
                                      terms(k, 0), terms(k, 1), terms(k, 2), sb, sc, c.wsfall[k], dt, A);
    by_lines<kStream>(c.pbkex + k * c.spbkex + i0, pex(k), n, [&](int j0, int j1) {
      if (sinks > 0) {
        std::apply(sort_class_terms<true>, std::tuple_cat(std::make_tuple(j0, j1), args));
      } else {
        std::apply(sort_class_terms<false>, std::tuple_cat(std::make_tuple(j0, j1), args));
      }
    });
  }
  for (int j = 0; j < n; ++j) D[j] = sb[j] / (1.0f - sc[j]);
  for (int k = 0; k < c.nsed; ++k) {
    float* const dzk = kStream ? dzks : c.dzk + k * c.sdzk + i0;
    by_lines<kStream>(c.dzk + k * c.sdzk + i0, dzk, n, [&](int j0, int j1) {
      sort_class_changes(j0, j1, c.pbk1 + k * c.spbk1 + i0, pex(k), c.pbk + k * c.spbk + i0, delta, delta1, e, D,
                         terms(k, 0), terms(k, 1), terms(k, 2), dzk, sum, morfac);
    });
  }
  for (int k = 0; k < c.nsed; ++k) sort_class_fractions(n, terms(k, 0), sum, c.pbk + k * c.spbk + i0, cell);
  float* __restrict dz = c.dz + i0;
  for (int j = 0; j < n; ++j) dz[j] = morfac * D[j];
  float err = -3.4028235e38f;
  for (int j = 0; j < n; ++j) err = std::max(err, cell[j]);
  return err;
}

// Cells i0 + 1 .. i1 (at most kSortBlock): each run of wet cells as sort_wet_run, a dry
// cell dz = dzk = 0. Returns the largest fraction change of the wet cells (the lowest
// float without any).
template <bool kStream>
[[gnu::always_inline]] inline float sort_cells(const SortColumns& c, int i0, int i1, float* work) {
  float err = -3.4028235e38f;
  for (int i = i0; i < i1;) {
    if (c.idry[i] == 0) {
      c.dz[i] = 0.0f;
      for (int k = 0; k < c.nsed; ++k) c.dzk[k * c.sdzk + i] = 0.0f;
      ++i;
      continue;
    }
    int end = i + 1;
    while (end < i1 && c.idry[end] != 0) ++end;
    err = std::max(err, sort_wet_run<kStream>(c, i, end, work));
    i = end;
  }
  return err;
}

// sort_cells with plain and with streaming stores, built for AVX-512, AVX2 and the
// baseline (each thread calls one on its own blocks). The closed form takes five or six
// divisions per class and cell; sixteen lanes a division save a sixth of the time on
// one thread.
HOV_WIDE_VECTOR_CLONES float sort_block(const SortColumns& c, int i0, int i1, float* work) {
  return sort_cells<false>(c, i0, i1, work);
}
HOV_WIDE_VECTOR_CLONES float sort_block_streamed(const SortColumns& c, int i0, int i1, float* work) {
  return sort_cells<true>(c, i0, i1, work);
}

}  // namespace

// Per wet active cell, with delta = db1(i,1), delta' = max(dbmin0, dz_old + dbmin/2),
// Ddelta = delta' - delta, e = Ddelta - dz_old, pex = pbk1 (e <= 0) or pbk(.,.,2),
// A = (1 - porosity) rhosed, P = Ctkstar/max(pbk1_now, 1e-20), w = alphat ws(k):
//   a = dt w P + A delta', b = dt (Sb delta' + w (Ctk delta' - P (pex Ddelta + pbk1 delta))),
//   c = dt w P pex; D = (sum b/a)/(1 - sum c/a); dz = morfac D; dzk = morfac (b + c D)/a
//   p = (pex e + pbk1 delta + dzk)/delta'; pbk(.,.,1) = (p + p_old)/2, floored at 1e-20, normalised.
void BEDCHANGESORT(Model& m, SortStores stores) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int ncells = m.grid.ncells, nsed = s.nsed, nt = threads::max_threads();
  // The bytes one call moves: per cell idry, db1, dbmin0, alphat, dz (read and
  // written), db; per class Ctkstar, Ctk, Sb, pbk1, pbk(.,.,2), pbk(.,.,1) (read and
  // written), pbkex, dzk.
  const double sweep = 4.0 * (7.0 + 9.0 * nsed) * ncells;
  const bool stream =
      stores == SortStores::streaming || (stores == SortStores::by_size && sweep / nt > kSortStreamBytes);
  const int worksize = kSortTerms<true> * kSortBlock * nsed;
  if (s.sortwork.extent(1) < worksize || s.sortwork.extent(2) < nt) s.sortwork.assign(worksize, nt, 0.0f);
  // Layer 2 is read only in runs of cells where some layer bottom sinks (e > 0); a bed
  // of one layer reads layer 1 in its place.
  const int layer2 = s.pbk.extent(3) >= 2 ? 2 : 1;
  const SortColumns c{&f.idry(1),     &s.db1(1, 1),  &s.dbmin0(1),   &s.alphat(1),       &s.wsfall(1),
                      &s.dz(1),       &s.db(1, 1),   &s.Ctkstar(1, 1), &s.Ctk(1, 1),     &s.Sb(1, 1),
                      &s.pbk1(1, 1),  &s.pbk(1, 1, 1), &s.pbk(1, 1, layer2), &s.pbkex(1, 1), &s.dzk(1, 1),
                      s.Ctkstar.extent(1), s.Ctk.extent(1), s.Sb.extent(1), s.pbk1.extent(1), s.pbk.extent(1),
                      s.pbkex.extent(1), s.dzk.extent(1), nsed,
                      m.run.dtime,    (1.0f - s.porosity) * s.rhosed, s.morfac, 0.5f * s.dbmin};
  const int nblocks = (ncells + kSortBlock - 1) / kSortBlock;
  float err = -3.4028235e38f;
#pragma omp parallel num_threads(nt) reduction(max : err)
  {
    float* const work = &s.sortwork(1, omp_get_thread_num() + 1);
    const auto block = stream ? sort_block_streamed : sort_block;
#pragma omp for schedule(static) nowait
    for (int b = 0; b < nblocks; ++b)
      err = std::max(err, block(c, b * kSortBlock, std::min(ncells, (b + 1) * kSortBlock), work));
    if (stream) _mm_sfence();  // this thread's streaming stores land before the region's closing barrier
  }
  s.errpbk = std::max(s.errpbk, err);
  for (int j = 1; j <= s.nhard; ++j) {
    const int i = s.idhard(j);
    if (s.hardzb(i) > s.zb1(i) + s.dz(i))
      for (int k = 1; k <= nsed; ++k) s.CtstarP(i, k) *= 0.7f;
  }
}

}  // namespace hov
