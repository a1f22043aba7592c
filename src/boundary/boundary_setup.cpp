#include "boundary/boundary_setup.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when boundary conditions and tides are built.
void READ_BND_DATA(Model& /*m*/) {}
void BND_SETUP(Model& /*m*/) {}
void TIDE_PREPARE(Model& /*m*/) {}

}  // namespace hov
