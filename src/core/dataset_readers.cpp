/*
 * Each reader reduces one time step of a data file to a flat buffer of grid records and then
 * copies that buffer onto the cells. The public step readers describe their request in a StepRead;
 * read_step does the file work for them and scatter does the copying, so a failed read ends before
 * a cell is touched. Overloads with a float time widen it, call the double path and narrow the
 * result. READ_LATITUDES and read_dataset_facts open the file themselves, the first scattering
 * even after a failure, the second touching no cells.
 */
#include "core/dataset_readers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string_view>
#include <vector>

#include "core/data_file_access.h"
#include "datafile/xmdf.h"
#include "datafile/xmdf_timestep.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// Which messages a reader writes when the file or the group cannot be opened.
enum class Notes { none, plain, after_empty_line };

// read_step takes this by reference, because it replaces step 0 by the real step and reports
// through read_failed. read_scalar and read_vector take a copy, so neither change gets back to
// their callers.
struct StepRead {
  int ncomp = 1;           // 1 scalar, 2 vector
  int step = 1;            // step to read; 0 = the last (set from the dataset)
  bool want_time = false;  // read the step's time too
  Notes notes = Notes::none;
  bool read_failed = false;  // out: the values themselves could not be read
};

void note(Model& m, Notes notes, const std::string& text) {
  if (notes == Notes::none) return;
  if (notes == Notes::after_empty_line) m.io.line_both("");
  m.io.line_both(text);
}

// Zero and positive statuses become 0. The lower limit keeps a failure negative where XfStatus is
// wider than int: -3000000000 becomes -2147483647, while a bare cast could wrap it to 1294967296,
// which callers would take for success.
int narrow(XfStatus s) { return s < 0 ? static_cast<int>(std::max<XfStatus>(s, -2147483647)) : 0; }

// One step of the dataset at path into buf (ncellsfull x ncomp values) and, when
// asked, its time. The status of the failing operation, or 0; buf and time are
// written only on success. nsteps is set once the last step is known.
int read_step(Model& m, const std::string& file, const std::string& path, StepRead& rq, int& nsteps,
              std::vector<float>& buf, double& time) {
  const int n = m.grid.ncellsfull;
  ReadOnlyDataFile data(file);
  if (!data.ok()) {
    note(m, rq.notes, " ERROR: Could not open file " + fw::A(file, 50));
    // Callers test only for a negative status, so a failed open that carries none is returned as
    // -1.
    return narrow(data.status() < 0 ? data.status() : -1);
  }
  hid_t id = -1;
  if (const XfStatus s = data.open_group(path, id); s < 0) {
    note(m, rq.notes, " WARNING: Invalid dataset path " + fw::A(path, 50));
    return narrow(s);
  }
  XfStatus err = 0;
  // The count goes straight into the caller's nsteps, which therefore keeps it even when the
  // values or the time then fail to read.
  if (rq.step == 0) {
    XF_GET_DATASET_NUM_TIMES(id, nsteps, err);
    if (err < 0) return narrow(err);
    rq.step = nsteps;
  }
  // A negative n must be cut to 0 before the cast, since as size_t it would turn into a huge size.
  // Five records of a vector dataset give 10 floats.
  std::vector<float> values(static_cast<std::size_t>(std::max(n, 0)) * static_cast<std::size_t>(rq.ncomp));
  if (rq.ncomp == 1) {
    XF_READ_SCALAR_VALUES_TIMESTEP(id, rq.step, n, values, err);
  } else {
    XF_READ_VECTOR_VALUES_TIMESTEP(id, rq.step, n, rq.ncomp, values, err);
  }
  if (err < 0) {
    // Set for this failure alone, so that READ_VECTOR_DSET can tell it from a failed open, group,
    // time or close.
    rq.read_failed = true;
    return narrow(err);
  }
  double t = 0.0;
  if (rq.want_time) {
    XF_READ_DATASET_TIME(id, rq.step, t, err);
    if (err < 0) return narrow(err);
  }
  // A failing close counts as a failed read, so it is checked before buf and time are handed over.
  if (const XfStatus s = data.close(); s < 0) return narrow(s);
  buf = std::move(values);
  time = t;
  return 0;
}

// Record values onto the active cells: out(grid2cell(k)) = component comp (1..ncomp) of record k
// (buf holds the records' components one after the other: (comp, k), comp fastest).
void scatter(const GridState& g, const std::vector<float>& buf, int ncomp, int comp, Array1<float>& out) {
  const Vec<const float> v(buf.data(), static_cast<std::ptrdiff_t>(buf.size()));
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int n = g.grid2cell(k);
    // Record 0 of the map means no active cell. The index counts from 1: for two components,
    // record 3 and component 2 give (3 - 1) * 2 + 2 = 6, the sixth value of buf.
    if (n != 0) out(n) = v((k - 1) * ncomp + comp);
  }
}

