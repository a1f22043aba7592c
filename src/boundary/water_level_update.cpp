#include "boundary/water_level_update.h"

namespace hov {

// Placeholder: replaced by the boundary conditions subsystem.
void BND_WSE_UPDATE(Model& /*m*/) {}

}  // namespace hov
