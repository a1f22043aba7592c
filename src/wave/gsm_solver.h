// GSM: plain Gauss-Seidel sweeps of one row segment's equations, on the calling thread.
#pragma once

#include "wave/equation_store.h"

namespace hov {

// GSM's tolerance and sweep limit: 1e-6 and 10000 when dxw <= 0.5 m, else 1e-3 and 1000.
SolverLimits gsm_limits(float dxw);

// Solves the n equations of `s` in place in s.xsol:
//   x_e <- (b_e - sum_k a(k,e) x_m(k,e)) / a(1,e),  k = 2..5,
// e = 1..n in order, each new value seen at once by the later equations; the coupling
// rules of coupling_sum; an equation whose diagonal is below 1e-4 keeps its value.
// Initial guess b_e / a(1,e) (0 for a vanishing diagonal); nothing above 1e-20: no
// sweep. The largest relative change counts the variables whose old magnitude is at
// least max|x0| / 1000. A sweep that converges (change <= lim.tol) is accepted; up to
// lim.limit + 1 sweeps are made, and when sweep limit + 1 does not converge the status is
// 2 with that count. An equation e with jamat(1,e) != e stops the sweep where it stands
// (status 1; xsol partly updated). On success values above 5000 become 0. Reads amat,
// jamat, brhs; writes xsol. No allocation.
SolverOutcome gsm_solve(EquationStore& s, int n, SolverLimits lim);

}  // namespace hov
