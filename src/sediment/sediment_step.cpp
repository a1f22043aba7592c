#include "sediment/sediment_step.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when sediment transport and morphology are built.
void SEDIMENT(Model& /*m*/) {}

}  // namespace hov
