// Face volume fluxes.
#pragma once

#include "model.h"

namespace hov {

// Face fluxes cdflux of all cells from the current velocities and depths, then
// the boundary face fluxes.
void CONVFLUX(Model& m);

}  // namespace hov
