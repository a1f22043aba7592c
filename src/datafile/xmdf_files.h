// Data files: create, open, close, the root markers "File Type" = "Xmdf" and
// "File Version" = 1.6, and the objects still open in a file.
#pragma once

#include <hdf5.h>

#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// One object still open in a file.
struct OpenIdentifierInfo {
  hid_t id = -1;
  int type = -1;     // H5Iget_type: 1 file, 2 group, 3 datatype, 4 dataspace, 5 dataset, 6 attribute, -1 invalid
  std::string path;  // H5Iget_name
};

// Creates a data file with its root markers (overwrite true replaces an
// existing file, false fails when it exists). Returns and stores the file id,
// or a negative status (also stored in fileId). Empties the error stack.
[[nodiscard]] hid_t xfCreateFile(const std::string& name, hid_t& fileId, bool overwrite);
// Opens a data file: the file id, -4001 not an HDF5 file (or missing), -4002
// no "File Type" of "Xmdf"; fileId is -1 on failure. Empties the error stack.
[[nodiscard]] hid_t xfOpenFile(const std::string& name, hid_t& fileId, bool readOnly);
// Closes the file and, with it, every object still open in it; H5Fclose's
// status, or -1 when a write to the file failed (at this close or before it:
// the file is closed all the same, holding what was written before the
// failure, and the error stack names the file and the system's reason).
[[nodiscard]] int xfCloseFile(hid_t fileId);
// The library's version, 1.6; 1.
[[nodiscard]] int xfGetLibraryVersion(float& version);
// The file's "File Version"; the float property reader's status.
[[nodiscard]] int xfGetLibraryVersionFile(hid_t fileId, float& version);
// Stores and returns the number of objects open in the file, the file itself included.
[[nodiscard]] int xfGetNumOpenIdentifiers(hid_t fileId, int& count);
// Describes the count objects open in the file: 1; -2 when the count differs,
// -3 at an invalid identifier, or HDF5's status.
[[nodiscard]] int xfGetOpenIdentifiersInfo(hid_t fileId, int count, std::vector<OpenIdentifierInfo>& records);
// Closes every object open in the file, the file too, and empties the error
// stack: 1; -2 when the objects cannot be counted.
[[nodiscard]] int xfCloseOpenIdentifiers(hid_t fileId);

void XF_CREATE_FILE(std::string_view name, bool overwrite, hid_t& fileId, XfStatus& err);
void XF_OPEN_FILE(std::string_view name, bool readOnly, hid_t& fileId, XfStatus& err);
void XF_CLOSE_FILE(hid_t fileId, XfStatus& err);
void XF_GET_LIBRARY_VERSION(float& version, XfStatus& err);
void XF_GET_LIBRARY_VERSION_FILE(hid_t fileId, float& version, XfStatus& err);
// count is set to 0 before the call.
void XF_GET_NUM_OPEN_IDENTIFIERS(hid_t fileId, int& count, XfStatus& err);
void XF_CLOSE_OPEN_IDENTIFIERS(hid_t fileId, XfStatus& err);

}  // namespace hov
