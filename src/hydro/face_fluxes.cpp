#include "hydro/face_fluxes.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when the implicit hydrodynamics are built.
void CONVFLUX(Model& /*m*/) {}

}  // namespace hov
