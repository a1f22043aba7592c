#include "steering/wave_forcing.h"

#include <algorithm>

#include "core/wave_levels.h"
#include "model.h"
#include "wave/dispersion.h"

namespace hov {

namespace {

LinearWaves::Wave current_dispersion(float angle, float h, float u, float v, float sigma) {
  const WaveComponent wc = DISPERSION_CURRENT(angle, h, u, v, sigma);
  return {.k = wc.k, .c = wc.c};
}

}  // namespace

void wave_forcing_step(Model& m) {
  SteeringState& s = m.steer;
  const FlowState& f = m.flow;

  // 1. Roller energy on the flow cells, by the wave-to-flow map. Run mode 4 has no
  //    wave grid: rollflow keeps its start value 0.
  if (s.calcroller && f.iwavflux == 1 && m.run.irunmode == RunMode::flow_with_waves && !s.rollwav.empty())
    roller_energy_on_cells(m, s.iwavfl, s.wwavfl, s.rollwav);

  // 2. and 3. The period floor, the depth limit, the ramp and wet factors, the wave
  //    length, orbital velocity and Stokes velocities of the wave model's linear theory.
  wave_forcing_on_cells(m, LinearWaves{.dispersion = current_dispersion, .orbital_velocity = ORBITAL_VELOCITY});

  // 4. Wet since the last wave run (kept with sediment transport only).
  if (m.sed.lsediment) {
    const int n = m.grid.ncells;
    for (int i = 1; i <= n; ++i) s.wetwav(i) = std::max(s.wetwav(i), static_cast<float>(f.idry(i)));
  }
}

}  // namespace hov
