#include "run/hooks.h"

#include "model.h"
#include "output/debug_output.h"
#include "steering/wave_interpolation.h"

namespace hov {

void install_hooks(Model& m) {
  m.solver.DEBUG_OUTPUT = &DEBUG_OUTPUT;
  m.hydro.WAVEINTERPOL = &WAVEINTERPOL;
}

}  // namespace hov
