// State of the output subsystem.
#pragma once

#include "core/output_time_list.h"

namespace hov {

struct OutputState {
  // The four output time lists, numbered 1 to 4.
  Array1<OutputTimeList> timelist = Array1<OutputTimeList>(4);
};

}  // namespace hov
