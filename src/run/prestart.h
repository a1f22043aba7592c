// The flow start-up sequence, run once by FLOW_DRIVER before the first step.
#pragma once

namespace hov {

struct Model;

// Prepares a flow run (run modes 2, 3 and 4), in this order: the card file (a
// run without a time step, and a cold start with nothing to run, stop here); the
// grid (".tel" file or grid file); bottom friction and mean latitude; boundary
// data and set-up; face geometry; legacy ASCII files, output lists and
// observation files; wetting and drying; the matrix structure of the Krylov
// solvers; flow initialisation and the hydrodynamic summary; tides; wind and
// pressure; sediment; salinity; vegetation; roller, statistics and hot-start
// print-outs; the wave forcing fields of run modes 3 and 4; at a cold start the
// removal of old output, at a hot start the hot-start file (which stops a start
// at or past the end of the run); the start stamp; the
// first wave forcing of run modes 3 and 4; hot-start completion; the start state
// of the fields (wetting and drying, water level, ponding, gradients, bed shear,
// eddy viscosity, face fluxes, old dry flags); SUPER files; the Tecplot
// time-series file; and the initial output when the clock is past the
// initial-condition time.
void PRESTART(Model& m);

}  // namespace hov
