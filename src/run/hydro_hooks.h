// The routines of the implicit hydrodynamics that code below hydro/ calls.
#pragma once

#include "model.h"

namespace hov {

// Points m.flow.hydro_hooks at CELL_GRADIENT and WCSTRESS_COEFS of hydro/ and
// m.hydro.WAVEINTERPOL at the steering update (called at the start of the flow
// start-up, before FLOW_INIT needs them).
void install_hydro_hooks(Model& m);

}  // namespace hov
