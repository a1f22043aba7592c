#include "salinity/salinity_step.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hydro/momentum_sources.h"
#include "hydro/scalar_coefficients.h"
#include "model.h"
#include "platform/format.h"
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
float sal_relaxed_source_norm(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const SalinityState& s = m.sal;
  const int n = g.ncells;
  if (n <= 0) return 0.0f;
  // Views of the cell arrays and of the face columns, so the loops keep their
  // addresses in registers while they store su.
  const Vec<const float> ap(s.salap), su0(s.salsu0), sal(s.sal);
  const Vec<const double> aprel(s.salaprel);
  const Vec<const int> nface(g.ncface), idry(f.idry);
  const Vec<float> su(f.su);
  const int nk = static_cast<int>(std::min<std::ptrdiff_t>(g.cell2cell.extent(2), kMaxFaces));
  FixedArray1<const float*, kMaxFaces> acol{};
  FixedArray1<const int*, kMaxFaces> ncol{};
  for (int k = 1; k <= nk; ++k) {
    acol(k) = f.acoef.column(k);
    ncol(k) = g.cell2cell.column(k);
  }
  // A block of cells at a time, in loops without branches that the compiler
  // vectorises: face slot by face slot (a slot beyond a cell's faces adds 0·S of the
  // cell itself, which leaves the sum as it is), then the source and the terms (an
  // empty row divides by 1 and weighs 0), then the terms added in cell order.
  const float esum = threads::block_sum<float>(1, n, [&](std::ptrdiff_t b, std::ptrdiff_t e) -> float {
    const int len = static_cast<int>(e - b);
    float nb[threads::kSumBlock], term[threads::kSumBlock];
    int nfmax = 0;
    for (int j = 0; j < len; ++j) {
      nfmax = std::max(nfmax, nface(b + j));
      nb[j] = 0.0f;
    }
    for (int k = 1; k <= std::min(nfmax, nk); ++k) {
      const Vec<const float> a(acol(k), n);
      const Vec<const int> nbr(ncol(k), n);
      for (int j = 0; j < len; ++j) {
        const std::ptrdiff_t i = b + j;
        const bool on = k <= nface(i);
        const float ak = a(i);
        const int c = nbr(i);
        const int cn = on ? c : static_cast<int>(i);
        const float w = on ? ak : 0.0f;
        nb[j] += w * sal(cn);
      }
    }
    for (int j = 0; j < len; ++j) {
      const std::ptrdiff_t i = b + j;
      const float api = ap(i), si = sal(i);
      const float sui = su0(i) + static_cast<float>(aprel(i) * si);
      su(i) = sui;
      const float nz = api != 0.0f ? 1.0f : 0.0f;
      const float q = (sui - api * si + nb[j]) / (api + (1.0f - nz));
      term[j] = static_cast<float>(idry(i)) * nz * q * q;
    }
    float sum = 0.0f;
    for (int j = 0; j < len; ++j) sum += term[j];
    return sum;
  });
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
