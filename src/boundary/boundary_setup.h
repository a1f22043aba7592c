// Boundary data and set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Reads the boundary cell strings and their time series named by the boundary
// cards from the model parameters file (after the grid).
void READ_BND_DATA(Model& m);

// Builds the water-level segments, flux boundaries and wall faces from the
// strings READ_BND_DATA read (before the face geometry).
void BND_SETUP(Model& m);

// Converts the tidal constituents of the card block to working units (called
// when m.bnd.ntide > 0).
void TIDE_PREPARE(Model& m);

}  // namespace hov
