// Meteorological field files: the next record of an Oceanweather wind or
// pressure file, or of a single or fleet file of wind and pressure, onto the
// wind grid.
#pragma once

#include <array>
#include <string>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Statuses of the readers: a record was read; no record (the file ended, or an
// Oceanweather snapshot header cannot be read). A record with missing or
// malformed data stops the run, naming the file and the line.
inline constexpr int kMetRecordRead = 0;
inline constexpr int kMetFileEnded = -1;

// Reads: the open wind file m.wind.wndunit, nrowwnd, ncolwnd, m.flow.jhour0,
// gridangle, deg2rad. Writes: m.wind.uwndnext, vwndnext (local frame), twndnext.
// At the file's end it closes the file, warns once and returns kMetFileEnded;
// later calls return kMetFileEnded without a word.
int READ_OW_WIND(Model& m);
// The same for the Oceanweather pressure file m.wind.presunit: pwndnext (Pa), tpresnext.
int READ_OW_PRES(Model& m);
// Reads the next record of the single or fleet file m.wind.wndunit into
// uwndnext, vwndnext (local frame) and pwndnext (Pa); advances twndnext and
// tpresnext by dtwnd first.
int READ_MET_RECORD(Model& m);

// The wind-grid size from the first snapshot header of an Oceanweather file
// (rows in columns 6 to 9, columns in 16 to 19); false when the file has no
// such header.
bool oceanweather_grid_size(const char* file, int& rows, int& cols);

// The global wind grid of READ_GLOBAL_WIND: 1440 longitudes from 0 by 0.25
// degrees and 719 latitudes from −89.75 by 0.25 degrees, and the four pairs of
// arrays of its file, each (longitude, latitude), longitude fastest.
inline constexpr int kGlobalWindLon = 1440, kGlobalWindLat = 719;
struct GlobalWind {
  Array1<float> xs, ys;                 // longitudes and latitudes, degrees
  std::array<Array2<float>, 8> fields;  // pair p holds fields 2p − 1 and 2p
};

// The file the global wind reader takes when it is given none: the fixed name
// "global_wind_<yyyymmdd>.bin" for 2003-01-01, in the working folder.
std::string global_wind_file();

// A reader of a global wind file that nothing in a run calls. It sets up the grid,
// writes " xs(1,im)=" and " ys(1,jm)=" with the first and last coordinates and
// " in file = " with the name to the console, reads four unformatted records (a
// 4-byte length before and after each, as a sequential binary file of 32-bit values
// holds them), each the pair of 1440 x 719 arrays, into g.fields, and writes
// " done!". file names the file (empty: global_wind_file()). A missing file, and a
// record that is short or whose lengths disagree, stop the run naming the file;
// nothing is read past the file's end.
void READ_GLOBAL_WIND(Model& m, GlobalWind& g, const std::string& file = {});

}  // namespace hov
