/*
 * Opens model data files read-only, closes them with their owner and turns failed opens or reads
 * into messages. ReadOnlyDataFile keeps the file id and the open status; open_failure_cause takes
 * that status and looks for the most telling cause, opening the file again if it must. Two helpers
 * cut group names out of dataset paths.
 */
#include "core/data_file_access.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "datafile/xmdf.h"
#include "platform/paths.h"

namespace hov {

ReadOnlyDataFile::ReadOnlyDataFile(const std::string& name) {
  XF_OPEN_FILE(native_path(name), true, id_, status_);
  // With the id forced to -1, ok() and close() need to test only the id, whatever the failed open
  // left in it.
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
  // Reset even when the close fails, so the destructor does not try the same id again.
  id_ = -1;
  return err;
}

namespace {

// The HDF5 file is shorter than its header says ("truncated file: eof = N,
// ... stored_eof = M" on the library's error stack after an open): the size
// found and the size recorded, when the open of `name` fails that way.
bool truncated_hdf5(const std::string& name, unsigned long long& found, unsigned long long& recorded) {
  {
    // The open is repeated so that the library's messages read below stem from this file.
    ReadOnlyDataFile probe(name);
    if (probe.ok()) return false;
  }
  int n = 0;
  std::vector<std::string> messages;
  if (xfGetNumErrorMessages(n) <= 0 || xfGetErrorMessages(n, messages) < 0) return false;
  for (const std::string& text : messages) {
    const std::size_t at = text.find("truncated file");
    if (at == std::string::npos) continue;
    found = recorded = 0;
    // "stored_eof = " also contains "eof = ", so the first search relies on the found size coming
    // first in the text. The offsets 6 and 13 below are the lengths of the two labels.
    const std::size_t eof = text.find("eof = ", at), stored = text.find("stored_eof = ", at);
    if (eof != std::string::npos && stored != std::string::npos) {
      found = std::strtoull(text.c_str() + eof + 6, nullptr, 10);
      recorded = std::strtoull(text.c_str() + stored + 13, nullptr, 10);
    }
    // Without both labels the sizes stay 0, and the caller leaves them out of its message.
    return true;
  }
  return false;
}

}  // namespace

std::string open_failure_cause(const std::string& name, XfStatus status) {
  // The order matters: an empty file is named as such before the status can call it not HDF5. The
  // error_code keeps file_size from throwing.
  if (is_folder(name)) return "is a folder, not a file";
  if (!file_exists(name)) return "does not exist";
  std::error_code ec;
  if (std::filesystem::file_size(native_path(name), ec) == 0 && !ec) return "is empty (0 bytes)";
  if (status == xfstatus::not_hdf5_file) return "is not an HDF5 file";
  unsigned long long found = 0, recorded = 0;
  if (truncated_hdf5(name, found, recorded)) {
    if (found > 0 && recorded > found)
      return "is truncated: it holds " + std::to_string(found) + " of the " + std::to_string(recorded) +
             " bytes its header records";
    return "is truncated";
  }
  if (status == xfstatus::wrong_file_type) return "is not a model data file (no \"File Type\" \"Xmdf\" at its root)";
  return "could not be opened (status " + std::to_string(status) + ")";
}

std::string read_failure_message(const std::string& label, const std::string& file, const std::string& item) {
  // Opening the file again tells a file that cannot be opened from a dataset that cannot be read.
  const ReadOnlyDataFile data(file);
  if (!data.ok()) return "ERROR: " + label + " file " + file + " " + open_failure_cause(file, data.status());
  return "ERROR: Could not read " + item + " of " + file;
}

// "Grid/Sets/Depth" gives "Grid/Sets/" here, slash included, but "Grid" from first_path_component.
std::string group_of_dataset(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string first_path_component(const std::string& path) {
  const std::size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace hov
