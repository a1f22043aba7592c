// State of the wind subsystem.
#pragma once

namespace hov {

struct WindState {
  bool lwindcurve = false;  // a wind time curve is given
  bool lprescurve = false;  // an atmospheric pressure curve is given
  bool lwindfld = false;    // a spatially varying wind field is given
  bool lpresfld = false;    // a spatially varying pressure field is given
};

}  // namespace hov
