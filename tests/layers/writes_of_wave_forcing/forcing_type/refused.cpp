// A sediment source that takes the wave forcing as a non-const WaveForcing and clears
// the orbital velocity, past core/wave_levels.h: the check of the wave forcing's
// writers must refuse it (the test layers_refuse_sediment_taking_the_wave_forcing_to_write).
#include "core/wave_forcing.h"

namespace hov {

void no_orbital_velocity(WaveForcing& waves) { waves.waveob.fill(0.0f); }

}  // namespace hov
