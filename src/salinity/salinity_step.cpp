#include "salinity/salinity_step.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "hydro/momentum_sources.h"
#include "hydro/scalar_coefficients.h"
#include "model.h"
#include "platform/format.h"
#include "platform/simd.h"
#include "platform/threads.h"
#include "salinity/salinity_boundary.h"
#include "solvers/bicgstab.h"
#include "solvers/gauss_seidel.h"
#include "solvers/gmres.h"
#include "solvers/solver_dispatch.h"

namespace hov {

namespace {

// Progress line: 5X, I10, 2X, E13.4, 1X.
std::string progress_line(int n, float rnorm) { return "     " + fw::I(n, 10) + "  " + fw::E(rnorm, 13, 4) + " "; }

}  // namespace

// The once-assembled equation of HYBRID and EXPONENTIAL: aP = (Σ acoef − sp)/relax(5),
// su0 = su, and the relaxed part of the centre coefficient (1 − relax)·aP formed as
// aP − (Σ acoef − sp) with the sum in 64 bits (see sal_relaxed_source_norm).
void sal_relaxed_centre(Model& m) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  SalinityState& s = m.sal;
  const int n = g.ncells;
  if (s.salap.size() != n) s.salap.assign(n, 0.0f);
  if (s.salsu0.size() != n) s.salsu0.assign(n, 0.0f);
  if (s.salaprel.size() != n) s.salaprel.assign(n, 0.0);
  auto& ap = s.salap;
  auto& su0 = s.salsu0;
  auto& aprel = s.salaprel;
  const float relax = f.relax(5);
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) {
    float sum = 0.0f;
    double x = -double(f.sp(i));
    const int nf = g.ncface(i);
    for (int k = 1; k <= nf; ++k) {
      sum += f.acoef(i, k);
      x += f.acoef(i, k);
    }
    ap(i) = (sum - f.sp(i)) / relax;
    aprel(i) = double(ap(i)) - x;
    su0(i) = f.su(i);
  }
}

