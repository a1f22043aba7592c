// State of the sediment subsystem.
#pragma once

namespace hov {

struct SedimentState {
  bool lsediment = false;  // sediment transport on (CALC_SEDIMENT_TRANSPORT)
  bool singlesize = true;  // one grain size only; with several the run also has sediment and bed files
};

}  // namespace hov
