// Eddy viscosity.
#pragma once

namespace hov {

struct Model;

// Eddy viscosity vis per cell and its face values by the turbulence model.
void EDDYVIS(Model& m);

}  // namespace hov
