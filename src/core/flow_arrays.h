// Creation of the flow model's per-cell arrays.
#pragma once

namespace hov {

struct Model;

// Creates every per-cell array of the grid geometry (m.grid face tables, centres,
// sizes, areas), of the flow state (m.flow fields) and the flow step's own per-cell
// arrays (m.hydro ishore) with max(ncellsD, 0)
// elements, face tables with kMaxFaces (or 4) slots, all set to their start values:
// 0, except idry, idry1 and icellmask 1, cwall 0.0002, drydist 1e8, z0 1e-5.
// Reads m.grid.ncellsD; writes nothing else.
void ALLOC_FLOW_ARRAYS(Model& m);

}  // namespace hov
