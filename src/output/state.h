// State of the output subsystem.
#pragma once

#include "core/output_time_list.h"

namespace hov {

struct OutputState {
  // The four output time lists, numbered 1 to 4.
  Array1<OutputTimeList> timelist = Array1<OutputTimeList>(4);

  // Hot start.
  bool coldstart = true;   // true: cold start; false: hot start from the initial-condition file
  float hottime = -1.0f;   // last output time already in the run's solution file, h; -1 when none
  bool lhotstart = false;  // hot-start output on: the flow driver offers every step to WRITE_HOTSTART

  // Output switches.
  bool ltecplot = false;   // Tecplot files
  bool lsuper = false;     // SUPER ASCII files
  bool lwrtascii = false;  // legacy ASCII model files
  bool lobscells = false;  // at least one observation cell was read

  // Statistics switches.
  bool lflowstat = false, lsedstat = false, lsalstat = false;
};

}  // namespace hov
