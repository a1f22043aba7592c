// Arrays indexed as the model's documentation indexes them.
//
// Array1<T>: index lb..lb+n-1 (lb = 1 unless stated).
// Array2<T>: (i,k), i fastest and contiguous: element (i,k) lies at (k-lb2)*n1 + (i-lb1).
// Array3<T>: (i,j,k), i fastest.
// Offsets are computed in std::ptrdiff_t. Indices are checked when HOV_BOUNDS_CHECK is
// defined (the test build); the release build indexes without checks.
//
// Storage of kLargeArrayBytes or more (the cell fields and face tables of large grids)
// lies in blocks that start on a 2 MB boundary and, on Linux, are advised to the kernel
// as huge-page memory (see ArrayAllocator); smaller storage comes from the ordinary heap.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/errors.h"

namespace hov {

namespace detail {
[[noreturn]] void index_out_of_range(std::ptrdiff_t index, std::ptrdiff_t lb, std::ptrdiff_t n, int dim);

// Storage of at least `bytes` in a block that starts on a kHugePageBytes boundary and
// ends on the small page after the storage, which starts at the next colour's offset;
// advised as huge-page memory where the system has the advice (its whole huge pages
// become huge pages, the rest and a refused advice leave ordinary pages).
// Throws std::bad_alloc when no memory is left. Released only through free_large(p, bytes).
void* allocate_large(std::size_t bytes);
void free_large(void* p, std::size_t bytes) noexcept;
}  // namespace detail

// One huge page of the x86-64 and arm64 kernels' transparent huge pages.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Arrays whose storage reaches this size are placed on huge-page boundaries. One huge
// page is the least that can replace 512 small pages in the TLB; the storage's end,
// past its last whole huge page, lies on small pages.
inline constexpr std::size_t kLargeArrayBytes = kHugePageBytes;
// Large storage starts kArrayColourStep × c bytes after a huge-page boundary, the colour
// c = 0, 1, ..., kArrayColours - 1 taken in turn, so that the same element of different
// arrays does not fall into the same cache set (see arrays.cpp).
inline constexpr std::size_t kArrayColourStep = 64;
inline constexpr unsigned kArrayColours = 64;
// True where the blocks of large arrays are advised as huge-page memory (Linux).
bool large_arrays_advised();

// The allocator of the arrays' storage: std::allocator below kLargeArrayBytes,
// detail::allocate_large from there on. Stateless, so copies, moves and swaps of the
// arrays behave as with std::allocator; the element values are set by the arrays as
// before (value-initialised or the given value, written by the thread that creates
// the array).
template <class T>
struct ArrayAllocator {
  using value_type = T;

  ArrayAllocator() = default;
  template <class U>
  ArrayAllocator(const ArrayAllocator<U>&) noexcept {}  // NOLINT: rebinding, implicit by design

  static bool large(std::size_t n) { return n >= (kLargeArrayBytes + sizeof(T) - 1) / sizeof(T); }

