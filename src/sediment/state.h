// State of the sediment subsystem.
#pragma once

namespace hov {

struct SedimentState {
  bool lsediment = false;  // sediment transport on (CALC_SEDIMENT_TRANSPORT)
};

}  // namespace hov
