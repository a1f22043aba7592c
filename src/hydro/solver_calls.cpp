/*
 * Adapts the Model to the solver library: each wrapper picks the grid, equation, settings and
 * solver state out of m and calls the overload of the same name that takes them separately. The
 * iterative solves share two helpers, one for the equation and one for the settings, while the
 * matrix routines work directly on m.solver.csr. The caller supplies the diagonal, which has to
 * match the current acoef.
 */
#include "hydro/solver_calls.h"

#include "model.h"

namespace hov {

CellEquation flow_equation(const Model& m, const Array1<float>& ap) { return {m.flow.acoef, m.flow.su, ap}; }

SolveSettings solve_settings(const Model& m, int ieq) {
  // Tested before itlim is indexed. In the BiCGSTAB wrappers the right-hand side is evaluated
  // first, so the test also precedes the indexing of rnorm(ieq).
  HOV_VERIFY(ieq >= 1 && ieq <= 5, "equation number outside 1..5");
  return {.itlim = m.solver.itlim(ieq), .wsor = m.flow.wsor, .tiny = m.flow.tiny, .nsolv = m.flow.nsolv};
}

void GSITER2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  GSITER2D(m.grid, flow_equation(m, ap), phi, solve_settings(m, ieq), m.solver);
}

void GSITER2D_SOR(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  GSITER2D_SOR(m.grid, flow_equation(m, ap), phi, solve_settings(m, ieq), m.solver);
}

void BICGSTAB2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  // Replaces the norm that SOLVER stored in rnorm(ieq) just before the call; the Gauss-Seidel and
  // GMRES wrappers drop no such value into it.
  m.flow.rnorm(ieq) = BICGSTAB2D(m.grid, flow_equation(m, ap), m.flow.idry, phi, solve_settings(m, ieq), m.solver);
}

void bicgstab2d_same_matrix(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  m.flow.rnorm(ieq) =
      bicgstab2d_same_matrix(m.grid, flow_equation(m, ap), m.flow.idry, phi, solve_settings(m, ieq), m.solver);
}

void GMRES2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  GMRES2D(m.grid, flow_equation(m, ap), phi, solve_settings(m, ieq), m.solver);
}

void gmres2d_same_matrix(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  gmres2d_same_matrix(m.grid, flow_equation(m, ap), phi, solve_settings(m, ieq), m.solver);
}

void GMRES2D_SERIAL(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  GMRES2D_SERIAL(m.grid, flow_equation(m, ap), phi, solve_settings(m, ieq), m.solver);
}

void CSR_ALLOC(Model& m) { CSR_ALLOC(m.grid, m.flow.nsolv, m.solver.csr); }

void CSR_BUILD(Model& m) { CSR_BUILD(m.grid, m.solver.csr); }

void CSR_DIAGONALS(Model& m) { CSR_DIAGONALS(m.solver.csr); }

// Of the matrix wrappers only this one passes acoef and ap, so after either changes it has to be
// called again before a new factorisation.
void CSR_FILL_VALUES(Model& m, const Array1<float>& ap) { CSR_FILL_VALUES(m.solver.csr, m.flow.acoef, ap); }

void ILUTP(Model& m, int n, int& ierr) { ILUTP(m.solver.csr, m.flow.nsolv, n, ierr); }

// The right-hand side is the caller's rhs, not m.flow.su.
void LU_SOLVE(Model& m, int n, const Array1<float>& rhs, Array1<float>& x) { LU_SOLVE(m.solver.csr, n, rhs, x); }

void ILU0(Model& m, int n) { ILU0(m.solver.csr, n); }

}  // namespace hov
