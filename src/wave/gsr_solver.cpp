#include "wave/gsr_solver.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "platform/threads.h"

namespace hov {

namespace {

constexpr float kTinyCoef = 1e-4f;    // coefficients below count nothing (and skip a diagonal)

}  // namespace

SolverLimits gsr_limits(float dxw) { return dxw <= 0.5f ? SolverLimits{1e-6f, 10000} : SolverLimits{1e-3f, 1000}; }

GsrOutcome gsr_solve(EquationStore& s, int n, SolverLimits lim, int nthreads) {
  GsrOutcome out;
  const float tol = lim.tol;
  const int limit = lim.limit;
  auto& amat = s.amat;
  auto& jamat = s.jamat;
  auto& brhs = s.brhs;
  auto& xsol = s.xsol;
  auto& xprev = s.xprev;

  // Initial guess x_e = b_e / a(1,e) (0 for a vanishing diagonal).
  float xmax = 0.0f;
  const bool any = point_initial_guess(s, n, xmax);

  if (any) {
    const float xfloor = xmax / 1000.0f;
    const int nt = std::max(1, std::min(nthreads, static_cast<int>(s.tmax.size())));
    float diff = 100.0f;
    while (diff > tol) {
      if (out.sweeps == limit) {
        out.status = 2;
        out.diff = diff;
        return out;
      }
      ++out.sweeps;
      // Thread t of a team of nteam sweeps its block of equations.
      auto sweep = [&](int t, int nteam, bool team) {
        std::ptrdiff_t b = 1, eend = n + 1;
        threads::static_block(1, n + 1, t, nteam, b, eend);
        if (team) {
          for (std::ptrdiff_t e = b; e < eend; ++e) xprev(e) = xsol(e);
#pragma omp barrier
        }
        float tm = 0.0f;
        int bad = 0;
        for (std::ptrdiff_t e = b; e < eend; ++e) {
          const float a = amat(1, e);
          if (std::fabs(a) < kTinyCoef) continue;
          if (jamat(1, e) != e) bad = 1;
          const float sum =
              coupling_sum(s, e, n, [&](std::ptrdiff_t mm) { return (mm >= b && mm < eend) ? xsol(mm) : xprev(mm); });
          const float xold = xsol(e);
          const float xnew = (brhs(e) - sum) / a;
          xsol(e) = xnew;
          if (std::fabs(xold) >= xfloor) tm = std::max(tm, std::fabs((xnew - xold) / xold));
        }
        s.tmax(t + 1) = tm;
        s.tbad(t + 1) = bad;
        // Threads of a smaller team than asked leave their slots untouched.
        if (t == 0)
          for (int u = nteam + 1; u <= nt; ++u) {
            s.tmax(u) = 0.0f;
            s.tbad(u) = 0;
          }
      };
      if (nt == 1) {
        sweep(0, 1, false);  // one block: the plain in-order sweep, without a team
      } else {
#pragma omp parallel num_threads(nt)
        sweep(omp_get_thread_num(), omp_get_num_threads(), true);
      }
      diff = 0.0f;
      int bad = 0;
      for (int t = 1; t <= nt; ++t) {
        diff = std::max(diff, s.tmax(t));
        bad = std::max(bad, s.tbad(t));
      }
      out.diff = diff;
      if (bad) {
        out.status = 1;
        return out;
      }
    }
  }
  drop_large_values(s, n);
  return out;
}

}  // namespace hov
