// A flow source that reads the steering state through the Model: the state check
// must refuse it (the test layers_refuse_hydro_reading_steering).
#include "model.h"

namespace hov {

bool wet_since_wave_run(const Model& m, int c) { return m.steer.wetwav(c) > 0.0f; }

}  // namespace hov
