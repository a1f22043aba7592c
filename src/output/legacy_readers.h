// Readers of the legacy ASCII model files (the layouts of legacy_files.h), for a
// start-up from those files. Every value is read list-directed; a value that is
// not a number, or a file that ends early, stops the run naming file and line.
#pragma once

namespace hov {

struct Model;

// The first record of the cell table (m.out.geounit, opened by
// ASCII_FILE_NAMES): ncells and ncellsD; sizes the per-cell arrays the reader
// fills (kMaxFaces face slots). Writes: m.grid (ncells, ncellsD, x, y, dx, dy,
// ncface, cell2cell, idirface), m.flow (eta, zb, p, cmann).
void read_geo_header(Model& m);

// Reads the rest of the cell table (cells, faces, the origin and orientation
// into m.grid's anglefl, xoriginfl, yoriginfl; p = grav eta; the friction
// column as Manning's n) and the boundary lists of the ".bnd" file with the
// face direction of each entry. Writes: m.grid, m.flow (eta, zb, p, cmann),
// m.bnd's wall, flux, water-level and cross-shore lists.
void READ_GEO_BND(Model& m);

// Reads the run parameters (".flp"): start date (jhour0, jhouryear), turbulence,
// iterations, time steps and times, ramp (rampdur = nramp dtime / 3600 h, dtcard
// = dtime, relax(1) = 1, relax(10) = 0.6), relaxation, solver, scheme,
// constants (sqrtgrav; vis = viskin in every cell), Coriolis, drying depth, the
// wind flag (0 or 1, else the run stops), wave viscosity, friction type.
void READ_FLP(Model& m);

// Reads the flux-boundary series (".riv", when nqbnd > 0) into m.bnd.qseries with
// qangle, qpow, and the water-level series (".wse", when nwsebnd >= 1) into
// m.bnd.wseseries with ibndkind and the tidal constituents (checked by
// TIDE_CHECK_LIST); times in hours in the files, seconds in the tables. A wrong
// sequence number, a total of line 2 too small, or a kind-3 segment that is not
// the last stops the run with its message.
void READ_RIV_WSE(Model& m);

// qbnd(j) of every flux boundary from its legacy series at timesec: the first
// value before the series, the last after it, linear between; times the ramp.
void RIVER_FLUX_INTERP(Model& m);

}  // namespace hov
