#include "salinity/salinity_setup.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when salinity transport is built.
void SAL_INIT(Model& /*m*/) {}
void SAL_SUMMARY(Model& /*m*/) {}

}  // namespace hov
