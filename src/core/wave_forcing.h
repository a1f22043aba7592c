// The wave forcing on the flow cells (m.flow.waves): the wave fields the flow
// and sediment read, the two wave levels they are blended from and the levels'
// times. The steering, the wave start-up of run modes 3 and 4 and sediment's
// constant waves write them (core/wave_levels.h); the wave grid and the maps
// between the grids are the steering's own.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct WaveForcing {
  // The times of the two wave forcing levels, s on the model clock (64-bit as the clock).
  double tswave1 = 0.0, tswave2 = 0.0;

  // Wave forcing on the flow grid, ncellsD each (ALLOC_WAVE_FORCING): the current
  // values and levels 1 and 2. Height (m), period (s), radiation-stress forcing x
  // and y, unit direction vector x and y, breaking index, dissipation.
  Array1<float> waveh, waveh1, waveh2;
  Array1<float> wavet, wavet1, wavet2;
  Array1<float> wavestrx, wavestrx1, wavestrx2;
  Array1<float> wavestry, wavestry1, wavestry2;
  Array1<float> wunitx, wunitx1, wunitx2;
  Array1<float> wunity, wunity1, wunity2;
  Array1<float> wbrk, wbrk1, wbrk2;
  Array1<float> wavediss, wavediss1, wavediss2;
  // Wave direction in the flow grid's frame, radians from its x axis, -pi..pi
  // (atan2(wunity, wunitx), as the bed shear and sediment formulas read it).
  Array1<float> waveangle;
  // Derived wave fields on the flow grid: bottom orbital velocity (m/s) and wave
  // length (m), set also by the sediment start-up for constant waves, and the
  // roller energy on the flow cells.
  Array1<float> waveob, wlen, rollflow;
};

}  // namespace hov
