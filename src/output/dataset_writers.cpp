#include "output/dataset_writers.h"

#include <span>

#include "core/data_file_access.h"
#include "datafile/xmdf.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

namespace {

constexpr int kScalar = 1;
constexpr int kVector = 2;

// A dataset write failed: the message with the file, on the console and in
// the diagnostics file, " Press <RETURN> to continue...", a wait (at once
// unattended), and the run stops.
[[noreturn]] void write_failure(Model& m, const std::string& message, const std::string& file) {
  m.io.line_both(message);
  m.io.line_both("       File: " + file);
  m.io.con.press_return();
  wait_and_stop(m.io, message, file);
}

// A data file opened for writing, created when it does not exist; closed (with
// every group opened in it) when the owner goes.
class WritableDataFile {
 public:
  WritableDataFile(Model& m, const std::string& name) : m_(m), name_(name) {
    XfStatus status = 0;
    if (file_exists(name)) {
      XF_OPEN_FILE(native_path(name), false, id_, status);
      if (status < 0)
        write_failure(m,
                      "ERROR: Could not open the data file " + name + " for writing: it " +
                          open_failure_cause(name, status) + "; it is not replaced",
                      name);
    } else {
      XF_CREATE_FILE(native_path(name), false, id_, status);
      if (status < 0)
        write_failure(m,
                      "ERROR: Could not create the data file " + name +
                          (is_folder(name) ? ": it is a folder, not a file" : std::string()),
                      name);
    }
  }
  ~WritableDataFile() {
    if (id_ >= 0) {
      XfStatus status = 0;
      XF_CLOSE_FILE(id_, status);
    }
  }
  WritableDataFile(const WritableDataFile&) = delete;
  WritableDataFile& operator=(const WritableDataFile&) = delete;
  hid_t id() const { return id_; }
  // Closes the file now; a failed close stops the run. The close's status.
  XfStatus close(const std::string& path) {
    XfStatus status = 0;
    const hid_t id = id_;
    id_ = -1;
    XF_CLOSE_FILE(id, status);
    if (status < 0) write_failure(m_, "ERROR: Could not close the data file after writing dataset " + path, name_);
    return status;
  }

 private:
  Model& m_;
  std::string name_;
  hid_t id_ = -1;
};

// Creates the dataset group and its records; the status of the last call and,
// on failure, what failed.
XfStatus create_dataset(const Model& m, hid_t fileId, const std::string& path, int kind, const std::string& units,
                        hid_t& dsetId, std::string& failed) {
  const int compression = m.out.xfcompress > 0 ? m.out.xfcompress : -1;
  XfStatus status = 0;
  failed = "COULD NOT CREATE DATASET";
  if (kind == kScalar) {
    XF_CREATE_SCALAR_DATASET(fileId, path, units, "Hours", compression, dsetId, status);
  } else {
    XF_CREATE_VECTOR_DATASET(fileId, path, units, "Hours", compression, dsetId, status);
  }
  if (status <= 0) return status < 0 ? status : -1;
  failed = "Could not write the reference time of dataset";
  XF_WRITE_REFTIME(dsetId, m.flow.reftime, status);
  if (status < 0) return status;
  failed = "Could not write the null value of dataset";
  hid_t props = -1;
  XF_CREATE_PROPERTY_GROUP(dsetId, props, status);
  if (status < 0) return status;
  const float null = kNullValue;
  XF_WRITE_PROPERTY_FLOAT(props, "nullvalue", 1, std::span(&null, 1), -1, status);
  XfStatus closed = 0;
  XF_CLOSE_GROUP(props, closed);
  if (status < 0) return status;
  if (closed < 0) return closed;
  failed = "Could not write the data location of dataset";
  if (kind == kScalar) {
    XF_SCALAR_DATA_LOCATION(dsetId, 0, status);
  } else {
    XF_SET_LOCAL_COORDS(dsetId, status);
    if (status < 0) return status;
    XF_VECTOR_2D_DATA_LOCS(dsetId, 0, 0, status);
  }
  return status;
}

// Opens or creates the dataset <path> in the open file; stops on failure.
hid_t dataset_for_append(Model& m, const WritableDataFile& f, const std::string& file, const std::string& path,
                         int kind, const std::string& units) {
  hid_t dset = -1;
  XfStatus status = 0;
  XF_OPEN_GROUP(f.id(), path, dset, status);  // absent at the first write
  if (status >= 0) return dset;
  std::string failed;
  status = create_dataset(m, f.id(), path, kind, units, dset, failed);
  if (status < 0) write_failure(m, "ERROR: " + failed + " - " + path, file);
  return dset;
}

// The grid-record buffer of ncellsfull records of ncomp values each, all
// null: record r is buf(r) (scalar) or buf(2r-1), buf(2r) (vector).
Vec<float> record_buffer(Model& m, int ncomp) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(m.grid.ncellsfull) * ncomp;
  if (m.out.recbuf.size() < n) m.out.recbuf.assign(n);
  Vec<float> buf(m.out.recbuf.data(), n);
  std::fill(buf.data(), buf.data() + n, kNullValue);
  return buf;
}

// The cell of grid record r whose value is written, or 0.
int written_cell(const Model& m, int r, int mapflag) {
  const int c = m.grid.grid2cell(r);
  if (c == 0) return 0;
  if (mapflag != kAllCells && m.flow.idry(c) != 1) return 0;
  return c;
}

