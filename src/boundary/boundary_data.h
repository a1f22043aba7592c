// The boundary cell strings and their time series, read from the model
// parameters file at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Reads the cell strings named by the boundary cards from the model parameters
// file (m.run.paramsfile) into the records wsebc, csbc, qbc, mwsebc, mvelbc and
// the tidal cells itidecell, maps their cell ids to model cells through
// m.grid.grid2cell, and sets the kind flags, ltide, ntidestr, ntidecell and
// ncscells of m.bnd. Every group, dataset, length and cell id is checked: a
// fault stops the run naming the file, the group and the dataset. A tidal
// string without constituents stops the run; constituents without a tidal
// string are ignored with a warning. Also checks the tidal-gate cells and the
// periods of a periodic gate schedule (positive).
void READ_BND_DATA(Model& m);

}  // namespace hov