  T* allocate(std::size_t n) {
    if (!large(n)) return std::allocator<T>{}.allocate(n);
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(detail::allocate_large(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (large(n))
      detail::free_large(p, n * sizeof(T));
    else
      std::allocator<T>{}.deallocate(p, n);
  }
  template <class U>
  bool operator==(const ArrayAllocator<U>&) const noexcept {
    return true;
  }
};

// The storage of Array1, Array2 and Array3.
template <class T>
using ArrayStorage = std::vector<T, ArrayAllocator<T>>;

// Compares an array's storage with a plain vector of values (element by element).
template <class T>
bool operator==(const ArrayStorage<T>& a, const std::vector<T>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

#ifdef HOV_BOUNDS_CHECK
#define HOV_CHECK_INDEX(idx, lb, n, dim) \
  ((idx) < (lb) || (idx) >= (lb) + (n) ? ::hov::detail::index_out_of_range((idx), (lb), (n), (dim)) : (void)0)
#else
#define HOV_CHECK_INDEX(idx, lb, n, dim) ((void)0)
#endif

template <class T>
class Array1 {
  static_assert(!std::is_same_v<T, bool>, "use char or int for logical arrays");

 public:
  Array1() = default;
  explicit Array1(std::ptrdiff_t n, T init = T{}, std::ptrdiff_t lb = 1) { assign(n, init, lb); }

  // Re-creates the array with n elements (0 when n < 0), all set to init.
  void assign(std::ptrdiff_t n, T init = T{}, std::ptrdiff_t lb = 1) {
    n_ = n > 0 ? n : 0;
    lb_ = lb;
    v_.assign(static_cast<std::size_t>(n_), init);
  }
  void clear() {
    v_.clear();
    v_.shrink_to_fit();
    n_ = 0;
  }
  void fill(T value) { std::fill(v_.begin(), v_.end(), value); }
  // Adds one element after the last (lists gathered record by record).
  void push_back(const T& value) {
    v_.push_back(value);
    ++n_;
  }

  T& operator()(std::ptrdiff_t i) {
    HOV_CHECK_INDEX(i, lb_, n_, 1);
    return v_[static_cast<std::size_t>(i - lb_)];
  }
  const T& operator()(std::ptrdiff_t i) const {
    HOV_CHECK_INDEX(i, lb_, n_, 1);
    return v_[static_cast<std::size_t>(i - lb_)];
  }

  std::ptrdiff_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  std::ptrdiff_t lbound() const { return lb_; }
  std::ptrdiff_t ubound() const { return lb_ + n_ - 1; }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }
  ArrayStorage<T>& storage() { return v_; }
  const ArrayStorage<T>& storage() const { return v_; }

 private:
  ArrayStorage<T> v_;
  std::ptrdiff_t n_ = 0;
  std::ptrdiff_t lb_ = 1;
};

// A fixed number N of values indexed 1..N (per-equation settings, per-slot
// lists): FixedArray1<int, 5> itlim{100, 30, 30, 15, 15}; itlim(ieq).
// An aggregate, so a braced list of values initialises or assigns it.
template <class T, std::size_t N>
struct FixedArray1 {
  static_assert(!std::is_same_v<T, bool>, "use char or int for logical arrays");
  static constexpr std::ptrdiff_t n = static_cast<std::ptrdiff_t>(N);

  std::array<T, N> elems{};  // element i at elems[i-1]; reach it through operator()

  constexpr T& operator()(std::ptrdiff_t i) {
    HOV_CHECK_INDEX(i, 1, n, 1);
    return elems[static_cast<std::size_t>(i) - 1u];
  }
  constexpr const T& operator()(std::ptrdiff_t i) const {
    HOV_CHECK_INDEX(i, 1, n, 1);
    return elems[static_cast<std::size_t>(i) - 1u];
  }
  constexpr void fill(T value) { elems.fill(value); }
  static constexpr std::ptrdiff_t size() { return n; }
  T* data() { return elems.data(); }
  const T* data() const { return elems.data(); }
  auto begin() { return elems.begin(); }
  auto end() { return elems.end(); }
  auto begin() const { return elems.begin(); }
  auto end() const { return elems.end(); }
  bool operator==(const FixedArray1&) const = default;
};

// A 1-based view of n contiguous values: an Array1, a FixedArray1 or one column
// of an Array2. It does not own the values.
template <class T>
class Vec {
 public:
  Vec(T* first, std::ptrdiff_t n) : p_(first), n_(n) {}
  template <class U>
  Vec(Array1<U>& a) : p_(a.data()), n_(a.size()) {}  // NOLINT: implicit by design
  template <class U>
  Vec(const Array1<U>& a) : p_(a.data()), n_(a.size()) {}  // NOLINT: implicit by design
  template <class U>
  Vec(const Vec<U>& o) : p_(o.data()), n_(o.size()) {}  // NOLINT: Vec<T> to Vec<const T>

  T& operator()(std::ptrdiff_t i) const {
    HOV_CHECK_INDEX(i, 1, n_, 1);
    return p_[i - 1];
  }
  std::ptrdiff_t size() const { return n_; }
  T* data() const { return p_; }

 private:
  T* p_;
  std::ptrdiff_t n_;
};

template <class T>
class Array2 {
  static_assert(!std::is_same_v<T, bool>, "use char or int for logical arrays");

 public:
  Array2() = default;
  Array2(std::ptrdiff_t n1, std::ptrdiff_t n2, T init = T{}, std::ptrdiff_t lb1 = 1, std::ptrdiff_t lb2 = 1) {
    assign(n1, n2, init, lb1, lb2);
  }

  void assign(std::ptrdiff_t n1, std::ptrdiff_t n2, T init = T{}, std::ptrdiff_t lb1 = 1, std::ptrdiff_t lb2 = 1) {
    n1_ = n1 > 0 ? n1 : 0;
    n2_ = n2 > 0 ? n2 : 0;
    lb1_ = lb1;
    lb2_ = lb2;
    v_.assign(static_cast<std::size_t>(n1_ * n2_), init);
  }
  void clear() {
    v_.clear();
    v_.shrink_to_fit();
    n1_ = n2_ = 0;
  }
  void fill(T value) { std::fill(v_.begin(), v_.end(), value); }

  T& operator()(std::ptrdiff_t i, std::ptrdiff_t k) {
    HOV_CHECK_INDEX(i, lb1_, n1_, 1);
    HOV_CHECK_INDEX(k, lb2_, n2_, 2);
    return v_[static_cast<std::size_t>((k - lb2_) * n1_ + (i - lb1_))];
  }
  const T& operator()(std::ptrdiff_t i, std::ptrdiff_t k) const {
    HOV_CHECK_INDEX(i, lb1_, n1_, 1);
    HOV_CHECK_INDEX(k, lb2_, n2_, 2);
    return v_[static_cast<std::size_t>((k - lb2_) * n1_ + (i - lb1_))];
  }

  // Views the same elements with other extents (n1 * n2 must equal size()); the
  // values keep their places in memory.
  void reshape(std::ptrdiff_t n1, std::ptrdiff_t n2) {
    HOV_VERIFY(n1 >= 0 && n2 >= 0 && n1 * n2 == n1_ * n2_, "reshape must keep the number of elements");
    n1_ = n1;
    n2_ = n2;
  }

  std::ptrdiff_t extent(int dim) const { return dim == 1 ? n1_ : n2_; }
  std::ptrdiff_t lbound(int dim) const { return dim == 1 ? lb1_ : lb2_; }
  std::ptrdiff_t size() const { return n1_ * n2_; }
  bool empty() const { return v_.empty(); }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  // Pointer to the contiguous column k (elements (lb1..,k)).
  T* column(std::ptrdiff_t k) {
    HOV_CHECK_INDEX(k, lb2_, n2_, 2);
    return v_.data() + (k - lb2_) * n1_;
  }
  const T* column(std::ptrdiff_t k) const {
    HOV_CHECK_INDEX(k, lb2_, n2_, 2);
    return v_.data() + (k - lb2_) * n1_;
  }

 private:
  ArrayStorage<T> v_;
  std::ptrdiff_t n1_ = 0, n2_ = 0;
  std::ptrdiff_t lb1_ = 1, lb2_ = 1;
};

// Positions in the tables of one shape n1 × n2 with lower bounds 1 (the face
// tables, i the cell, k the slot). A kernel that reads several such tables at one
// (i, k) computes the flat 1-based position once, pos = at(i, k), and indexes each
// table's flat view (view(a)(pos)): one column length in a register, not one per table.
class Slots {
 public:
  Slots(std::ptrdiff_t n1, std::ptrdiff_t n2) : n1_(n1), n2_(n2) {}

  std::ptrdiff_t at(std::ptrdiff_t i, std::ptrdiff_t k) const {
    HOV_CHECK_INDEX(i, 1, n1_, 1);
    HOV_CHECK_INDEX(k, 1, n2_, 2);
    return (k - 1) * n1_ + i;
  }
  std::ptrdiff_t column_length() const { return n1_; }

  // Flat view of a table of this shape.
  template <class T>
  Vec<T> view(Array2<T>& a) const {
    check(a);
    return Vec<T>(a.data(), a.size());
  }
  template <class T>
  Vec<const T> view(const Array2<T>& a) const {
    check(a);
    return Vec<const T>(a.data(), a.size());
  }

 private:
  template <class T>
  void check(const Array2<T>& a) const {
    HOV_VERIFY(a.extent(1) == n1_ && a.extent(2) == n2_ && a.lbound(1) == 1 && a.lbound(2) == 1,
               "a table of another shape");
  }
  std::ptrdiff_t n1_, n2_;
};

template <class T>
class Array3 {
  static_assert(!std::is_same_v<T, bool>, "use char or int for logical arrays");

 public:
  Array3() = default;
  Array3(std::ptrdiff_t n1, std::ptrdiff_t n2, std::ptrdiff_t n3, T init = T{}, std::ptrdiff_t lb3 = 1) {
    assign(n1, n2, n3, init, lb3);
  }

  // n3 elements along the third index from lb3 (a count slot 0 before the entries, for example).
  void assign(std::ptrdiff_t n1, std::ptrdiff_t n2, std::ptrdiff_t n3, T init = T{}, std::ptrdiff_t lb3 = 1) {
    n1_ = n1 > 0 ? n1 : 0;
    n2_ = n2 > 0 ? n2 : 0;
    n3_ = n3 > 0 ? n3 : 0;
    lb3_ = lb3;
    v_.assign(static_cast<std::size_t>(n1_ * n2_ * n3_), init);
  }
  void clear() {
    v_.clear();
    v_.shrink_to_fit();
    n1_ = n2_ = n3_ = 0;
  }
  void fill(T value) { std::fill(v_.begin(), v_.end(), value); }

  T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) {
    HOV_CHECK_INDEX(i, 1, n1_, 1);
    HOV_CHECK_INDEX(j, 1, n2_, 2);
    HOV_CHECK_INDEX(k, lb3_, n3_, 3);
    const std::ptrdiff_t at = ((k - lb3_) * n2_ + (j - 1)) * n1_ + (i - 1);
    return v_[static_cast<std::size_t>(at)];
  }
  const T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) const {
    HOV_CHECK_INDEX(i, 1, n1_, 1);
    HOV_CHECK_INDEX(j, 1, n2_, 2);
    HOV_CHECK_INDEX(k, lb3_, n3_, 3);
    const std::ptrdiff_t at = ((k - lb3_) * n2_ + (j - 1)) * n1_ + (i - 1);
    return v_[static_cast<std::size_t>(at)];
  }

  std::ptrdiff_t extent(int dim) const { return dim == 1 ? n1_ : dim == 2 ? n2_ : n3_; }
  std::ptrdiff_t lbound(int dim) const { return dim == 3 ? lb3_ : 1; }
  std::ptrdiff_t size() const { return n1_ * n2_ * n3_; }
  bool empty() const { return v_.empty(); }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }

 private:
  ArrayStorage<T> v_;
  std::ptrdiff_t n1_ = 0, n2_ = 0, n3_ = 0;
  std::ptrdiff_t lb3_ = 1;
};

}  // namespace hov
