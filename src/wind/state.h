// State of the wind subsystem.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct WindState {
  bool lwindcurve = false;  // a wind time curve is given
  bool lprescurve = false;  // an atmospheric pressure curve is given
  bool lwindfld = false;    // a spatially varying wind field is given
  bool lpresfld = false;    // a spatially varying pressure field is given

  // With a pressure field: the surface forcing before the pressure term (copied by the
  // flow step at the start of every step) and the pressure gradients over the water
  // density, per cell.
  Array1<float> forcex0, forcey0, dpatmx, dpatmy;
};

}  // namespace hov
