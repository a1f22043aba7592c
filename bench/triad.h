// The reference of the plain-main benchmarks: a triad a = b + s c over float
// arrays, timed in the same run as the kernel it is compared with.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace hov::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Best seconds of a = b + s c over n floats with nt threads (best of 30).
inline double triad_seconds(int n, int nt) {
  std::vector<float> a(static_cast<std::size_t>(n)), b(a.size(), 1.0f), c(a.size(), 2.0f);
  double best = 1e30;
  for (int rep = 0; rep < 30; ++rep) {
    const auto t0 = Clock::now();
#pragma omp parallel for schedule(static) num_threads(nt)
    for (int i = 0; i < n; ++i)
      a[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] + 0.5f * c[static_cast<std::size_t>(i)];
    best = std::min(best, seconds_since(t0));
  }
  if (a[0] != 2.0f) std::exit(2);
  return best;
}

}  // namespace hov::bench
