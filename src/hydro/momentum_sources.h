// Momentum source terms (schemes NONE and HLPA) and the HLPA correction of any
// variable transported with the face fluxes.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Adds the cell sources of the U (V) momentum equation to every active cell:
//   sp += −(apf + apt),  su += ((±fcoriolis·v|u − dpx|dpy)·h + forcex|forcey)·A + u1|v1·apt + us|vs·apf
// with A = idry·area, apf = cfrict·uelwc·A, apt = h1·A/dtime; then VEG_DRAG with
// vegetation on. Reads as the momentum coefficient routines; writes m.flow su, sp.
void SOURCE_U(Model& m);
void SOURCE_V(Model& m);

// HLPA (hybrid linear/parabolic approximation) for phi (ncellsD values, read only):
// regular cells, slots 1..4 with s = +1, +1, −1, −1, D = visk·hk·dsdn, F = s·cdflux:
//   nb a ghost, dry or a tidal-gate cell: acoef = D·max(0, 1 − 0.5·|F|/(tiny + D)) + max(0, −F);
//   otherwise acoef = D + max(0, −F) and, with upwind C, downwind E and far-upwind U cells,
//   when |φE − φU| > |φE − 2φC + φU| the contribution −F·(φE − φC)·(φC − φU)/(φE − φU);
//   su = Σ contributions, sp = 0.
// joint cells: acoef by the HYBRID rule on every face, su = sp = 0.
// Reads m.grid, m.flow visk, hk, cdflux, idry, icellmask, tiny. Writes m.flow acoef,
// su, sp of the active cells.
void HLPA_CORRECTION(Model& m, const Array1<float>& phi);
// The same with the face diffusivity visk(cell, face) given (the sediment step
// passes its own; the flow and salinity pass m.flow.visk).
void HLPA_CORRECTION(Model& m, const Array1<float>& phi, const Array2<float>& visk);

}  // namespace hov
