#include "hydro/vegetation.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when vegetation drag is built.
void VEG_INIT(Model& /*m*/) {}

}  // namespace hov
