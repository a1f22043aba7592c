#include "salinity/salinity_step.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "hydro/momentum_sources.h"
#include "hydro/scalar_coefficients.h"
#include "hydro/solver_calls.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/format.h"
#include "platform/threads.h"
#include "salinity/salinity_boundary.h"

namespace hov {

namespace {

// Progress line: 5X, I10, 2X, E13.4, 1X.
std::string progress_line(int n, float rnorm) { return "     " + fw::I(n, 10) + "  " + fw::E(rnorm, 13, 4) + " "; }

}  // namespace

namespace {

static_assert(threads::kSumBlock == 64 * SalResidualBlock::kBreakWords, "one break bit per cell of a block");

// The face slots the residual loop takes: those of the neighbour table, at most kMaxFaces.
int residual_face_slots(const GridState& g) {
  return static_cast<int>(std::min<std::ptrdiff_t>(g.cell2cell.extent(2), kMaxFaces));
}

// The residual loop's description of each block of kSumBlock active cells (block q:
// cells (q − 1)·kSumBlock + 1 on, as threads::block_sum takes them): the fewest and
// most faces of its cells, the neighbour numbers of its first cell, and, in a block of
// one face count, a bit for each pair of cells j, j + 1 whose neighbour numbers do not
// run on (N(j + 1) ≠ N(j) + 1 through some face). Nothing here changes within a step;
// the block table is resized only when the cell count changes.
// Reads g (ncells, ncface, cell2cell). Writes s.salblocks, s.salblockcells.
void form_residual_blocks(const GridState& g, SalinityState& s) {
  const int n = std::max(g.ncells, 0);
  const int blk = static_cast<int>(threads::kSumBlock);
  const int nblocks = (n + blk - 1) / blk;
  if (s.salblockcells != n || s.salblocks.size() != nblocks) {
    s.salblocks.assign(nblocks);
    s.salblockcells = n;
  }
  const int nk = residual_face_slots(g);
  auto& blocks = s.salblocks;
#pragma omp parallel for schedule(static)
  for (int q = 1; q <= nblocks; ++q) {
    const int b = (q - 1) * blk + 1, len = std::min(blk, n + 1 - b);
    SalResidualBlock d;
    int nfmin = kMaxFaces, nfmax = 0;
    for (int i = b; i < b + len; ++i) {
      nfmin = std::min(nfmin, g.ncface(i));
      nfmax = std::max(nfmax, g.ncface(i));
    }
    d.nfmax = std::min(nfmax, nk);
    d.nfmin = std::min(nfmin, d.nfmax);
    for (int k = 1; k <= d.nfmax; ++k) d.first(k) = g.cell2cell(b, k);
    if (d.nfmin == d.nfmax) {
      for (int j = 0; j + 1 < len; ++j) {
        unsigned differ = 0;
        for (int k = 1; k <= d.nfmax; ++k)
          differ |= (static_cast<unsigned>(g.cell2cell(b + j + 1, k)) - static_cast<unsigned>(g.cell2cell(b + j, k))) ^ 1u;
        if (differ != 0) d.breaks(j / 64 + 1) |= std::uint64_t{1} << (j % 64);
      }
    }
    blocks(q) = d;
  }
}

}  // namespace

// The once-assembled equation of HYBRID and EXPONENTIAL: aP = (Σ acoef − sp)/relax(5),
// su0 = su, and the relaxed part of the centre coefficient (1 − relax)·aP formed as
// aP − (Σ acoef − sp) with the sum in 64 bits (see sal_relaxed_source_norm); and the
// residual loop's description of the grid in blocks (form_residual_blocks).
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
  form_residual_blocks(g, s);
}

