// The boundary water level at a chosen time, for the steering's water-level
// hand-over to the wave grid.
#pragma once

namespace hov {

struct Model;

// wse := the mean over the nwsebnd water-level segments of the level each would
// receive at time t (s): the single strings' series, the tidal constituents, every
// cell of the multi-level and multi-velocity strings, each blended with the present
// ramp as the per-step boundary update does, ramp v + (1 - ramp) wsebnd0. The
// series are searched from the pointers of the present step without moving them; a
// time past a series' end holds its last value. 0 without any segment.
// Reads m.bnd (records, constituents, nwsebnd, wsebnd0), m.run.ramp, m.flow.tiny.
void TIDE_LEVEL(const Model& m, double t, float& wse);

}  // namespace hov
