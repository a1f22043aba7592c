#include <algorithm>
#include <cmath>

#include "model.h"
#include "steering/roller.h"
#include "steering/roller_solver.h"
#include "wave/dispersion.h"

namespace hov {
namespace {

constexpr int kBins = kRollerBins;
constexpr float kFrontSlope = 0.09983342f;  // sin 0.1: the roller front's slope

// Centred differences over the clamped neighbours, divided by the spans of
// roller_spacings: d/dx of f at node (i, j) and d/dy.
struct Gradient {
  const Array1<float>& xspan;
  const Array1<float>& yspan;
  int ni, nj;
  float dx(const Array2<float>& f, int i, int j) const {
    return (f(std::min(i + 1, ni), j) - f(std::max(i - 1, 1), j)) / xspan(i);
  }
  float dy(const Array2<float>& f, int i, int j) const {
    return (f(i, std::min(j + 1, nj)) - f(i, std::max(j - 1, 1))) / yspan(j);
  }
};

}  // namespace

void roller_direction_shares(float thm, float pi, RollerBins& share) {
  for (int k = 1; k <= kBins; ++k) {
    float a = static_cast<float>(k) * pi / 36.0f - 0.5f * pi - thm;  // within (-pi, pi]
    if (a > pi) a -= 2.0f * pi;
    if (a < -pi) a += 2.0f * pi;
    share[static_cast<std::size_t>(k - 1)] = std::fabs(a) < 0.5f * pi ? 2.0f / pi * std::cos(a) * std::cos(a) : 0.0f;
  }
}

// Per node: h, L = DISPERSION_EXPLICIT(T, h), c = L / T, 2kh = 4 pi h / L, omega =
// 2 pi / T (T at least 1 s). Per node and bin theta_k:
//   Cx = c cos + u,  Cy = c sin + v,
//   Ctheta = sin cos du/dx - cos^2 du/dy + sin^2 dv/dx - sin cos dv/dy
//            + omega / sinh(2kh) (sin dh/dx - cos dh/dy)      (current and depth refraction)
// March from column i to i + 1 (upwind in y by the sign of Cy, in theta by the sign of
// Ctheta, none across rows 1 and njw and bins 1 and 35):
//   E(i+1) = [Cx E + dx (-Ty - Ttheta - 2 grav sin(0.1) E / c + (2/pi) cos^2(theta - theta_m) D)](i)
//            / Cx(i+1),
// 0 where Cx(i+1) <= 0 and never below 0. Stresses Sxx, Syy, Sxy = dtheta sum of cos^2,
// sin^2, sin cos times E; force Fx = -dSxx/dx - dSxy/dy, Fy = -dSxy/dx - dSyy/dy added to
// strxwav, strywav. Reads and writes: see roller.h and roller_solver.h.
void roller_directional_stresses(const Model& m, Array2<float>& sxx, Array2<float>& syy, Array2<float>& sxy) {
  const SteeringState& s = m.steer;
  const FlowState& f = m.flow;
  const int ni = s.niw, nj = s.njw;
  sxx.assign(ni, nj, 0.0f);
  syy.assign(ni, nj, 0.0f);
  sxy.assign(ni, nj, 0.0f);
  if (ni < 2 || nj < 2) return;  // no spans (the steered wave grid has at least two of each)

  Array1<float> xspan, xnext, yspan, ynext;
  roller_spacings(s.xcolwav, ni, xspan, xnext);
  roller_spacings(s.yrowwav, nj, yspan, ynext);
  const Gradient grad{xspan, yspan, ni, nj};

  // Bins and their tables.
  const float dth = f.pi / 36.0f;
  Array1<float> th(kBins), cs(kBins), sn(kBins);
  for (int k = 1; k <= kBins; ++k) {
    th(k) = static_cast<float>(k) * f.pi / 36.0f - 0.5f * f.pi;
    cs(k) = std::cos(th(k));
    sn(k) = std::sin(th(k));
  }

  // Per node: depth, phase speed, angular frequency, 2kh.
  Array2<float> h(ni, nj), c(ni, nj), omega(ni, nj), kh2(ni, nj);
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      const float d = s.depwav(i, j) + s.etawav(i, j);
      const float t = std::max(s.perwav(i, j), 1.0f);
      const float len = DISPERSION_EXPLICIT(t, d);
      h(i, j) = d;
      c(i, j) = len / t;
      omega(i, j) = f.twopi / t;
      kh2(i, j) = 2.0f * f.twopi * d / len;
    }

