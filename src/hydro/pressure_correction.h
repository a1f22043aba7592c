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

}  // namespace hov
