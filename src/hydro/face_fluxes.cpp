#include "hydro/face_fluxes.h"

#include "model.h"

namespace hov {

// Placeholders: replaced by the flux and velocity correction (implicit hydrodynamics II).
void CONVFLUX(Model& /*m*/) {}
void PVFC(Model& /*m*/) {}
void VELFACE_ETA(Model& /*m*/) {}

}  // namespace hov
