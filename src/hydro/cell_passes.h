// Parallel passes over the active cells for kernels that walk each cell's face
// slots.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/grid_state.h"
#include "platform/arrays.h"
#include "platform/simd.h"

namespace hov {

// a where take, else b, blended bit by bit: every case of a rule is formed before
// one is picked (a conditional expression lets the compiler form only the taken
// case behind a branch, which keeps a loop from vectorising).
inline float pick(bool take, float a, float b) {
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(take);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

// Faces of a cell with one neighbour on each side, the common case of both grids.
inline constexpr int kSides = 4;

// Calls body(c0, c1) for the cells 1..n in chunks of Chunk consecutive cells (the last
// one shorter) under a static schedule. Starts its own parallel region; the body must
// not throw.
template <int Chunk, class Body>
void for_cell_chunks(int n, Body&& body) {
  const int nchunk = (n + Chunk - 1) / Chunk;
#pragma omp parallel for schedule(static)
  for (int q = 0; q < nchunk; ++q) {
    const int c0 = q * Chunk + 1;
    body(c0, std::min(n, c0 + Chunk - 1));
  }
}

// Calls body(c, nf) for every active cell c = 1..n, nf its face count, in chunks
// of cells under a static schedule. Where every cell of a chunk has kSides faces,
// nf is the constant std::integral_constant<int, kSides>, so a body that loops
// `for (k = 1; k <= nf; ++k)` unrolls its face loop and the compiler can vectorise
// the cell loop (the slots of one k are contiguous across cells); elsewhere nf is
// the int ncface(c). The body sees the same cells and faces in the same order in
// both forms, so it gives the same values. The four-side loop is declared free of
// dependences between cells (omp simd): the body may write only cell c's own
// values and slots. Starts its own parallel region; the body must not throw.
// One chunk c0..c1 of for_cells_by_faces, built for AVX2 and the baseline (the
// threads call it on their chunks; the parallel region's own body is not cloned).
template <class Body>
HOV_VECTOR_CLONES void cells_by_faces_chunk(const Vec<const int>& ncface, int c0, int c1, Body& body) {
  int sides = 1;
  for (int c = c0; c <= c1; ++c) sides &= ncface(c) == kSides ? 1 : 0;
  if (sides != 0) {
#pragma omp simd
    for (int c = c0; c <= c1; ++c) body(c, std::integral_constant<int, kSides>{});
  } else {
    for (int c = c0; c <= c1; ++c) body(c, ncface(c));
  }
}

template <class Body>
void for_cells_by_faces(const Vec<const int>& ncface, int n, Body&& body) {
  for_cell_chunks<512>(n, [&](int c0, int c1) { cells_by_faces_chunk(ncface, c0, c1, body); });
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
