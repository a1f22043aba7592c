// Timing helpers of the plain-main benchmarks: best and median of repeated
// calls, and the triad a = b + s c over 10^6 floats they are reported against.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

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

// Best seconds of the triad over 10^6 floats with the current thread count.
inline double triad(int repeats) {
  const int n = 1000000;
  std::vector<float> a(n), b(n, 1.0f), c(n, 2.0f);
  return timed(repeats, [&] {
           float* pa = a.data();
           const float* pb = b.data();
           const float* pc = c.data();
#pragma omp parallel for schedule(static)
           for (int i = 0; i < n; ++i) pa[i] = pb[i] + 0.5f * pc[i];
         }).first;
}

}  // namespace hov::bench
