#include "hydro/face_fluxes.h"

namespace hov {

// Placeholder: replaced when the implicit hydrodynamics are built.
void CONVFLUX(Model& /*m*/) {}

}  // namespace hov
