// The spectral march of a pass and its radiation-stress gradients.
#pragma once

namespace hov {

struct Model;

// Fills the seaward boundary column of the march from the step's spectrum.
void WAVE_BOUNDARY_INIT(Model& m);
// Marches the wave solution across the step's grid; kdeep is the last column of the
// deep-water run from column 2 (1 when it was not searched).
void WAVE_MARCH(Model& m, int& kdeep);
// Radiation-stress gradients rsgx, rsgy of the step.
void RSTRESS_GRADIENT(Model& m);

}  // namespace hov
