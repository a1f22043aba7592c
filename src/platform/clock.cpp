/*
 * Fills a Clock with two callables that ask the operating system anew at each call, so a copy of
 * the struct carries its time sources along.
 */
#include "platform/clock.h"

#include <sys/resource.h>

#include <ctime>

namespace hov {

Clock Clock::system() {
  Clock c;
  c.now = [] {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, hence the two offsets.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  };
  c.cpu_seconds = [] {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  };
  return c;
}

}  // namespace hov
