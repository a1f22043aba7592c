// Thread count and repeatable reductions over OpenMP.
//
// Reductions give the same result on every run: a sum is added in index order, or
// in fixed blocks whose sums are added in block order (the same bits for every
// thread count either way); a maximum takes each block's maximum on its thread and
// combines them in thread order.
#pragma once

#include <omp.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/team_size.h"

namespace hov::threads {

// max_threads, set_count, requested, adapt: the team's size (team_size.h).

// Fewest items (cells, rows) of a loop that is run on more than one thread. Below it
// the team's start and its wait at the loop's end (microseconds while the threads
// spin, about 0.1 ms once one has gone to sleep) cost more than the loop's work, so
// the shared launchers run such a loop on the calling thread alone: small grids (a
// coupled run's few hundred flow cells) are then no slower on 8 threads than on 1.
// The launchers' results do not depend on the thread count, so neither do they on
// this choice.
inline constexpr std::ptrdiff_t kMinParallelItems = 2048;

// Whether a loop of n items runs on the team, and the threads it is given.
inline bool parallel_worth(std::ptrdiff_t n) { return n >= kMinParallelItems; }
inline int threads_for(std::ptrdiff_t n) { return parallel_worth(n) ? max_threads() : 1; }

// First and one-past-last index of thread t's static block of [first, last).
inline void static_block(std::ptrdiff_t first, std::ptrdiff_t last, int t, int nt, std::ptrdiff_t& b,
                         std::ptrdiff_t& e) {
  const std::ptrdiff_t n = last - first;
  const std::ptrdiff_t q = n / nt, r = n % nt;
  b = first + t * q + std::min<std::ptrdiff_t>(t, r);
  e = b + q + (t < r ? 1 : 0);
}

// Waits until ready() holds, for a thread that waits on another's result: a short
// spin (about 50 microseconds), then the processor is given up between looks, so
// that on a busy machine the thread being waited for can have it.
template <class Ready>
void wait_until(const Ready& ready) {
  for (int k = 0; !ready(); ++k) {
    if (k < 2048) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    } else {
      sched_yield();
    }
  }
}

// Marks of items finished by one thread and awaited by others: item i is finished in
// pass p when mark(i) == p (p counts passes, so the marks are never cleared).
inline std::uint32_t mark_of(const std::uint32_t& mark) {
  return std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(mark)).load(std::memory_order_acquire);
}
inline void set_mark(std::uint32_t& mark, std::uint32_t pass) {
  std::atomic_ref<std::uint32_t>(mark).store(pass, std::memory_order_release);
}
inline void await_mark(const std::uint32_t& mark, std::uint32_t pass) {
  if (mark_of(mark) != pass) wait_until([&] { return mark_of(mark) == pass; });
}

namespace detail {
// Per calling thread, storage for the terms of ordered_sum; it only grows.
template <class T>
std::vector<T>& sum_terms() {
  thread_local std::vector<T> terms;
  return terms;
}
// Per calling thread, the block results of ordered_blocks; it only grows.
template <class T>
std::vector<T>& block_parts() {
  thread_local std::vector<T> parts;
  return parts;
}
// Per calling thread, storage for the block sums of block_sum; it only grows.
template <class T>
std::vector<T>& block_sums() {
  thread_local std::vector<T> sums;
  return sums;
}
}  // namespace detail

// Sum of f(i) for i in [first, last], 1-based inclusive ranges as the cells are
// numbered. The terms are formed in parallel (static blocks, each f(i) once) and
// added on the calling thread in index order, so the sum has the same bits for
// every thread count: a verdict taken on it (a residual norm against a
// tolerance) never depends on the number of threads.
template <class T, class F>
T ordered_sum(std::ptrdiff_t first, std::ptrdiff_t last, F&& f) {
  if (last < first) return T{};
  const auto n = static_cast<std::size_t>(last - first + 1);
  std::vector<T>& terms = detail::sum_terms<T>();
  if (terms.size() < n) terms.resize(n);
  T* const out = terms.data();
#pragma omp parallel for schedule(static) num_threads(threads_for(last - first + 1))
  for (std::ptrdiff_t i = first; i <= last; ++i) out[i - first] = f(i);
  T total{};
  for (std::size_t k = 0; k < n; ++k) total += out[k];
  return total;
}

