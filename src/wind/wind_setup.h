// Wind and atmospheric pressure set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Reads: m.wind switches, m.grid.ncellsD. Writes: the per-cell arrays of m.wind
// that the switches need (wind and stress, interpolation weights, pressure), zeroed.
// (The curves are read by READ_WIND_CURVE and READ_PRES_CURVE, wind/wind_curves.h.)
void WIND_ALLOC(Model& m);

// Sets up gridded wind and pressure (when m.wind.lwindfld or lpresfld): opens
// the field files (folders from the card file's and the wind file's), sizes and
// places the wind grid in the local frame, finds every cell's quadrilateral
// (WIND_INTPCOEF), reads the first records and gives the cells their first wind,
// stress and pressure. Reads: m.wind settings, m.run.flowpath, m.flow.gridangle,
// xorigin, yorigin, m.grid. Writes: m.wind (names, files, grid, records, weights,
// per-cell results). Stops the run on a missing file, a stress single file (no
// reader), an unusable wind grid or one that holds no active cell.
void WIND_SETUP(Model& m);
// Prints the wind and pressure settings to the console and the diagnostics
// file: "Wind Forcing:" ON or OFF, the curve or the field file with the wind
// options, and the pressure field (Oceanweather format) or curve. A wind field
// file, or an Oceanweather pressure file, that does not exist stops the run
// (message on the console and in the diagnostics file, a wait for RETURN).
void WIND_SUMMARY(Model& m);

}  // namespace hov
