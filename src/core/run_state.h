// Run control (m.run): start-up choices, file names, the model clock and the
// time-step control.
#pragma once

#include <string>

namespace hov {

struct RunState {
  int irunmode = 3;  // 1 wave alone, 2 flow alone, 3 flow with in-line waves, 4 flow with wave datasets
  bool flowon = false, waveon = false, lcardin = false;

  // Model clock. Held in 64-bit reals: a 32-bit clock stops advancing on long runs.
  double timesec = 0.0;  // s
  double timehrs = 0.0;  // h
};

}  // namespace hov
