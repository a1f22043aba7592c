// The implicit flow step.
#pragma once

#include <functional>

namespace hov {

struct Model;

// One implicit (SIMPLEC-type) flow step from the old-time arrays to the clock that
// TIMESTEP has just set, in this order:
//   step start  QBND_UPDATE, BND_WSE_UPDATE, DRYWET(0); WAVEINTERPOL (waves on),
//               WINDCURVE, WINDFIELD, FORCEACT, PRESCURVE; with a pressure field the
//               forcing copy, PRESFIELD and PRESSURE_GRADIENT; the step header lines
//   iterations  iter = 1..maxit of the outer iteration (flow_outer_iteration), the
//               residual lines and ITER_CONVERGENCE: 0 recovers, 2 ends the step
//   recovery    RECALCULATE (half the time step from the old time level), then the
//               step starts again from the step start, with the same ntime
//   step end    VELFACE_ETA, UV_BEDSHEAR and the extremes line.
// Leaves the last verdict in m.solver.isolvstat (1, 2 or 3) and the request to halve
// the next time step (verdict 3) in m.hydro.lhalvedt. Console and diagnostics lines:
//   "ntime=" I5 "  dt=" F8.3 ", time=" ES12.5
//   " Flow: iter    p_res          U_res          V_res"
//   " " I8 3×("   " ES12.4)                                  (rnorm 1, 2, 3)
//   "   WSE(" I6 ")=" F9.4 ", U(" I6 ")=" F8.4 ", V(" I6 ")=" F8.4
// A value that does not fit its field widens the field.
void FLOW_IMP(Model& m);

// One outer iteration: QBND_VELOCITY; the pressure term of the forcing (pressure
// field on); U momentum by the advection scheme, BOUND_U, (NaN check in debug mode)
// and SOLVER(u, 2); V the same with equation 3; COEFCON, SOURCE_PP, BOUND_PP and
// SOLVER(pp, 1); PVFC, UV_BEDSHEAR, EDDYVIS, MAX_VELOCITY_CELLS. Returns false at
// the first failed check or solve (m.solver.isolvstat 0); the rest is then skipped.
bool flow_outer_iteration(Model& m);

// The U (eq = 2) or V (eq = 3) momentum equation by the advection scheme followed by
// BOUND_U (BOUND_V), as the outer iteration assembles it: joined_momentum_assembly
// where it holds, else the scheme's routine and the boundary routine in turn (the
// same state either way).
void assemble_momentum_bounded(Model& m, int eq);

// The control of the flow step (step start, header, iterations, residual lines,
// verdicts, recovery, step end) around the given outer iteration; FLOW_IMP is
// run_flow_step(m, flow_outer_iteration).
using OuterIteration = std::function<bool(Model&)>;
void run_flow_step(Model& m, const OuterIteration& outer_iteration);

// Signed extremes of u, v and p over the wet active cells, scanned in cell order
// (a cell replaces a candidate when its magnitude is strictly larger; candidates
// start at 0 in cell 1), with the grid records (mapid) of their cells.
// Reads m.grid ncells, mapid; m.flow idry, u, v, p. Writes m.hydro umaxabs, vmaxabs,
// pmaxabs, idumax, idvmax, idpmax.
void MAX_VELOCITY_CELLS(Model& m);

// Writes the extremes line to the console and then to the diagnostics file.
void MAXVALUES_REPORT(Model& m);

}  // namespace hov
