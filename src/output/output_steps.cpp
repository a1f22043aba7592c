#include "output/output_steps.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when output, statistics and hot start are built.
void SED_STAT(Model& /*m*/) {}
void SAL_STAT(Model& /*m*/) {}

}  // namespace hov
