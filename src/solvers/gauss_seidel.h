// Point Gauss-Seidel sweeps, plain and over-relaxed.
#pragma once

#include "core/grid_state.h"
#include "platform/arrays.h"
#include "solvers/cell_equation.h"
#include "solvers/state.h"

namespace hov {

// set.itlim sweeps of φ(i) := (Σ_k acoef(i,k)·φ(cell2cell(i,k)) + su(i)) / ap(i)
// over the active cells of g. Each thread sweeps its own contiguous block of cells in
// place with exactly the values of an ascending sweep of the block (it interleaves
// cells that do not depend on each other); a neighbour in another thread's block is
// read as it stood at the start of the sweep. With one thread a sweep is exact
// Gauss-Seidel in cell order; for a given thread count every run gives the same
// result. An empty row (ap = 0) keeps its value.
// Reads: g ncells, ncellsD, ncface, cell2cell; eq; set.itlim.
// Writes: phi over the active cells (ghost values are never changed), st.gs (the
// sweep schedule, rebuilt when the grid or the thread count changes).
void GSITER2D(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
              SolverState& st);

// The same with over-relaxation: φ(i) := (1 − wsor)·φ(i) + wsor·(Σ + su(i)) / ap(i).
// Reads also set.wsor.
void GSITER2D_SOR(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
                  SolverState& st);

}  // namespace hov
