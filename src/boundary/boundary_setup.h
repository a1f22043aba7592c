// Boundary set-up at the start of a flow run: the flux boundaries, water-level
// segments, cross-shore strings and wall faces laid out on the cells.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Builds the boundary lists of m.bnd from the cell strings READ_BND_DATA read
// (before the face geometry): flux boundaries (one entry per cell toward the
// string's side, qangle, qpow 0.667), water-level segments (water-level strings,
// the tidal string, one segment per cell of the multi-level and then the
// multi-velocity strings), cross-shore strings (only when the wave model is on,
// else the run stops) and the wall faces (every other ghost face). A string
// without a boundary face stops the run; an end cell or flux cell whose face
// toward the string's side is not open is skipped with a warning. A cell between
// the ends of a string without any open side (an interior cell: a gap in the
// boundary) stops the run naming the card, its line, the string and the cell;
// in a multi-level or multi-velocity string (every cell a segment of its own) it
// warns instead and the cell's segment stays empty.
// Reads m.grid's ncells, ncface, cell2cell, idirface, mapid, m.bnd's cell-string
// cards (messages), m.run (waveon, cardfile, paramsfile).
void BND_SETUP(Model& m);

// Flattens the string series into the legacy series table (m.bnd.legacy):
// discharges (value x cell count) and water levels with their times in seconds,
// each with a start-index array over its boundaries; ibndkind(1..nwsestr) = 1.
void BND_SERIES_TABLE(Model& m);

// Sets acoef(cell, face) = 0 at every wall, flux, water-level and cross-shore
// entry; then for every hard-bottom cell c (zb(c) <= hardzb(c)) and face k toward
// n: when zb(n) <= hardzb(n) or zb(c) > zb(n), acoef(c, k) = acoef(n, idjface) = 0.
// hardzb may be empty (no hard bottom).
void ZERO_BND_COEF(Model& m, const Array1<float>& hardzb);

// The older first-order upwind assembly of the sediment concentration equation of
// the size classes (nothing in a run calls it; the sediment step assembles with
// COEFF*_SOURCE_C), on the concentrations conc (cell, class) and their old values
// conc1:
//   1. the ghost cell of every flux, water-level and cross-shore entry takes the
//      entry cell's conc, every class;
//   2. acoef(i,k) = max(0, −sign(cdflux(i,k))·sign(idirface(i,k))·ds(i,k)): the face
//      length on an inflow face, else 0 (a face without flux carries nothing);
//   3. ZERO_BND_COEF(hardzb);
//   4. class by class, per active cell, with At = idry·icellmask·area/dtime:
//      sp = −At, su = At·conc1(·, class) (the storage term; su and sp hold one
//      equation, so the last class's remains).
// Reads m.grid, m.flow cdflux, idry, icellmask, zb, m.run.dtime, m.bnd's lists.
// Writes conc of the boundary ghost cells, m.flow acoef, su, sp.
void CONC_UPWIND_ASSEMBLY(Model& m, Array2<float>& conc, const Array2<float>& conc1, const Array1<float>& hardzb);

}  // namespace hov
