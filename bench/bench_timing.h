// Timing helpers of the benchmark programs: the best and median time of repeated
// calls, and the reference triad (triad.h) over 10^6 floats.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include <omp.h>

#include "triad.h"

namespace hov::bench {

// Best and median seconds of `repeats` calls.
inline std::pair<double, double> timed(int repeats, const std::function<void()>& f) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> t;
  for (int r = 0; r < repeats; ++r) {
    const auto t0 = Clock::now();
    f();
    t.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  std::sort(t.begin(), t.end());
  return {t.front(), t[t.size() / 2]};
}

// Best seconds of the reference triad a = b + 0.5 c over 10^6 floats on the current
// thread count (best of 30 whatever `repeats` says; kept for the callers' symmetry).
inline double triad(int /*repeats*/) { return triad_seconds(1000000, omp_get_max_threads()); }

}  // namespace hov::bench
