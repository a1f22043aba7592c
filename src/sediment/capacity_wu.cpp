/*
 * Computes bed load from the stress on the grains and suspended load from the total stress, for a
 * current alone or with waves. wu_cell does the work common to a cell's classes and fills either
 * the current fields or the wave fields of its result. wu_loads reads with_waves to pick the
 * matching set, so both must agree on what each case fills. SEDTRANS_WU calls them in this order
 * and applies the scale factors afterwards.
 */
#include "sediment/capacity_wu.h"

#include <algorithm>
#include <cmath>

#include "model.h"

namespace hov {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDepthFloor = 1e-15f;

// Mean-square orbital velocity of a half-cycle of relative length tr = Thalf/T:
// Urms^2/2 |sgn + sgn sin(2t)/(12 t)|, t = pi tr.
float half_cycle_u2(float urms2, float tr, float sgn) {
  // At tr = 0.5 the sine is practically 0 and either sign gives Urms^2/2. tr must not be 0, since
  // t is a divisor.
  const float t = kPi * tr;
  return 0.5f * urms2 * std::abs(sgn + sgn * std::sin(2.0f * t) / (12.0f * t));
}

// Rounding can push a computed cosine just past 1, where acos returns NaN.
float clamped_acos(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)); }

}  // namespace

WuCell wu_cell(bool waves, float h, float U, float phi, float Uw, float T, float taub, float n, float d50, float d90,
               float rhow, float g, float tiny) {
  WuCell c;
  c.U = U;
  h = std::max(h, kDepthFloor);
  // Ratio of grain roughness to total roughness: d50 = 0.2 mm and n = 0.025 give 0.0121/0.025 =
  // 0.48, so r15 passes about 0.34 of the stress to the grains.
  const float r = (std::pow(d50, 1.0f / 6.0f) / 20.0f) / std::max(n, tiny);
  const float r15 = std::pow(r, 1.5f);
  if (!waves) {
    c.r15 = r15;
    c.taub = taub;
    return c;
  }
  c.with_waves = true;
  const float urms = Uw / std::sqrt(2.0f), urms2 = urms * urms;
  const float Aw = std::max(urms * T / (2.0f * kPi), 1e-6f);
  const float delta = Aw / d50;
  const float lambda = Aw / (1.0f + 0.00187f * delta * (1.0f - std::exp(-std::pow(2e-4f * delta, 1.5f))));
  const float eta = 0.15f * lambda * (1.0f - std::exp(-std::pow(5000.0f / delta, 3.5f)));
  // Weight of the current in the friction factor: 1 without orbital motion, 0 without current; the
  // small constant avoids 0/0 when both are 0.
  const float a = U * U / (0.5f * urms2 + 1e-13f + U * U);
  // Ton = Toff = T/2.
  const float uon = std::sqrt(half_cycle_u2(urms2, 0.5f, 1.0f));
  const float uoff = std::sqrt(half_cycle_u2(urms2, 0.5f, -1.0f));
  const float cphi = std::cos(phi), cphioff = std::cos(kPi - phi);
  // Law of cosines for current plus orbital velocity: U = 0.5, uon = uoff = 0.3 and phi = 0 give
  // won = 0.8 and woff = 0.2.
  const float won2 = uon * uon + U * U + 2.0f * U * uon * cphi;
  const float woff2 = uoff * uoff + U * U + 2.0f * U * uoff * cphioff;
  const float won = std::sqrt(std::max(won2, 0.0f)), woff = std::sqrt(std::max(woff2, 0.0f));
  const float thon = clamped_acos((U + uon * cphi) / (won + 1e-13f));
  const float thoff = clamped_acos((U + uoff * cphioff) / (woff + 1e-13f));
  // The two resultants lie on opposite sides of the current direction, so their angles to it add
  // up to the angle between them.
  c.cosonoff = std::cos(thon + thoff);
  const float h13 = std::pow(h, -1.0f / 3.0f);
  const float fwp = 0.237f * std::pow(Aw / (1.5f * d90), -0.52f);
  const float fcp = 2.0f * g * n * n * r15 * h13;
  const float fp = (1.0f - a) * fwp + a * fcp;
  c.tauon = 0.5f * rhow * fp * won2;
  c.tauoff = 0.5f * rhow * fp * woff2;
  const float tauc = g * rhow * n * n * U * U * h13;
  const float fw = 0.237f * std::pow(Aw / (1.5f * d90 + 12.0f * eta * eta / lambda), -0.52f);
  const float tauw = 0.25f * rhow * fw * urms2;
  c.taucw = std::sqrt(std::max(tauc * tauc + tauw * tauw + 2.0f * tauc * tauw * cphi, 0.0f));
  return c;
}

WuLoads wu_loads(const WuCell& c, float dk, float ws, float varsigma, float rhos, float rhow, float sgsub, float g,
                 float tiny) {
  const float tauck = 0.03f * (rhos - rhow) * g * dk * varsigma;
  const float phik = std::sqrt(sgsub * g * dk * dk * dk);
  // A stress at twice the threshold gives 1; at or below the threshold the max gives 0 and keeps
  // negative bases out of the powers.
  const auto excess = [&](float tau) { return std::max(tau / tauck - 1.0f, 0.0f); };
  WuLoads l;
  float taus = 0.0f;
  if (!c.with_waves) {
    l.qb = 0.0053f * phik * std::pow(excess(c.r15 * c.taub), 2.2f);
    taus = c.taub;
  } else {
    const float zon = 0.0053f * 0.5f * std::pow(excess(c.tauon), 2.2f);
    const float zoff = 0.0053f * 0.5f * std::pow(excess(c.tauoff), 2.2f);
    // Adds the loads of the two half cycles as vectors: 3 and 1 in opposite directions (cosonoff =
    // -1) leave 2.
    l.qb = phik * std::sqrt(std::max(zon * zon + zoff * zoff + 2.0f * zon * zoff * c.cosonoff, 0.0f));
    taus = c.taucw;
  }
  l.qs = 2.62e-5f * phik * std::pow(excess(taus) * c.U / std::max(ws, tiny), 1.74f);
  return l;
}

void SEDTRANS_WU(Model& m) {
  const auto& f = m.flow;
  const auto& w = m.flow.waves;
  auto& s = m.sed;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const bool waves = m.run.waveon;
  const float g = f.grav, tiny = f.tiny, rhos = s.rhosed, rhow = f.rhow, sgsub = s.sgsub;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    const float h = f.h(i), U = f.uv(i), wet = static_cast<float>(f.idry(i));
    float phi = 0.0f, Uw = 0.0f, T = 0.0f;
    if (waves) {
      Uw = w.waveob(i);
      T = w.wavet(i);
      phi = std::abs(std::atan2(w.wunity(i), w.wunitx(i)) - std::atan2(f.v(i), f.u(i)));
    }
    const WuCell c = wu_cell(waves, h, U, phi, Uw, T, f.taub(i), f.cmann(i), s.d50(i), s.d90(i), rhow, g, tiny);
    for (int k = 1; k <= nsed; ++k) {
      const WuLoads l = wu_loads(c, s.diam(k), s.wsfall(k), s.varsigma(i, k), rhos, rhow, sgsub, g, tiny);
      const float qs = s.suspscale * l.qs;
      const float qt = s.bedscale * l.qb + qs;
      s.CtstarP(i, k) = rhos * qt * wet / (U * h + tiny);
      s.rsk(i, k) = qs / (qt + tiny);
    }
  }
}

}  // namespace hov
