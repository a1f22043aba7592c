// Shared pieces of the Krylov solvers (internal to src/solvers).
#pragma once

#include "model.h"
#include "solvers/cell_equation.h"

namespace hov::solvers {

// Columns of m.solver.kv, (ncellsD, 8), sized on first use. Vectors that enter a
// matrix-vector product hold zeros at the ghost cells.
inline Array2<float>& krylov_work(Model& m) {
  Array2<float>& kv = m.solver.kv;
  if (kv.extent(1) != m.grid.ncellsD || kv.extent(2) != 8) kv.assign(m.grid.ncellsD, 8, 0.0f);
  return kv;
}

inline Vec<float> column(Array2<float>& kv, int k, std::ptrdiff_t n) { return Vec<float>(kv.column(k), n); }

// The compressed-row structure must exist for this grid before a Krylov solve.
inline void require_csr(const Model& m) {
  HOV_VERIFY(m.solver.csr.n == m.grid.ncells && m.solver.csr.ia.size() == m.grid.ncells + 1,
             "a Krylov solver needs CSR_ALLOC and CSR_BUILD for this grid");
}

// x·y over 1..n, added in cell order on the calling thread.
inline float dot(Vec<const float> x, Vec<const float> y, int n) {
  float s = 0.0f;
  for (int i = 1; i <= n; ++i) s += x(i) * y(i);
  return s;
}

// out = A·x over the active cells (x holds zeros at the ghost cells).
inline void apply_operator(const Model& m, const Array1<float>& ap, Vec<const float> x, Vec<float> out, bool par) {
  const GridState& g = m.grid;
  const auto& acoef = m.flow.acoef;
  const int n = g.ncells;
#pragma omp parallel for schedule(static) if (par)
  for (int i = 1; i <= n; ++i) out(i) = cell_operator(g, acoef, ap(i), x, i);
}

}  // namespace hov::solvers
