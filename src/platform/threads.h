// Thread count and repeatable reductions over OpenMP.
//
// Reductions split the range into one contiguous static block per thread, sum
// (or take the maximum of) each block on its thread, and combine the partials in
// thread order on the calling thread: for a given thread count a run gives the
// same result every time.
#pragma once

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace hov::threads {

int max_threads();                 // threads a parallel region would use now
void set_count(int n);             // sets the team size of later parallel regions (n >= 1)
int available();                   // processors the run time reports

// First and one-past-last index of thread t's static block of [first, last).
inline void static_block(std::ptrdiff_t first, std::ptrdiff_t last, int t, int nt, std::ptrdiff_t& b,
                         std::ptrdiff_t& e) {
  const std::ptrdiff_t n = last - first;
  const std::ptrdiff_t q = n / nt, r = n % nt;
  b = first + t * q + std::min<std::ptrdiff_t>(t, r);
  e = b + q + (t < r ? 1 : 0);
}

// Sum of f(i) for i in [first, last], 1-based inclusive ranges as the cells are numbered.
template <class T, class F>
T ordered_sum(std::ptrdiff_t first, std::ptrdiff_t last, F&& f) {
  const int nt = max_threads();
  std::vector<T> part(static_cast<std::size_t>(nt), T{});
#pragma omp parallel num_threads(nt)
  {
    const int t = omp_get_thread_num();
    const int n = omp_get_num_threads();
    std::ptrdiff_t b, e;
    static_block(first, last + 1, t, n, b, e);
    T s{};
    for (std::ptrdiff_t i = b; i < e; ++i) s += f(i);
    part[static_cast<std::size_t>(t)] = s;
  }
  T total{};
  for (const T& p : part) total += p;
  return total;
}

// Maximum of f(i) for i in [first, last]; `init` when the range is empty.
template <class T, class F>
T ordered_max(std::ptrdiff_t first, std::ptrdiff_t last, T init, F&& f) {
  const int nt = max_threads();
  std::vector<T> part(static_cast<std::size_t>(nt), init);
#pragma omp parallel num_threads(nt)
  {
    const int t = omp_get_thread_num();
    const int n = omp_get_num_threads();
    std::ptrdiff_t b, e;
    static_block(first, last + 1, t, n, b, e);
    T s = init;
    for (std::ptrdiff_t i = b; i < e; ++i) s = std::max(s, static_cast<T>(f(i)));
    part[static_cast<std::size_t>(t)] = s;
  }
  T total = init;
  for (const T& p : part) total = std::max(total, p);
  return total;
}

}  // namespace hov::threads
