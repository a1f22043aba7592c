/*
 * Turns the residual norms and peak values of one outer iteration into a single verdict, the first
 * matching test deciding. Tests for divergence come before those for convergence. Two sets of
 * reference norms persist between calls: rnorm0 stays as iteration 2 left it and measures growth,
 * while rnormref moves forward as the norms fall. Calls must therefore start from the first
 * iterations of a step.
 */
#include "hydro/convergence.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// The debug line of a verdict: the code in 3 columns, one blank, the iteration in
// 5 columns, then each value after three blanks in ES12.5.
void debug_line(Model& m, int code, int iter, std::initializer_list<float> values) {
  if (!m.run.ldebug) return;
  std::string s = fw::I(code, 3) + " " + fw::I(iter, 5);
  for (float v : values) s += "   " + fw::ES(v, 12, 5);
  m.io.con.line(s);
}

}  // namespace

void ITER_CONVERGENCE(Model& m, int& istat) {
  const int iter = m.solver.iter;
  const int maxit = m.flow.maxit;
  auto& rnorm0 = m.solver.rnorm0;
  auto& rnormref = m.hydro.rnormref;
  const float P = m.flow.rnorm(1), U = m.flow.rnorm(2), V = m.flow.rnorm(3);
  const float M = std::max(U, V);
  const float R = std::max(P, M);
  const float umax = std::abs(m.hydro.umaxabs), vmax = std::abs(m.hydro.vmaxabs), pmax = std::abs(m.hydro.pmaxabs);

  // Iteration 2 overwrites the values of iteration 1. The floor keeps the divisions by rnorm0
  // finite when a norm starts at zero.
  if (iter <= 2) {
    for (int k = 1; k <= 3; ++k) {
      rnorm0(k) = std::max(m.flow.rnorm(k), 1e-15f);
      rnormref(k) = rnorm0(k);
    }
  }

  // Divergence at any iteration; no convergence in the first five.
  if (R > 1.0f || umax > 50.0f || vmax > 50.0f || pmax > 500.0f) {
    istat = 0;
    return;
  }
  if (iter <= 5) {
    istat = 1;
    return;
  }
  if (R > 0.1f || umax > 10.0f || vmax > 10.0f || pmax > 100.0f) {
    istat = 0;
    return;
  }

  // Growth against the norms of the first iterations.
  const float rp = P / rnorm0(1);
  const float ruv = std::max(U / rnorm0(2), V / rnorm0(3));
  // The bound on P spares a tiny start: rnorm0(1) = 1e-6 and P = 8e-6 give rp = 8, yet no
  // divergence.
  if ((rp >= 5.0f || ruv >= 10.0f) && P > 1e-4f) {
    debug_line(m, 2, iter, {rp, ruv, P});
    istat = 0;
    return;
  }
  if (iter == maxit) {
    if ((rp >= 0.5f || ruv >= 1.0f) && P > 0.001f) {
      debug_line(m, 4, iter, {rp, ruv, P});
      istat = 0;
      return;
    }
    if ((rp >= 0.1f || ruv >= 0.5f) && P > 1e-4f) {
      debug_line(m, 12, iter, {rp, ruv, P});
      istat = 3;
      return;
    }
  }

  // Absolute convergence.
  if (P <= 1e-8f && M <= 1e-7f) {
    debug_line(m, 5, iter, {P, M});
    istat = 2;
    return;
  }
  // An iteration at the limit that passes both tests below falls through to the decrease test, so
  // istat can still be 1.
  if (iter == maxit) {
    if (P > 0.01f || M >= 0.1f) {
      if (m.run.ldebug) m.io.con.say(std::to_string(8) + " " + std::to_string(iter) + " " + fw::ES(P, 0, 8) + " " +
                                     fw::ES(M, 0, 8));
      istat = 0;
      return;
    }
    if (P > 1e-4f || M >= 0.001f) {
      debug_line(m, 13, iter, {rp, ruv, P});
      istat = 3;
      return;
    }
  }

  // Decrease test on the even iterations of the second half.
  if (iter <= maxit / 2 || iter % 2 != 0) {
    istat = 1;
    return;
  }
  const float refM = std::max(rnormref(2), rnormref(3));
  const float dP = rnormref(1) - P;
  const float dM = refM - M;
  // A rise leaves rnormref alone, so the next even iteration is compared with the same older
  // norms.
  if (dP < 0.0f || dM < 0.0f) {
    istat = 1;
    return;
  }
  if (dP <= 1e-8f && dM <= 1e-7f) {
    debug_line(m, 9, iter, {dP, dM, P, M});
    istat = 2;
    return;
  }
  const float dPr = dP / rnormref(1);
  const float dMr = dM / refM;
  // Nearly stalled but small enough: rnormref(1) = 1e-4 and P = 9.5e-5 give dPr = 0.05.
  if (dPr <= 0.1f && dMr <= 0.05f && P <= 1e-4f) {
    debug_line(m, 10, iter, {dPr, dMr, P, M});
    istat = 2;
    return;
  }
  rnormref(1) = P;
  rnormref(2) = U;
  rnormref(3) = V;
  istat = 1;
}

}  // namespace hov
