#include "steering/wave_interpolation.h"

namespace hov {

// Placeholder: replaced by the steering subsystem.
void WAVEINTERPOL(Model& /*m*/) {}

}  // namespace hov
