// The solvers on the equation the flow, sediment and salinity steps assemble in the
// Model: acoef and su of m.flow, a diagonal ap of the caller's, the iteration limit
// m.solver.itlim(ieq) and the constants wsor, tiny and nsolv of m.flow; the solvers'
// own state is m.solver. Each routine hands these to the routine of the same name in
// src/solvers, which takes the grid, the equation's arrays, its settings and its state.
#pragma once

#include "platform/arrays.h"
#include "solvers/bicgstab.h"
#include "solvers/cell_equation.h"
#include "solvers/csr_matrix.h"
#include "solvers/gauss_seidel.h"
#include "solvers/gmres.h"

namespace hov {

struct Model;

// The equation of m.flow (acoef, su) with the diagonal ap.
CellEquation flow_equation(const Model& m, const Array1<float>& ap);

// The settings of a solve of equation ieq (1..5): m.solver.itlim(ieq); m.flow wsor, tiny, nsolv.
SolveSettings solve_settings(const Model& m, int ieq);

void GSITER2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);
void GSITER2D_SOR(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

// These also set m.flow.rnorm(ieq) to the normalised residual norm before the solve.
void BICGSTAB2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);
void bicgstab2d_same_matrix(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

void GMRES2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);
void gmres2d_same_matrix(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);
void GMRES2D_SERIAL(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq);

// The compressed-row matrix m.solver.csr of the grid m.grid.
void CSR_ALLOC(Model& m);
void CSR_BUILD(Model& m);
void CSR_DIAGONALS(Model& m);
void CSR_FILL_VALUES(Model& m, const Array1<float>& ap);
void ILUTP(Model& m, int n, int& ierr);
void LU_SOLVE(Model& m, int n, const Array1<float>& rhs, Array1<float>& x);
void ILU0(Model& m, int n);

}  // namespace hov
