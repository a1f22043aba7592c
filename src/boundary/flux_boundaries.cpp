#include "boundary/flux_boundaries.h"

namespace hov {

// Placeholders: replaced by the boundary conditions subsystem.
void QBND_UPDATE(Model& /*m*/) {}
void QBND_VELOCITY(Model& /*m*/) {}

}  // namespace hov
