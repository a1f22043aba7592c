#include "hydro/vegetation.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when vegetation drag is built.
void VEG_INIT(Model& /*m*/) {}

// Placeholder: replaced when vegetation drag is built (implicit hydrodynamics II).
void VEG_DRAG(Model& /*m*/) {}

}  // namespace hov
