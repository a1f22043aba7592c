// Restarted GMRES(3) for one cell equation, right-preconditioned with the
// incomplete factors.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Solves ap(i)·φ(i) − Σ_k acoef(i,k)·φ(cell2cell(i,k)) = su(i) over the active cells
// with at most itlim(ieq) cycles of at most 3 Arnoldi steps (modified Gram-Schmidt,
// Givens rotations), stopping after the first cycle whose residual estimate is at
// most 0.001 of the first cycle's residual norm. The cell loops run in parallel.
// Reads: m.flow acoef, su, tiny, nsolv; m.grid; m.solver itlim.
// Writes: phi (active cells), m.solver.csr values and factors.
void GMRES2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

// GMRES2D on the matrix of the previous GMRES2D or BICGSTAB2D call (acoef and ap
// unchanged since, only su and phi new): its values and incomplete factors are used as
// they stand instead of being filled and factored again, which gives the same bits.
// Writes: phi (active cells).
void gmres2d_same_matrix(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

// The same with every loop on the calling thread.
void GMRES2D_SERIAL(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

}  // namespace hov
