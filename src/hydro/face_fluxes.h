// Face volume fluxes.
#pragma once

namespace hov {

struct Model;

// Face fluxes cdflux of all cells from the current velocities and depths, then
// the boundary face fluxes.
void CONVFLUX(Model& m);

}  // namespace hov
