// One list of output times (hours), filled by a time-list or time-series card
// of the output topic; the output schedule reads it after the card file.
#pragma once

#include <string>

#include "platform/arrays.h"

namespace hov {

struct OutputTimeList {
  int count = 0;         // number of times; 0 when the list was never given
  Array1<double> times;  // 1..count, hours
  std::string card;      // the card that gave the times (TIME_LIST_n or TIME_SERIES_n), for messages
};

}  // namespace hov
