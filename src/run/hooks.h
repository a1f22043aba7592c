// The hooks: the calls that go upward, from a lower folder to a routine of a
// higher one, through a function pointer in the Model.
#pragma once

namespace hov {

struct Model;

// Installs every hook (the start-up calls it first, before anything can call one):
//  - m.solver.DEBUG_OUTPUT: the solvers, after a failed solve, call the output
//    subsystem's DEBUG_OUTPUT;
//  - m.hydro.WAVEINTERPOL: the flow step, at every (re)start of a step in a run with
//    waves, calls the steering update of the wave forcing;
//  - m.hydro.sediment_restore, m.hydro.salinity_restore: the recovery of a failed
//    flow step (RECALCULATE) restores the old time level of the sediment and the
//    salinity fields;
//  - m.hydro.sediment_failure_lines: the report on a cell whose sediment transport
//    equation failed (SOLVER_FAILURE_REPORT) takes its sediment block.
// A hook called while not installed is an InternalError naming it (call_hook,
// platform/hooks.h). Writes the hook members of the Model's state.
void install_hooks(Model& m);

}  // namespace hov
