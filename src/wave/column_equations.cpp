#include "wave/column_equations.h"

#include <algorithm>
#include <cmath>

#include "platform/io.h"
#include "wave/dispersion.h"
#include "wave/state.h"

namespace hov {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kGrav = 9.806f;  // gravw
constexpr float kLn10 = 2.3025851f;

// Index of the first forward-reflection entry at march cell (i, j), 0 when none.
int fwd_refl_entry(const WaveModel& m, int i, int j) {
  const WaveState& w = m.wave;
  const int n = std::min(w.nfrc, kMaxFwdRefl);
  for (int k = 1; k <= n; ++k)
    if (w.ijfr(1, k) == i && w.ijfr(2, k) == j) return k;
  return 0;
}

}  // namespace


// K1 = 2 s^8/((2 pi Dth)^2 Df^3 g); K2 = s^5/(8 pi^2 g Df^4); Bf = s^2/(2 sqrt g);
// Aw = 2e-5 s^2/(g Dth 0.03) (x sqrt(300/Dx) above 300 m); Cw = 0.01 s^3.5/(g Dth Df)
// (x (300/Dx)^0.6 above 300 m); ramp = tanh(50 i/Dx1) W; PM = exp(0.74 min(10,
// (min(1.25, 3 wsp)/s)^4)) s^5/(Dth 0.03) with wind, else 0.
SourceConstants source_constants(const WaveModel& m, int i, float f, float df) {
  const WaveState& w = m.wave;
  SourceConstants k;
  const float s = kTwoPi * f, dth = w.dth;
  const float s2 = s * s, s4 = s2 * s2;
  k.sig = s;
  k.k1 = df > 0.0f ? 2.0f * s4 * s4 / ((kTwoPi * dth) * (kTwoPi * dth) * df * df * df * kGrav) : 0.0f;
  k.k2 = df > 0.0f ? s4 * s / (8.0f * kPi * kPi * kGrav * df * df * df * df) : 0.0f;
  k.bf = 0.5f * s2 / std::sqrt(kGrav);
  const float dxc = w.dxm(i);
  k.aw = 2e-5f * s2 / (kGrav * dth * 0.03f);
  if (dxc > 300.0f) k.aw *= std::sqrt(300.0f / dxc);
  k.cw = df > 0.0f ? 0.01f * std::pow(s, 3.5f) / (kGrav * dth * df) : 0.0f;
  if (dxc > 300.0f) k.cw *= std::pow(300.0f / dxc, 0.6f);
  k.w0 = w.wspd;
  k.th0 = w.wdir_rad ? w.wdir : w.wdir * kPi / 180.0f;
  k.ramp = w.dxm(1) > 0.0f ? std::tanh(50.0f * static_cast<float>(i) / w.dxm(1)) * k.w0 : k.w0;
  if (w.ifast == 2) k.av = std::pow(static_cast<float>(w.ndir + 1) / static_cast<float>(w.jd2 + 1), 1.4f);
  if (k.w0 >= 0.1f) {
    const float r = std::min(1.25f, 3.0f * w.omwind) / s;
    k.pm = std::exp(0.74f * std::min(10.0f, r * r * r * r)) * s4 * s / (dth * 0.03f);
    k.jm = w.hsin < 0.5f ? 1.5f : 10.0f;
  }
  return k;
}

SourceRow source_row(const WaveModel& m, const SourceConstants& k, int i, int j, float h) {
  const WaveState& w = m.wave;
  SourceRow r;
  float t = w.tpk;
  if (i >= 2) t = w.wperiod(i - 1, j);
  else if (w.dmax1 < 0.01f) t = 1.0f;
  // The row's wind (a wind field's cell when there is one); it stays with the row.
  r.wind = k.w0;
  r.thw = k.th0;
  if (w.iwindf > 0) {
    const float wx = w.uwnd(i, j), wy = w.vwnd(i, j);
    r.wind = std::sqrt(wx * wx + wy * wy);
    r.thw = std::atan2(wy, wx);
  }
  float jr = kTwoPi / (t * k.sig);
  r.scale = k.aw;
  if (r.wind > 0.1f) {
    jr = kTwoPi / ((t + 1.0f) * k.sig);
    if (w.nonln == 1) r.scale = 1.5f * k.aw;
  }
  if (w.nonln == 1) {
    const float hd = h / 100.0f;
    const float gn = std::min(std::tanh(hd * hd), std::cosh(std::min(9.424f, k.sig * k.sig * std::fabs(h) / kGrav)) / 6200.0f);
    const float jj = std::min(k.jm, jr);
    const float j4 = jj * jj * jj * jj;
    const float p = j4 * j4 * j4 * gn * gn;
    r.q2 = k.k2 * p;
    r.q3 = k.k1 * p;
    r.nl = jr < k.jm;
  }
  const float hp = i >= 2 ? w.qwork(i - 1, j) : w.hsin;
  r.fm0 = std::min(1.0f, hp / (std::fabs(h) + 0.01f)) * w.mudw(i, j);
  if (i >= 2) r.hh = w.qwork(i - 1, j) / std::sqrt(std::max(0.01f, h));
  r.db = w.rowdb(j);
  return r;
}

