// Meteorological field files: the next record of an Oceanweather wind or
// pressure file, or of a single or fleet file of wind and pressure, onto the
// wind grid.
#pragma once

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

}  // namespace hov
