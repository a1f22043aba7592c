/*
 * Each public writer holds a WritableFile for the length of its call and creates its groups and
 * data through that identifier. The statuses of the opening, creating and writing calls go through
 * check(), which turns a negative one into an exception, so a failure can leave a partly written
 * file. Datasets, the grid file's depth and friction among them, go through write_steps, which
 * fixes the order: group, marks, steps.
 */
#include "support/grid_files.h"

#include <filesystem>
#include <stdexcept>

#include "datafile/xmdf.h"

namespace hov::test {

namespace {

// Only a negative status is an error; zero and positive ones pass.
void check(XfStatus err, const std::string& what) {
  if (err < 0) throw std::runtime_error("cannot write " + what + " (status " + std::to_string(err) + ")");
}

// A data file opened for writing (created when missing), closed at the end.
class WritableFile {
 public:
  // Contents already in the file survive only when replace is false; a missing file is created
  // either way.
  WritableFile(const std::string& path, bool replace) : path_(path) {
    XfStatus err = 0;
    if (replace || !std::filesystem::exists(path)) {
      XF_CREATE_FILE(path, true, id_, err);
    } else {
      XF_OPEN_FILE(path, false, id_, err);
    }
    check(err, path);
  }
  ~WritableFile() {
    // The closing status is dropped, because a destructor must not throw.
    XfStatus err = 0;
    if (id_ >= 0) XF_CLOSE_FILE(id_, err);
  }
  // A copy would close the same identifier a second time.
  WritableFile(const WritableFile&) = delete;
  WritableFile& operator=(const WritableFile&) = delete;
  hid_t id() const { return id_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  hid_t id_ = -1;
};

void close_group(hid_t id) {
  XfStatus err = 0;
  XF_CLOSE_GROUP(id, err);
}

void write_steps(const WritableFile& f, const std::string& path, const std::vector<double>& times,
                 const std::vector<std::vector<float>>& steps, const std::string& timeunits, int ncomp,
                 const DatasetMarks& marks = {}) {
  // Tested before the group is created, so a mismatch adds no dataset to the file.
  if (times.size() != steps.size()) throw std::runtime_error("times and steps differ in number");
  hid_t id = -1;
  XfStatus err = 0;
  if (ncomp == 1) {
    XF_CREATE_SCALAR_DATASET(f.id(), path, "m", timeunits, -1, id, err);
  } else {
    XF_CREATE_VECTOR_DATASET(f.id(), path, "m", timeunits, -1, id, err);
  }
  check(err, f.path() + ":" + path);
  if (marks.nullvalue) {
    hid_t props = -1;
    XF_CREATE_PROPERTY_GROUP(id, props, err);
    check(err, f.path() + ":" + path + "/PROPERTIES");
    const std::vector<float> null{*marks.nullvalue};
    XF_WRITE_PROPERTY_FLOAT(props, "nullvalue", 1, null, -1, err);
    check(err, f.path() + ":" + path + "/PROPERTIES/nullvalue");
    close_group(props);
  }
  if (marks.local_coords) {
    XF_SET_LOCAL_COORDS(id, err);
    check(err, f.path() + ":" + path + " LocalCoords");
  }
  for (std::size_t t = 0; t < times.size(); ++t) {
    // The count is of vectors, not floats: 12 floats make 6 vectors with ncomp 2 and 12 values
    // with ncomp 1.
    const int n = static_cast<int>(steps[t].size()) / ncomp;
    if (ncomp == 1) {
      XF_WRITE_SCALAR_TIMESTEP(id, times[t], n, steps[t], err);
    } else {
      XF_WRITE_VECTOR_TIMESTEP(id, times[t], n, ncomp, steps[t], err);
    }
    check(err, f.path() + ":" + path + " step " + std::to_string(t + 1));
  }
  close_group(id);
}

// Iterators do not convert to float, so the braces pick the range constructor, which narrows each
// value to 32 bits.
std::vector<float> as_floats(const std::vector<double>& v) { return {v.begin(), v.end()}; }

}  // namespace

void write_grid_file(const std::string& path, const CartesianLayout& c, const GridFilePaths& where) {
  // Starts from an empty file, so nothing of an earlier grid stays behind.
  WritableFile f(path, true);
  XfStatus err = 0;
  hid_t grid = -1;
  XF_CREATE_GRID_GROUP(f.id(), where.grid, grid, err);
  check(err, path + ":" + where.grid);
  XF_SET_GRID_COORDS_I(grid, c.ni(), c.coordi, err);
  check(err, path + ": CoordsI");
  XF_SET_GRID_COORDS_J(grid, c.nj(), c.coordj, err);
  check(err, path + ": CoordsJ");
  close_group(grid);

  // Splits the path at its last slash: "Grid/PROPERTIES/CellTypes" gives the group
  // "Grid/PROPERTIES" and the name "CellTypes". The path therefore needs at least one slash.
  const std::string typesgroup = where.celltypes.substr(0, where.celltypes.rfind('/'));
  const std::string typesname = where.celltypes.substr(where.celltypes.rfind('/') + 1);
  hid_t props = -1;
  XF_CREATE_GENERIC_GROUP(f.id(), typesgroup, props, err);
  check(err, path + ":" + typesgroup);
  XF_WRITE_PROPERTY_INT(props, typesname, static_cast<int>(c.celltype.size()), c.celltype, -1, err);
  check(err, path + ":" + where.celltypes);
  close_group(props);

  // A depth that does not change in time is a dataset of a single step at time 0.
  write_steps(f, where.depth, {0.0}, {as_floats(c.depth)}, "Hours", 1);
  if (!c.fric.empty()) write_steps(f, where.friction, {0.0}, {as_floats(c.fric)}, "Hours", 1);
}

void write_scalar_dataset(const std::string& file, const std::string& path, const std::vector<double>& times,
                          const std::vector<std::vector<float>>& steps, const std::string& timeunits,
                          const DatasetMarks& marks) {
  // Opens without replacing, so several datasets can be added to one file by calls in turn.
  WritableFile f(file, false);
  write_steps(f, path, times, steps, timeunits, 1, marks);
}

void write_vector_dataset(const std::string& file, const std::string& path, const std::vector<double>& times,
                          const std::vector<std::vector<float>>& steps, const std::string& timeunits,
                          const DatasetMarks& marks) {
  WritableFile f(file, false);
  write_steps(f, path, times, steps, timeunits, 2, marks);
}

void write_property_floats(const std::string& file, const std::string& group, const std::string& name,
                           const std::vector<float>& values) {
  WritableFile f(file, false);
  XfStatus err = 0;
  hid_t g = -1;
  XF_CREATE_GENERIC_GROUP(f.id(), group, g, err);
  check(err, file + ":" + group);
  XF_WRITE_PROPERTY_FLOAT(g, name, static_cast<int>(values.size()), values, -1, err);
  check(err, file + ":" + group + "/" + name);
  close_group(g);
}

}  // namespace hov::test