// Closes the dataset and the file; the status of the file's close.
XfStatus finish_step(Model& m, WritableDataFile& f, hid_t dset, const std::string& file, const std::string& path,
                     double time, XfStatus status) {
  if (status < 0)
    write_failure(m, "ERROR: Could not write the time step at " + fw::F(time, 0, 4) + " h of dataset " + path, file);
  XF_CLOSE_GROUP(dset, status);
  if (status < 0) write_failure(m, "ERROR: Could not close dataset " + path, file);
  return f.close(path);
}

// Appends one scalar step to the dataset dpath of the file fname (both trimmed);
// the status of the last call (the file's close).
XfStatus append_scalar_step(Model& m, const std::string& fname, const std::string& dpath, const Array1<float>& values,
                            const std::string& units, double time, int mapflag) {
  WritableDataFile f(m, fname);
  const hid_t dset = dataset_for_append(m, f, fname, dpath, kScalar, units);
  const Vec<float> buf = record_buffer(m, 1);
  const int n = m.grid.ncellsfull;
  for (int r = 1; r <= n; ++r)
    if (const int c = written_cell(m, r, mapflag); c != 0) buf(r) = values(c);
  XfStatus status = 0;
  XF_WRITE_SCALAR_TIMESTEP(dset, time, n, std::span<const float>(buf.data(), static_cast<std::size_t>(n)), status);
  return finish_step(m, f, dset, fname, dpath, time, status);
}

// The same for a vector step.
XfStatus append_vector_step(Model& m, const std::string& fname, const std::string& dpath, const Array1<float>& x,
                            const Array1<float>& y, const std::string& units, double time, int mapflag) {
  WritableDataFile f(m, fname);
  const hid_t dset = dataset_for_append(m, f, fname, dpath, kVector, units);
  const Vec<float> buf = record_buffer(m, 2);
  const int n = m.grid.ncellsfull;
  for (int r = 1; r <= n; ++r) {
    if (const int c = written_cell(m, r, mapflag); c != 0) {
      buf(2 * r - 1) = x(c);
      buf(2 * r) = y(c);
    }
  }
  XfStatus status = 0;
  XF_WRITE_VECTOR_TIMESTEP(dset, time, n, 2, std::span<const float>(buf.data(), 2 * static_cast<std::size_t>(n)),
                           status);
  return finish_step(m, f, dset, fname, dpath, time, status);
}

// The older writers keep the file name and the dataset path in fields of 100
// characters: a longer name is refused (never cut).
constexpr std::size_t kOldNameField = 100;
void refuse_long_name(Model& m, const std::string& fname, const std::string& what, const std::string& name) {
  if (name.size() > kOldNameField)
    write_failure(m,
                  "ERROR: The " + what + " " + name + " is longer than " + std::to_string(kOldNameField) +
                      " characters; the dataset is not written",
                  fname);
}

}  // namespace

// Reads: ncellsfull, grid2cell, idry, reftime, xfcompress, values. Writes: the
// data file; m.out.recbuf.
void WRITE_SCALAR_DSET(Model& m, const std::string& file, const std::string& path, const std::string& name,
                       const Array1<float>& values, const std::string& units, double time, int mapflag) {
  (void)append_scalar_step(m, std::string(fw::rtrim(file)), std::string(fw::rtrim(path)) + std::string(fw::rtrim(name)),
                           values, units, time, mapflag);
}

// Reads: as WRITE_SCALAR_DSET, with the two components. Writes: the data file.
void WRITE_VECTOR_DSET(Model& m, const std::string& file, const std::string& path, const std::string& name,
                       const Array1<float>& x, const Array1<float>& y, const std::string& units, double time,
                       int mapflag) {
  (void)append_vector_step(m, std::string(fw::rtrim(file)), std::string(fw::rtrim(path)) + std::string(fw::rtrim(name)),
                           x, y, units, time, mapflag);
}

// Reads and writes as WRITE_SCALAR_DSET.
void WRITE_SCALAR_DSET_OLD(Model& m, const std::string& file, const std::string& path, double time, bool mapflag,
                           const Array1<float>& values, XfStatus& status) {
  const std::string fname(fw::rtrim(file)), dpath(fw::rtrim(path));
  refuse_long_name(m, fname, "file name", fname);
  refuse_long_name(m, fname, "dataset path", dpath);
  status = append_scalar_step(m, fname, dpath, values, "Hours", time, mapflag ? kAllCells : kWetCells);
}

// Reads and writes as WRITE_VECTOR_DSET.
void WRITE_VECTOR_DSET_OLD(Model& m, const std::string& file, const std::string& path, double time, bool mapflag,
                           const Array1<float>& x, const Array1<float>& y, XfStatus& status) {
  const std::string fname(fw::rtrim(file)), dpath(fw::rtrim(path));
  refuse_long_name(m, fname, "file name", fname);
  refuse_long_name(m, fname, "dataset path", dpath);
  status = append_vector_step(m, fname, dpath, x, y, "Hours", time, mapflag ? kAllCells : kWetCells);
}

// Reads: reftime, xfcompress. Writes: the dataset's group and records when absent.
void OPEN_DSET(Model& m, hid_t fileId, const std::string& path, hid_t& datasetId, int kind, const std::string& units,
               XfStatus& status) {
  if (kind != kScalar && kind != kVector) return;
  const std::string dpath(fw::rtrim(path));
  XF_OPEN_GROUP(fileId, dpath, datasetId, status);
  if (status >= 0) return;
  std::string failed;
  status = create_dataset(m, fileId, dpath, kind, units, datasetId, failed);
}

}  // namespace hov
