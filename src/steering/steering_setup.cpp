#include "steering/steering_setup.h"

#include "model.h"

namespace hov {

// Placeholder until the steering layer is built. It already creates the wave
// forcing fields (ALLOC_WAVE_FORCING), so that the flow start-up's wave levels
// of run mode 3 have fields to fill.
void STEER_SETUP(Model& m) { ALLOC_WAVE_FORCING(m); }

// Placeholder until the surface roller solver is built: no roller energy and no
// roller forcing.
void ROLLER(Model& /*m*/) {}

// Placeholder until the boundary conditions and the steering layer are built:
// without water-level boundaries the level is 0.
void TIDE_LEVEL(Model& /*m*/, double /*t*/, float& wl) { wl = 0.0f; }

// Stands in for the steering layer's own until that is built; the flow
// start-up's wave levels of run modes 3 and 4 need the fields.
void ALLOC_WAVE_FORCING(Model& m) {
  SteeringState& s = m.steer;
  const std::ptrdiff_t n = m.grid.ncellsD;
  for (Array1<float>* a : {&s.waveh,     &s.waveh1,    &s.waveh2,    &s.wavet,     &s.wavet1,    &s.wavet2, &s.wavestrx,
                           &s.wavestrx1, &s.wavestrx2, &s.wavestry,  &s.wavestry1, &s.wavestry2, &s.wunitx, &s.wunitx1,
                           &s.wunitx2,   &s.wunity,    &s.wunity1,   &s.wunity2,   &s.wbrk,      &s.wbrk1,  &s.wbrk2,
                           &s.wavediss,  &s.wavediss1, &s.wavediss2, &s.waveangle,
                           &s.waveob,    &s.wlen,      &s.rollflow})
    a->assign(n, 0.0f);
}

}  // namespace hov
