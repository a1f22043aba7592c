// The compressed-row matrix of the active cells' equations and its incomplete LU
// factors (m.solver.csr): the preconditioner of BICGSTAB2D and GMRES2D.
//
// CSR_FILL_VALUES runs its independent rows in parallel. ILUTP and LU_SOLVE keep the
// order of their rows where it matters: each row waits for the rows it reads, and the
// threads take runs of rows in order, so the factors and solutions are those of the
// rows in order, on every thread count. Values and factors are 64-bit; vectors
// passing through LU_SOLVE are 32-bit like the cell fields.
#pragma once

#include "core/grid_state.h"
#include "core/hydro_settings.h"
#include "platform/arrays.h"
#include "solvers/cell_equation.h"

namespace hov {

struct CsrMatrix;

// Sizes the structure from ncells and the neighbour table (a, ja hold exactly one
// entry per active coupling plus the diagonal), the factor storage for the fill
// limit of the matrix-solver setting nsolv, and the work storage of ILUTP and LU_SOLVE.
// Reads: g ncells, ncface, cell2cell. Writes: A.
void CSR_ALLOC(const GridState& g, MatrixSolver nsolv, CsrMatrix& A);

// Builds ia, ja, nlow, nup, lowface, upface, nnz and kdiag: per row the lower
// active neighbours in ascending order, the diagonal, the upper active neighbours
// in ascending order; ghost neighbours give no entry.
// Reads: g ncells, ncface, cell2cell. Writes: the structure of A.
void CSR_BUILD(const GridState& g, CsrMatrix& A);

// Recomputes kdiag from ia and ja. Writes: A.kdiag.
void CSR_DIAGONALS(CsrMatrix& A);

// Fills the values: −acoef(i, face) for each neighbour entry and ap(i) on the
// diagonal, widened to 64 bits. An empty row (ap = 0) is stored as the identity
// row (diagonal 1, neighbours 0), as the solvers treat it.
// Reads: acoef, ap, the structure. Writes: A.a.
void CSR_FILL_VALUES(CsrMatrix& A, const Array2<float>& acoef, const Array1<float>& ap);

// Incomplete LU factorisation with dual threshold dropping and column pivoting of
// the values a (fill limit 8 when the run's matrix solver nsolv is GMRES, and 35
// otherwise; drop tolerance 0.001; pivot tolerance 0.5). The column permutation is
// kept with the factors (A.iperm) and applied by LU_SOLVE; ja is never changed. ierr
// is always 0. Reads: A a, ia, ja. Writes: alu, jlu, ju, iperm, permuted.
void ILUTP(CsrMatrix& A, MatrixSolver nsolv, int n, int& ierr);

// x = (LU)⁻¹·rhs with the factors of the latest ILUTP or ILU0, mapped back to the
// cell numbering through the pivoting permutation. rhs and x may be the same array;
// entries of x beyond n are not touched.
// Reads: A's factors. Writes: x (and A's work vector when pivots were exchanged).
void LU_SOLVE(CsrMatrix& A, int n, const Array1<float>& rhs, Array1<float>& x);

// Partial ordering: afterwards values(1..ncut−1) are at least as large in magnitude
// as values(ncut) and values(ncut+1..n) at most as large; index moves with the
// values. Nothing happens unless 1 <= ncut <= n.
void QUICK_SPLIT(Array1<float>& values, Array1<int>& index, int n, int ncut);

// Incomplete LU factorisation with the sparsity of the matrix itself (no dropping,
// no pivoting). Reads: A a, ia, ja. Writes: alu, jlu, ju, iperm, permuted.
void ILU0(CsrMatrix& A, int n);

namespace solvers {

// Fill limit of ILUTP for the matrix-solver setting: 8 under GMRES, 35 otherwise.
int ilutp_fill(MatrixSolver nsolv);

// ILUTP with its parameters given: at most lfil L entries and lfil−1 U entries
// per row, multipliers with |m| <= droptol dropped, U entries with
// |u| <= droptol·(mean |a| of the row) dropped, a column replaces the diagonal as
// pivot when permtol·|u| > |diagonal| and |u| beats every earlier candidate.
// The threads of the run time share the rows (the same factors on every thread
// count) unless `par` is false.
void ilutp_factor(CsrMatrix& A, int n, int lfil, float droptol, float permtol, bool par = true);

// LU_SOLVE on views: x(1..n) = (LU)⁻¹·rhs(1..n); rhs and x may be the same memory.
// The threads share the rows (the same values on every thread count) unless `par` is false.
void lu_solve(CsrMatrix& A, int n, Vec<const float> rhs, Vec<float> x, bool par = true);

// The partial ordering of QUICK_SPLIT on n values and indices from the view start.
void quick_split(Vec<float> values, Vec<int> index, int n, int ncut);

// Bytes held by the matrix and its factors (without the work storage).
std::size_t csr_bytes(const CsrMatrix& A);

}  // namespace solvers
}  // namespace hov
