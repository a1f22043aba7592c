#include "sediment/capacity_vanrijn.h"

#include <algorithm>
#include <cmath>

#include "model.h"

namespace hov {

namespace {

// Grain size (m) from which the coarse forms of the critical velocities hold.
constexpr float kCoarse = 0.0005f;
// Depth below which a cell counts as without water in the expressions of the
// loads (h = 0 would divide by zero), m.
constexpr float kDepthFloor = 1e-15f;

// Me = max((speed - varsigma Ucr) K, 0), qb = 0.015 U h (d/h)^1.2 Me^1.5,
// qs = 0.012 U d Me^2.4 D*^-0.6.
VanRijnLoads loads_of_mobility(float d, float dstar, float h, float U, float speed, float ucr, float varsigma,
                               float sgsub, float g) {
  const float K = 1.0f / std::sqrt(sgsub * g * d);
  const float me = std::max((speed - varsigma * ucr) * K, 0.0f);
  VanRijnLoads r;
  r.qb = 0.015f * U * h * std::pow(d / h, 1.2f) * std::pow(me, 1.5f);
  r.qs = 0.012f * U * d * std::pow(me, 2.4f) * std::pow(dstar, -0.6f);
  return r;
}

}  // namespace

float vanrijn_critical_velocity(float d, float dl, float h) {
  const float a = d < kCoarse ? 0.19f * std::pow(d, 0.1f) : 8.5f * std::pow(d, 0.6f);
  return a * std::log10(4.0f * h / dl);
}

VanRijnLoads vanrijn_loads(float d, float dl, float dstar, float varsigma, float h, float U, float sgsub, float g) {
  h = std::max(h, kDepthFloor);
  return loads_of_mobility(d, dstar, h, U, U, vanrijn_critical_velocity(d, dl, h), varsigma, sgsub, g);
}

VanRijnLoads vanrijn_loads(float d, float dl, float dstar, float varsigma, float h, float U, float Uw, float T,
                           float sgsub, float g) {
  h = std::max(h, kDepthFloor);
  const float sg = sgsub * g;
  const float ucrw = d < kCoarse ? 0.24f * std::pow(sg, 0.66f) * std::pow(d, 0.33f) * std::pow(T, 0.33f)
                                 : 0.95f * std::pow(sg, 0.57f) * std::pow(d, 0.43f) * std::pow(T, 0.14f);
  const float beta = U / (1e-20f + U + Uw);
  const float ucr = beta * vanrijn_critical_velocity(d, dl, h) + (1.0f - beta) * ucrw;
  return loads_of_mobility(d, dstar, h, U, U + 0.4f * Uw, ucr, varsigma, sgsub, g);
}

VanRijnLoads VANRIJN_CURRENT_LOAD(float d, float d90, float dstar, float varsigma, float h, float U, float sgsub,
                                  float g) {
  return vanrijn_loads(d, d90, dstar, varsigma, h, U, sgsub, g);
}

VanRijnLoads VANRIJN_WAVE_LOAD(float d, float d90, float dstar, float varsigma, float h, float U, float Uw, float T,
                               float sgsub, float g) {
  return vanrijn_loads(d, d90, dstar, varsigma, h, U, Uw, T, sgsub, g);
}

// Per cell i and class k, with d = diam(k):
//   qs = suspscale qs(d), qb = bedscale qb(d)  (van Rijn loads over the class diameter)
//   CtstarP(i,k) = rhos (qb + qs) idry(i)/(U h + tiny),  rsk(i,k) = qs/(qb + qs + tiny)
void SEDTRANS_VANRIJN(Model& m) {
  const auto& f = m.flow;
  const auto& w = m.flow.waves;
  auto& s = m.sed;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const bool waves = m.run.waveon;
  const float g = f.grav, tiny = f.tiny, rhos = s.rhosed, sgsub = s.sgsub;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    const float h = f.h(i), U = f.uv(i), wet = static_cast<float>(f.idry(i));
    for (int k = 1; k <= nsed; ++k) {
      const float d = s.diam(k);
      const VanRijnLoads l =
          waves ? vanrijn_loads(d, d, s.dstar(k), s.varsigma(i, k), h, U, w.waveob(i), w.wavet(i), sgsub, g)
                : vanrijn_loads(d, d, s.dstar(k), s.varsigma(i, k), h, U, sgsub, g);
      const float qs = s.suspscale * l.qs;
      const float qt = s.bedscale * l.qb + qs;
      s.CtstarP(i, k) = rhos * qt * wet / (U * h + tiny);
      s.rsk(i, k) = qs / (qt + tiny);
    }
  }
}

}  // namespace hov
