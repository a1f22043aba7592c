#include "sediment/sediment_setup.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when sediment input and bed composition are built.
void SED_INIT(Model& /*m*/) {}
void SED_SUMMARY(Model& /*m*/) {}

}  // namespace hov