namespace {

// The arrays of the residual loop as views (their addresses stay in registers while
// the loop stores su), and the face columns of acoef and cell2cell.
struct ResidualArrays {
  Vec<const float> ap, su0, sal;
  Vec<const double> aprel;
  Vec<const int> nface, idry;
  Vec<float> su;
  FixedArray1<const float*, kMaxFaces> acol;
  FixedArray1<const int*, kMaxFaces> ncol;
  int nk;  // face slots of the tables (at most kMaxFaces)
};

// su of cell i, su0 + (aP − (Σ acoef − sp))·S, into sui, and its norm term idry·(r/aP)²
// with r = su − aP·S + nb, nb = Σ acoef·S(N) (an empty row divides by 1 and weighs 0).
// Inlined into each vector clone of the block functions below.
[[gnu::always_inline]] inline float relaxed_term(const ResidualArrays& r, std::ptrdiff_t i, float nb, float& sui) {
  const float api = r.ap(i), si = r.sal(i);
  sui = r.su0(i) + static_cast<float>(r.aprel(i) * si);
  const float nz = api != 0.0f ? 1.0f : 0.0f;
  const float q = (sui - api * si + nb) / (api + (1.0f - nz));
  return static_cast<float>(r.idry(i)) * nz * q * q;
}

// Partial sums of a block's norm: cell j of the block (counted from 0) goes to
// partial sum j mod kNormLanes, each partial sum adds its cells in cell order, and the
// partial sums are combined in the fixed tree of norm_lanes_total. The partial sums
// are independent, so their additions run side by side (lane by lane in a vector
// register) instead of one chain of kSumBlock dependent additions; every path adds
// the same numbers in the same order, so the sum has the same bits everywhere.
constexpr int kNormLanes = 8;

// ((p0 + p4) + (p2 + p6)) + ((p1 + p5) + (p3 + p7)).
[[gnu::always_inline]] inline float norm_lanes_total(const float (&p)[kNormLanes]) {
  return ((p[0] + p[4]) + (p[2] + p[6])) + ((p[1] + p[5]) + (p[3] + p[7]));
}

// The block's norm: the sum of its len terms t[0..len) in the partial sums above.
[[gnu::always_inline]] inline float block_norm_sum(const float* t, int len) {
  float p[kNormLanes] = {};
  const int whole = len - len % kNormLanes;
  for (int j = 0; j < whole; j += kNormLanes)
    for (int l = 0; l < kNormLanes; ++l) p[l] += t[j + l];
  for (int j = whole; j < len; ++j) p[j - whole] += t[j];
  return norm_lanes_total(p);
}

// Cells per word of neighbour flags in uniform_block (8 bytes), and per first check.
constexpr int kRun = 8;
constexpr int kChunk = 32;

// Σ acoef·S(N) of the cells b + j, j in [from, to), all with K faces, face by face
// through the neighbour numbers, into nb[j].
template <int K>
[[gnu::always_inline]] inline void gathered_sums(const FixedArray1<const float*, K>& acol,
                                                 const FixedArray1<const unsigned*, K>& ncol, Vec<const float> sal,
                                                 std::ptrdiff_t n, std::ptrdiff_t b, int from, int to, float* nb) {
  for (int j = from; j < to; ++j) {
    const std::ptrdiff_t i = b + j;
    float x = 0.0f;
    for (int k = 1; k <= K; ++k) {
      const Vec<const float> a(acol(k), n);
      const Vec<const unsigned> nbr(ncol(k), n);
      x += a(i) * sal(nbr(i));
    }
    nb[j] = x;
  }
}

// Σ acoef·S(N) of the L cells b + j0 + l, all with K faces, whose neighbour numbers
// run on with the cell numbers through every face: S(N) straight from the runs of values
// that start at the first cell's neighbours, into nb[j0 + l].
template <int K, int L>
[[gnu::always_inline]] inline void run_sums(const FixedArray1<const float*, K>& acol,
                                            const FixedArray1<const unsigned*, K>& ncol, Vec<const float> sal,
                                            std::ptrdiff_t n, std::ptrdiff_t b, int j0, float* nb) {
  const std::ptrdiff_t i0 = b + j0;
  FixedArray1<std::ptrdiff_t, K> first;
  for (int k = 1; k <= K; ++k) first(k) = static_cast<std::ptrdiff_t>(Vec<const unsigned>(ncol(k), n)(i0));
  for (int l = 0; l < L; ++l) {
    const std::ptrdiff_t i = i0 + l;
    float x = 0.0f;
    for (int k = 1; k <= K; ++k) {
      const Vec<const float> a(acol(k), n);
      x += a(i) * sal(first(k) + l);
    }
    nb[j0 + l] = x;
  }
}

// A block whose cells all have K faces. Σ acoef·S(N) face by face into nb, run by run
// of kRun cells: where a run's neighbour numbers through each face run on with the cell
// numbers (N(i + 1) = N(i) + 1 through every face, as away from the edges of a grid
// numbered row by row), S(N) is read straight from the runs of values (checked for
// kChunk cells at once first); otherwise one neighbour at a time through the neighbour
// numbers. Both read the same values and add them in the same order. Then su and the
// terms over the block, summed by block_norm_sum. The neighbour numbers are read as
// unsigned (they are positive), which spares a sign extension per value.
template <int K>
[[gnu::always_inline]] inline float uniform_block(const ResidualArrays& r, std::ptrdiff_t b, std::ptrdiff_t e) {
  const std::ptrdiff_t n = r.ap.size();  // the active cells (aP is sized to them)
  const Vec<const float> sal = r.sal;
  FixedArray1<const float*, K> acol;
  FixedArray1<const unsigned*, K> ncol;
  for (int k = 1; k <= K; ++k) {
    acol(k) = r.acol(k);
    ncol(k) = reinterpret_cast<const unsigned*>(r.ncol(k));
  }
  const int len = static_cast<int>(e - b);
  // broken(j) = 1 where some face's neighbour number of cell b + j + 1 is not the one
  // of cell b + j plus 1 (byte by byte, so a run's flags are one word).
  unsigned char broken[threads::kSumBlock];
  for (int j = 0; j < len - 1; ++j) {
    const std::ptrdiff_t i = b + j;
    unsigned d = 0;
    for (int k = 1; k <= K; ++k) {
      const Vec<const unsigned> nbr(ncol(k), n);
      d |= (nbr(i + 1) - nbr(i)) ^ 1u;
    }
    broken[j] = d != 0 ? 1 : 0;
  }
  broken[len - 1] = 0;
  // The flags of the kRun − 1 pairs inside a run of kRun cells: its word without the last byte.
  constexpr std::uint64_t inside =
      std::endian::native == std::endian::little ? 0x00ffffffffffffffull : 0xffffffffffffff00ull;
  constexpr int kWords = kChunk / kRun;
  float nb[threads::kSumBlock];
  int j0 = 0;
  for (; j0 + kChunk <= len; j0 += kChunk) {
    std::uint64_t flags[kWords];
    std::memcpy(flags, broken + j0, sizeof flags);
    std::uint64_t any = flags[kWords - 1] & inside;
    for (int w = 0; w < kWords - 1; ++w) any |= flags[w];
    if (any == 0) {
      run_sums<K, kChunk>(acol, ncol, sal, n, b, j0, nb);
      continue;
    }
    for (int w = 0; w < kWords; ++w) {
      const int jw = j0 + w * kRun;
      if ((flags[w] & inside) == 0)
        run_sums<K, kRun>(acol, ncol, sal, n, b, jw, nb);
      else
        gathered_sums<K>(acol, ncol, sal, n, b, jw, jw + kRun, nb);
    }
  }
  for (; j0 + kRun <= len; j0 += kRun) {
    std::uint64_t flags = 0;
    std::memcpy(&flags, broken + j0, sizeof flags);
    if ((flags & inside) == 0)
      run_sums<K, kRun>(acol, ncol, sal, n, b, j0, nb);
    else
      gathered_sums<K>(acol, ncol, sal, n, b, j0, j0 + kRun, nb);
  }
  gathered_sums<K>(acol, ncol, sal, n, b, j0, len, nb);
  float term[threads::kSumBlock];
  for (int j = 0; j < len; ++j) term[j] = relaxed_term(r, b + j, nb[j], r.su(b + j));
  return block_norm_sum(term, len);
}

// A block of cells with different face counts: face slot by face slot into nb (the
// slots every cell has without a mask; beyond a cell's faces a slot adds 0·S of the
// cell itself, which leaves the sum as it is), then su and the terms, summed by
// block_norm_sum.
[[gnu::always_inline]] inline float mixed_block(const ResidualArrays& r, std::ptrdiff_t b, std::ptrdiff_t e,
                                                int nfmin, int nfmax) {
  const std::ptrdiff_t n = r.ap.size();
  const Vec<const float> sal = r.sal;
  const Vec<const int> nface = r.nface;
  const int len = static_cast<int>(e - b);
  float nb[threads::kSumBlock];
  for (int j = 0; j < len; ++j) nb[j] = 0.0f;
  for (int k = 1; k <= nfmax; ++k) {
    const Vec<const float> a(r.acol(k), n);
    const Vec<const unsigned> nbr(reinterpret_cast<const unsigned*>(r.ncol(k)), n);
    if (k <= nfmin) {
      for (int j = 0; j < len; ++j) nb[j] += a(b + j) * sal(nbr(b + j));
      continue;
    }
    for (int j = 0; j < len; ++j) {
      const std::ptrdiff_t i = b + j;
      const bool on = k <= nface(i);
      const float ak = a(i);
      const unsigned c = nbr(i);
      const unsigned cn = on ? c : static_cast<unsigned>(i);
      const float w = on ? ak : 0.0f;
      nb[j] += w * sal(cn);
    }
  }
  for (int j = 0; j < len; ++j) nb[j] = relaxed_term(r, b + j, nb[j], r.su(b + j));  // nb now holds the terms
  return block_norm_sum(nb, len);
}

// One block [b, e) of at most kSumBlock cells: su of each cell, and the sum of the
// cells' norm terms in the partial sums of block_norm_sum, in loops without branches that the compiler
// vectorises. Built for AVX2 and for the baseline (each thread of the loop calls it on
// its blocks); the same operations in the same order in every path, so the same bits.
HOV_VECTOR_CLONES float residual_block(const ResidualArrays& arrays, std::ptrdiff_t b, std::ptrdiff_t e) {
  const ResidualArrays r = arrays;  // a copy of its own: nothing the loops store can change it
  int nfmin = kMaxFaces, nfmax = 0;
  for (std::ptrdiff_t i = b; i < e; ++i) {
    nfmin = std::min(nfmin, r.nface(i));
    nfmax = std::max(nfmax, r.nface(i));
  }
  nfmax = std::min(nfmax, r.nk);
  nfmin = std::min(nfmin, nfmax);
  if (nfmin == nfmax) {
    switch (nfmax) {
      case 3:
        return uniform_block<3>(r, b, e);
      case 4:
        return uniform_block<4>(r, b, e);
      case 5:
        return uniform_block<5>(r, b, e);
      case 6:
        return uniform_block<6>(r, b, e);
      default:
        break;
    }
  }
  return mixed_block(r, b, e, nfmin, nfmax);
}

}  // namespace

