#include "wind/wind_setup.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when wind and atmospheric pressure forcing is built.
void WIND_ALLOC(Model& /*m*/) {}
void READ_WIND_CURVE(Model& /*m*/) {}
void READ_PRES_CURVE(Model& /*m*/) {}
void WIND_SETUP(Model& /*m*/) {}
void WIND_SUMMARY(Model& /*m*/) {}

}  // namespace hov
