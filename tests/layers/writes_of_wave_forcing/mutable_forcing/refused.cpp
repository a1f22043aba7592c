// A steering source that holds the wave forcing by a reference it may write through
// and floors the period itself, past core/wave_levels.h: the check of the wave
// forcing's writers must refuse it (the test layers_refuse_steering_writing_the_wave_forcing).
#include <algorithm>

#include "model.h"

namespace hov {

void period_floor(Model& m) {
  auto& wf = m.flow.waves;
  for (int i = 1; i <= m.grid.ncellsD; ++i) wf.wavet(i) = std::max(wf.wavet(i), 1.0f);
}

}  // namespace hov