// The relaxed source su = su0 + (1 − relax)·aP·S* and the residual norm of the
// iterate, sqrt(Σ idry·(r/aP)²/ncells), r = su − aP·S + Σ acoef·S(N); an empty row
// (aP = 0) keeps its value and adds 0.
// (1 − relax)·aP (salaprel, formed once per step) is aP − (Σ acoef − sp), with the
// sum in 64 bits: the same value in exact arithmetic, and then the converged iterate
// solves the unrelaxed equation (Σ acoef − sp)·S = Σ acoef·S(N) + su0 with the exact
// diagonal. The 32-bit
// aP alone is rounded alike in every cell of a regular grid (its coefficients are
// alike), and that rounding would act as a source: 30 ppt everywhere drifted by
// 1.5e-4 ppt in 1000 flow steps, and a carried pulse lost 2e-7 of its salt per step.
// The norm adds the cells' terms in fixed blocks of kSumBlock cells (threads::block_sum,
// block sums in block order); within a block, cell j (from 0) goes to partial sum
// j mod 8 in cell order, and the eight are combined as ((p0 + p4) + (p2 + p6)) +
// ((p1 + p5) + (p3 + p7)): the same bits on every thread count and in every clone.
float sal_relaxed_source_norm(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const SalinityState& s = m.sal;
  const int n = g.ncells;
  if (n <= 0) return 0.0f;
  ResidualArrays r{s.salap, s.salsu0, s.sal, s.salaprel, g.ncface, f.idry, f.su, {}, {},
                   static_cast<int>(std::min<std::ptrdiff_t>(g.cell2cell.extent(2), kMaxFaces))};
  for (int k = 1; k <= r.nk; ++k) {
    r.acol(k) = f.acoef.column(k);
    r.ncol(k) = g.cell2cell.column(k);
  }
  const float esum = threads::block_sum<float>(
      1, n, [&r](std::ptrdiff_t b, std::ptrdiff_t e) -> float { return residual_block(r, b, e); });
  return std::sqrt(esum / static_cast<float>(n));
}

