// A wave source that reads output's state through the Model: the state check
// must refuse it (the test layers_refuse_wave_reading_output).
#include "model.h"

namespace hov {

bool hot_started(const Model& m) { return !m.out.coldstart; }

}  // namespace hov
