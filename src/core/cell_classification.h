// Regular and joint cells.
#pragma once

namespace hov {

struct Model;

// Sorts the active cells into regular cells (every neighbour, ghost cells
// included, of the same size along the shared face) and joint cells (at least one
// face where the size ratio along the face, formed in single precision, is above
// 1.2 or below 0.8: the cells along a refinement interface). Reads m.grid.ncells,
// ncface, cell2cell, idirface, dx, dy; writes m.grid.nregcell, njointcell,
// idregcell, idjointcell (ascending).
void CLASSIFY_CELLS(Model& m);

}  // namespace hov
