// The equation store of the column solvers: the sparse system of one row segment of
// one frequency bin, equation e for row js + (e-1) div nd and direction bin
// jd1 + (e-1) mod nd (nd direction bins in use).
#pragma once

#include <cmath>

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

// Tolerance on the largest relative change and the permitted sweeps (iterations) of a
// column solver.
struct SolverLimits {
  float tol = 1e-3f;
  int limit = 1000;
};

// Outcome of a column solver.
struct SolverOutcome {
  int status = 0;      // 0 success; 1 an equation's diagonal index differs from its number; 2 limit
  int sweeps = 0;      // sweeps (iterations) done
  float diff = 0.0f;   // largest relative change of the last sweep
};

// The point-iterative solvers' initial guess (GSR, GSM): x_e = b_e / a(1,e), 0 where
// |a(1,e)| < 1e-4. Returns max |x_e| (0 for n <= 0) and whether some x_e exceeds 1e-20.
inline bool point_initial_guess(EquationStore& s, int n, float& xmax) {
  xmax = 0.0f;
  bool any = false;
  for (int e = 1; e <= n; ++e) {
    const float a = s.amat(1, e);
    s.xsol(e) = std::fabs(a) < 1e-4f ? 0.0f : s.brhs(e) / a;
    xmax = std::fmax(xmax, std::fabs(s.xsol(e)));
    if (s.xsol(e) > 1e-20f) any = true;
  }
  return any;
}

// After a successful solve: values above 5000 become 0.
inline void drop_large_values(EquationStore& s, int n) {
  for (int e = 1; e <= n; ++e)
    if (s.xsol(e) > 5000.0f) s.xsol(e) = 0.0f;
}

// The point-iterative solvers' coupling sum of equation e (GSR, GSM):
//   s = sum over k = 2..5 of a(k,e) x(m(k,e)), restarted at 0 before a term when |s| > 100;
// a coupling below 1e-4, to e itself, to an index outside 1..n or to a value at or
// below 1e-18 counts nothing. `x(m)` gives the value of variable m.
template <class Value>
inline float coupling_sum(const EquationStore& s, std::ptrdiff_t e, int n, Value x) {
  float sum = 0.0f;
  for (int k = 2; k <= 5; ++k) {
    const float c = s.amat(k, e);
    const int mm = s.jamat(k, e);
    if (std::fabs(c) < 1e-4f || mm == e || mm < 1 || mm > n) continue;
    const float xm = x(mm);
    if (xm <= 1e-18f) continue;
    sum = (std::fabs(sum) > 100.0f ? 0.0f : sum) + c * xm;
  }
  return sum;
}

}  // namespace hov
