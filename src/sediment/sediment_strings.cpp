#include "sediment/sediment_strings.h"

#include <hdf5.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/data_file_access.h"
#include "core/file_names.h"
#include "datafile/xmdf.h"
#include "model.h"
#include "platform/paths.h"
#include "sediment/bed_datasets.h"

namespace hov {

namespace {

// Where a string is read, for messages.
struct Where {
  std::string file, group;
};

[[noreturn]] void stop_at(Model& m, const std::string& what, const Where& w, const std::string& dataset = {}) {
  std::vector<std::string> lines{what, "       File: " + w.file, "       Group: " + w.group};
  if (!dataset.empty()) lines.push_back("       Dataset: " + dataset);
  sediment_setup_stop(m, lines, w.file);
}

// The length of a dataset of the group; negative when it cannot be had.
int dataset_length(hid_t group, const std::string& name) {
  int n = 0;
  XfStatus err = 0;
  XF_GET_PROPERTY_NUMBER(group, name, n, err);
  return err < 0 ? -1 : n;
}

// Exactly n floats of a dataset into values; false when they cannot be read.
bool read_floats(hid_t group, const std::string& name, int n, std::span<float> values) {
  XfStatus err = 0;
  XF_READ_PROPERTY_FLOAT(group, name, n, values, err);
  return err >= 0;
}

// The series of one string (its "Sed_Times" of n values and "Sediment" or
// "Sediment_1" .. "Sediment_<nsed>") into rec.
void read_series(Model& m, hid_t group, int n, bool source, const Where& w, SedStr& rec) {
  const int nsed = m.sed.nsed;
  if (n < 2) stop_at(m, "ERROR: A sediment series needs at least two times", w, "Sed_Times");
  rec.ntimes = n;
  rec.times.assign(n, 0.0f);
  rec.vals.assign(n, nsed, 0.0f);
  if (!read_floats(group, "Sed_Times", n, std::span<float>(rec.times.data(), static_cast<std::size_t>(n))))
    stop_at(m, "ERROR: Could not read the sediment series times", w, "Sed_Times");
  for (int t = 2; t <= n; ++t)
    if (!(rec.times(t) > rec.times(t - 1)))
      stop_at(m, "ERROR: The sediment series times must increase (time " + std::to_string(t) + ")", w, "Sed_Times");
  if (read_floats(group, "Sediment", n, std::span<float>(rec.vals.column(1), static_cast<std::size_t>(n)))) {
    rec.bctype = source ? 3 : 1;
    return;
  }
  rec.bctype = source ? 4 : 2;
  for (int k = 1; k <= nsed; ++k) {
    const std::string name = "Sediment_" + std::to_string(k);
    if (!read_floats(group, name, n, std::span<float>(rec.vals.column(k), static_cast<std::size_t>(n))))
      stop_at(m,
              source ? "ERROR: Invalid input format for sediment source"
                     : "ERROR: Invalid input format for sediment boundary condition",
              w, name);
  }
}

void note_input(Model& m, const std::string& file) {
  auto& in = m.run.inputfiles;
  if (std::find(in.begin(), in.end(), file) == in.end()) in.push_back(file);
}

// The strings named on the flux or the source cards: every group must hold a
// series; "Cells" holds model cell numbers 1..ncells.
void read_card_strings(Model& m, std::string file, const std::vector<std::string>& paths, bool source,
                       Array1<SedStr>& list) {
  if (file.find_first_not_of(' ') == std::string::npos) file = m.run.paramsfile;
  file = in_card_folder(m, file);
  if (!file_exists(file)) sediment_setup_stop(m, {"ERROR: " + file + " does not exist"}, file);
  note_input(m, file);
  ReadOnlyDataFile data(file);
  if (!data.ok())
    sediment_setup_stop(m, {"ERROR: The sediment cell-string file " + file + " " + open_failure_cause(file, data.status())},
                        file);
  for (const std::string& path : paths) {
    const Where w{file, path};
    hid_t group = -1;
    if (data.open_group(path, group) < 0) stop_at(m, "ERROR: Missing sediment cell-string group", w);
    const int n = dataset_length(group, "Sed_Times");
    if (n < 0) stop_at(m, "ERROR: The sediment cell-string group has no sediment series", w, "Sed_Times");
    SedStr rec;
    rec.file = file;
    rec.path = path;
    read_series(m, group, n, source, w, rec);
    const int nc = dataset_length(group, "Cells");
    if (nc < 1) stop_at(m, "ERROR: Could not read the cells of the sediment cell string", w, "Cells");
    rec.nscells = nc;
    rec.cells.assign(nc, 0);
    XfStatus err = 0;
    XF_READ_PROPERTY_INT(group, "Cells", nc, std::span<int>(rec.cells.data(), static_cast<std::size_t>(nc)), err);
    if (err < 0) stop_at(m, "ERROR: Could not read the cells of the sediment cell string", w, "Cells");
    for (int j = 1; j <= nc; ++j)
      if (rec.cells(j) < 1 || rec.cells(j) > m.grid.ncells)
        stop_at(m,
                "ERROR: Cell " + std::to_string(rec.cells(j)) + " of the sediment cell string is not a model cell 1.." +
                    std::to_string(m.grid.ncells),
                w, "Cells");
    list.push_back(std::move(rec));
  }
}

// A boundary string of the flow model whose group holds "Sed_Times" joins the
// flux list, with the first nscells of its mapped cells; another is passed over.
void read_boundary_string(Model& m, const ReadOnlyDataFile& params, const std::string& path, const Array1<int>& cells,
                          Array1<SedStr>& list) {
  const Where w{m.run.paramsfile, path};
  hid_t group = -1;
  if (params.open_group(path, group) < 0) return;
  const int n = dataset_length(group, "Sed_Times");
  if (n < 0) return;
  SedStr rec;
  rec.file = w.file;
  rec.path = path;
  read_series(m, group, n, false, w, rec);
  const int nc = dataset_length(group, "Cells");
  if (nc < 1) stop_at(m, "ERROR: Could not read the cells of the sediment cell string", w, "Cells");
  if (nc > cells.size())
    stop_at(m,
            "ERROR: The sediment cell string has " + std::to_string(nc) + " cells, its boundary string " +
                std::to_string(cells.size()),
            w, "Cells");
  rec.nscells = nc;
  rec.cells.assign(nc, 0);
  for (int j = 1; j <= nc; ++j) rec.cells(j) = cells(j);
  list.push_back(std::move(rec));
}

// The highest face slot of cell c that leads to a ghost cell; 0 when none does.
int ghost_face(const GridState& g, int c) {
  int face = 0;
  if (c < 1 || c > g.ncells) return 0;
  for (int f = 1; f <= g.ncface(c); ++f)
    if (g.cell2cell(c, f) > g.ncells) face = f;
  return face;
}

// cellface of a flux record: each inner cell's highest ghost face, the end
// cells their inner neighbours'; a face that does not lead from the cell to a
// ghost cell gives way to the cell's own highest ghost face; a cell with none
// is left out of the string.
void string_faces(Model& m, SedStr& rec) {
  const GridState& g = m.grid;
  const int n = rec.nscells;
  Array1<int> face(n, 0);
  for (int i = 2; i <= n - 1; ++i) face(i) = ghost_face(g, rec.cells(i));
  if (n >= 3) {
    face(1) = face(2);
    face(n) = face(n - 1);
  }
  Array1<int> cells, faces;
  for (int i = 1; i <= n; ++i) {
    const int c = rec.cells(i);
    int f = face(i);
    if (f < 1 || c < 1 || c > g.ncells || f > g.ncface(c) || g.cell2cell(c, f) <= g.ncells) f = ghost_face(g, c);
    if (f == 0) {
      m.io.say_both("WARNING: Cell " + std::to_string(c) + " of sediment cell string \"" + rec.path +
                    "\" has no face on the grid boundary; it is left out of the string");
      continue;
    }
    cells.push_back(c);
    faces.push_back(f);
  }
  if (cells.empty())
    stop_at(m, "ERROR: No cell of the sediment cell string lies on the grid boundary", {rec.file, rec.path}, "Cells");
  rec.cells = std::move(cells);
  rec.cellface = std::move(faces);
  rec.nscells = static_cast<int>(rec.cells.size());
}

}  // namespace

void SED_BC_READ(Model& m) {
  auto& s = m.sed;
  const auto& b = m.bnd;
  s.sedstr.clear();
  s.srcstr.clear();
  if (!s.sedfluxpath.empty()) read_card_strings(m, s.sedfluxfile, s.sedfluxpath, false, s.sedstr);

  const bool boundary = (b.lwsebc && b.nwsestr > 0) || b.ltide || (b.lmwsebc && b.nmwsestr > 0) ||
                        (b.lqbc && b.nqstr > 0);
  if (boundary) {
    ReadOnlyDataFile params(m.run.paramsfile);
    if (!params.ok())
      sediment_setup_stop(m,
                          {"ERROR: Model parameters file " + m.run.paramsfile + " " +
                           open_failure_cause(m.run.paramsfile, params.status())},
                          m.run.paramsfile);
    {
      if (b.lwsebc)
        for (int k = 1; k <= b.nwsestr; ++k)
          read_boundary_string(m, params, b.wsestrname[static_cast<std::size_t>(k) - 1].path, b.wsebc(k).cells,
                               s.sedstr);
      if (b.ltide) read_boundary_string(m, params, b.tidestrname.path, b.itidecell, s.sedstr);
      if (b.lmwsebc)
        for (int k = 1; k <= b.nmwsestr; ++k)
          read_boundary_string(m, params, b.mwsestrname[static_cast<std::size_t>(k) - 1].path, b.mwsebc(k).cells,
                               s.sedstr);
      if (b.lqbc)
        for (int k = 1; k <= b.nqstr; ++k)
          read_boundary_string(m, params, b.qstrname[static_cast<std::size_t>(k) - 1].path, b.qbc(k).cells,
                               s.sedstr);
    }
  }
  s.nsedfluxstr = static_cast<int>(s.sedstr.size());
  for (SedStr& rec : s.sedstr) string_faces(m, rec);

  if (!s.sedsrcpath.empty()) read_card_strings(m, s.sedsrcfile, s.sedsrcpath, true, s.srcstr);
  s.nsedsrcstr = static_cast<int>(s.srcstr.size());
  if (s.nsedsrcstr > 0)
    m.io.say_both("WARNING: " + std::to_string(s.nsedsrcstr) +
                  " sediment source cell string(s) read; the sediment step does not apply sources");
  s.nsedstr = s.nsedfluxstr + s.nsedsrcstr;
  s.qsedstr.assign(s.nsedstr, s.nsed, 0.0f);
}

}  // namespace hov
