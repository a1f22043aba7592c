#include "hydro/bed_shear.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when the implicit hydrodynamics are built.
void UV_BEDSHEAR(Model& /*m*/) {}
void WCSTRESS_COEFS(Model& /*m*/) {}

}  // namespace hov
