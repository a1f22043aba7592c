#include "wave/wave_model.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when the wave model driver is built.
void HOV_WAVE(Model& /*m*/) {}

}  // namespace hov
