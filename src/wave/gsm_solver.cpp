/*
 * Iterates the sparse system in the store in place, from the diagonal-only guess until a sweep
 * changes little enough; both failure returns skip the final cut of large values.
 */
#include "wave/gsm_solver.h"

#include <algorithm>
#include <cmath>

namespace hov {

SolverLimits gsm_limits(float dxw) { return dxw <= 0.5f ? SolverLimits{1e-6f, 10000} : SolverLimits{1e-3f, 1000}; }

SolverOutcome gsm_solve(EquationStore& s, int n, SolverLimits lim) {
  SolverOutcome out;
  auto& amat = s.amat;
  auto& jamat = s.jamat;
  auto& brhs = s.brhs;
  auto& xsol = s.xsol;

  // Initial guess x_e = b_e / a(1,e) (0 for a vanishing diagonal).
  float xmax = 0.0f;
  const bool any = point_initial_guess(s, n, xmax);

  if (any) {
    // Some x_e exceeds 1e-20 here, so the floor is positive and the division by xold below cannot
    // meet zero.
    const float xfloor = xmax / 1000.0f;
    for (;;) {
      ++out.sweeps;
      float diff = 0.0f;
      for (int e = 1; e <= n; ++e) {
        const float a = amat(1, e);
        // Tested before the index check, so such an equation stays at its guess of 0 and cannot
        // raise status 1.
        if (std::fabs(a) < 1e-4f) continue;
        if (jamat(1, e) != e) {
          out.status = 1;
          out.diff = diff;
          return out;
        }
        const float sum = coupling_sum(s, e, n, [&](std::ptrdiff_t mm) { return xsol(mm); });
        const float xold = xsol(e);
        xsol(e) = (brhs(e) - sum) / a;
        if (std::fabs(xold) >= xfloor) diff = std::max(diff, std::fabs((xsol(e) - xold) / xold));
      }
      out.diff = diff;
      if (diff <= lim.tol) break;
      if (out.sweeps > lim.limit) {
        out.status = 2;
        return out;
      }
    }
  }
  drop_large_values(s, n);
  return out;
}

}  // namespace hov
