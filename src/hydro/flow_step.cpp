#include "hydro/flow_step.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when the implicit hydrodynamics are built.
void FLOW_IMP(Model& /*m*/) {}

// Placeholder: replaced when the implicit hydrodynamics are built.
void UPDATE(Model& /*m*/) {}

}  // namespace hov
