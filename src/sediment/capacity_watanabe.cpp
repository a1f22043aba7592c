/*
 * Takes the total load from the excess of the bed stress over the threshold of each class, and
 * only its split into bed and suspended parts from the van Rijn loads. One stress per cell,
 * including the wave part when waves are on, serves all its classes.
 */
#include "sediment/capacity_watanabe.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "sediment/capacity_vanrijn.h"

namespace hov {

float watanabe_wave_friction(float Aw, float d50) {
  return std::exp(5.5f * std::pow(std::max(Aw / (2.5f * d50), 1.0f), -0.2f) - 6.3f);
}

void SEDTRANS_WATANABE(Model& m) {
  const auto& f = m.flow;
  const auto& w = m.flow.waves;
  auto& s = m.sed;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const bool waves = m.run.waveon;
  const float g = f.grav, tiny = f.tiny, rhos = s.rhosed, rhow = f.rhow, sgsub = s.sgsub;
  const float twopi = 6.2831853f;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    const float h = f.h(i), U = f.uv(i), wet = static_cast<float>(f.idry(i));
    float tau = f.taub(i), Uw = 0.0f, T = 0.0f;
    if (waves) {
      Uw = w.waveob(i);
      T = w.wavet(i);
      const float Aw = T * Uw / twopi;
      const float tauw = 0.5f * rhow * watanabe_wave_friction(Aw, s.d50(i)) * Uw * Uw;
      const float phi = std::atan2(w.wunity(i), w.wunitx(i)) - std::atan2(f.v(i), f.u(i));
      // Adds the wave stress as a vector: 3 from the current and 4 from waves give 5 at right
      // angles, 7 aligned and 1 opposed.
      const float a = tau + tauw * std::cos(phi), b = tauw * std::sin(phi);
      tau = std::sqrt(a * a + b * b);
    }
    for (int k = 1; k <= nsed; ++k) {
      const float vs = s.varsigma(i, k);
      const float qt = s.awatfac * std::max(tau - vs * s.taucr(k), 0.0f) * U;
      s.CtstarP(i, k) = rhos * qt * wet / (U * h + tiny);
      const VanRijnLoads l = waves ? VANRIJN_WAVE_LOAD(s.diam(k), s.d90(i), s.dstar(k), vs, h, U, Uw, T, sgsub, g)
                                   : VANRIJN_CURRENT_LOAD(s.diam(k), s.d90(i), s.dstar(k), vs, h, U, sgsub, g);
      // The scale factors shift the share but leave qt as it is; tiny gives a share of 0 when both
      // loads are 0.
      s.rsk(i, k) = s.suspscale * l.qs / (s.bedscale * l.qb + tiny + s.suspscale * l.qs);
    }
  }
}

}  // namespace hov