namespace {

// The arrays of the residual loop as views (their addresses stay in registers while
// the loop stores su), and the face columns of acoef and cell2cell.
struct ResidualArrays {
  Vec<const float> ap, su0, sal;
  Vec<const double> aprel;
  Vec<const int> nface, idry;
  Vec<float> su;
  Vec<const SalResidualBlock> blocks;  // the grid's description in blocks (form_residual_blocks)
  FixedArray1<const float*, kMaxFaces> acol;
  FixedArray1<const int*, kMaxFaces> ncol;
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
// that start at the first cell's neighbours first(k), into nb[j0 + l].
template <int K, int L>
[[gnu::always_inline]] inline void run_sums(const FixedArray1<const float*, K>& acol,
                                            const FixedArray1<std::ptrdiff_t, K>& first, Vec<const float> sal,
                                            std::ptrdiff_t n, std::ptrdiff_t b, int j0, float* nb) {
  const std::ptrdiff_t i0 = b + j0;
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

// The L cells from b + j0 of a block of K faces whose L − 1 inner pairs run on: S(N)
// from the runs of values (run_sums). first holds the neighbour numbers of cell b + j0
// when known; otherwise they are read from the neighbour table here. After it, first
// moves on by L, and stays known when the pair from the last of these cells to the
// next runs on too (next_breaks = 0).
template <int K, int L>
[[gnu::always_inline]] inline void run_on(const FixedArray1<const float*, K>& acol,
                                          const FixedArray1<const unsigned*, K>& ncol, Vec<const float> sal,
                                          std::ptrdiff_t n, std::ptrdiff_t b, int j0, std::uint64_t next_breaks,
                                          FixedArray1<std::ptrdiff_t, K>& first, bool& known, float* nb) {
  if (!known)
    for (int k = 1; k <= K; ++k) first(k) = static_cast<std::ptrdiff_t>(Vec<const unsigned>(ncol(k), n)(b + j0));
  run_sums<K, L>(acol, first, sal, n, b, j0, nb);
  for (int k = 1; k <= K; ++k) first(k) += L;
  known = next_breaks == 0;
}

// A block whose cells all have K faces. Σ acoef·S(N) face by face into nb, run by run
// of kRun cells: where a run's neighbour numbers through each face run on with the cell
// numbers (N(i + 1) = N(i) + 1 through every face, as away from the edges of a grid
// numbered row by row), S(N) is read straight from the runs of values (kChunk cells at
// once where a whole chunk runs on); otherwise one neighbour at a time through the
// neighbour numbers. Both read the same values and add them in the same order. Which
// pairs run on comes from the block's description (formed once per step), and so do
// the first cell's neighbour numbers, carried on from run to run: a block whose pairs
// all run on reads no neighbour numbers at all, and elsewhere a run that runs on reads
// its first cell's only after a run that does not. Then su and the terms over the
// block, summed by block_norm_sum. The neighbour numbers are read as unsigned (they
// are positive), which spares a sign extension per value.
template <int K>
[[gnu::always_inline]] inline float uniform_block(const ResidualArrays& r, const SalResidualBlock& blk,
                                                  std::ptrdiff_t b, std::ptrdiff_t e) {
  const std::ptrdiff_t n = r.ap.size();  // the active cells (aP is sized to them)
  const Vec<const float> sal = r.sal;
  FixedArray1<const float*, K> acol;
  FixedArray1<const unsigned*, K> ncol;
  FixedArray1<std::ptrdiff_t, K> first;
  for (int k = 1; k <= K; ++k) {
    acol(k) = r.acol(k);
    ncol(k) = reinterpret_cast<const unsigned*>(r.ncol(k));
    first(k) = blk.first(k);
  }
  bool known = true;  // first holds the neighbour numbers of the next cell to take
  const int len = static_cast<int>(e - b);
  // The break bits of the pairs from cell j on (j a multiple of kRun, so a chunk's
  // lie in one word): bit l for the pair j + l, j + l + 1.
  auto breaks_from = [&blk](int j) { return blk.breaks(j / 64 + 1) >> (j % 64); };
  constexpr std::uint64_t run_inside = (std::uint64_t{1} << (kRun - 1)) - 1;
  constexpr std::uint64_t chunk_inside = (std::uint64_t{1} << (kChunk - 1)) - 1;
  float nb[threads::kSumBlock];
  int j0 = 0;
  for (; j0 + kChunk <= len; j0 += kChunk) {
    const std::uint64_t bits = breaks_from(j0);
    if ((bits & chunk_inside) == 0) {
      run_on<K, kChunk>(acol, ncol, sal, n, b, j0, (bits >> (kChunk - 1)) & 1, first, known, nb);
      continue;
    }
    for (int w = 0; w < kChunk / kRun; ++w) {
      const int jw = j0 + w * kRun;
      const std::uint64_t rb = bits >> (w * kRun);
      if ((rb & run_inside) == 0) {
        run_on<K, kRun>(acol, ncol, sal, n, b, jw, (rb >> (kRun - 1)) & 1, first, known, nb);
      } else {
        gathered_sums<K>(acol, ncol, sal, n, b, jw, jw + kRun, nb);
        known = false;
      }
    }
  }
  for (; j0 + kRun <= len; j0 += kRun) {
    const std::uint64_t rb = breaks_from(j0);
    if ((rb & run_inside) == 0) {
      run_on<K, kRun>(acol, ncol, sal, n, b, j0, (rb >> (kRun - 1)) & 1, first, known, nb);
    } else {
      gathered_sums<K>(acol, ncol, sal, n, b, j0, j0 + kRun, nb);
      known = false;
    }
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
// vectorises (each thread of the loop calls it on its blocks).
float residual_block(const ResidualArrays& arrays, std::ptrdiff_t b, std::ptrdiff_t e) {
  const ResidualArrays r = arrays;  // a copy of its own: nothing the loops store can change it
  const SalResidualBlock& blk = r.blocks((b - 1) / threads::kSumBlock + 1);
  if (blk.nfmin == blk.nfmax) {
    switch (blk.nfmax) {
      case 3:
        return uniform_block<3>(r, blk, b, e);
      case 4:
        return uniform_block<4>(r, blk, b, e);
      case 5:
        return uniform_block<5>(r, blk, b, e);
      case 6:
        return uniform_block<6>(r, blk, b, e);
      default:
        break;
    }
  }
  return mixed_block(r, b, e, blk.nfmin, blk.nfmax);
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
// The face counts and the runs of neighbour numbers come from the description in
// blocks that sal_relaxed_centre forms with aP (formed here if missing for this cell
// count); after a change of the grid, sal_relaxed_centre forms both again.
float sal_relaxed_source_norm(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  SalinityState& s = m.sal;
  const int n = g.ncells;
  if (n <= 0) return 0.0f;
  if (s.salblockcells != n) form_residual_blocks(g, s);  // not formed for this grid's cells yet
  ResidualArrays r{s.salap, s.salsu0, s.sal, s.salaprel, g.ncface, f.idry, f.su, s.salblocks, {}, {}};
  const int nk = residual_face_slots(g);
  for (int k = 1; k <= nk; ++k) {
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

void salinity_update(Model& m) {
  if (m.sal.lsalinity) m.sal.sal1 = m.sal.sal;
}

void salinity_restore(Model& m) {
  if (m.sal.lsalinity) m.sal.sal = m.sal.sal1;
}

}  // namespace hov