// Source sum S(j, d) of the diagonal (loss adds, input subtracts); raises the inflow
// action nin (cw.wact(j, d)) to the wind-sea level when the wind blows.
//   S = Dm + Df - Iw + max(Db, Dw) - nonlinear transfers, with
//   Dw = cgS Cw min(2, (1 + 0.3W)/sqrt(W^2 + 2 W cgS cos(thw - phi) + cgS^2 + 0.1)) / tanh(kh) (aK/cS)^1.5,
//   Iw = Aw Y log10(rW)/rW / dg Z^10,  Df = Hh Bf cf / sinh^2(min(5, kh)),  Dm = 4 s^2/cS^2 Fm0.
float source_sum(const WaveModel& m, const SourceConstants& k, const SourceRow& r, const SourceBin& b, ColumnWork& cw,
                 int i, int j, int d, int n, float h) {
  const WaveState& w = m.wave;
  const float phi = w.angd(d);
  const float qh = h * b.kbar;
  float nin = cw.wact(j, d);
  const float ak = nin > 0.0f ? 2.0f * std::sqrt(k.sig * nin) : 0.0f;
  const float W = r.wind, cgs = b.cgs, cs = b.cs;
  const float cdir = std::cos(r.thw - phi);

  // Whitecapping.
  float dw = 0.0f;
  if (cs > 0.0f && qh > 0.0f) {
    const float lim = std::min(2.0f, (1.0f + 0.3f * W) / std::sqrt(W * W + 2.0f * W * cgs * cdir + cgs * cgs + 0.1f));
    dw = cgs * k.cw * lim / std::tanh(qh) * std::pow(ak / cs, 1.5f);
    if (w.ibackpass == 0) dw /= 5.0f * std::tanh(w.hrow(j)) + 1.0f;
  }
  // Wind input and the wind-sea level of the inflow.
  float iw = 0.0f;
  if (w.ibackpass == 0 && W >= 0.1f) {
    const float z = std::cos(0.5f * (r.thw - phi));
    float y = cdir * k.ramp - cgs;
    if (h < 5.0f) y *= 2.0f - std::tanh(0.5f * h);
    y = std::max(0.0f, y);
    if (w.nonln == 1) y = std::max(1.0f, y);
    const float rw = (cgs > 0.0f && W > cgs) ? W / cgs : 1.0f;
    const float i0 = r.scale * y * (std::log(rw) / kLn10) / rw;
    const float v = i == 1 ? 1.0f : std::cos(0.5f * (w.pkdir(j) - r.thw));
    const float dg = 0.5f * (1.0f - std::tanh(h / 5.0f)) + 0.8f + 3.0f * std::tanh(w.hrow(j));
    iw = w.iview == 1 ? i0 / dg * std::pow(z * v, 50.0f) : i0 / dg * std::pow(z, 10.0f);
    if (k.pm > 0.0f) {  // no wind-sea level while the call began calm
      float q = y * w.wspread(d) / rw / k.pm * k.av;
      if (i >= 2 && w.dwt(i - 1, j) < 0.1f) q = 0.0f;
      if (w.lwavspc == 1) q *= std::pow(z * v, 50.0f);
      nin = std::max(q, nin);
      cw.wact(j, d) = nin;
    }
  }
  // Bottom friction.
  float cf = w.fricw(i, j);
  if (cf > 0.08f && r.hh > 0.5f) cf = 0.08f + (cf - 0.08f) * (w.tpk >= 8.0f ? 0.25f : 0.5f);
  float df = 0.0f;
  if (qh > 0.0f) {
    const float sh = std::sinh(std::min(5.0f, qh));
    df = r.hh * k.bf * cf / (sh * sh);
  }
  // Mud.
  const float dm = cs > 0.0f ? 4.0f * k.sig * k.sig / (cs * cs) * r.fm0 : 0.0f;

  iw *= std::sqrt(k.av);
  if (w.iprpw == 3 && w.kcell(i, j) == 2) {
    iw = 0.0f;
    dw = 0.0f;
  }
  if (W < 0.01f && w.ibackpass == 0) dw = 0.0f;
  float s = dm + df - iw + std::max(r.db, dw);

  if (r.nl && b.nr > 0.0f) {
    const float nr = b.nr, kb3 = b.kbar * b.kbar * b.kbar;
    const float nr2 = nr * nr, nr4 = nr2 * nr2;
    if (qh < kPi) {
      const float nm = d == w.jd1 ? nin : cw.wact(j, d - 1);
      const float np = d == w.jd2 ? nin : cw.wact(j, d + 1);
      const float t = (((2.0f * nr - 1.0f) * (2.0f * nr - 1.0f) * std::cosh(std::min(2.0f * qh, 10.0f)) + 1.0f) /
                           (2.0f * nr2) -
                       1.0f) /
                      (nr * k.sig);
      s -= kb3 * r.q3 * t * nr4 * (nm * nm * nm - 2.0f * nin * nin * nin + np * np * np) / (nin + 1e-10f);
    }
    // The spectrum of the column behind (especold holds it while the column is solved).
    const float e0 = w.especold(j, n, d);
    const float em = n > 1 ? w.especold(j, n - 1, d) : 0.0f;
    const float ep = n < w.nfw ? w.especold(j, n + 1, d) : 0.0f;
    s -= r.q2 * kb3 * nr4 * nr * (3.0f * ep * ep * ep - em * em * em - 2.0f * e0 * e0 * e0) / (nin + 1e-10f);
  }
  return s;
}

