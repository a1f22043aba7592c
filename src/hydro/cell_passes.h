// Parallel passes over the active cells, and the views their kernels index: for
// kernels that walk each cell's face slots and for blocks of cells.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "core/grid_state.h"
#include "platform/arrays.h"
#include "platform/threads.h"

namespace hov {

// Faces of a cell with one neighbour on each side, the common case of both grids.
inline constexpr int kSides = 4;

// Calls body(c0, c1) for the cells 1..n in chunks of Chunk consecutive cells (the last
// one shorter) under a static schedule. Starts its own parallel region (on the calling
// thread alone below threads::kMinParallelItems cells); the body must not throw.
template <int Chunk, class Body>
void for_cell_chunks(int n, Body&& body) {
  const int nchunk = (n + Chunk - 1) / Chunk;
#pragma omp parallel for schedule(static) if (threads::parallel_worth(n))
  for (int q = 0; q < nchunk; ++q) {
    const int c0 = q * Chunk + 1;
    body(c0, std::min(n, c0 + Chunk - 1));
  }
}

// The largest of body(c0, c1) over the cells 1..n cut into blocks c0..c1 of at most
// Block consecutive cells: each thread goes through its static share of the cells
// (threads::static_block) block by block, so that its blocks follow each other in
// memory and every column a block reads is one stream; the threads' maxima are
// combined in thread order (threads::ordered_blocks), `lowest` when n < 1. Starts its
// own parallel region; the body must not throw.
template <int Block, class T, class Body>
T max_over_cell_blocks(int n, T lowest, Body&& body) {
  return threads::ordered_blocks(
      1, n, lowest,
      [&body, lowest](std::ptrdiff_t b, std::ptrdiff_t e, T& part) {
        T largest = lowest;  // a local, so that the threads' results share no cache line until the end
        for (std::ptrdiff_t c0 = b; c0 < e; c0 += Block)
          largest = std::max(largest, body(static_cast<int>(c0), static_cast<int>(std::min(e, c0 + Block) - 1)));
        part = largest;
      },
      [](T& total, const T& part) { total = std::max(total, part); });
}

// Calls body(c0, c1) on the blocks of max_over_cell_blocks.
template <int Block, class Body>
void for_cell_blocks(int n, Body&& body) {
  max_over_cell_blocks<Block>(n, 0, [&body](int c0, int c1) {
    body(c0, c1);
    return 0;
  });
}

// Column k of a table whose first index is the cell: cell c at position c.
template <class T>
Vec<T> column_of(Array2<T>& a, int k) {
  return Vec<T>(a.column(k), a.extent(1));
}
template <class T>
Vec<const T> column_of(const Array2<T>& a, int k) {
  return Vec<const T>(a.column(k), a.extent(1));
}
// Column (k, l) of a table whose first index is the cell (class k of layer l).
template <class T>
Vec<T> column_of(Array3<T>& a, int k, int l) {
  return Vec<T>(&a(1, k, l), a.extent(1));
}
template <class T>
Vec<const T> column_of(const Array3<T>& a, int k, int l) {
  return Vec<const T>(&a(1, k, l), a.extent(1));
}

// The values of the cells c0 .. c0 + n - 1 of one block kept in a scratch (a local
// array, a thread's piece of a work array), indexed by the cell's number like the
// cell columns, and checked like them. It does not own the values.
template <class T>
class BlockVec {
 public:
  BlockVec(T* first, std::ptrdiff_t c0, std::ptrdiff_t n) : p_(first), c0_(c0), n_(n) {}
  template <class U>
  BlockVec(const BlockVec<U>& o) : p_(o.data()), c0_(o.first()), n_(o.size()) {}  // NOLINT: to BlockVec<const T>

  T& operator()(std::ptrdiff_t c) const {
    HOV_CHECK_INDEX(c, c0_, n_, 1);
    return p_[c - c0_];
  }
  T* data() const { return p_; }
  std::ptrdiff_t first() const { return c0_; }
  std::ptrdiff_t size() const { return n_; }