namespace {

// One solve of the relaxed equation by the matrix solver of the run; HYBRID sweeps
// Gauss-Seidel with its sweep count for equation 5 (three times the V sweeps). The
// matrix (acoef, aP) stays the same through the iterations of a step, only the source
// changes: BICGSTAB and GMRES fill and factor it in the first iteration and keep the
// factors after (the same bits; the factorisation costs more than the iteration).
void solve_once(Model& m, bool first) {
  auto& sal = m.sal.sal;
  const auto& ap = m.sal.salap;
  switch (m.flow.nsolv) {
    case MatrixSolver::gauss_seidel:
      GSITER2D(m, sal, ap, 5);
      break;
    case MatrixSolver::gauss_seidel_sor:
      GSITER2D_SOR(m, sal, ap, 5);
      break;
    case MatrixSolver::bicgstab:
      if (first) {
        BICGSTAB2D(m, sal, ap, 5);
      } else {
        bicgstab2d_same_matrix(m, sal, ap, 5);
      }
      break;
    case MatrixSolver::gmres:
      if (first) {
        GMRES2D(m, sal, ap, 5);
      } else {
        gmres2d_same_matrix(m, sal, ap, 5);
      }
      break;
    case MatrixSolver::hybrid:
      m.solver.itlim(5) = 3 * m.flow.itlim0(3);
      GSITER2D(m, sal, ap, 5);
      break;
    default:
      break;  // no solver: sal keeps its values
  }
}

// The mean salinity over the faces of cell c in direction d; the cell's own value
// when it has no such face.
float side_mean(const Model& m, int c, int d) {
  const GridState& g = m.grid;
  const auto& sal = m.sal.sal;
  float sum = 0.0f;
  int count = 0;
  for (int k = 1; k <= g.ncface(c); ++k)
    if (g.idirface(c, k) == d) {
      sum += sal(g.cell2cell(c, k));
      ++count;
    }
  return count > 0 ? sum / static_cast<float>(count) : sal(c);
}

}  // namespace

void SAL_STORAGE(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const auto& sal1 = m.sal.sal1;
  const float dtime = m.run.dtime;
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) {
    const float at = static_cast<float>(f.idry(i) * f.icellmask(i)) * f.h1(i) * g.area(i) / dtime;
    f.su(i) += at * sal1(i);
    f.sp(i) -= at;
  }
}

