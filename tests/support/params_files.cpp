/*
 * Writes cell-string groups into a parameters file through the XF_ calls, and builds the usual
 * kinds of group in memory. The builders only fill a CellStringGroup; nothing reaches the disk
 * until write_cell_string gets it. That function opens or creates the file, writes the cells, the
 * group's own series and then each subgroup, and closes everything again, so several calls can add
 * groups to one file.
 */
#include "support/params_files.h"

#include <filesystem>
#include <stdexcept>

#include "datafile/xmdf.h"

namespace hov::test {

namespace {

// A negative status is a failure and becomes an exception whose text names the file, group or
// dataset in hand.
void check(XfStatus err, const std::string& what) {
  if (err < 0) throw std::runtime_error("cannot write " + what + " (status " + std::to_string(err) + ")");
}

// Each dataset takes its length from its own values, so series of one group may differ in length,
// for example to build a file with mismatched times. `where` serves the error text only.
void write_series(hid_t group, const Series& series, const std::string& where) {
  for (const auto& [name, values] : series) {
    XfStatus err = 0;
    XF_WRITE_PROPERTY_FLOAT(group, name, static_cast<int>(values.size()), values, -1, err);
    check(err, where + "/" + name);
  }
}

}  // namespace

void write_cell_string(const std::string& file, const std::string& path, const CellStringGroup& s) {
  XfStatus err = 0;
  hid_t fid = -1;
  // The first call for a path creates the file; later calls open it and keep the groups written
  // before.
  if (std::filesystem::exists(file)) {
    XF_OPEN_FILE(file, false, fid, err);
  } else {
    XF_CREATE_FILE(file, true, fid, err);
  }
  check(err, file);
  hid_t g = -1;
  XF_CREATE_GENERIC_GROUP(fid, path, g, err);
  check(err, file + ":" + path);
  // The flag alone decides: when it is false, "Cells" is left out even if `cells` holds ids.
  if (s.write_cells) {
    XF_WRITE_PROPERTY_INT(g, "Cells", static_cast<int>(s.cells.size()), s.cells, -1, err);
    check(err, file + ":" + path + "/Cells");
  }
  write_series(g, s.datasets, file + ":" + path);
  // The map hands out subgroups sorted by name, not in the order a builder lists them: Bottom,
  // Left, Right, Top, WSE.
  for (const auto& [name, series] : s.subgroups) {
    hid_t sub = -1;
    XF_CREATE_GENERIC_GROUP(g, name, sub, err);
    check(err, file + ":" + path + "/" + name);
    write_series(sub, series, file + ":" + path + "/" + name);
    XF_CLOSE_GROUP(sub, err);
  }
  XF_CLOSE_GROUP(g, err);
  XF_CLOSE_FILE(fid, err);
  check(err, file);
}

CellStringGroup level_string(const std::vector<int>& cells, const std::vector<float>& times,
                             const std::vector<float>& levels) {
  // The braces follow the member order of CellStringGroup: cells, write_cells, datasets,
  // subgroups.
  return {cells, true, {{"Times", times}, {"WaterLevel", levels}}, {}};
}

CellStringGroup flux_string(const std::vector<int>& cells, const std::vector<float>& times,
                            const std::vector<float>& flows) {
  return {cells, true, {{"Times", times}, {"Flow", flows}}, {}};
}

CellStringGroup cells_only(const std::vector<int>& cells) { return {cells, true, {}, {}}; }

namespace {
// Names come from the cell id, values from the position: cells {12, 15} with the prefix
// "WaterLevel_" give "WaterLevel_12" from v[0] and "WaterLevel_15" from v[1]. Fewer series than
// cells makes `at` throw std::out_of_range; extra series are ignored. An id given twice would
// yield the same dataset name twice.
Series per_cell(const std::string& prefix, const std::vector<int>& cells, const std::vector<std::vector<float>>& v) {
  Series s;
  for (std::size_t j = 0; j < cells.size(); ++j) s.emplace_back(prefix + std::to_string(cells[j]), v.at(j));
  return s;
}
}  // namespace

// One "Times" dataset in the group itself serves the series of all cells, which sit one level down
// in "WSE".
CellStringGroup multi_level_string(const std::vector<int>& cells, const std::vector<float>& times,
                                   const std::vector<std::vector<float>>& levels) {
  return {cells, true, {{"Times", times}}, {{"WSE", per_cell("WaterLevel_", cells, levels)}}};
}

CellStringGroup multi_velocity_string(const std::vector<int>& cells, const std::vector<float>& times,
                                      const std::vector<std::vector<float>>& left,
                                      const std::vector<std::vector<float>>& right,
                                      const std::vector<std::vector<float>>& top,
                                      const std::vector<std::vector<float>>& bottom,
                                      const std::vector<std::vector<float>>& levels) {
  // The four velocity subgroups use the same dataset names, so only the subgroup tells the sides
  // of a cell apart.
  return {cells,
          true,
          {{"Times", times}},
          {{"Left", per_cell("Velocity_", cells, left)},
           {"Right", per_cell("Velocity_", cells, right)},
           {"Top", per_cell("Velocity_", cells, top)},
           {"Bottom", per_cell("Velocity_", cells, bottom)},
           {"WSE", per_cell("WaterLevel_", cells, levels)}}};
}

}  // namespace hov::test
