// Face volume fluxes and their correction.
#pragma once

namespace hov {

struct Model;

// Face fluxes cdflux of all cells from the current velocities and depths, then
// the boundary face fluxes.
void CONVFLUX(Model& m);

// Flux, velocity, water-level and depth correction with the pressure correction
// pp, then fresh face values and gradients of p, h, u and v; once per outer
// iteration after the pressure-correction solve.
void PVFC(Model& m);

// End of a flow step: cell velocities from the face fluxes, the water level eta,
// the face eddy viscosity kept for the sediment equations, ghost-cell velocities.
void VELFACE_ETA(Model& m);

}  // namespace hov
