// A small Cartesian grid built in memory, for solver tests and benchmarks.
#pragma once

namespace hov {
struct Model;
}

namespace hov::test {

// Builds an nx x ny Cartesian grid in m.grid, every record an active cell:
// - active cells 1..nx·ny numbered row by row from the south-west corner, x fastest:
//   cell (i, j) = (j−1)·nx + i, centre ((i−0.5)·dx, (j−0.5)·dy);
// - one ghost cell behind every face on the outer boundary, numbered after the
//   active cells by cell, then face (north, east, south, west); a ghost lists only
//   its active cell, in the slot facing it, and no directions;
// - ncface = 4 with slot k in direction k (1 north, 2 east, 3 south, 4 west),
//   cell2cell, idirface, idjface, x, y, dx, dy, area, mapid = the cell number,
//   icell = i, jcell = j.
// It also creates the arrays the solvers read and write (ncellsD elements, or
// (ncellsD, kMaxFaces)): acoef, su, sp, rapu, rapv, sanbu, sanbv, resnp, resnu, resnv at 0,
// idry at 1 (ghost cells included).
void make_cartesian_grid(Model& m, int nx, int ny, float dx = 1.0f, float dy = 1.0f);

// Cell number of column i, row j (both 1-based) of a grid from make_cartesian_grid.
inline int cartesian_cell(int nx, int i, int j) { return (j - 1) * nx + i; }

}  // namespace hov::test
