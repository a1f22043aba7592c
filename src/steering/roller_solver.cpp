#include "steering/roller_solver.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "platform/format.h"
#include "steering/roller.h"

namespace hov {
namespace {

// Differences of the energy flux Q = C R at node (i, j) (work fields transposed:
// element (j, i)). x: along the columns with the spacings dxnextwav (dn) and
// dxspanwav (sp); y: along the rows with dynextwav and dyspanwav.

// First-order upwind. x: C > 0 (Q(i) - Q(i-1)) / dn(i); C < 0 (Q(i+1) - Q(i)) / dn(i+1);
// C = 0 or not a number: 0. y: j >= 2 and C > 0 backward; else j < nj and C <= 0
// forward; else 0.
inline float upwind_x(const RollerWork& w, const Array1<float>& dn, int i, int j) {
  const float c = w.cx(j, i);
  if (c > 0.0f) return (c * w.r(j, i) - w.cx(j, i - 1) * w.r(j, i - 1)) / dn(i);
  if (c < 0.0f) return (w.cx(j, i + 1) * w.r(j, i + 1) - c * w.r(j, i)) / dn(i + 1);
  return 0.0f;
}
inline float upwind_y(const RollerWork& w, const Array1<float>& dn, int i, int j) {
  const float c = w.cy(j, i);
  if (j >= 2 && c > 0.0f) return (c * w.r(j, i) - w.cy(j - 1, i) * w.r(j - 1, i)) / dn(j);
  if (j < w.nj && c <= 0.0f) return (w.cy(j + 1, i) * w.r(j + 1, i) - c * w.r(j, i)) / dn(j + 1);
  return 0.0f;
}

// Lax: (Q(+1) - Q(-1)) / sp - 0.5 dt (P(+1) - 2 P + P(-1)) / dn(+1) / dn, P = C^2 R; in
// y only inside (rows 1 and nj take the upwind difference).
inline float lax_x(const RollerWork& w, const Array1<float>& dn, const Array1<float>& sp, float dt, int i, int j) {
  const float cm = w.cx(j, i - 1), c = w.cx(j, i), cp = w.cx(j, i + 1);
  const float rm = w.r(j, i - 1), r = w.r(j, i), rp = w.r(j, i + 1);
  return (cp * rp - cm * rm) / sp(i) -
         0.5f * dt * (cp * cp * rp - 2.0f * (c * c * r) + cm * cm * rm) / dn(i + 1) / dn(i);
}
inline float lax_y(const RollerWork& w, const Array1<float>& dn, const Array1<float>& sp, float dt, int i, int j) {
  if (j == 1 || j == w.nj) return upwind_y(w, dn, i, j);
  const float cm = w.cy(j - 1, i), c = w.cy(j, i), cp = w.cy(j + 1, i);
  const float rm = w.r(j - 1, i), r = w.r(j, i), rp = w.r(j + 1, i);
  return (cp * rp - cm * rm) / sp(j) -
         0.5f * dt * (cp * cp * rp - 2.0f * (c * c * r) + cm * cm * rm) / dn(j + 1) / dn(j);
}

// Second-order upwind. x: C > 0 (3 Q(i) - 4 Q(i-1) + Q(i-2)) / (dn(i) + dn(i-1)),
// first order at i = 2; C <= 0 (4 Q(i+1) - 3 Q(i) - Q(i+2)) / (dn(i) + dn(i+1)), first
// order at i = ni - 1; not a number: 0. y likewise, 0 where the upwind neighbour lies
// outside the grid.
inline float upwind2_x(const RollerWork& w, const Array1<float>& dn, int i, int j) {
  const float c = w.cx(j, i);
  auto q = [&](int k) { return w.cx(j, k) * w.r(j, k); };
  if (c > 0.0f) {
    if (i > 2) return (3.0f * q(i) - 4.0f * q(i - 1) + q(i - 2)) / (dn(i) + dn(i - 1));
    return (q(i) - q(i - 1)) / dn(i);
  }
  if (c <= 0.0f) {
    if (i < w.ni - 1) return (4.0f * q(i + 1) - 3.0f * q(i) - q(i + 2)) / (dn(i) + dn(i + 1));
    return (q(i + 1) - q(i)) / dn(i + 1);
  }
  return 0.0f;
}
inline float upwind2_y(const RollerWork& w, const Array1<float>& dn, int i, int j) {
  const float c = w.cy(j, i);
  auto q = [&](int k) { return w.cy(k, i) * w.r(k, i); };
  if (c > 0.0f) {
    if (j > 2) return (3.0f * q(j) - 4.0f * q(j - 1) + q(j - 2)) / (dn(j) + dn(j - 1));
    if (j == 2) return (q(j) - q(j - 1)) / dn(j);
    return 0.0f;
  }
  if (c <= 0.0f) {
    if (j < w.nj - 1) return (4.0f * q(j + 1) - 3.0f * q(j) - q(j + 2)) / (dn(j) + dn(j + 1));
    if (j == w.nj - 1) return (q(j + 1) - q(j)) / dn(j + 1);
  }
  return 0.0f;
}

// d = dt (-Dx - Dy + rolleff disswav - grav rolldiss R / c0), R := max(R + d, 0).
template <int Scheme>
float sweep(const SteeringState& s, RollerWork& w, float dt, float gloss) {
  float sum = 0.0f;
  for (int i = 2; i <= w.ni - 1; ++i)
    for (int j = 1; j <= w.nj; ++j) {
      if (w.active(j, i) == 0) continue;
      float dxq, dyq;
      if constexpr (Scheme == kRollerUpwind1) {
        dxq = upwind_x(w, s.dxnextwav, i, j);
        dyq = upwind_y(w, s.dynextwav, i, j);
      } else if constexpr (Scheme == kRollerLax) {
        dxq = lax_x(w, s.dxnextwav, s.dxspanwav, dt, i, j);
        dyq = lax_y(w, s.dynextwav, s.dyspanwav, dt, i, j);
      } else {
        dxq = upwind2_x(w, s.dxnextwav, i, j);
        dyq = upwind2_y(w, s.dynextwav, i, j);
      }
      float& r = w.r(j, i);
      const float d = dt * (-dxq - dyq + w.src(j, i) - gloss * r / w.c0(j, i));
      r = std::max(r + d, 0.0f);
      sum += d * d;
    }
  return sum;
}

}  // namespace

// Reads and writes: see the header.
void roller_work(const Model& m, RollerWork& w) {
  const SteeringState& s = m.steer;
  const FlowState& f = m.flow;
  w.ni = s.niw;
  w.nj = s.njw;
  for (Array2<float>* a : {&w.h, &w.c0, &w.cx, &w.cy, &w.src, &w.r}) a->assign(w.nj, w.ni, 0.0f);
  w.active.assign(w.nj, w.ni, 0);
  for (int i = 1; i <= w.ni; ++i)
    for (int j = 1; j <= w.nj; ++j) {
      const float h = s.depwav(i, j) + s.etawav(i, j);
      const float c0 = std::sqrt(f.grav * std::max(h, f.hmin));
      w.h(j, i) = h;
      w.c0(j, i) = c0;
      w.cx(j, i) = s.uwav(i, j) + c0 * s.wunitxwav(i, j);
      w.cy(j, i) = s.vwav(i, j) + c0 * s.wunitywav(i, j);
      w.src(j, i) = s.rolleff * s.disswav(i, j);
      const float fx = s.strxwav(i, j), fy = s.strywav(i, j);
      w.active(j, i) = h > f.hmin && std::sqrt(fx * fx + fy * fy) > f.tiny && s.hgtwav(i, j) > 1e-6f;
    }
}

float roller_time_step(const SteeringState& s, const RollerWork& w) {
  float least = 1e20f;
  for (int j = 1; j <= w.nj; ++j)
    for (int i = 1; i <= w.ni - 1; ++i)
      least = std::min(least, std::min(s.dxnextwav(i), s.dynextwav(j)) / std::max(w.c0(j, i), 0.1f));
  return 0.5f * least;
}

float roller_sweep(const Model& m, RollerWork& w, float dt) {
  const SteeringState& s = m.steer;
  const float gloss = m.flow.grav * s.rolldiss;
  switch (s.rollscheme) {
    case kRollerUpwind1:
      return sweep<kRollerUpwind1>(s, w, dt, gloss);
    case kRollerLax:
      return sweep<kRollerLax>(s, w, dt, gloss);
    default:
      return sweep<kRollerUpwind2>(s, w, dt, gloss);
  }
}

std::string roller_iteration_line(int k, float e) { return "   " + fw::I(k, 4) + "  " + fw::PE(e, 12, 3); }

RollerIteration roller_iterate(Model& m, const std::function<float(int)>& sweep_error) {
  const float tol = m.steer.rolltol;
  auto line = [&](int k, float e) { m.io.line_both(roller_iteration_line(k, e)); };
  RollerIteration it{RollerOutcome::limit, 0, 0.0f};
  float eref = 0.0f;
  for (int k = 1; k <= kRollerMaxIterations; ++k) {
    const float e = sweep_error(k);
    it.k = k;
    it.e = e;
    if (!std::isfinite(e)) {  // every test below is false for a NaN
      line(k, e);
      it.outcome = RollerOutcome::divergent;
      return it;
    }
    if (k == 1) {
      eref = e;
      line(k, e);
      continue;
    }
    const float change = std::fabs(e - eref);
    if (e < tol || change < 1e-6f || change / std::max(e, tol) < 0.01f) {
      it.outcome = RollerOutcome::converged;
      break;
    }
    if (k % 50 == 0) {
      line(k, e);
      if (e > eref) {
        it.outcome = RollerOutcome::divergent;
        return it;
      }
      eref = e;
    }
  }
  if (it.outcome == RollerOutcome::limit) it.k = kRollerMaxIterations + 1;
  line(it.k, it.e);
  if (it.outcome == RollerOutcome::limit)
    m.io.say_both("WARNING: Roller Model did not converge in " + std::to_string(kRollerMaxIterations) +
                  " iterations; error" + fw::PE(it.e, 10, 3));
  return it;
}

float roller_depth_taper(float h, float hmin, float pi) {
  const float hd = std::max(5.0f * hmin, 0.05f);
  return 0.5f - 0.5f * std::cos(pi * std::min(std::max(h - hd, 0.0f), hd) / hd);
}

// Fx = -(dSxx/dx + dSxy/dy) T / rhow, Fy = -(dSyy/dy + dSxy/dx) T / rhow, the
// derivatives centred over the clamped neighbours ip = min(i+1, niw), im = max(i-1, 1).
void roller_force(const Model& m, const RollerWork& w, Array2<float>& fx, Array2<float>& fy) {
  const SteeringState& s = m.steer;
  const FlowState& f = m.flow;
  const int ni = s.niw, nj = s.njw;
  Array2<float> sxx(ni, nj), sxy(ni, nj), syy(ni, nj);
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      const float wx = s.wunitxwav(i, j), wy = s.wunitywav(i, j), r = s.rollwav(i, j);
      sxx(i, j) = wx * wx * r;
      sxy(i, j) = wx * wy * r;
      syy(i, j) = wy * wy * r;
    }
  fx.assign(ni, nj, 0.0f);
  fy.assign(ni, nj, 0.0f);
  for (int j = 1; j <= nj; ++j) {
    const int jp = std::min(j + 1, nj), jm = std::max(j - 1, 1);
    for (int i = 1; i <= ni; ++i) {
      const int ip = std::min(i + 1, ni), im = std::max(i - 1, 1);
      float gx = -(sxx(ip, j) - sxx(im, j)) / s.dxspanwav(i) - (sxy(i, jp) - sxy(i, jm)) / s.dyspanwav(j);
      float gy = -(syy(i, jp) - syy(i, jm)) / s.dyspanwav(j) - (sxy(ip, j) - sxy(im, j)) / s.dxspanwav(i);
      const float t = roller_depth_taper(w.h(j, i), f.hmin, f.pi);
      gx *= t;
      gy *= t;
      fx(i, j) = gx / f.rhow;
      fy(i, j) = gy / f.rhow;
    }
  }
}

