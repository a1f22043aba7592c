// Surface forcing and the atmospheric pressure gradient.
#pragma once

namespace hov {

struct Model;

// Total surface forcing forcex, forcey (wind, waves) of every cell, kinematic stress.
void FORCEACT(Model& m);
// Gradients of the atmospheric pressure dpatmx, dpatmy over the water density.
void PRESSURE_GRADIENT(Model& m);

}  // namespace hov
