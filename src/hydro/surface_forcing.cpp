#include "hydro/surface_forcing.h"

namespace hov {

// Placeholders: replaced by the surface forcing (implicit hydrodynamics II).
void FORCEACT(Model& /*m*/) {}
void PRESSURE_GRADIENT(Model& /*m*/) {}

}  // namespace hov
