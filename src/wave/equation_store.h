// The equation store of the column solvers: the sparse system of one row segment of
// one frequency bin, equation e for row js + (e-1) div nd and direction bin
// jd1 + (e-1) mod nd (nd direction bins in use).
#pragma once

#include "platform/arrays.h"

namespace hov {

struct EquationStore {
  Array2<float> amat;   // amat(1,e) diagonal, amat(2..5,e) the four couplings
  Array2<int> jamat;    // jamat(1,e) = e; jamat(2..5,e) the coupled variables (<= 0: none)
  Array1<float> brhs;   // right-hand side
  Array1<float> xsol;   // solution, iterated in place
  Array1<float> xprev;  // the solution as it stood at the start of a sweep
  Array1<float> tmax;   // per-thread largest relative change of a sweep
  Array1<int> tbad;     // per-thread flag: an equation's diagonal index differs from its number

  // Sizes the store for up to `nmax` equations and `nthreads` threads (once, at set-up).
  void size(int nmax, int nthreads) {
    amat.assign(5, nmax);
    jamat.assign(5, nmax);
    brhs.assign(nmax);
    xsol.assign(nmax);
    xprev.assign(nmax);
    tmax.assign(nthreads);
    tbad.assign(nthreads);
  }
  int capacity() const { return static_cast<int>(brhs.size()); }
};

}  // namespace hov
