/*
 * Sets the active layer thickness of each cell from its median grain size and, with waves, from a
 * ripple height.
 */
#include "sediment/mixing_layer.h"

#include <algorithm>
#include <cmath>

#include "model.h"

namespace hov {

void MIXING_LAYER(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int ncells = m.grid.ncells;
  const bool waves = m.run.waveon;
  const WaveForcing& w = m.flow.waves;
  const float sgg = s.sgsub * f.grav, tiny = f.tiny, twopi = f.twopi;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    const float d = s.d50(i);
    if (s.lmixconst) {
      s.dbmin0(i) = std::max(s.dbmix, 2.0f * d);
    } else if (!waves) {
      s.dbmin0(i) = std::max({71.42857f * d, 2.0f * d, s.dbmin});
    } else {
      const float Uw = w.waveob(i);
      const float psi = Uw * Uw / (sgg * d + tiny);
      const float A = Uw * w.wavet(i) / twopi;
      float eta = 0.0f;
      if (psi <= 10.0f) {
        eta = 0.22f * A;
      } else if (psi <= 250.0f) {
        // Joins the branch above almost without a jump: at psi = 10 the factor is 2.8e-13 * 240^5
        // = 0.223.
        eta = 2.8e-13f * std::pow(250.0f - psi, 5.0f) * A;
      }
      // Half of this floor is 71.43 d, so still water yields the thickness of the case without
      // waves.
      eta = std::max(eta, 142.85715f * d);
      s.dbmin0(i) = std::max(0.5f * eta, std::max(2.0f * d, s.dbmin));
    }
  }
}

}  // namespace hov
