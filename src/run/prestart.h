// The flow start-up sequence, run once by FLOW_DRIVER before the first step.
#pragma once

#include "model.h"

namespace hov {

// Prepares a flow run (run modes 2, 3 and 4): card file, grid, boundaries,
// geometry, initialisation of every switched-on process, start stamp, first wave
// forcing, start state and initial output.
void PRESTART(Model& m);

}  // namespace hov
