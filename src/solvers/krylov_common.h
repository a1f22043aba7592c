// Shared pieces of the Krylov solvers (internal to src/solvers).
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/grid_state.h"
#include "platform/threads.h"
#include "solvers/cell_equation.h"
#include "solvers/state.h"

namespace hov::solvers {

// The first `columns` columns of m.solver.kv, (ncellsD, columns or more): each solver
// asks for the vectors it uses (GMRES five, BiCGSTAB seven), so a run holds only those
// of the solvers it calls. Sized on the first call of a solver; a solver that needs
// more columns than an earlier one re-creates the storage (zeros), which no solver
// relies on keeping between calls. Vectors that enter a matrix-vector product hold
// zeros at the ghost cells.
inline Array2<float>& krylov_work(SolverState& s, const GridState& g, int columns) {
  Array2<float>& kv = s.kv;
  if (kv.extent(1) != g.ncellsD || kv.extent(2) < columns) kv.assign(g.ncellsD, columns, 0.0f);
  return kv;
}

inline Vec<float> column(Array2<float>& kv, int k, std::ptrdiff_t n) { return Vec<float>(kv.column(k), n); }

// The compressed-row structure must exist for this grid before a Krylov solve.
inline void require_csr(const SolverState& s, const GridState& g) {
  HOV_VERIFY(s.csr.n == g.ncells && s.csr.ia.size() == g.ncells + 1,
             "a Krylov solver needs CSR_ALLOC and CSR_BUILD for this grid");
}

// Σ f(i) over 1..n in the fixed blocks of threads::block_sum: each block added in
// index order, the block sums in block order. The blocks run in parallel when `par`;
// the sum has the same bits either way and on every thread count.
template <class F>
inline float blocked_total(int n, const F& f, bool par) {
  if (par) return threads::blocked_sum<float>(1, n, f);
  float total = 0.0f;
  for (std::ptrdiff_t b = 1; b <= n; b += threads::kSumBlock) {
    const std::ptrdiff_t e = std::min<std::ptrdiff_t>(b + threads::kSumBlock, n + 1);
    float s = 0.0f;
    for (std::ptrdiff_t i = b; i < e; ++i) s += f(i);
    total += s;
  }
  return total;
}

// x·y over 1..n (blocked_total).
inline float dot(Vec<const float> x, Vec<const float> y, int n, bool par = true) {
  return blocked_total(n, [x, y](std::ptrdiff_t i) { return x(i) * y(i); }, par);
}

// out = A·x over the active cells (x holds zeros at the ghost cells).
inline void apply_operator(const GridState& g, const Array2<float>& acoef, const Array1<float>& ap, Vec<const float> x,
                           Vec<float> out, bool par) {
  const int n = g.ncells;
#pragma omp parallel for schedule(static) if (par)
  for (int i = 1; i <= n; ++i) out(i) = cell_operator(g, acoef, ap(i), x, i);
}

}  // namespace hov::solvers
