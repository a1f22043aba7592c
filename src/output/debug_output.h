// Debug output after a failed solve.
#pragma once

namespace hov {

struct Model;

// Writes the debug datasets of the current fields after a linear solve failed.
// The solvers reach it through the hook m.solver.DEBUG_OUTPUT.
void DEBUG_OUTPUT(Model& m);

}  // namespace hov