 private:
  T* p_;
  std::ptrdiff_t c0_, n_;
};

// Calls body(c, nf) for every active cell c = 1..n, nf its face count, in chunks
// of cells under a static schedule. Where every cell of a chunk has kSides faces,
// nf is the constant std::integral_constant<int, kSides>, so a body that loops
// `for (k = 1; k <= nf; ++k)` unrolls its face loop and the compiler can vectorise
// the cell loop (the slots of one k are contiguous across cells); elsewhere nf is
// the int ncface(c). The body sees the same cells and faces in the same order in
// both forms, so it gives the same values. With Simd the four-side loop is declared
// free of dependences between cells (omp simd): the body may write only cell c's own
// values and slots. A body that calls a mathematical library function (std::sqrt,
// std::pow, std::expm1, ...: calls that may set errno) does not vectorise with
// either compiler; its caller passes Simd = false, so that a hint stands only where
// the loop vectorises. Starts its own parallel region; the body must not throw.
// One chunk c0..c1 of for_cells_by_faces (the threads call it on their chunks).
template <bool Simd = true, class Body>
void cells_by_faces_chunk(const Vec<const int>& ncface, int c0, int c1, Body& body) {
  int sides = 1;
  for (int c = c0; c <= c1; ++c) sides &= ncface(c) == kSides ? 1 : 0;
  if (sides != 0) {
    if constexpr (Simd) {
#pragma omp simd
      for (int c = c0; c <= c1; ++c) body(c, std::integral_constant<int, kSides>{});
    } else {
      for (int c = c0; c <= c1; ++c) body(c, std::integral_constant<int, kSides>{});
    }
  } else {
    for (int c = c0; c <= c1; ++c) body(c, ncface(c));
  }
}

template <bool Simd = true, class Body>
void for_cells_by_faces(const Vec<const int>& ncface, int n, Body&& body) {
  for_cell_chunks<512>(n, [&](int c0, int c1) { cells_by_faces_chunk<Simd>(ncface, c0, c1, body); });
}

// The owned faces of one axis of the cells c0..c1 in runs (ij, nj: the axis's owned
// slots and their count; c2c, jf: flat views of cell2cell and idjface, column length
// n1). A run is a stretch of consecutive cells r0..r1 whose first owned face of the
// axis is in one slot k with the neighbour at c + off in its slot kn (a stretch of a
// row or a column): run(r0, r1, k, off, at0, opp0) then finds the face of cell c at flat
// position at0 + c and the neighbour's slot at opp0 + c, every position contiguous.
// A cell's further owned faces of the axis (beside a ghost) go to face(c, k) after the
// runs. Positions in 32 bits (the caller checks owned_run_positions_fit(n1)).
inline bool owned_run_positions_fit(int n1) {
  return static_cast<long long>(n1) * kMaxFaces < std::numeric_limits<int>::max();
}

template <class Run, class Face>
[[gnu::always_inline]] inline void for_owned_runs(const Vec<const int>& c2c, const Vec<const int>& jf,
                                                  const Array1<int>& nj, const Array2<int>& ij, int n1, int c0, int c1,
                                                  Run&& run, Face&& face) {
  const Vec<const int> first(ij.data(), ij.extent(1));  // column 1 of ij
  bool further = false;
  for (int r0 = c0; r0 <= c1;) {
    further = further || nj(r0) > 1;
    const int k = first(r0);
    if (nj(r0) < 1 || k < 1) {  // no owned face of this axis
      ++r0;
      continue;
    }
    const int base = (k - 1) * n1;
    const int off = c2c(base + r0) - r0, kn = jf(base + r0);
    int r1 = r0;
    while (r1 < c1 && nj(r1 + 1) >= 1 && first(r1 + 1) == k && c2c(base + r1 + 1) - (r1 + 1) == off &&
           jf(base + r1 + 1) == kn) {
      ++r1;
      further = further || nj(r1) > 1;
    }
    run(r0, r1, k, off, base, (kn - 1) * n1 + off);
    r0 = r1 + 1;
  }
  if (further)
    for (int c = c0; c <= c1; ++c)
      for (int j = 2; j <= nj(c); ++j) face(c, ij(c, j));
}

}  // namespace hov
