// ADI: alternating line sweeps over one row segment's equations, on the calling thread.
#pragma once

#include <algorithm>

#include "platform/arrays.h"
#include "wave/equation_store.h"

namespace hov {

// Work of the ADI solver, sized once to the grid's rows (the column solve's works hold
// one each when isolv is 1).
struct AdiWork {
  Array2<float> a1, a2, a3, a4, a5, b;  // (row, bin): the segment's coefficients and right-hand side
  Array2<float> x;                      // (row 0..nrow+1, bin 0..nbins+1): the iterate and its border
  Array2<float> xold;                   // (row, bin): the iterate at the start of the iteration
  Array1<int> lowrow, lowbin;           // (bin): target of the first row's lower coupling (row 0: none)
  Array1<int> uprow, upbin;             // (bin): target of the last row's upper coupling (row 0: none)
  Array1<float> gam, del, xt;           // (0..max(nrow, nbins)): one tridiagonal elimination

  void size(int nrow, int nbins) {
    for (Array2<float>* a : {&a1, &a2, &a3, &a4, &a5, &b, &xold}) a->assign(nrow, nbins, 0.0f);
    x.assign(nrow + 2, nbins + 2, 0.0f, 0, 0);
    for (Array1<int>* a : {&lowrow, &lowbin, &uprow, &upbin}) a->assign(nbins, 0);
    const int n = std::max(nrow, nbins) + 2;
    for (Array1<float>* a : {&gam, &del, &xt}) a->assign(n, 0.0f, 0);
  }
  int rows() const { return static_cast<int>(a1.extent(1)); }
};

// ADI's tolerance and iteration limit: 1e-6 and 5000 when dxw <= 0.5 m, else 1e-3 and 500.
SolverLimits adi_limits(float dxw);

// Solves the equations of the segment js..je (bins jd1..jd2, n equations) in `s` by
// alternating line sweeps. Equation e = (j - js) nd + (d - jd1) + 1 reads
//   a1 x(j,d) + a2 x(j-1,d) + a3 x(j+1,d) + a4 x(j,d-1) + a5 x(j,d+1) = b,
// the couplings of the inner rows taken by position; the first row's slot 2 and the last
// row's slot 3 couple to the variable their index names (an index above n: a row beyond
// je, value 0; an index below 1: none), and x = 0 beyond the bin window. Initial guess
// b / a1 where a1 > 1e-4, else 0; nothing above 1e-20: no iteration. Each iteration
// solves every row along the bins (rows js..je in order), then every bin along the rows
// (bins jd1..jd2 in order), each a tridiagonal elimination with 1e-10 added to every
// pivot; a value of magnitude above 5000 becomes 0. Change: the largest
// |(x - xold) / (xold + 1e-20)|. An iteration whose change is below lim.tol is accepted,
// the last permitted one included; otherwise after lim.limit iterations the status is 2.
// On success wact(j, d) = x(j, d); on failure wact is untouched. Reads amat, jamat
// (slots 2 and 3 of the end rows), brhs; writes w's arrays. No allocation.
SolverOutcome adi_solve(const EquationStore& s, AdiWork& w, int js, int je, int jd1, int jd2, int n,
                        SolverLimits lim, Array2<float>& wact);

}  // namespace hov
