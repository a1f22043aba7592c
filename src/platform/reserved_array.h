// An array reserved at its largest extent whose memory is taken only where it is
// written: Array1's indexing (1-based, checked in the test build) over storage that
// reads as zero and occupies no memory until a page of it is first written. For
// storage sized for the worst case and mostly left unused (the incomplete factors of
// the linear solvers: room for the fill limit in every row, a few entries used).
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/arrays.h"

namespace hov {

namespace detail {
// Zero-filled storage of `bytes` that takes memory page by page as it is written
// (small pages; on systems without that, calloc). Throws std::bad_alloc.
void* reserve_zeroed(std::size_t bytes);
void release_reserved(void* p, std::size_t bytes) noexcept;
}  // namespace detail

template <class T>
class ReservedArray1 {
  static_assert(std::is_trivially_copyable_v<T>, "reserved storage holds plain values");

 public:
  ReservedArray1() = default;
  ~ReservedArray1() { release(); }
  ReservedArray1(const ReservedArray1& o) { *this = o; }
  ReservedArray1& operator=(const ReservedArray1& o) {
    if (this != &o) {
      reserve(o.n_);
      if (o.n_ > 0) std::memcpy(p_, o.p_, static_cast<std::size_t>(o.n_) * sizeof(T));
    }
    return *this;
  }
  ReservedArray1(ReservedArray1&& o) noexcept { swap(o); }
  ReservedArray1& operator=(ReservedArray1&& o) noexcept {
    ReservedArray1 t(std::move(o));
    swap(t);
    return *this;
  }

  // Re-creates the array with n elements (0 when n < 0), all zero.
  void reserve(std::ptrdiff_t n) {
    release();
    if (n <= 0) return;
    p_ = static_cast<T*>(detail::reserve_zeroed(static_cast<std::size_t>(n) * sizeof(T)));
    n_ = n;
  }

  T& operator()(std::ptrdiff_t i) const {
    HOV_CHECK_INDEX(i, 1, n_, 1);
    return p_[i - 1];
  }
  std::ptrdiff_t size() const { return n_; }
  T* data() const { return p_; }
  Vec<T> view() const { return Vec<T>(p_, n_); }

 private:
  void release() noexcept {
    if (p_ != nullptr) detail::release_reserved(p_, static_cast<std::size_t>(n_) * sizeof(T));
    p_ = nullptr;
    n_ = 0;
  }
  void swap(ReservedArray1& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
  }
  T* p_ = nullptr;
  std::ptrdiff_t n_ = 0;
};

}  // namespace hov
