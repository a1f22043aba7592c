#include "hydro/solver_dispatch.h"

#include <cmath>

#include "hydro/failure_report.h"
#include "hydro/solver_calls.h"
#include "model.h"
#include "platform/threads.h"
#include "solvers/cell_equation.h"

namespace hov {

namespace {

// HYBRID: the pressure correction goes to GMRES during the first outer iterations
// and whenever its norm is already small; everything else to Gauss-Seidel.
bool hybrid_uses_gmres(const Model& m, int ieq) { return ieq == 1 && (m.solver.iter < 5 || m.flow.rnorm(1) < 0.001f); }

// Gauss-Seidel under HYBRID: four times the base sweeps for equations 1..3 and
// three times those of U and V for equations 4 and 5; 1..3 are restored after the
// call, 4 and 5 keep their scaled values for the rest of the run.
void hybrid_gauss_seidel(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  auto& itlim = m.solver.itlim;
  const auto& itlim0 = m.flow.itlim0;
  itlim = {4 * itlim0(1), 4 * itlim0(2), 4 * itlim0(3), 3 * itlim0(2), 3 * itlim0(3)};
  GSITER2D(m, phi, ap, ieq);
  for (int e = 1; e <= 3; ++e) itlim(e) = itlim0(e);
}

}  // namespace

// Per active cell i, with α = relax(ieq) and S = Σ_k acoef(i,k):
//   equations 1..4: ap = (S − sp)·(1/α),  su := su + (1 − α)·φ·ap;   equation 5: ap = S − sp
//   equation 2 (3): rapu (rapv) = 1/(ap + tiny), sanbu (sanbv) = S·rapu (rapv)
//   r = su − ap·φ + Σ_k acoef·φ(nb),   e = idry·r·r/ap/ap   (0 for an empty row)
//   rnorm(ieq) = sqrt(Σ e / ncells), Σ over blocks of threads::kSumBlock cells (in
//   cell order within a block, the blocks in order)
void SOLVER(Model& m, Array1<float>& phi, int ieq) {
  HOV_VERIFY(ieq >= 1 && ieq <= 5, "equation number outside 1..5");
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  SolverState& st = m.solver;
  const int n = g.ncells;
  if (st.ap.size() != n) st.ap.assign(n);
  Array1<float>& ap = st.ap;

  const auto& acoef = f.acoef;
  auto& su = f.su;
  const auto& sp = f.sp;
  const auto& idry = f.idry;
  const float alpha = f.relax(ieq);
  const float ralpha = 1.0f / alpha;
  const float tiny = f.tiny;
  const bool relaxed = ieq <= 4;
  Array1<float>* resn = ieq == 1 ? &f.resnp : ieq == 2 ? &f.resnu : ieq == 3 ? &f.resnv : nullptr;
  Array1<float>* rap = ieq == 2 ? &f.rapu : ieq == 3 ? &f.rapv : nullptr;
  Array1<float>* sanb = ieq == 2 ? &f.sanbu : ieq == 3 ? &f.sanbv : nullptr;

  // Each block of threads::kSumBlock cells adds its terms in cell order; the block
  // sums are added in block order (threads::block_sum): the same bits on every
  // thread count, and no serial pass over the cells.
  const float esum = threads::block_sum<float>(1, n, [&](std::ptrdiff_t b, std::ptrdiff_t e) -> float {
    float bsum = 0.0f;
    for (int i = static_cast<int>(b); i < static_cast<int>(e); ++i) {
      float s = 0.0f;
      const int nf = g.ncface(i);
      for (int k = 1; k <= nf; ++k) s += acoef(i, k);
      float api;
      if (relaxed) {
        api = (s - sp(i)) * ralpha;
        su(i) = su(i) + (1.0f - alpha) * phi(i) * api;
      } else {
        api = s - sp(i);
      }
      ap(i) = api;
      if (rap != nullptr) {
        (*rap)(i) = 1.0f / (api + tiny);
        (*sanb)(i) = s * (*rap)(i);
      }
      float term = 0.0f;
      if (api != 0.0f) {
        const float r = solvers::cell_residual(g, acoef, su, api, phi, i);
        term = static_cast<float>(idry(i)) * r * r / api / api;
      }
      if (resn != nullptr) (*resn)(i) = term;
      bsum += term;
    }
    return bsum;
  });
  f.rnorm(ieq) = n > 0 ? std::sqrt(esum / static_cast<float>(n)) : 0.0f;

  switch (f.nsolv) {
    case MatrixSolver::gauss_seidel:
      GSITER2D(m, phi, ap, ieq);
      break;
    case MatrixSolver::gauss_seidel_sor:
      if (ieq == 1) {
        GSITER2D_SOR(m, phi, ap, ieq);
      } else {
        GSITER2D(m, phi, ap, ieq);
      }
      break;
    case MatrixSolver::bicgstab:
      BICGSTAB2D(m, phi, ap, ieq);
      break;
    case MatrixSolver::gmres:
      GMRES2D(m, phi, ap, ieq);
      break;
    case MatrixSolver::hybrid:
      if (hybrid_uses_gmres(m, ieq)) {
        GMRES2D(m, phi, ap, ieq);
      } else {
        hybrid_gauss_seidel(m, phi, ap, ieq);
      }
      break;
    default:
      break;  // no solver of that number: phi keeps its start value
  }

  // The first active cell whose value is not finite (NaN or infinite) is reported.
  st.isolvstat = 1;
  int bad = n + 1;
#pragma omp parallel for schedule(static) reduction(min : bad)
  for (int i = 1; i <= n; ++i) {
    if (!std::isfinite(phi(i)) && i < bad) bad = i;
  }
  if (bad <= n) {
    m.io.con.say("isnan(phi(i))");
    SOLVER_FAILURE_REPORT(m, bad, ieq);
    st.isolvstat = 0;
    call_debug_output(m);
  }
}

}  // namespace hov
