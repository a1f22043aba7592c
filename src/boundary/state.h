// State of the boundary subsystem.
#pragma once

namespace hov {

struct BoundaryState {
  int ntide = 0;  // tidal constituents read from the card file (0 when none)
};

}  // namespace hov