void SAL_COEFF(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  SalinityState& s = m.sal;
  const BoundaryState& b = m.bnd;
  auto& acoef = f.acoef;
  auto& su = f.su;
  auto& sp = f.sp;
  auto& sal = s.sal;
  const auto& idry = f.idry;
  const int ncells = g.ncells;

  // A: wet and dry cells.
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) scalar_wet_dry_faces(m, i);

  // B: open boundaries, inflow from the string's salinity, outflow from the cell.
  const float small = f.small;
  for (int r = 1; r <= s.nsalstr; ++r) {
    const SalStr& str = s.salstr(r);
    const float sb = s.salbnd(r);
    for (int j = 1; j <= str.nscells; ++j) {
      const int c = str.cells(j);
      if (c == 0) continue;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int nb = g.cell2cell(c, k);
        if (nb <= ncells) continue;
        const int d = g.idirface(c, k);
        const bool inflow = (d == 1 && f.v(c) < -small) || (d == 2 && f.u(c) < -small) ||
                            (d == 3 && f.v(c) > small) || (d == 4 && f.u(c) > small);
        if (inflow) {
          sal(nb) = sb;
          su(c) += sb * acoef(c, k);
          sp(c) -= acoef(c, k);
        } else {
          sal(nb) = sal(c);
        }
        acoef(c, k) = 0.0f;
      }
    }
  }

  // C: open tidal gates.
  for (int gt = 1; gt <= b.ngate; ++gt) {
    for (int e = b.igateptr(gt - 1) + 1; e <= b.igateptr(gt); ++e) {
      const int c = b.gatecell(e);
      if (b.gateopen(e) != 1) continue;
      const int dgate = b.igatecelldir(e), dopp = b.igatecellopp(e);
      const float avgopp = side_mean(m, c, dopp);
      const float avgdir = side_mean(m, c, dgate);
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int nb = g.cell2cell(c, k);
        const int d = g.idirface(c, k);
        const int j = g.idjface(c, k);
        const bool leaves = (d <= 2) ? f.cdflux(c, k) > 0.0f : f.cdflux(c, k) < 0.0f;
        if (d == dopp || d == dgate) {
          if (leaves && nb <= ncells) {
            const float brought = d == dopp ? avgdir : avgopp;
            su(nb) += brought * acoef(nb, j);
            sp(nb) -= acoef(nb, j);
          }
          if (nb <= ncells) acoef(nb, j) = 0.0f;
        }
        acoef(c, k) = static_cast<float>(idry(nb) * f.icellmask(nb));
      }
      sp(c) = -f.tiny;
      su(c) = 0.0f;
    }
  }
}

void SAL_TRANSPORT(Model& m) {
  FlowState& f = m.flow;
  SalinityState& s = m.sal;
  SAL_BND_VALUES(m);
  m.io.con.say("Salinity: itersal  ResidueSal");

  const int ndsch = f.ndsch;
  const bool hlpa = ndsch == 3;
  if (!hlpa) {
    if (ndsch != 1 && ndsch != 2 && !s.schemewarned) {
      m.io.say_both("WARNING: Salinity is transported with the EXPONENTIAL scheme under the advection scheme " +
                    f.advname[static_cast<std::size_t>(ndsch)]);
      s.schemewarned = true;
    }
    if (ndsch == 1) {
      COEFFHYBRID(m);
    } else {
      COEFFEXPON(m);
    }
    SAL_STORAGE(m);
    SAL_COEFF(m);
    sal_relaxed_centre(m);
  }

  f.rnorm(5) = 100.0f;
  int n = 0;
  if (s.saltol < 100.0f) {
    while (n < s.salmaxiter) {
      ++n;
      if (hlpa) {
        HLPA_CORRECTION(m, s.sal);
        SAL_STORAGE(m);
        SAL_COEFF(m);
        SOLVER(m, s.sal, 5);
      } else {
        f.rnorm(5) = sal_relaxed_source_norm(m);
        solve_once(m, n == 1);
      }
      if (n == 1 || n % 10 == 0) m.io.con.line(progress_line(n, f.rnorm(5)));
      if (f.rnorm(5) <= s.saltol) break;
    }
  }
  const std::string last = progress_line(n, f.rnorm(5));
  if (n % 10 != 0) m.io.con.line(last);
  m.io.diag.append(last);

  // Closed boundaries: the wall ghost takes its cell's value.
  const BoundaryState& b = m.bnd;
  for (int e = 1; e <= b.nwallbnd; ++e)
    s.sal(m.grid.cell2cell(b.iwallbnd_cell(e), b.iwallbnd_face(e))) = s.sal(b.iwallbnd_cell(e));
}

}  // namespace hov