void read_scalar(Model& m, const std::string& file, const std::string& path, StepRead rq, int& nsteps,
                 Array1<float>& values, double* time, int& ierr) {
  std::vector<float> buf;
  double t = 0.0;
  // Without a time pointer the time is not read at all, so a dataset whose time is unreadable
  // still delivers its values.
  rq.want_time = time != nullptr;
  ierr = read_step(m, file, path, rq, nsteps, buf, t);
  if (ierr < 0) return;
  scatter(m.grid, buf, 1, 1, values);
  if (time) *time = t;
}

void read_vector(Model& m, const std::string& file, const std::string& path, StepRead rq, int& nsteps,
                 Array1<float>& vx, Array1<float>& vy, double* time, int& ierr) {
  std::vector<float> buf;
  double t = 0.0;
  rq.ncomp = 2;
  rq.want_time = time != nullptr;
  ierr = read_step(m, file, path, rq, nsteps, buf, t);
  if (ierr < 0) return;
  // Both components come from the same buffer, so vx and vy are either both updated or both left
  // alone.
  scatter(m.grid, buf, 2, 1, vx);
  scatter(m.grid, buf, 2, 2, vy);
  if (time) *time = t;
}

}  // namespace

void READ_SCALAR_DSET(Model& m, const std::string& file, const std::string& path, Array1<float>& values, int& ierr) {
  int nsteps = 0;
  read_scalar(m, file, path, StepRead{.step = 1, .notes = Notes::none}, nsteps, values, nullptr, ierr);
}

void READ_SCALAR_DSET_STEP(Model& m, const std::string& file, const std::string& path, int step, Array1<float>& values,
                           float& time, int& ierr) {
  int nsteps = 0;
  // read_step takes 0 as a request for the last step, so a caller's 0 must not get through to it.
  if (step < 1) {
    // No step 0 or below: the values read fails as for a step beyond the last.
    step = -1;
  }
  // Starting from the caller's time means that a failed read writes the same value back below.
  double t = time;
  read_scalar(m, file, path, StepRead{.step = step, .notes = Notes::plain}, nsteps, values, &t, ierr);
  time = static_cast<float>(t);
}

void READ_SCALAR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps,
                           Array1<float>& values, double& time, int& ierr) {
  read_scalar(m, file, path, StepRead{.step = 0, .notes = Notes::plain}, nsteps, values, &time, ierr);
}

void READ_SCALAR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps,
                           Array1<float>& values, float& time, int& ierr) {
  double t = time;
  READ_SCALAR_DSET_LAST(m, file, path, nsteps, values, t, ierr);
  time = static_cast<float>(t);
}

void READ_VECTOR_DSET(Model& m, const std::string& file, const std::string& path, Array1<float>& vx, Array1<float>& vy,
                      int& ierr) {
  int nsteps = 0;
  // This reader calls read_step directly instead of read_vector, whose copy of the request would
  // lose read_failed. want_time stays false.
  StepRead rq{.step = 1, .notes = Notes::plain};
  std::vector<float> buf;
  double t = 0.0;
  rq.ncomp = 2;
  ierr = read_step(m, file, path, rq, nsteps, buf, t);
  if (rq.read_failed) {
    m.io.line_both(" WARNING: Invalid dataset " + fw::A(file, 50));
    m.io.con.say("Press <RETURN> to continue");
    m.io.con.wait_for_return();
  }
  if (ierr < 0) return;
  scatter(m.grid, buf, 2, 1, vx);
  scatter(m.grid, buf, 2, 2, vy);
}

void READ_VECTOR_DSET_STEP(Model& m, const std::string& file, const std::string& path, int step, Array1<float>& vx,
                           Array1<float>& vy, float& time, int& ierr) {
  int nsteps = 0;
  // As in the scalar form, a 0 passed on would silently return the last step.
  if (step < 1) step = -1;
  double t = time;
  read_vector(m, file, path, StepRead{.step = step, .notes = Notes::after_empty_line}, nsteps, vx, vy, &t, ierr);
  time = static_cast<float>(t);
}

void READ_VECTOR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps, Array1<float>& vx,
                           Array1<float>& vy, double& time, int& ierr) {
  read_vector(m, file, path, StepRead{.step = 0, .notes = Notes::after_empty_line}, nsteps, vx, vy, &time, ierr);
}

void READ_VECTOR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps, Array1<float>& vx,
                           Array1<float>& vy, float& time, int& ierr) {
  double t = time;
  READ_VECTOR_DSET_LAST(m, file, path, nsteps, vx, vy, t, ierr);
  time = static_cast<float>(t);
}

