#include "wave/wave_march.h"

#include "model.h"

namespace hov {

// Placeholder: replaced by the wave solver's boundary initialisation.
void WAVE_BOUNDARY_INIT(Model& /*m*/) {}

// Placeholder: replaced by the wave solver's column march.
void WAVE_MARCH(Model& /*m*/, int& /*kdeep*/) {}

// Placeholder: replaced by the wave solver's radiation-stress gradients.
void RSTRESS_GRADIENT(Model& /*m*/) {}

}  // namespace hov