// Indices per block of block_sum. Fixed, so the blocks never depend on the thread count.
inline constexpr std::ptrdiff_t kSumBlock = 256;

// Sum over [first, last] (1-based inclusive) in fixed blocks of kSumBlock indices
// counted from `first` (the last block may be shorter). block(b, e) returns the sum
// of the half-open block [b, e), formed in an order that depends only on b and e.
// The blocks run in parallel (static schedule over blocks) and their sums are added
// in block order on the calling thread: the same bits for every thread count, and
// the serial work is one addition per block. A block's sum is not the index-order
// sum of ordered_sum, so the two may differ in the last bits.
template <class T, class F>
T block_sum(std::ptrdiff_t first, std::ptrdiff_t last, F&& block) {
  if (last < first) return T{};
  const std::ptrdiff_t n = last - first + 1;
  const std::ptrdiff_t nb = (n + kSumBlock - 1) / kSumBlock;
  std::vector<T>& part = detail::block_sums<T>();
  if (part.size() < static_cast<std::size_t>(nb)) part.resize(static_cast<std::size_t>(nb));
  T* const out = part.data();
#pragma omp parallel for schedule(static) num_threads(threads_for(n))
  for (std::ptrdiff_t k = 0; k < nb; ++k) {
    const std::ptrdiff_t b = first + k * kSumBlock;
    out[k] = block(b, std::min(b + kSumBlock, last + 1));
  }
  T total{};
  for (std::ptrdiff_t k = 0; k < nb; ++k) total += out[k];
  return total;
}

// block_sum of f(i): each block adds its terms in index order.
template <class T, class F>
T blocked_sum(std::ptrdiff_t first, std::ptrdiff_t last, F&& f) {
  return block_sum<T>(first, last, [&f](std::ptrdiff_t b, std::ptrdiff_t e) {
    T s{};
    for (std::ptrdiff_t i = b; i < e; ++i) s += f(i);
    return s;
  });
}

// A reduction of [first, last] in static blocks: each thread runs block(b, e, part)
// over its block [b, e) of indices into a part that starts as `init`, and the
// parts are combined on the calling thread in block order, combine(total, part),
// starting from `init`. A reduction whose result does not depend on where the
// blocks are cut (a first index of a maximum with a strict comparison in index
// order) gives the same result for every thread count.
template <class T, class Block, class Combine>
T ordered_blocks(std::ptrdiff_t first, std::ptrdiff_t last, const T& init, Block&& block, Combine&& combine) {
  const int nt = threads_for(last - first + 1);
  std::vector<T>& part = detail::block_parts<T>();
  part.assign(static_cast<std::size_t>(nt), init);
  int used = nt;
#pragma omp parallel num_threads(nt)
  {
    const int t = omp_get_thread_num();
    const int n = omp_get_num_threads();
    if (t == 0) used = n;
    std::ptrdiff_t b, e;
    static_block(first, last + 1, t, n, b, e);
    block(b, e, part[static_cast<std::size_t>(t)]);
  }
  T total = init;
  for (int t = 0; t < used; ++t) combine(total, part[static_cast<std::size_t>(t)]);
  return total;
}

// Maximum of f(i) for i in [first, last]; `init` when the range is empty.
template <class T, class F>
T ordered_max(std::ptrdiff_t first, std::ptrdiff_t last, T init, F&& f) {
  return ordered_blocks(
      first, last, init,
      [&f](std::ptrdiff_t b, std::ptrdiff_t e, T& s) {
        for (std::ptrdiff_t i = b; i < e; ++i) s = std::max(s, static_cast<T>(f(i)));
      },
      [](T& total, const T& p) { total = std::max(total, p); });
}

}  // namespace hov::threads
