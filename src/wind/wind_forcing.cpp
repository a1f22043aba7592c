#include "wind/wind_forcing.h"

namespace hov {

// Placeholders: replaced by the wind and atmospheric pressure forcing subsystem.
void WINDCURVE(Model& /*m*/) {}
void WINDFIELD(Model& /*m*/) {}
void PRESCURVE(Model& /*m*/) {}
void PRESFIELD(Model& /*m*/) {}

}  // namespace hov
