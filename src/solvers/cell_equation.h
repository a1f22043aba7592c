// The cell equation a solver is handed, and the pieces of it the solvers share.
//
// For an active cell i the equation reads
//   ap(i)·φ(i) = Σ_k acoef(i,k)·φ(cell2cell(i,k)) + su(i),   k = 1..ncface(i).
// A row whose diagonal ap(i) is exactly 0 is an empty equation (a dry cell with
// only ghost neighbours): every solver treats it as the identity row φ(i) = φ(i),
// so the value stays, its residual is 0 and it adds 0 to every norm.
#pragma once

#include "core/grid_state.h"
#include "core/hydro_settings.h"
#include "platform/arrays.h"

namespace hov {

// The arrays of one equation over the active cells of a grid: acoef (ncells, faces),
// su and ap (ncells). The solvers read them and never keep them past the call.
struct CellEquation {
  const Array2<float>& acoef;
  const Array1<float>& su;
  const Array1<float>& ap;
};

// The limits and constants of one solve.
struct SolveSettings {
  int itlim = 0;        // Gauss-Seidel sweeps, BiCGSTAB iterations or GMRES restart cycles
  float wsor = 1.0f;    // over-relaxation factor (GSITER2D_SOR)
  float tiny = 0.0f;    // guard added to the Krylov solvers' denominators
  MatrixSolver nsolv = MatrixSolver::gmres;  // the run's matrix solver: fill limit of the incomplete factors
};

}  // namespace hov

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
