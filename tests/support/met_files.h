// Meteorological field files written in their stated columns: Oceanweather
// wind and pressure files, and single or fleet files of wind and pressure.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace hov::test {

// One Oceanweather snapshot: its date and its blocks (two for a wind file, x
// then y; one for a pressure file), each rows x cols values in the grid order
// (row 1 first, columns fastest).
struct OwSnapshot {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0;
  std::vector<std::vector<float>> blocks;
};

// The snapshot header line: rows in columns 6-9, columns in 16-19, the date
// (I4, 4I2) in columns 69-80.
std::string ow_header(int rows, int cols, const OwSnapshot& s);

// Writes an Oceanweather file: a file header line, then per snapshot its header
// line and its blocks, eight values to a line in fields of 10 characters (F10.3,
// or whole numbers without a point when `whole` is set). `cut` > 0 drops that
// many lines from the end of the file.
void write_oceanweather(const std::string& path, int rows, int cols, const std::vector<OwSnapshot>& snapshots,
                        bool whole = false, int cut = 0);

// Writes a single or fleet file: per record, one line per node in the grid
// order with the x wind, the y wind (m/s) and the pressure (Pa).
void write_met_single(const std::string& path, const std::vector<std::vector<std::array<float, 3>>>& records);

}  // namespace hov::test
