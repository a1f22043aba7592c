// State of the salinity subsystem.
#pragma once

namespace hov {

struct SalinityState {
  bool lsalinity = false;  // salinity transport on (CALC_SALINITY)
};

}  // namespace hov
