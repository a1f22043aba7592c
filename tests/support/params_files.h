// Model parameters files for tests: cell-string groups written through the
// project's own data-file library.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hov::test {

using Series = std::vector<std::pair<std::string, std::vector<float>>>;  // dataset name, values

// One cell-string group: "Cells" (integers; left out when empty and
// `write_cells` is false), float datasets of the group ("Times", "WaterLevel",
// "Flow", ...), and subgroups ("WSE", "Left", ...) with their float datasets.
struct CellStringGroup {
  std::vector<int> cells;
  bool write_cells = true;
  Series datasets;
  std::map<std::string, Series> subgroups;
};

// Adds the group at path (created with its parents) to the file (created when
// missing). Throws std::runtime_error on a failure.
void write_cell_string(const std::string& file, const std::string& path, const CellStringGroup& s);

// The usual kinds.
CellStringGroup level_string(const std::vector<int>& cells, const std::vector<float>& times,
                             const std::vector<float>& levels);
CellStringGroup flux_string(const std::vector<int>& cells, const std::vector<float>& times,
                            const std::vector<float>& flows);
CellStringGroup cells_only(const std::vector<int>& cells);  // cross-shore and tidal strings
// levels[j] is the series of cell j ("WSE/WaterLevel_<id>").
CellStringGroup multi_level_string(const std::vector<int>& cells, const std::vector<float>& times,
                                   const std::vector<std::vector<float>>& levels);
// left, right, top, bottom, levels[j]: the series of cell j.
CellStringGroup multi_velocity_string(const std::vector<int>& cells, const std::vector<float>& times,
                                      const std::vector<std::vector<float>>& left,
                                      const std::vector<std::vector<float>>& right,
                                      const std::vector<std::vector<float>>& top,
                                      const std::vector<std::vector<float>>& bottom,
                                      const std::vector<std::vector<float>>& levels);

}  // namespace hov::test