  // Propagation speeds of column i: (bin, row).
  struct Speeds {
    Array2<float> cx, cy, ct;
  };
  auto speeds = [&](int i, Speeds& v) {
    v.cx.assign(kBins, nj);
    v.cy.assign(kBins, nj);
    v.ct.assign(kBins, nj);
    for (int j = 1; j <= nj; ++j) {
      const float dudx = grad.dx(s.uwav, i, j), dudy = grad.dy(s.uwav, i, j);
      const float dvdx = grad.dx(s.vwav, i, j), dvdy = grad.dy(s.vwav, i, j);
      // Depth refraction only where the dispersion relation sees water (h > 0.01 m).
      const float rd = h(i, j) > 0.01f ? omega(i, j) / std::sinh(kh2(i, j)) : 0.0f;
      const float dhdx = grad.dx(h, i, j), dhdy = grad.dy(h, i, j);
      for (int k = 1; k <= kBins; ++k) {
        const float co = cs(k), si = sn(k);
        v.cx(k, j) = c(i, j) * co + s.uwav(i, j);
        v.cy(k, j) = c(i, j) * si + s.vwav(i, j);
        v.ct(k, j) = si * co * dudx - co * co * dudy + si * si * dvdx - si * co * dvdy + rd * (si * dhdx - co * dhdy);
      }
    }
  };

  Array2<float> e(kBins, nj, 0.0f), enext(kBins, nj, 0.0f);  // column i and i + 1; column 1 holds 0
  Speeds here, next;
  if (ni >= 2) speeds(1, here);
  RollerBins share{};
  for (int i = 1; i <= ni - 1; ++i) {
    speeds(i + 1, next);
    for (int j = 1; j <= nj; ++j) {
      roller_direction_shares(std::atan2(s.wunitywav(i, j), s.wunitxwav(i, j)), f.pi, share);
      const float diss = s.disswav(i, j);
      for (int k = 1; k <= kBins; ++k) {
        const float ek = e(k, j);
        float ty = 0.0f;
        if (j > 1 && j < nj) {
          const float cy = here.cy(k, j);
          ty = cy > 0.0f ? (cy * ek - here.cy(k, j - 1) * e(k, j - 1)) / ynext(j - 1)
                         : (here.cy(k, j + 1) * e(k, j + 1) - cy * ek) / ynext(j);
        }
        float tt = 0.0f;
        if (k > 1 && k < kBins) {
          const float ct = here.ct(k, j);
          tt = ct > 0.0f ? (ct * ek - here.ct(k - 1, j) * e(k - 1, j)) / dth
                         : (here.ct(k + 1, j) * e(k + 1, j) - ct * ek) / dth;
        }
        const float flux = here.cx(k, j) * ek + xnext(i) * (-ty - tt - 2.0f * f.grav * kFrontSlope * ek / c(i, j) +
                                                            share[static_cast<std::size_t>(k - 1)] * diss);
        const float cnext = next.cx(k, j);
        enext(k, j) = cnext > 0.0f ? std::max(flux / cnext, 0.0f) : 0.0f;
      }
    }
    for (int j = 1; j <= nj; ++j) {
      float a = 0.0f, b = 0.0f, d = 0.0f;
      for (int k = 1; k <= kBins; ++k) {
        const float en = enext(k, j);
        a += cs(k) * cs(k) * en;
        b += sn(k) * sn(k) * en;
        d += sn(k) * cs(k) * en;
      }
      sxx(i + 1, j) = a * dth;
      syy(i + 1, j) = b * dth;
      sxy(i + 1, j) = d * dth;
    }
    std::swap(e, enext);
    std::swap(here, next);
  }
}

void ROLLER_DIRECTIONAL(Model& m) {
  SteeringState& s = m.steer;
  const int ni = s.niw, nj = s.njw;
  Array2<float> sxx, syy, sxy;
  roller_directional_stresses(m, sxx, syy, sxy);
  if (ni < 2 || nj < 2) return;
  Array1<float> xspan, xnext, yspan, ynext;
  roller_spacings(s.xcolwav, ni, xspan, xnext);
  roller_spacings(s.yrowwav, nj, yspan, ynext);
  const Gradient grad{xspan, yspan, ni, nj};
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      s.strxwav(i, j) += -grad.dx(sxx, i, j) - grad.dy(sxy, i, j);
      s.strywav(i, j) += -grad.dx(sxy, i, j) - grad.dy(syy, i, j);
    }
}

}  // namespace hov
