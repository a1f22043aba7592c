// The steering start: set-up after the first wave run, interpolation between
// the grids, and the wave forcing fields on the flow grid.
#pragma once

namespace hov {

struct Model;

// Steering set-up after the first wave run: interpolation cache names,
// ALLOC_WAVE_FORCING, the wave grid and each grid's coordinates in the other's frame.
void STEER_SETUP(Model& m);
// The water level (m) of the water-level boundary forcing at time t (s).
void TIDE_LEVEL(Model& m, double t, float& wl);
// Creates the wave forcing fields on the flow grid: the current values and the
// two levels, m.grid.ncellsD each, all 0.
void ALLOC_WAVE_FORCING(Model& m);

}  // namespace hov
