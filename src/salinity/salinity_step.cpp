#include "salinity/salinity_step.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when salinity transport is built.
void SAL_TRANSPORT(Model& /*m*/) {}

}  // namespace hov
