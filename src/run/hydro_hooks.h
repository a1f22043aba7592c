// The routines of the implicit hydrodynamics that code below hydro/ calls.
#pragma once

namespace hov {

struct Model;

// Points m.flow.hydro_hooks at CELL_GRADIENT and WCSTRESS_COEFS of hydro/
// (called at the start of the flow start-up, before FLOW_INIT needs them).
void install_hydro_hooks(Model& m);

}  // namespace hov
