// The hard bottom: a non-erodible surface below the movable bed.
#pragma once

namespace hov {

struct Model;

// Reads time step 1 of the hard-bottom dataset at hardpath in the grid file
// (depth below the datum, positive down, -999 where none; one value per grid
// record) and lists the active cells that have one (idhard, in grid-record
// order, nhard of them); their elevation hardzb = min(-value, zb), never above
// the bed, with a warning (console and diagnostics file: the first 10 cells,
// then a count) where it lay more than 0.001 m above. No such cell switches
// lhardbottom off. A dataset that cannot be read, or whose value count is not
// the grid's record count, stops the run naming the grid file and the path.
// Reads m.run.gridfile, m.sed.hardpath, m.grid (ncellsfull, grid2cell),
// m.flow.zb; writes m.sed (nhard, idhard, hardzb, lhardbottom).
void HARDBOTTOM_READ(Model& m);

}  // namespace hov
