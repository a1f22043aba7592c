#include "solvers/bicgstab.h"

#include <cmath>

#include "solvers/csr_matrix.h"
#include "solvers/krylov_common.h"

namespace hov {

namespace {

// Right-preconditioned BiCGSTAB, M = LU from ILUTP, A the cell operator:
//   r = su − A·φ (+ tiny),  rh = r,  ρ0 = Σ|rh|,  ρold = α = ω = 1,  p = v = 0
//   repeat: ρ = rh·r;  β = ρα/(ρold·ω + tiny);  p = r + β(p − ωv);  y1 = M⁻¹p;  v = A·y1
//           α = ρ/(rh·v);  r = r − αv;  y2 = M⁻¹r;  t = A·y2;  ω = (t·r)/(t·t + tiny)
//           φ = φ + α·y1 + ω·y2;  r = r − ωt;  stop when Σ|r| / ρ0 < 0.001
// Dot products are added in fixed blocks of cells in parallel (the same bits on every
// thread count); the norms in cell order on the calling thread; the vector updates
// and products run in parallel (their results do not depend on the threads).
// With `factor` false the values and factors of the previous call are used as they are.
float bicgstab(const GridState& g, const CellEquation& eq, const Array1<int>& idry, Array1<float>& phi,
               const SolveSettings& set, SolverState& st, bool factor) {
  solvers::require_csr(st, g);
  const int n = g.ncells;
  const int nd = g.ncellsD;
  const float tiny = set.tiny;
  const auto& acoef = eq.acoef;
  const auto& su = eq.su;
  const auto& ap = eq.ap;

  Array2<float>& kv = solvers::krylov_work(st, g, 7);
  const Vec<float> r = solvers::column(kv, 1, n), rh = solvers::column(kv, 2, n), p = solvers::column(kv, 3, n),
                   v = solvers::column(kv, 4, n), t = solvers::column(kv, 5, n), y1 = solvers::column(kv, 6, nd),
                   y2 = solvers::column(kv, 7, nd);

  // 1-3. Start residual, its normalised norm (the state before the solve) and 1-norm.
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) r(i) = solvers::cell_residual(g, acoef, su, ap(i), phi, i);
  float snorm = 0.0f, rho0 = 0.0f;
  for (int i = 1; i <= n; ++i) {
    if (ap(i) == 0.0f) {
      rh(i) = 0.0f;  // empty row: no residual, no shift
      continue;
    }
    const float ri = r(i);
    snorm += static_cast<float>(idry(i)) * ri * ri / ap(i) / ap(i);
    r(i) = ri + tiny;
    rh(i) = r(i);
    rho0 += std::fabs(rh(i));
  }
  const float rnorm = n > 0 ? std::sqrt(snorm / static_cast<float>(n)) : 0.0f;

  // 4. Preconditioner.
  if (factor) {
    CSR_FILL_VALUES(st.csr, acoef, ap);
    int ierr = 0;
    ILUTP(st.csr, set.nsolv, n, ierr);
  }
  CsrMatrix& csr = st.csr;

  // 5. Start vectors; the preconditioned vectors are zero at the ghost cells.
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) p(i) = v(i) = t(i) = 0.0f;
  for (int i = 1; i <= nd; ++i) y1(i) = y2(i) = 0.0f;
  float rhoold = 1.0f, alpha = 1.0f, omega = 1.0f;

  const int itmax = set.itlim;
  for (int it = 1; it <= itmax; ++it) {
    const float rho = solvers::dot(rh, r, n);
    const float beta = (rho * alpha) / (rhoold * omega + tiny);
    rhoold = rho;
#pragma omp parallel for schedule(static)
    for (int i = 1; i <= n; ++i) p(i) = r(i) + beta * (p(i) - omega * v(i));
    solvers::lu_solve(csr, n, p, y1);
    solvers::apply_operator(g, acoef, ap, y1, v, true);
    alpha = rho / solvers::dot(rh, v, n);
    if (!std::isfinite(alpha)) break;  // breakdown: rh·v = 0 or overflow
#pragma omp parallel for schedule(static)
    for (int i = 1; i <= n; ++i) r(i) = r(i) - alpha * v(i);
    solvers::lu_solve(csr, n, r, y2);
    solvers::apply_operator(g, acoef, ap, y2, t, true);
    omega = solvers::dot(t, r, n) / (solvers::dot(t, t, n) + tiny);
    if (!std::isfinite(omega)) break;

    // φ + α·y1 + ω·y2, committed only when every value stays finite. The new values
    // wait in y1 (the next iteration overwrites its active cells before reading them;
    // its ghost cells stay zero).
    bool bad = false;
#pragma omp parallel for schedule(static) reduction(|| : bad)
    for (int i = 1; i <= n; ++i) {
      y1(i) = (phi(i) + alpha * y1(i)) + omega * y2(i);
      bad = bad || !std::isfinite(y1(i));
    }
    if (bad) break;
#pragma omp parallel for schedule(static)
    for (int i = 1; i <= n; ++i) {
      phi(i) = y1(i);
      r(i) = r(i) - omega * t(i);
    }
    float rsum = 0.0f;
    for (int i = 1; i <= n; ++i) rsum += std::fabs(r(i));
    if (rsum / rho0 < 0.001f) break;
  }
  return rnorm;
}

}  // namespace

float BICGSTAB2D(const GridState& g, const CellEquation& eq, const Array1<int>& idry, Array1<float>& phi,
                 const SolveSettings& set, SolverState& st) {
  return bicgstab(g, eq, idry, phi, set, st, true);
}

float bicgstab2d_same_matrix(const GridState& g, const CellEquation& eq, const Array1<int>& idry,
                             Array1<float>& phi, const SolveSettings& set, SolverState& st) {
  return bicgstab(g, eq, idry, phi, set, st, false);
}

}  // namespace hov
