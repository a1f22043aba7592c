// The boundary cells of the flow model as datasets of the solution file.
#pragma once

namespace hov {

struct Model;

// Writes, at the clock timehrs, one value per flow cell for each of four kinds of flow
// boundary (1 on the cells of that kind's boundaries, 0 elsewhere) through
// WRITE_CELL_IDSET as "Land_BC" (cells with a wall face), "River_BC" (flux
// boundaries), "WSE_BC" (water-level segments) and "WAV_BC" (cross-shore strings)
// under "Boundaries" of the solution file; then waits for one line from the keyboard
// when the console is interactive. Nothing calls it: a diagnostic of the boundary set-up.
// Reads: m.bnd (the boundary lists), m.grid, m.run (timehrs, solfile). Writes: solfile.
void write_boundary_ids(Model& m);

}  // namespace hov