// Reads and writes: see roller.h.
void ROLLER(Model& m) {
  SteeringState& s = m.steer;
  m.io.diag.say("*** Starting Roller ****");
  m.io.con.line("");
  m.io.con.say("*** Starting Roller ****");

  RollerWork w;
  roller_work(m, w);
  const float dt = roller_time_step(s, w);
  m.io.diag.say("Iteration  Error");
  m.io.con.say("Iteration  Error");

  const float nodes = static_cast<float>(s.niw) * static_cast<float>(s.njw);  // nijw
  const RollerIteration it = roller_iterate(m, [&](int /*k*/) { return std::sqrt(roller_sweep(m, w, dt) / nodes); });

  auto finished = [&] {
    m.io.con.say("*** Roller Finished ****");
    m.io.con.line("");
    m.io.diag.say("*** Roller Finished ****");
  };
  if (it.outcome == RollerOutcome::divergent) {
    // The diverged iterate is no result: the flow must not receive it as rollflow.
    s.rollwav.assign(s.niw, s.njw, 0.0f);
    m.io.say_both("WARNING: Roller Model Divergent");
    m.io.say_both("  Roller Stresses Ignored");
    finished();
    return;
  }
  for (int j = 1; j <= s.njw; ++j)
    for (int i = 1; i <= s.niw; ++i) s.rollwav(i, j) = w.r(j, i);
  Array2<float> fx, fy;
  roller_force(m, w, fx, fy);
  for (int j = 1; j <= s.njw; ++j)
    for (int i = 1; i <= s.niw; ++i) {
      s.strxwav(i, j) += fx(i, j);
      s.strywav(i, j) += fy(i, j);
    }
  ROLLER_XMDF_OUT(m, s.rollwav, fx, fy);
  finished();
}

}  // namespace hov
