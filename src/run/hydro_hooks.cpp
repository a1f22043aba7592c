/*
 * Stores three routine addresses in one Model; WAVEINTERPOL goes into the same pointer that
 * install_hooks sets, with the same value.
 */
#include "run/hydro_hooks.h"

#include "hydro/bed_shear.h"
#include "hydro/face_gradients.h"
#include "steering/wave_interpolation.h"

namespace hov {

void install_hydro_hooks(Model& m) {
  m.flow.hydro_hooks.cell_gradient = CELL_GRADIENT;
  m.flow.hydro_hooks.wcstress_coefs = WCSTRESS_COEFS;
  m.hydro.WAVEINTERPOL = WAVEINTERPOL;
}

}  // namespace hov
