// The steering update of the wave forcing on the flow grid.
#pragma once

namespace hov {

struct Model;

// When the flow time has passed the next wave time: runs the wave model (run mode 3)
// or reads the next wave datasets (run mode 4); then interpolates the wave forcing
// in time to the current flow time. Called by the flow step through its hook.
void WAVEINTERPOL(Model& m);

}  // namespace hov
