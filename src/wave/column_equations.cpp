#include "wave/column_equations.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "wave/dispersion.h"

namespace hov {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kGrav = 9.806f;  // gravw

// Placeholder: replaced by the column source terms and the breaking formulas (wave
// solver II); until then no source acts (S = 0, no breaking loss, no wind-sea raise
// of the inflow action).
float column_source_sum(const Model& /*m*/, int /*i*/, int /*j*/, int /*d*/) { return 0.0f; }

// Index of the first forward-reflection entry at march cell (i, j), 0 when none.
int fwd_refl_entry(const Model& m, int i, int j) {
  const WaveState& w = m.wave;
  const int n = std::min(w.nfrc, kMaxFwdRefl);
  for (int k = 1; k <= n; ++k)
    if (w.ijfr(1, k) == i && w.ijfr(2, k) == j) return k;
  return 0;
}

}  // namespace

float FWD_REFL_VALUE(const Model& m, int i, int j) {
  const int k = fwd_refl_entry(m, i, j);
  return k > 0 ? m.wave.angfr(k) : 0.0f;
}

float FWD_REFL_COEF(const Model& m, int i, int j) {
  const int k = fwd_refl_entry(m, i, j);
  return k > 0 ? m.wave.cfr(k) : 0.0f;
}

// Equation e of row j, direction d (Dx = dxstep, Dy = dym(j)):
//   [max(0,CxE) + max(0,CyN) - min(0,CyS) + max(0,Cth+) - min(0,Cth-) + Dc CC + S] N(j,d)
//   + [Dc (CC/2 - cS cgS) - max(0,CyS)] N(j-1,d) + [Dc (CC/2 - cN cgN) + min(0,CyN)] N(j+1,d)
//   - max(0,Cth-) N(j,d-1) + min(0,Cth+) N(j,d+1) = max(0,CxW) N(i-1; j,d)
// with Cx = (cg cos(th_d) + U)/Dx, Cy = (cg sin(th_d) + V)/Dy on the faces,
//   Cth+- = G [(dsig/dh / k)(sin th DxD/Dx - cos th DyD/Dy) + sin th cos th DxU/Dx + sin^2 th DxV/Dx
//             - sin th cos th DyV/Dy - cos^2 th DyU/Dy] / Dth  at th = th_d +- Dth/2,
//   Dc = kappa cos^2(th_d) / (4 pi f Dy^2), CC = (cS cgS + cN cgN)/2.
void WAVE_SOURCES(Model& m, ColumnWork& cw, int i, int js, int je, int& N, float f, float /*df*/, int /*n*/,
                  int icdeep) {
  WaveState& w = m.wave;
  EquationStore& q = cw.eqs;
  const int jd1 = w.jd1, jd2 = w.jd2, nd = jd2 - jd1 + 1;
  N = nd * (je - js + 1);
  const float dth = w.dth;
  const float om = kTwoPi * f;

  float kappa = w.akap;
  if (i <= icdeep) kappa = 0.0f;
  else if (w.nonuni2(i) == 0) kappa = std::min(1.0f, w.akap);
  bool refraction_damping = w.igrav >= 2;
  if (w.igrav == 1) {
    int shore = 0;
    for (int j = js; j <= je; ++j)
      if (w.kcell(i, j) == 4 || w.kcell(i, j) == 5) ++shore;
    refraction_damping = shore >= 2;
  }
  const auto& cc = cw.ccor;
  const auto& cg = cw.cgcor;
  const auto& un = w.ucurn;
  const auto& vn = w.vcurn;
  const auto& dn = w.dwtn;

  for (int j = js; j <= je; ++j) {
    const int e0 = (j - js) * nd;
    const int kind = w.kcell(i, j);
    const float h = std::max(0.01f, w.dwt(i, j));
    const float uc = w.ucur(i, j), vc = w.vcur(i, j);
    float g = 1.0f;
    if (refraction_damping) {
      const float hp = i >= 2 ? w.qwork(i - 1, j) : w.hsin;
      g = std::tanh(5.0f * f * hp * hp) * std::tanh(std::sqrt(kGrav * hp) / (w.wspd + 0.01f));
    }
    const float dx = w.dxstep, dy = w.dym(j);
    const float uw = 0.5f * (un(i, j) + un(i, j + 1)), ue = 0.5f * (un(i + 1, j) + un(i + 1, j + 1));
    const float us = 0.5f * (un(i, j) + un(i + 1, j)), unn = 0.5f * (un(i, j + 1) + un(i + 1, j + 1));
    const float vw = 0.5f * (vn(i, j) + vn(i, j + 1)), ve = 0.5f * (vn(i + 1, j) + vn(i + 1, j + 1));
    const float vs = 0.5f * (vn(i, j) + vn(i + 1, j)), vnn = 0.5f * (vn(i, j + 1) + vn(i + 1, j + 1));
    const float dw = 0.5f * (dn(i, j) + dn(i, j + 1)), de = 0.5f * (dn(i + 1, j) + dn(i + 1, j + 1));
    const float ds = 0.5f * (dn(i, j) + dn(i + 1, j)), dnn = 0.5f * (dn(i, j + 1) + dn(i + 1, j + 1));
    const float dxu = ue - uw, dyu = unn - us, dxv = ve - vw, dyv = vnn - vs, dxd = de - dw, dyd = dnn - ds;

    // Forward reflection at an end row of kind 4, 6 (first row) or 5, 7 (last row).
    const bool refl_first = j == js && (kind == 4 || kind == 6);
    const bool refl_last = j == je && (kind == 5 || kind == 7);
    float rr = 0.0f, ang = 0.0f;
    int nr = 0;
    if (refl_first || refl_last) {
      rr = w.lfrefl == 1 ? FWD_REFL_COEF(m, i, j) : 0.0f;
      ang = FWD_REFL_VALUE(m, i, j) * kPi / 180.0f;
      nr = static_cast<int>(2.0f * ang / dth);
    }

    // (dsigma/dh)/k at the bin edges; one value for the row when it does not depend on
    // the direction.
    const bool same_speed = dispersion_ignores_direction(uc, vc);
    float dsdh_k = 0.0f;
    if (same_speed) {
      const WaveComponent c = DISPERSION_CURRENT(w.angd(jd1) + 0.5f * dth, h, uc, vc, om);
      const float ch = std::cosh(std::min(10.0f, h * c.k));
      dsdh_k = 0.5f * kGrav * c.k * c.k / (ch * ch * c.sigma) / c.k;
    }
    for (int d = jd1; d <= jd2; ++d) {
      const int e = e0 + (d - jd1) + 1;
      const float cgw = 0.5f * (cg(j, 1, d) + cg(j + 1, 1, d)), cge = 0.5f * (cg(j, 2, d) + cg(j + 1, 2, d));
      const float cgs = 0.5f * (cg(j, 1, d) + cg(j, 2, d)), cgn = 0.5f * (cg(j + 1, 1, d) + cg(j + 1, 2, d));
      const float cs = 0.5f * (cc(j, 1, d) + cc(j, 2, d)), cn = 0.5f * (cc(j + 1, 1, d) + cc(j + 1, 2, d));
      const float cosd = w.cosd(d), sind = w.sind(d);
      const float cxw = (cgw * cosd + uw) / dx, cxe = (cge * cosd + ue) / dx;
      const float cys = (cgs * sind + vs) / dy, cyn = (cgn * sind + vnn) / dy;

      float cth[2];
      for (int s = 0; s < 2; ++s) {
        const float th = w.angd(d) + (s == 0 ? 0.5f * dth : -0.5f * dth);
        if (!same_speed) {
          const WaveComponent c = DISPERSION_CURRENT(th, h, uc, vc, om);
          const float ch = std::cosh(std::min(10.0f, h * c.k));
          dsdh_k = 0.5f * kGrav * c.k * c.k / (ch * ch * c.sigma) / c.k;
        }
        const float st = std::sin(th), ct = std::cos(th);
        cth[s] = g *
                 (dsdh_k * (st * dxd / dx - ct * dyd / dy) + st * ct * dxu / dx + st * st * dxv / dx -
                  st * ct * dyv / dy - ct * ct * dyu / dy) /
                 dth;
      }
      const float cthp = cth[0], cthm = cth[1];
      const float dc = kappa * cosd * cosd / (4.0f * kPi * f * dy * dy);
      const float ccm = 0.5f * (cs * cgs + cn * cgn);
      const float src = column_source_sum(m, i, j, d);

      q.amat(1, e) = std::max(0.0f, cxe) + std::max(0.0f, cyn) - std::min(0.0f, cys) + std::max(0.0f, cthp) -
                     std::min(0.0f, cthm) + dc * ccm + src;
      q.jamat(1, e) = e;
      q.amat(2, e) = dc * (0.5f * ccm - cs * cgs) - std::max(0.0f, cys);
      q.jamat(2, e) = e - nd;
      q.amat(3, e) = dc * (0.5f * ccm - cn * cgn) + std::min(0.0f, cyn);
      q.jamat(3, e) = e + nd;
      q.amat(4, e) = d == jd1 ? 0.0f : -std::max(0.0f, cthm);
      q.jamat(4, e) = d == jd1 ? 0 : e - 1;
      q.amat(5, e) = d == jd2 ? 0.0f : std::min(0.0f, cthp);
      q.jamat(5, e) = d == jd2 ? 0 : e + 1;
      q.brhs(e) = kind >= 6 && kind <= 9 ? 0.0f : std::max(0.0f, cxw) * cw.wact(j, d);

      // End rows: 2 mirrors the outer row onto the diagonal, 3 drops it, 9 drops it and
      // the inflow, 4/6 and 5/7 reflect.
      auto end_row = [&](int slot) {
        if (kind == 2) {
          q.amat(1, e) += q.amat(slot, e);
          q.amat(slot, e) = 0.0f;
          q.jamat(slot, e) = 0;
        } else if (kind == 3 || kind == 9) {
          q.amat(slot, e) = 0.0f;
          q.jamat(slot, e) = 0;
          if (kind == 9) q.brhs(e) = 0.0f;
        }
      };
      auto reflect = [&](int slot) {
        const float phi = w.angd(d);
        float fr = 0.0f;
        if (slot == 2) fr = ang > phi ? 0.0f : q.amat(2, e) * rr * rr;
        else fr = phi > ang ? 0.0f : q.amat(3, e) * rr * rr;
        const int t = e0 + (jd2 - jd1) - (d - jd1) - 2 * jd1 + nr + 3;
        if (t == e) {
          q.amat(1, e) += fr;
          return;
        }
        for (int k = 2; k <= 5; ++k)
          if (k != slot && q.jamat(k, e) == t) {
            q.amat(k, e) += fr;
            return;
          }
        q.amat(slot, e) = fr;
        q.jamat(slot, e) = t;
      };
      if (j == js) {
        if (refl_first) reflect(2);
        else end_row(2);
      }
      if (j == je) {
        if (refl_last) reflect(3);
        else end_row(3);
      }
    }
  }
}

}  // namespace hov
