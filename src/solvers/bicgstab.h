// BiCGSTAB for one cell equation, right-preconditioned with the incomplete factors.
#pragma once

#include "core/grid_state.h"
#include "platform/arrays.h"
#include "solvers/cell_equation.h"
#include "solvers/state.h"

namespace hov {

// Solves ap(i)·φ(i) − Σ_k acoef(i,k)·φ(cell2cell(i,k)) = su(i) over the active cells
// for at most set.itlim iterations, stopping when the residual 1-norm falls below
// 0.001 of the start residual's. On a breakdown (a step length that is not finite, or
// an update that would make a value non-finite) it stops and keeps the last finite
// iterate. Returns the normalised residual norm of φ before the solve,
// sqrt(Σ idry·r²/ap² / ncells) (the caller's rnorm of the equation).
// Reads: g; eq; idry (wet flags, ncells); set itlim, tiny, nsolv; st.csr structure.
// Writes: phi (active cells), st.csr values and factors, st.kv.
float BICGSTAB2D(const GridState& g, const CellEquation& eq, const Array1<int>& idry, Array1<float>& phi,
                 const SolveSettings& set, SolverState& st);

// BICGSTAB2D on the matrix of the previous BICGSTAB2D or GMRES2D call (acoef and ap
// unchanged since, only su and phi new): its values and incomplete factors are used as
// they stand instead of being filled and factored again, which gives the same bits.
// Writes: phi (active cells), st.kv.
float bicgstab2d_same_matrix(const GridState& g, const CellEquation& eq, const Array1<int>& idry,
                             Array1<float>& phi, const SolveSettings& set, SolverState& st);

}  // namespace hov
