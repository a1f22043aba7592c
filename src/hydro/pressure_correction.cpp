#include "hydro/pressure_correction.h"

namespace hov {

// Placeholders: replaced by the pressure-correction equation (implicit hydrodynamics II).
void COEFCON(Model& /*m*/) {}
void SOURCE_PP(Model& /*m*/) {}
void BOUND_PP(Model& /*m*/) {}

}  // namespace hov
