#include "hydro/eddy_viscosity.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when the implicit hydrodynamics are built.
void EDDYVIS(Model& /*m*/) {}

}  // namespace hov
