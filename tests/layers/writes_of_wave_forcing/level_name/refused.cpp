// A steering source that reaches a wave level by its fields' own names instead of
// as the WaveLevel of core/wave_levels.h: the check of the wave forcing's writers must
// refuse it (the test layers_refuse_steering_naming_a_wave_level_field).
#include "model.h"

namespace hov {

bool waves_lag_the_flow(const Model& m) {
  const WaveForcing& wf = m.flow.waves;
  return m.run.timesec > wf.tswave2;
}

}  // namespace hov
