// GSR: point-iterative (Gauss-Seidel) solution of one row segment's equations,
// split across threads.
#pragma once

#include "wave/equation_store.h"

namespace hov {

struct GsrOutcome {
  int status = 0;      // 0 success; 1 an equation's diagonal index differs from its number; 2 sweep limit
  int sweeps = 0;      // sweeps done
  float diff = 0.0f;   // largest relative change of the last sweep
};

// Solves the n equations of `s` in place in s.xsol with `nthreads` threads.
//   x_e <- (b_e - sum_k a(k,e) x_m(k,e)) / a(1,e),  k = 2..5
// sweeping the equations in order; couplings below 1e-4, to an index outside 1..n or
// to a value at or below 1e-18 count nothing. Tolerance on the largest relative
// change 1e-6 with at most 10000 sweeps when dxw <= 0.5 m, else 1e-3 and 1000.
// Converging on the last permitted sweep counts as reaching the limit.
// Threads: one contiguous block of equations per thread, swept in order; a thread
// reads the values of other blocks as they stood at the sweep's start, so a run is
// repeatable for a given thread count and one thread is the plain in-order sweep.
// On success values above 5000 are set to 0. Reads amat, jamat, brhs; writes xsol,
// xprev, tmax, tbad. No allocation.
GsrOutcome gsr_solve(EquationStore& s, int n, float dxw, int nthreads);

}  // namespace hov
