// Bed shear stress from currents and waves.
#pragma once

namespace hov {

struct Model;

// Bed friction coefficients by friction type, current speed uv and bed shear
// stress taub per cell (with the wave-current stress model in steered runs).
void UV_BEDSHEAR(Model& m);

// The coefficients of the parametric wave-current mean-stress fit chosen by
// iwcstress.
void WCSTRESS_COEFS(Model& m);

}  // namespace hov
