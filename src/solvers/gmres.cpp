#include "solvers/gmres.h"

#include <cmath>

#include "platform/threads.h"
#include "solvers/csr_matrix.h"
#include "solvers/krylov_common.h"

namespace hov {

namespace {

constexpr int kKrylov = 3;  // Arnoldi steps per cycle

// Restarted GMRES(3), right-preconditioned with M = LU from ILUTP:
//   cycle: V1 = r = su − A·φ,  β = sqrt(r·r + tiny)  (tol = 0.001·β of the first cycle)
//          V1 = V1/(β + tiny),  g = (β, 0, ...)
//          for j = 1..3: z = M⁻¹V_j;  V_{j+1} = A·z;  modified Gram-Schmidt into H(1..j, j);
//                        H(j+1,j) = sqrt(V_{j+1}·V_{j+1} + tiny);  V_{j+1} = V_{j+1}/H(j+1,j);
//                        earlier Givens rotations on column j, a new one zeroing H(j+1,j);
//                        stop the steps when |g(j+1)| <= tol
//          solve H(1..m,1..m)·y = g(1..m);  φ = φ + M⁻¹·Σ_k y(k)·V_k;  stop when |g(m+1)| <= tol
// The residual, scaling, product, normalisation, assembly and update loops and the
// dot products run in parallel when kPar; the residual sum and the dot products are
// added in fixed blocks of cells (blocked_total), so the verdicts and the result do
// not depend on the thread count, and the serial form gives the same bits.
// With `factor` false the values and factors of the previous call are used as they are.
template <bool kPar>
void gmres(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set, SolverState& st,
           bool factor = true) {
  solvers::require_csr(st, g);
  const int n = g.ncells;
  const int nd = g.ncellsD;
  const float tiny = set.tiny;
  const auto& acoef = eq.acoef;
  const auto& su = eq.su;
  const auto& ap = eq.ap;

  if (factor) {
    CSR_FILL_VALUES(st.csr, acoef, ap);
    solvers::ilutp_factor(st.csr, n, solvers::ilutp_fill(set.nsolv), 0.001f, 0.5f, kPar);
  }
  CsrMatrix& csr = st.csr;
  const int ncycle = set.itlim;
  if (ncycle <= 0) return;

  Array2<float>& kv = solvers::krylov_work(st, g, kKrylov + 2);  // the basis and z
  const Vec<float> vb[kKrylov + 2] = {Vec<float>(nullptr, 0), solvers::column(kv, 1, n), solvers::column(kv, 2, n),
                                      solvers::column(kv, 3, n), solvers::column(kv, 4, n)};
  const Vec<float> z = solvers::column(kv, 5, nd);
  for (int i = n + 1; i <= nd; ++i) z(i) = 0.0f;

  float h[kKrylov + 2][kKrylov + 1] = {};  // h[k][j] = H(k,j)
  float cs[kKrylov + 1] = {}, sn[kKrylov + 1] = {}, gv[kKrylov + 2] = {}, y[kKrylov + 1] = {};
  float tol = 0.0f;

  for (int cycle = 1; cycle <= ncycle; ++cycle) {
    const Vec<float>& v1 = vb[1];
    const auto residual = [&](std::ptrdiff_t ic) -> float {
      const int i = static_cast<int>(ic);
      const float r = solvers::cell_residual(g, acoef, su, ap(i), phi, i);
      v1(i) = r;
      return r * r;
    };
    const float rr = solvers::blocked_total(n, residual, kPar);
    const float beta = std::sqrt(rr + tiny);
    if (cycle == 1) tol = 0.001f * beta;
    const float scale = 1.0f / (beta + tiny);
#pragma omp parallel for schedule(static) if (kPar)
    for (int i = 1; i <= n; ++i) v1(i) = v1(i) * scale;
    gv[1] = beta;

    int mm = 0;
    for (int j = 1; j <= kKrylov; ++j) {
      const Vec<float>& vj1 = vb[j + 1];
      solvers::lu_solve(csr, n, vb[j], z, kPar);
      solvers::apply_operator(g, acoef, ap, z, vj1, kPar);
      for (int k = 1; k <= j; ++k) {
        const Vec<float>& vk = vb[k];
        const float hkj = solvers::dot(vj1, vk, n, kPar);
        h[k][j] = hkj;
#pragma omp parallel for schedule(static) if (kPar)
        for (int i = 1; i <= n; ++i) vj1(i) = vj1(i) - hkj * vk(i);
      }
      h[j + 1][j] = std::sqrt(solvers::dot(vj1, vj1, n, kPar) + tiny);
      const float hinv = 1.0f / h[j + 1][j];
#pragma omp parallel for schedule(static) if (kPar)
      for (int i = 1; i <= n; ++i) vj1(i) = vj1(i) * hinv;

      for (int k = 1; k <= j - 1; ++k) {
        const float a = h[k][j], b = h[k + 1][j];
        h[k][j] = cs[k] * a + sn[k] * b;
        h[k + 1][j] = cs[k] * b - sn[k] * a;
      }
      const float d = std::sqrt(h[j][j] * h[j][j] + h[j + 1][j] * h[j + 1][j]);
      cs[j] = h[j][j] / d;
      sn[j] = h[j + 1][j] / d;
      gv[j + 1] = -sn[j] * gv[j];
      gv[j] = cs[j] * gv[j];
      h[j][j] = cs[j] * h[j][j] + sn[j] * h[j + 1][j];
      mm = j;
      if (std::fabs(gv[j + 1]) <= tol) break;
    }

    // Back substitution: y(k) = (g(k) − Σ_{l>k} H(k,l)·y(l)) / H(k,k).
    y[mm] = gv[mm] / h[mm][mm];
    for (int k = mm - 1; k >= 1; --k) {
      float s = 0.0f;
      for (int l = k + 1; l <= mm; ++l) s += h[k][l] * y[l];
      y[k] = (gv[k] - s) / h[k][k];
    }

    // Correction: z = M⁻¹·Σ_k y(k)·V_k;  φ = φ + z.
#pragma omp parallel for schedule(static) if (kPar)
    for (int i = 1; i <= n; ++i) {
      float s = 0.0f;
      for (int k = 1; k <= mm; ++k) s += y[k] * vb[k](i);
      z(i) = s;
    }
    solvers::lu_solve(csr, n, z, z, kPar);
#pragma omp parallel for schedule(static) if (kPar)
    for (int i = 1; i <= n; ++i) phi(i) = phi(i) + z(i);

    if (std::fabs(gv[mm + 1]) <= tol) break;
  }
}

}  // namespace

void GMRES2D(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
             SolverState& st) {
  if (threads::parallel_worth(g.ncells)) {
    gmres<true>(g, eq, phi, set, st);
  } else {
    gmres<false>(g, eq, phi, set, st);  // the same bits, without the threads' start and wait
  }
}

void GMRES2D_SERIAL(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
                    SolverState& st) {
  gmres<false>(g, eq, phi, set, st);
}

void gmres2d_same_matrix(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
                         SolverState& st) {
  if (threads::parallel_worth(g.ncells)) {
    gmres<true>(g, eq, phi, set, st, false);
  } else {
    gmres<false>(g, eq, phi, set, st, false);
  }
}

}  // namespace hov
