#include "hydro/wet_dry.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when the implicit hydrodynamics are built.
void DRYWET(Model& /*m*/, int /*imode*/) {}

}  // namespace hov
