// BiCGSTAB for one cell equation, right-preconditioned with the incomplete factors.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Solves ap(i)·φ(i) − Σ_k acoef(i,k)·φ(cell2cell(i,k)) = su(i) over the active cells
// for at most itlim(ieq) iterations, stopping when the residual 1-norm falls below
// 0.001 of the start residual's. rnorm(ieq) is set from the state before the solve.
// On a breakdown (a step length that is not finite, or an update that would make a
// value non-finite) it stops and keeps the last finite iterate.
// Reads: m.flow acoef, su, idry, tiny, nsolv; m.grid; m.solver itlim.
// Writes: phi (active cells), m.flow rnorm(ieq), m.solver.csr values and factors.
void BICGSTAB2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

// BICGSTAB2D on the matrix of the previous BICGSTAB2D or GMRES2D call (acoef and ap
// unchanged since, only su and phi new): its values and incomplete factors are used as
// they stand instead of being filled and factored again, which gives the same bits.
// Writes: phi (active cells), m.flow rnorm(ieq).
void bicgstab2d_same_matrix(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

}  // namespace hov
