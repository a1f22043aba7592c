// Legacy ASCII model files: the cell table ".geo", the boundary lists ".bnd",
// the flux-boundary series ".riv", the water-level series ".wse" and the run
// parameters ".flp", named flowpath + stem + extension (the stem is the project
// name up to its first blank), so the readers find what the writer wrote.
#pragma once

namespace hov {

struct Model;

// Builds the legacy file names into m.out (geofile ... flpfile) and m.run
// (hisfile, datfile), writes "Case name for this run: " and the project name to
// the console, opens the ".geo" file for READ_GEO_BND (m.out.geounit; stops the
// run naming the file when it does not open) and, with Tecplot output on, the
// ".his" file. Reads: m.run (flowpath, projname), m.out.ltecplot, coldstart.
void ASCII_FILE_NAMES(Model& m);

// Writes the five legacy files once at start-up (card WRITE_ASCII_INPUT_FILES)
// into the names of ASCII_FILE_NAMES, never over an input of the run. In a
// card-file run the series blocks come from the boundary strings' series (the
// legacy series tables of m.bnd, built from them when not yet formed; times in
// hours in the files).
// Reads: m.grid (numbering, geometry, neighbours), m.flow (zb, friction, the
// settings of the ".flp" lines), m.run (dtcard, stimet, rampdur), m.bnd (the
// boundary lists, strings, series tables and tidal constituents),
// m.wind.mwindefct. Writes: the five files; m.bnd's series tables when absent.
void WRITE_ASCII_INPUT(Model& m);

}  // namespace hov
