/*
 * Raises the excess over a critical velocity to the power 2.4 for each cell and class, then splits
 * the load into bed and suspended parts. With waves, soulsby_drag sets how strongly the orbital
 * velocity adds to the current speed.
 */
#include "sediment/capacity_soulsby.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "sediment/capacity_vanrijn.h"

namespace hov {

namespace {

// Depth taken for a cell without water in the expressions of the loads, m.
constexpr float kDepthFloor = 1e-15f;

}  // namespace

// Needs h > 0, since h = 0 gives 0/0. At h = 1 m, a = 0.4/(7.42 - 1) = 0.062 and CD = 0.0039.
float soulsby_drag(float h) {
  const float z0 = std::min(0.0006f, h);
  const float a = 0.4f / (std::log(h / z0) - 1.0f);
  return a * a;
}

void SEDTRANS_SOULSBY(Model& m) {
  const auto& f = m.flow;
  const auto& w = m.flow.waves;
  auto& s = m.sed;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const bool waves = m.run.waveon;
  const float g = f.grav, tiny = f.tiny, rhos = s.rhosed, sgsub = s.sgsub;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    const float h = f.h(i), U = f.uv(i), wet = static_cast<float>(f.idry(i));
    const float hh = std::max(h, kDepthFloor);
    float Ue = U;
    if (waves) {
      const float urms = w.waveob(i) / std::sqrt(2.0f);
      Ue = std::sqrt(U * U + (0.018f / soulsby_drag(hh)) * urms * urms);
    }
    for (int k = 1; k <= nsed; ++k) {
      const float d = s.diam(k);
      const float delta = std::pow(sgsub * g * d, 1.2f);
      const float ass = 0.012f * d * std::pow(s.dstar(k), -0.6f) / delta;
      const float asb = 0.005f * hh * std::pow(d / hh, 1.2f) / delta;
      const float as = asb + ass;
      const float ucr = s.varsigma(i, k) * vanrijn_critical_velocity(d, waves ? d : s.d90(i), hh);
      // The max comes before the power because a negative base would give NaN. The factor U means
      // that waves without a current carry nothing.
      const float q = as * U * std::pow(std::max(Ue - ucr, 0.0f), 2.4f);
      const float qs = s.suspscale * q * ass / as;
      const float qt = s.bedscale * q * (1.0f - ass / as) + qs;
      s.CtstarP(i, k) = rhos * qt * wet / (U * h + tiny);
      s.rsk(i, k) = qs / (qt + tiny);
    }
  }
}

}  // namespace hov