// Reads: m.run.paramsfile, m.flow.latpath, m.grid (ncellsfull, grid2cell).
// Writes: m.grid.latcell (active cells), m.flow.avglat on failure.
int READ_LATITUDES(Model& m) {
  const int n = m.grid.ncellsfull;
  std::vector<float> buf(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
  XfStatus err = 0;
  {
    ReadOnlyDataFile data(m.run.paramsfile);
    err = data.ok() ? 0 : (data.status() < 0 ? data.status() : -1);
    hid_t id = -1;
    // Each operation runs only while err is not negative, so the first failure skips the rest and
    // its status is the one returned.
    if (err >= 0) err = data.open_group(group_of_dataset(m.flow.latpath), id);
    if (err >= 0) XF_READ_PROPERTY_FLOAT(id, "Lats", n, buf, err);
    if (err >= 0) err = data.close();
  }
  if (err < 0) {
    m.io.say_both("Error reading all Latitudes - setting latitude to zero.");
    m.flow.avglat = 0.0f;
    // A failure after the read, such as in the close, can leave real latitudes in buf; they must
    // not mix with an average of 0.
    std::fill(buf.begin(), buf.end(), 0.0f);
  }
  // With a single record there is no second one to copy, and it keeps its own value.
  if (n >= 2) buf[0] = buf[1];
  scatter(m.grid, buf, 1, 1, m.grid.latcell);
  return narrow(err);
}

int read_dataset_facts(const std::string& file, const std::string& path, DatasetFacts& facts) {
  ReadOnlyDataFile data(file);
  if (!data.ok()) return narrow(data.status() < 0 ? data.status() : -1);
  hid_t id = -1;
  if (const XfStatus s = data.open_group(path, id); s < 0) return narrow(s);
  // Facts are gathered in a local and moved out at the end, so an early return leaves the caller's
  // facts unchanged.
  DatasetFacts f;
  XfStatus err = 0;
  int ncomp = 0;
  XF_GET_DATASET_VEC_NUM_COMPONENTS(id, ncomp, err);
  // The kind follows from whether the component count can be read, not from the count itself.
  f.vector = err >= 0;
  XF_GET_DATASET_NUM_VALUES(id, f.nvalues, err);
  if (err < 0) f.nvalues = -1;
  {
    int rank = 0;
    std::vector<hsize_t> dims, maxdims;
    if (xftGetSimpleDataspaceInfoFromName(id, "Values", false, rank, dims, maxdims) >= 0 && rank > 0) {
      f.rank = rank;
      for (const hsize_t d : dims) f.shape.push_back(static_cast<long long>(d));
    }
  }
  int ntimes = 0;
  XF_GET_DATASET_NUM_TIMES(id, ntimes, err);
  if (err < 0) {
    // No "Times": a dataset group that holds no time step.
    int rank = 0;
    std::vector<hsize_t> dims, maxdims;
    // When "Times" is present, the failed count is a real error, and err still holds its status.
    if (xftGetSimpleDataspaceInfoFromName(id, "Times", false, rank, dims, maxdims) >= 0) return narrow(err);
    ntimes = 0;
    err = 0;
  }
  f.times.assign(static_cast<std::size_t>(std::max(ntimes, 0)), 0.0);
  if (ntimes > 0) XF_READ_DATASET_TIMES(id, ntimes, f.times, err);
  if (err < 0) return narrow(err);
  XF_GET_DATASET_TIME_UNITS(id, f.timeunits, err);
  if (err < 0) f.timeunits.clear();
  hid_t props = -1;
  // This group is optional: if it cannot be opened, or its property cannot be read, nullvalue
  // stays unset and the function goes on.
  if (data.open_group(path + "/PROPERTIES", props) >= 0) {
    bool exists = false;
    XF_DOES_PROPERTY_WITH_NAME_EXIST(props, "nullvalue", exists, err);
    double null = 0.0;
    if (err >= 0 && exists) XF_READ_PROPERTY_DOUBLE(props, "nullvalue", 1, std::span(&null, 1), err);
    if (err >= 0 && exists) f.nullvalue = static_cast<float>(null);
  }
  if (f.vector) XF_GET_LOCAL_COORDS(id, f.local, err);
  if (const XfStatus s = data.close(); s < 0) return narrow(s);
  facts = std::move(f);
  return 0;
}

double seconds_per_time_unit(const std::string& units) {
  std::string u(fw::rtrim(units));
  // For a string left empty by the trim, find_first_not_of returns npos and erase simply clears
  // it.
  u.erase(0, u.find_first_not_of(' '));
  // The unsigned char parameter matters: tolower is undefined for negative char values other than
  // EOF.
  std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  struct Unit {
    std::array<std::string_view, 5> names;
    double seconds;
  };
  static constexpr std::array<Unit, 4> table{{
      {{"seconds", "second", "secs", "sec", "s"}, 1.0},
      {{"minutes", "minute", "mins", "min"}, 60.0},
      {{"hours", "hour", "hrs", "hr", "h"}, 3600.0},
      {{"days", "day", "d"}, 86400.0},
  }};
  // The whole word must match: " Hrs " becomes "hrs" and gives 3600. Rows with fewer than five
  // names are padded with empty views; without the empty check a blank unit would match the
  // minutes row and return 60.
  for (const Unit& t : table)
    for (std::string_view name : t.names)
      if (!name.empty() && u == name) return t.seconds;
  return 0.0;
}

}  // namespace hov
