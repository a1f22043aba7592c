// Boundary conditions of the U and V momentum equations.
#pragma once

namespace hov {

struct Model;

// Turns the couplings of the U (V) equation to ghost, dry and tidal-gate cells into
// boundary conditions and sets the velocities of the boundary ghost cells; once per
// outer iteration, after the assembly and before the solve.
void BOUND_U(Model& m);
void BOUND_V(Model& m);

}  // namespace hov
