// Tecplot files: the snapshot file flowpath + projname + ".dat" (rewritten with
// the latest state) and the time-series file ".his" (one zone appended per call,
// open for the whole run).
//
// Both hold, per zone, a header (title, variable list), a zone line and one
// block of ncellsD values per variable, in free format: "x", "y", "u", "v",
// "uv", "h", "zs" (p/grav), "zb", "taub", "vis", "idry", then "sal" (salinity
// on), the seven wave fields (run mode 3), "tauwindx", "tauwindy" (wind curve or
// field), "pressatm" (pressure field).
#pragma once

#include <iosfwd>

namespace hov {

struct Model;

// Rewrites the snapshot file m.run.datfile from the start with one zone of the
// current fields. Stops the run when the file cannot be written or is an input
// of the run.
// Reads: m.grid (ncellsD, x, y), m.flow, m.sal, m.steer, m.wind, m.run.irunmode.
// Writes: datfile.
void WRITE_TECPLOT(Model& m);

// Appends one zone, at the time timesec/3600 h, to the open time-series file
// m.out.hisunit. Reads as WRITE_TECPLOT and m.run.timesec. Writes: hisfile.
void APPEND_TECPLOT(Model& m);

// Opens the time-series file m.run.hisfile into m.out.hisunit: created (an older
// file replaced) on a cold start, opened for appending at a hot start, so the
// zones of the earlier run stay. Stops the run when the file is an input of the
// run or cannot be opened.
void open_tecplot_history(Model& m);

// One Tecplot zone (header, zone line, blocks) of the current fields, as the
// snapshot file (history false) or the time-series file (history true) holds it.
void write_tecplot_zone(const Model& m, std::ostream& out, bool history);

}  // namespace hov
