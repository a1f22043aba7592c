// Point Gauss-Seidel sweeps, plain and over-relaxed.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// itlim(ieq) sweeps of φ(i) := (Σ_k acoef(i,k)·φ(cell2cell(i,k)) + su(i)) / ap(i)
// over the active cells. Each thread sweeps its own contiguous block of cells in
// place with exactly the values of an ascending sweep of the block (it interleaves
// cells that do not depend on each other); a neighbour in another thread's block is
// read as it stood at the start of the sweep. With one thread a sweep is exact
// Gauss-Seidel in cell order; for a given thread count every run gives the same
// result. An empty row (ap = 0) keeps its value.
// Reads: m.flow acoef, su; m.grid ncells, ncface, cell2cell; m.solver itlim.
// Writes: phi over the active cells (ghost values are never changed).
void GSITER2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

// The same with over-relaxation: φ(i) := (1 − wsor)·φ(i) + wsor·(Σ + su(i)) / ap(i).
// Reads also m.flow wsor.
void GSITER2D_SOR(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

}  // namespace hov
