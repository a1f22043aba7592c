#include "core/data_file_access.h"

#include "datafile/xmdf.h"
#include "platform/paths.h"

namespace hov {

ReadOnlyDataFile::ReadOnlyDataFile(const std::string& name) {
  XF_OPEN_FILE(native_path(name), true, id_, status_);
  if (status_ < 0) id_ = -1;
}

ReadOnlyDataFile::~ReadOnlyDataFile() { (void)close(); }

XfStatus ReadOnlyDataFile::open_group(const std::string& path, hid_t& group) const {
  XfStatus err = 0;
  XF_OPEN_GROUP(id_, path.empty() ? std::string("/") : path, group, err);
  return err;
}

XfStatus ReadOnlyDataFile::close() {
  if (id_ < 0) return 0;
  XfStatus err = 0;
  XF_CLOSE_FILE(id_, err);
  id_ = -1;
  return err;
}

std::string open_failure_cause(const std::string& name, XfStatus status) {
  if (is_folder(name)) return "is a folder, not a file";
  if (!file_exists(name)) return "does not exist";
  if (status == xfstatus::not_hdf5_file) return "is not an HDF5 file";
  if (status == xfstatus::wrong_file_type) return "is not a model data file (no \"File Type\" \"Xmdf\" at its root)";
  return "could not be opened (status " + std::to_string(status) + ")";
}

std::string read_failure_message(const std::string& label, const std::string& file, const std::string& item) {
  const ReadOnlyDataFile data(file);
  if (!data.ok()) return "ERROR: " + label + " file " + file + " " + open_failure_cause(file, data.status());
  return "ERROR: Could not read " + item + " of " + file;
}

std::string group_of_dataset(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string first_path_component(const std::string& path) {
  const std::size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace hov
