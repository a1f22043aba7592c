// Pieces of the cell equation shared by the solvers (internal to src/solvers).
//
// For an active cell i the equation reads
//   ap(i)·φ(i) = Σ_k acoef(i,k)·φ(cell2cell(i,k)) + su(i),   k = 1..ncface(i).
// A row whose diagonal ap(i) is exactly 0 is an empty equation (a dry cell with
// only ghost neighbours): every solver treats it as the identity row φ(i) = φ(i),
// so the value stays, its residual is 0 and it adds 0 to every norm.
#pragma once

#include "core/grid_state.h"
#include "platform/arrays.h"

namespace hov::solvers {

// Σ_k acoef(i,k)·x(cell2cell(i,k)) over the faces of cell i, added in face order.
template <class X>
inline float neighbour_sum(const GridState& g, const Array2<float>& acoef, const X& x, int i) {
  float s = 0.0f;
  const int nf = g.ncface(i);
  for (int k = 1; k <= nf; ++k) s += acoef(i, k) * x(g.cell2cell(i, k));
  return s;
}

// Residual of cell i: su(i) − ap(i)·φ(i) + Σ_k acoef(i,k)·φ(cell2cell(i,k)); 0 for an empty row.
template <class X>
inline float cell_residual(const GridState& g, const Array2<float>& acoef, const Array1<float>& su, float api,
                           const X& phi, int i) {
  if (api == 0.0f) return 0.0f;
  const float s = neighbour_sum(g, acoef, phi, i);
  return (su(i) - api * phi(i)) + s;
}

// Operator of the cell equations: (A·x)(i) = ap(i)·x(i) − Σ_k acoef(i,k)·x(cell2cell(i,k)); x(i) for an empty row.
template <class X>
inline float cell_operator(const GridState& g, const Array2<float>& acoef, float api, const X& x, int i) {
  if (api == 0.0f) return x(i);
  const float s = neighbour_sum(g, acoef, x, i);
  return api * x(i) - s;
}

}  // namespace hov::solvers
