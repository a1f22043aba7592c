#include "hydro/momentum_boundaries.h"

namespace hov {

// Placeholders: replaced by the momentum boundary conditions (implicit hydrodynamics II).
void BOUND_U(Model& /*m*/) {}
void BOUND_V(Model& /*m*/) {}

}  // namespace hov