float FWD_REFL_VALUE(const WaveModel& m, int i, int j) {
  const int k = fwd_refl_entry(m, i, j);
  return k > 0 ? m.wave.angfr(k) : 0.0f;
}

float FWD_REFL_COEF(const WaveModel& m, int i, int j) {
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
// The direction terms are first-order upwind: energy turns at the speed of its bin edge nearer
// the normal, which makes the mean direction lag behind Snell's law near the shore (docs/wave.md).
void WAVE_SOURCES(WaveModel& m, ColumnWork& cw, int i, int js, int je, int& N, float f, float df, int n, int icdeep) {
  N = (m.wave.jd2 - m.wave.jd1 + 1) * (je - js + 1);
  wave_sources_rows(m, cw, i, js, je, js, je, f, df, n, icdeep);
}

void wave_sources_rows(WaveModel& m, ColumnWork& cw, int i, int js, int je, int j0, int j1, float f, float df, int n,
                       int icdeep) {
  WaveState& w = m.wave;
  EquationStore& q = cw.eqs;
  const int jd1 = w.jd1, jd2 = w.jd2, nd = jd2 - jd1 + 1;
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
  const SourceConstants sk = source_constants(m, i, f, df);

  for (int j = j0; j <= j1; ++j) {
    const int e0 = (j - js) * nd;
    const int kind = w.kcell(i, j);
    const float h = std::max(0.01f, w.dwt(i, j));
    const float uc = w.ucur(i, j), vc = w.vcur(i, j);
    const SourceRow srow = source_row(m, sk, i, j, h);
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
    WaveComponent edge[2];
    if (same_speed) {
      const WaveComponent c = DISPERSION_CURRENT(w.angd(jd1) + 0.5f * dth, h, uc, vc, om);
      const float ch = std::cosh(std::min(10.0f, h * c.k));
      dsdh_k = 0.5f * kGrav * c.k * c.k / (ch * ch * c.sigma) / c.k;
      edge[0] = edge[1] = c;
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
          edge[s] = c;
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
      SourceBin bin;
      bin.cs = cs;
      bin.cgs = cgs;
      bin.kbar = 0.5f * (edge[0].k + edge[1].k);
      const float csum = edge[0].c + edge[1].c;
      bin.nr = csum > 0.0f ? (edge[0].cg + edge[1].cg) / csum : 0.0f;
      const float src = source_sum(m, sk, srow, bin, cw, i, j, d, n, h);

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
