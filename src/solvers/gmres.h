// Restarted GMRES(3) for one cell equation, right-preconditioned with the
// incomplete factors.
#pragma once

#include "core/grid_state.h"
#include "platform/arrays.h"
#include "solvers/cell_equation.h"
#include "solvers/state.h"

namespace hov {

// Solves ap(i)·φ(i) − Σ_k acoef(i,k)·φ(cell2cell(i,k)) = su(i) over the active cells
// with at most set.itlim cycles of at most 3 Arnoldi steps (modified Gram-Schmidt,
// Givens rotations), stopping after the first cycle whose residual estimate is at
// most 0.001 of the first cycle's residual norm. The cell loops run in parallel.
// Reads: g; eq; set itlim, tiny, nsolv; st.csr structure.
// Writes: phi (active cells), st.csr values and factors, st.kv.
void GMRES2D(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
             SolverState& st);

// GMRES2D on the matrix of the previous GMRES2D or BICGSTAB2D call (acoef and ap
// unchanged since, only su and phi new): its values and incomplete factors are used as
// they stand instead of being filled and factored again, which gives the same bits.
// Writes: phi (active cells), st.kv.
void gmres2d_same_matrix(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
                         SolverState& st);

// The same with every loop on the calling thread.
void GMRES2D_SERIAL(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
                    SolverState& st);

}  // namespace hov
