// State of the salinity subsystem.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct SalinityState {
  bool lsalinity = false;  // salinity transport on (CALC_SALINITY)
  Array1<float> sal, sal1;  // salinity now and at the previous time level, ppt (per cell)
};

}  // namespace hov
