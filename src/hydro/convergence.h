// The outer-iteration convergence test of the flow step.
#pragma once

namespace hov {

struct Model;

// Judges the outer iteration m.solver.iter of the flow step and writes its verdict
// into istat: 0 diverged (the step is recomputed with half the time step), 1 go on,
// 2 converged, 3 accepted at the iteration limit with a smaller next time step.
// With P, U, V = rnorm(1..3), M = max(U, V), R = max(P, M), in this order:
//   iter <= 2: rnorm0(k) = rnormref(k) = max(rnorm(k), 1e-15), k = 1..3
//   R > 1 or |umax| > 50 or |vmax| > 50 or |pmax| > 500          -> 0
//   iter <= 5                                                     -> 1
//   R > 0.1 or |umax| > 10 or |vmax| > 10 or |pmax| > 100          -> 0
//   rp = P/rnorm0(1), ruv = max(U/rnorm0(2), V/rnorm0(3))
//   (rp >= 5 or ruv >= 10) and P > 1e-4                           -> 0 (code 2)
//   iter = maxit: (rp >= 0.5 or ruv >= 1) and P > 0.001            -> 0 (code 4)
//                 else (rp >= 0.1 or ruv >= 0.5) and P > 1e-4      -> 3 (code 12)
//   P <= 1e-8 and M <= 1e-7                                       -> 2 (code 5)
//   iter = maxit: P > 0.01 or M >= 0.1 -> 0 (code 8); P > 1e-4 or M >= 0.001 -> 3 (code 13)
//   iter <= maxit/2 or iter odd                                   -> 1
//   decrease dP = rnormref(1) − P, dM = max(rnormref(2..3)) − M:
//     dP < 0 or dM < 0 -> 1; dP <= 1e-8 and dM <= 1e-7 -> 2 (code 9);
//     dP/rnormref(1) <= 0.1 and dM/max(rnormref(2..3)) <= 0.05 and P <= 1e-4 -> 2 (code 10);
//     otherwise rnormref(1..3) = (P, U, V) -> 1
// In debug mode each verdict with a code writes one console line (I3, iter I5, values 3X,ES12.5).
// Reads m.flow rnorm, maxit; m.solver iter; m.hydro umaxabs, vmaxabs, pmaxabs; m.run ldebug.
// Writes m.solver rnorm0(1..3), m.hydro rnormref(1..3), istat.
void ITER_CONVERGENCE(Model& m, int& istat);

}  // namespace hov
