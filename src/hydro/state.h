// State of the hydro subsystem.
#pragma once

namespace hov {

struct HydroState {
  // Status the implicit step leaves: 1 success, 0 failure, 3 step accepted but the
  // time step is to be reduced (the next TIMESTEP halves it).
  int isolvstat = 1;
  bool lveg = false;  // vegetation drag on (INCLUDE_VEGETATION)
};

}  // namespace hov
