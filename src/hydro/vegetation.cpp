#include "hydro/vegetation.h"

namespace hov {

// Placeholder: replaced when vegetation drag is built.
void VEG_INIT(Model& /*m*/) {}

}  // namespace hov
