// Eddy viscosity.
#pragma once

#include "model.h"

namespace hov {

// Eddy viscosity vis per cell and its face values by the turbulence model.
void EDDYVIS(Model& m);

}  // namespace hov
