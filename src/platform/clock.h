// Wall-clock date and time and processor time, replaceable in tests.
#pragma once

#include <functional>

namespace hov {

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct Clock {
  // Local date and time in whole seconds.
  std::function<DateTime()> now;
  // Processor time of the process (user plus kernel), s.
  std::function<double()> cpu_seconds;

  static Clock system();
};

}  // namespace hov
