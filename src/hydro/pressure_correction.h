// The pressure-correction (continuity) equation of the flow step.
#pragma once

namespace hov {

struct Model;

// Velocity-correction coefficients, pressure-gradient-free velocities, the face
// coefficients of the pressure-correction equation and the provisional face fluxes.
void COEFCON(Model& m);
// Source of the pressure-correction equation: the volume imbalance of the
// provisional fluxes and the change of water level over the step.
void SOURCE_PP(Model& m);
// Wet/dry, flux-boundary, wall, water-level, cross-shore and tidal-gate conditions
// of the pressure-correction equation.
void BOUND_PP(Model& m);

// The pressure-correction equation of one outer iteration: the state COEFCON,
// SOURCE_PP and BOUND_PP leave when called one after another, bit for bit, with
// fewer passes over the face tables (the flow step's form).
void assemble_pressure_correction(Model& m);

// The tangential derivative of pp at face k of joint cell c, from the larger of the
// two cells: with ρ the size ratio along the face (dy(c)/dy(nb) across an east or west
// face, dx(c)/dx(nb) across a north or south face, in single precision), t = ppy (ppx)
// of c when ρ > 1.2, of nb when ρ < 0.8; false (t = 0) for ρ in 0.8..1.2.
bool tangential_pp_derivative(const Model& m, int c, int k, float& t);

}  // namespace hov
