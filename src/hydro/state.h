// State of the hydro subsystem.
#pragma once

namespace hov {

struct HydroState {
  // The status the implicit step leaves (1 success, 0 failure, 3 reduce the time
  // step) is m.solver.isolvstat, shared with the solvers that set it.
  bool lveg = false;  // vegetation drag on (INCLUDE_VEGETATION)
};

}  // namespace hov
