/*
 * Turns a depth dataset of the grid file into a list of cells with a non-erodible floor and the
 * elevation of that floor. read_record_values fetches the values or a reason for failure, which
 * HARDBOTTOM_READ puts into its stop message. Values come per grid record and are mapped to cells
 * before being stored. The bed elevation zb must be set beforehand, since it caps the floor.
 */
#include "sediment/hard_bottom.h"

#include <algorithm>
#include <vector>

#include "core/data_file_access.h"
#include "datafile/xmdf_dataset_readers.h"
#include "model.h"
#include "platform/format.h"
#include "sediment/bed_datasets.h"

namespace hov {

namespace {

// The values of time step 1 at path in the file; a message of what failed when they cannot be read.
bool read_record_values(const std::string& file, const std::string& path, int nrec, std::vector<float>& values,
                        std::string& failure) {
  ReadOnlyDataFile f(file);
  if (!f.ok()) {
    failure = "The grid file " + open_failure_cause(file, f.status());
    return false;
  }
  hid_t group = -1;
  if (f.open_group(path, group) < 0) {
    failure = "The dataset path does not exist";
    return false;
  }
  int n = 0;
  XfStatus err = 0;
  XF_GET_DATASET_NUM_VALUES(group, n, err);
  if (err < 0) {
    failure = "The dataset cannot be read";
    return false;
  }
  // Checked before the read, because the caller indexes the values by grid record up to
  // ncellsfull.
  if (n != nrec) {
    failure = "The dataset holds " + std::to_string(n) + " values per time step, the grid " + std::to_string(nrec) +
              " records";
    return false;
  }
  values.assign(static_cast<std::size_t>(n), 0.0f);
  XF_READ_SCALAR_VALUES_TIMESTEP(group, 1, n, values, err);
  if (err < 0) {
    failure = "The first time step of the dataset cannot be read";
    return false;
  }
  return true;
}

}  // namespace

void HARDBOTTOM_READ(Model& m) {
  auto& s = m.sed;
  const auto& g = m.grid;
  const auto& zb = m.flow.zb;
  std::vector<float> values;
  std::string failure;
  if (!read_record_values(m.run.gridfile, s.hardpath, g.ncellsfull, values, failure))
    sediment_setup_stop(m,
                        {"ERROR: Could not read the hard-bottom dataset", "  " + failure,
                         "       File: " + m.run.gridfile, "       Path: " + s.hardpath},
                        m.run.gridfile);
  std::vector<int> cells;
  std::vector<float> depth;
  for (int j = 1; j <= g.ncellsfull; ++j) {
    const float v = values[static_cast<std::size_t>(j) - 1];
    // -999 is compared exactly, as a stored marker; a grid2cell of 0 means the record has no
    // active cell.
    if (v != -999.0f && g.grid2cell(j) != 0) {
      cells.push_back(g.grid2cell(j));
      depth.push_back(v);
    }
  }
  s.nhard = static_cast<int>(cells.size());
  if (s.nhard == 0) {
    s.lhardbottom = false;
    s.idhard.clear();
    return;
  }
  s.lhardbottom = true;
  s.idhard.assign(s.nhard);
  int above = 0;
  for (int k = 1; k <= s.nhard; ++k) {
    const int c = cells[static_cast<std::size_t>(k) - 1];
    // Depth is positive down, so a depth of 3.2 becomes an elevation of -3.2.
    const float hz = -depth[static_cast<std::size_t>(k) - 1];
    s.idhard(k) = c;
    if (hz > zb(c) + 0.001f && ++above <= 10) {
      m.io.line_both("");
      m.io.say_both("WARNING: Specified hard bottom above bed elevation");
      m.io.say_both("  at cell " + std::to_string(c));
      m.io.say_both("  Hard depth: " + fw::F(hz, 0, 4) + " Water Depth: " + fw::F(zb(c), 0, 4));
      m.io.say_both("  Setting bed elevation as hard bottom.");
    }
    // The cap applies with or without a warning; the 0.001 m tolerance only silences small
    // differences. With zb = -2 and a depth of 1.5, hz = -1.5 is warned about and -2 is stored.
    s.hardzb(c) = std::min(hz, zb(c));
  }
  if (above > 10)
    m.io.say_both("WARNING: Specified hard bottom above bed elevation in " + std::to_string(above - 10) +
                  " more cells; the bed elevation is their hard bottom");
}

}  // namespace hov
