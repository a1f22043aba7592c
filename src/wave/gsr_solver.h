// GSR: point-iterative (Gauss-Seidel) solution of one row segment's equations,
// split across threads.
#pragma once

#include "wave/equation_store.h"

namespace hov {

using GsrOutcome = SolverOutcome;

// GSR's tolerance and sweep limit: 1e-6 and 10000 sweeps when dxw <= 0.5 m, else 1e-3
// and 1000.
SolverLimits gsr_limits(float dxw);

// Solves the n equations of `s` in place in s.xsol with `nthreads` threads.
//   x_e <- (b_e - sum_k a(k,e) x_m(k,e)) / a(1,e),  k = 2..5
// sweeping the equations in order; couplings below 1e-4, to an index outside 1..n or
// to a value at or below 1e-18 count nothing. Tolerance on the largest relative
// change `lim` (gsr_limits); a sweep that converges is accepted, the last permitted one
// included; a sweep that does not, when no sweep is left, is failure 2.
// Threads: one contiguous block of equations per thread, swept in order; a thread
// reads the values of other blocks as they stood at the sweep's start, so a run is
// repeatable for a given thread count and one thread is the plain in-order sweep.
// On success values above 5000 are set to 0. Reads amat, jamat, brhs; writes xsol,
// xprev, tmax, tbad. No allocation.
GsrOutcome gsr_solve(EquationStore& s, int n, SolverLimits lim, int nthreads);
inline GsrOutcome gsr_solve(EquationStore& s, int n, float dxw, int nthreads) {
  return gsr_solve(s, n, gsr_limits(dxw), nthreads);
}

}  // namespace hov
