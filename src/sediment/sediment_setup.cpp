#include "sediment/sediment_setup.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when sediment input and bed composition are built.
void SED_INIT(Model& /*m*/) {}

}  // namespace hov
