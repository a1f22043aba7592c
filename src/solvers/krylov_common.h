// Shared pieces of the Krylov solvers (internal to src/solvers).
#pragma once

#include "core/grid_state.h"
#include "solvers/cell_equation.h"
#include "solvers/state.h"

namespace hov::solvers {

// Columns of m.solver.kv, (ncellsD, 8), sized on first use. Vectors that enter a
// matrix-vector product hold zeros at the ghost cells.
inline Array2<float>& krylov_work(SolverState& s, const GridState& g) {
  Array2<float>& kv = s.kv;
  if (kv.extent(1) != g.ncellsD || kv.extent(2) != 8) kv.assign(g.ncellsD, 8, 0.0f);
  return kv;
}

inline Vec<float> column(Array2<float>& kv, int k, std::ptrdiff_t n) { return Vec<float>(kv.column(k), n); }

// The compressed-row structure must exist for this grid before a Krylov solve.
inline void require_csr(const SolverState& s, const GridState& g) {
  HOV_VERIFY(s.csr.n == g.ncells && s.csr.ia.size() == g.ncells + 1,
             "a Krylov solver needs CSR_ALLOC and CSR_BUILD for this grid");
}

// x·y over 1..n, added in cell order on the calling thread.
inline float dot(Vec<const float> x, Vec<const float> y, int n) {
  float s = 0.0f;
  for (int i = 1; i <= n; ++i) s += x(i) * y(i);
  return s;
}

// out = A·x over the active cells (x holds zeros at the ghost cells).
inline void apply_operator(const GridState& g, const Array2<float>& acoef, const Array1<float>& ap, Vec<const float> x,
                           Vec<float> out, bool par) {
  const int n = g.ncells;
#pragma omp parallel for schedule(static) if (par)
  for (int i = 1; i <= n; ++i) out(i) = cell_operator(g, acoef, ap(i), x, i);
}

}  // namespace hov::solvers
