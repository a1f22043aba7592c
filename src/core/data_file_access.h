// Reading model data files from the flow model's routines: a read-only file
// that closes itself, group paths taken from card values, and the cause of a
// failed open in words.
#pragma once

#include <hdf5.h>

#include <string>

#include "datafile/xmdf_status.h"

namespace hov {

// A data file opened read-only; closed (with every group opened in it) when the
// owner goes, an exception included. The name may use "/" or "\" as folder
// separators.
class ReadOnlyDataFile {
 public:
  explicit ReadOnlyDataFile(const std::string& name);
  ~ReadOnlyDataFile();
  ReadOnlyDataFile(const ReadOnlyDataFile&) = delete;
  ReadOnlyDataFile& operator=(const ReadOnlyDataFile&) = delete;

  bool ok() const { return id_ >= 0; }
  hid_t id() const { return id_; }
  // Status of the open: the file id, or negative on failure.
  XfStatus status() const { return status_; }
  // Opens the group at path in the file ("" or "/" is the root group); the
  // group id, or a negative status. The group closes with the file.
  XfStatus open_group(const std::string& path, hid_t& group) const;
  // Closes the file now; the close status (0 when it was not open).
  XfStatus close();

 private:
  hid_t id_ = -1;
  XfStatus status_ = 0;
};

// Why a data file could not be opened, for messages: "does not exist", "is
// empty (0 bytes)", "is not an HDF5 file", "is truncated: it holds N of the M
// bytes its header records" (a file cut short, as a run killed while writing
// it may leave one), ...
std::string open_failure_cause(const std::string& name, XfStatus status);

// The message of a dataset that could not be read: "ERROR: <label> file <file>
// <cause>" when the file cannot be opened, else "ERROR: Could not read <item>
// of <file>" (item names the dataset and its path).
std::string read_failure_message(const std::string& label, const std::string& file, const std::string& item);

// The text of a dataset path up to and including its last "/" (empty when it
// has none): the group that holds a named dataset.
std::string group_of_dataset(const std::string& path);
// The text of a path before its first "/" (empty when it has none or begins with one).
std::string first_path_component(const std::string& path);

}  // namespace hov
