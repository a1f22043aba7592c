#include "wave/adi_solver.h"

#include <algorithm>
#include <cmath>

namespace hov {
namespace {

// Tridiagonal elimination of l(n) x(n-1) + c(n) x(n) + u(n) x(n+1) = r(n), n = 1..M, with
// the known x(0) = x0 and x(M+1) = xm1:
//   p = c(n) - l(n) gam(n-1) + 1e-10, gam(n) = u(n) / p, del(n) = (r(n) - l(n) del(n-1)) / p,
//   x(n) = del(n) - gam(n) x(n+1), gam(0) = 0, del(0) = x0.
// The result goes to w.xt(1..M).
template <class L, class C, class U, class R>
void tridiagonal(AdiWork& w, int M, float x0, float xm1, L l, C c, U u, R r) {
  auto& gam = w.gam;
  auto& del = w.del;
  gam(0) = 0.0f;
  del(0) = x0;
  for (int n = 1; n <= M; ++n) {
    const float ln = l(n);
    const float p = c(n) - ln * gam(n - 1) + 1e-10f;
    gam(n) = u(n) / p;
    del(n) = (r(n) - ln * del(n - 1)) / p;
  }
  float next = xm1;
  for (int n = M; n >= 1; --n) {
    next = del(n) - gam(n) * next;
    w.xt(n) = next;
  }
}

}  // namespace

SolverLimits adi_limits(float dxw) { return dxw <= 0.5f ? SolverLimits{1e-6f, 5000} : SolverLimits{1e-3f, 500}; }

SolverOutcome adi_solve(const EquationStore& s, AdiWork& w, int js, int je, int jd1, int jd2, int n,
                        SolverLimits lim, Array2<float>& wact) {
  SolverOutcome out;
  if (je < js) return out;
  const int nd = jd2 - jd1 + 1;
  const int nrows = je - js + 1;
  auto& x = w.x;
  auto& a1 = w.a1;
  auto& a2 = w.a2;
  auto& a3 = w.a3;
  auto& a4 = w.a4;
  auto& a5 = w.a5;
  auto& b = w.b;

  // Unpack, with the initial guess b / a1 and a cleared border around the segment.
  bool any = false;
  for (int d = jd1 - 1; d <= jd2 + 1; ++d) {
    x(js - 1, d) = 0.0f;
    x(je + 1, d) = 0.0f;
  }
  for (int j = js; j <= je; ++j) {
    x(j, jd1 - 1) = 0.0f;
    x(j, jd2 + 1) = 0.0f;
    for (int d = jd1; d <= jd2; ++d) {
      const int e = (j - js) * nd + (d - jd1) + 1;
      a1(j, d) = s.amat(1, e);
      a2(j, d) = s.amat(2, e);
      a3(j, d) = s.amat(3, e);
      a4(j, d) = s.amat(4, e);
      a5(j, d) = s.amat(5, e);
      b(j, d) = s.brhs(e);
      x(j, d) = a1(j, d) > 1e-4f ? b(j, d) / a1(j, d) : 0.0f;
      if (x(j, d) > 1e-20f) any = true;
    }
  }

  // End-row targets: index m names row js + (m-1) div nd, bin jd1 + (m-1) mod nd.
  for (int d = jd1; d <= jd2; ++d) {
    const int efirst = d - jd1 + 1, elast = (nrows - 1) * nd + d - jd1 + 1;
    const int ml = s.jamat(2, efirst), mu = s.jamat(3, elast);
    // (an index above n names a row beyond je)
    w.lowrow(d) = ml >= 1 ? (ml > n ? je + 1 : js + (ml - 1) / nd) : 0;
    w.lowbin(d) = ml >= 1 ? jd1 + (ml - 1) % nd : 0;
    w.uprow(d) = mu >= 1 ? (mu > n ? je + 1 : js + (mu - 1) / nd) : 0;
    w.upbin(d) = mu >= 1 ? jd1 + (mu - 1) % nd : 0;
  }
  // The current value of a target (a row beyond je holds 0).
  auto target = [&](int row, int bin) { return row >= js && row <= je ? x(row, bin) : 0.0f; };

  if (any) {
    for (int k = 1;; ++k) {
      float diff = 0.0f;
      // Row pass: a4 x(j,d-1) + a1 x(j,d) + a5 x(j,d+1) = b - a2 x(j-1,d) - a3 x(j+1,d).
      for (int j = js; j <= je; ++j) {
        for (int d = jd1; d <= jd2; ++d) w.xold(j, d) = x(j, d);
        if (j == js)
          for (int d = jd1; d <= jd2; ++d)
            if (w.lowrow(d) != 0) x(js - 1, d) = target(w.lowrow(d), w.lowbin(d));
        if (j == je)
          for (int d = jd1; d <= jd2; ++d)
            if (w.uprow(d) != 0) x(je + 1, d) = target(w.uprow(d), w.upbin(d));
        const int d0 = jd1 - 1;
        tridiagonal(
            w, nd, 0.0f, 0.0f, [&](int q) { return a4(j, d0 + q); }, [&](int q) { return a1(j, d0 + q); },
            [&](int q) { return a5(j, d0 + q); },
            [&](int q) { return b(j, d0 + q) - a2(j, d0 + q) * x(j - 1, d0 + q) - a3(j, d0 + q) * x(j + 1, d0 + q); });
        for (int q = 1; q <= nd; ++q) x(j, d0 + q) = w.xt(q);
      }
      // Bin pass: a2 x(j-1,d) + a1 x(j,d) + a3 x(j+1,d) = b - a4 x(j,d-1) - a5 x(j,d+1).
      for (int d = jd1; d <= jd2; ++d) {
        const float lower = w.lowrow(d) != 0 ? target(w.lowrow(d), w.lowbin(d)) : 0.0f;
        const float upper = w.uprow(d) != 0 ? target(w.uprow(d), w.upbin(d)) : 0.0f;
        x(je + 1, d) = upper;
        const int j0 = js - 1;
        tridiagonal(
            w, nrows, lower, upper, [&](int q) { return a2(j0 + q, d); }, [&](int q) { return a1(j0 + q, d); },
            [&](int q) { return a3(j0 + q, d); },
            [&](int q) { return b(j0 + q, d) - a4(j0 + q, d) * x(j0 + q, d - 1) - a5(j0 + q, d) * x(j0 + q, d + 1); });
        for (int q = 1; q <= nrows; ++q) {
          const int j = j0 + q;
          float v = w.xt(q);
          if (std::fabs(v) > 5000.0f) v = 0.0f;
          x(j, d) = v;
          diff = std::max(diff, std::fabs((v - w.xold(j, d)) / (w.xold(j, d) + 1e-20f)));
        }
      }
      out.sweeps = k;
      out.diff = diff;
      if (diff < lim.tol) break;
      if (k >= lim.limit) {
        out.status = 2;
        return out;
      }
    }
  }
  for (int j = js; j <= je; ++j)
    for (int d = jd1; d <= jd2; ++d) wact(j, d) = x(j, d);
  return out;
}

}  // namespace hov
