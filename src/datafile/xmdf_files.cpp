// Data files: create and open with the root markers, close, version queries,
// and the objects still open in a file.
#include "datafile/xmdf_files.h"

#include "datafile/xmdf_private.h"
#include "datafile/xmdf_properties.h"

namespace hov {

using namespace xfdetail;

namespace {

const char* const file_type_name = "File Type";
const char* const file_version_name = "File Version";
const char* const file_type = "Xmdf";
constexpr float library_version = 1.6f;

// File-access list with the strong close degree (closing the file closes
// every object still open in it) and the library's file driver (a failed write
// cannot leave HDF5 holding a file it could not close).
hid_t strong_close_access() {
  H5Plist fapl(H5Pcreate(H5P_FILE_ACCESS));
  if (!fapl.ok()) return fapl.get();
  if (const herr_t s = H5Pset_fclose_degree(fapl.get(), H5F_CLOSE_STRONG); s < 0) return s;
  const hid_t driver = file_driver();
  if (driver < 0) return driver;
  if (const herr_t s = H5Pset_driver(fapl.get(), driver, nullptr); s < 0) return s;
  return fapl.release();
}

// Initialises the library when needed and empties the error stack, with the
// error walk installed: the first steps of every create and open.
void start_file_operation() {
  if (!xfpIsInitialized()) xfpSetFileFloatTypes();
  install_error_walk();
}

// HDF5's full name of an identifier, empty when it has none.
herr_t identifier_name(hid_t id, std::string& name) {
  const ssize_t length = H5Iget_name(id, nullptr, 0);
  if (length < 0) return static_cast<herr_t>(length);
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  if (const ssize_t s = H5Iget_name(id, buffer.data(), buffer.size()); s < 0) return static_cast<herr_t>(s);
  buffer.resize(static_cast<std::size_t>(length));
  name = std::move(buffer);
  return 0;
}

}  // namespace

hid_t xfCreateFile(const std::string& name, hid_t& fileId, bool overwrite) {
  fileId = -1;
  start_file_operation();
  hid_t id = -1;
  {
    H5Plist fapl(strong_close_access());
    if (!fapl.ok()) {
      fileId = fapl.get();
      return fileId;
    }
    id = H5Fcreate(name.c_str(), overwrite ? H5F_ACC_TRUNC : H5F_ACC_EXCL, H5P_DEFAULT, fapl.get());
  }
  if (id < 0) {
    fileId = id;
    return id;
  }
  H5File file(id);
  if (const int s = xfpWriteDsetString(file.get(), file_type_name, file_type); s < 0) {
    fileId = s;
    return s;
  }
  const float version = library_version;
  if (const int s = xfWritePropertyFloat(file.get(), file_version_name, 1, std::span(&version, 1), -1); s < 0) {
    fileId = s;
    return s;
  }
  fileId = file.release();
  return fileId;
}

hid_t xfOpenFile(const std::string& name, hid_t& fileId, bool readOnly) {
  fileId = -1;
  start_file_operation();
  if (H5Fis_hdf5(name.c_str()) <= 0) return xfstatus::not_hdf5_file;
  H5File file;
  {
    H5Plist fapl(strong_close_access());
    if (!fapl.ok()) return xfstatus::wrong_file_type;
    file.reset(H5Fopen(name.c_str(), readOnly ? H5F_ACC_RDONLY : H5F_ACC_RDWR, fapl.get()));
  }
  if (!file.ok()) return xfstatus::wrong_file_type;
  std::string type;
  if (xfpReadDsetString(file.get(), file_type_name, type) < 0 || type != file_type)
    return xfstatus::wrong_file_type;
  fileId = file.release();
  return fileId;
}

int xfCloseFile(hid_t fileId) { return close_file(fileId); }

int xfGetLibraryVersion(float& version) {
  version = library_version;
  return 1;
}

int xfGetLibraryVersionFile(hid_t fileId, float& version) {
  return xfReadPropertyFloat(fileId, file_version_name, 1, std::span(&version, 1));
}

int xfGetNumOpenIdentifiers(hid_t fileId, int& count) {
  count = static_cast<int>(H5Fget_obj_count(fileId, H5F_OBJ_ALL));
  return count;
}

int xfGetOpenIdentifiersInfo(hid_t fileId, int count, std::vector<OpenIdentifierInfo>& records) {
  const ssize_t now = H5Fget_obj_count(fileId, H5F_OBJ_ALL);
  if (count < 0 || now != count) return -2;
  std::vector<hid_t> ids(static_cast<std::size_t>(count));
  if (count > 0) {
    const ssize_t got = H5Fget_obj_ids(fileId, H5F_OBJ_ALL, ids.size(), ids.data());
    if (got < 0) return static_cast<int>(got);
    ids.resize(static_cast<std::size_t>(got));
  }
  records.assign(ids.size(), OpenIdentifierInfo{});
  for (std::size_t i = 0; i < ids.size(); ++i) {
    OpenIdentifierInfo& r = records[i];
    r.id = ids[i];
    if (const herr_t s = identifier_name(ids[i], r.path); s < 0) return s;
    r.type = static_cast<int>(H5Iget_type(ids[i]));
    if (r.type == static_cast<int>(H5I_BADID)) return -3;
  }
  return 1;
}

int xfCloseOpenIdentifiers(hid_t fileId) {
  const ssize_t count = H5Fget_obj_count(fileId, H5F_OBJ_ALL);
  if (count < 0) return -2;
  if (count > 0) {
    std::vector<OpenIdentifierInfo> records;
    if (const int s = xfGetOpenIdentifiersInfo(fileId, static_cast<int>(count), records); s < 0) return s;
    // Objects first, files last: a file closed first (strong close degree)
    // would take the others with it and leave their ids invalid.
    for (const OpenIdentifierInfo& r : records) {
      switch (static_cast<H5I_type_t>(r.type)) {
        case H5I_GROUP: (void)H5Gclose(r.id); break;
        case H5I_DATATYPE: (void)H5Tclose(r.id); break;
        case H5I_DATASPACE: (void)H5Sclose(r.id); break;
        case H5I_DATASET: (void)H5Dclose(r.id); break;
        case H5I_ATTR: (void)H5Aclose(r.id); break;
        default: break;
      }
    }
    for (const OpenIdentifierInfo& r : records) {
      if (static_cast<H5I_type_t>(r.type) == H5I_FILE) (void)close_file(r.id);
    }
  }
  xfpClearErrorStack();
  return 1;
}

void XF_CREATE_FILE(std::string_view name, bool overwrite, hid_t& fileId, XfStatus& err) {
  err = xfCreateFile(trimmed(name), fileId, overwrite);
}

void XF_OPEN_FILE(std::string_view name, bool readOnly, hid_t& fileId, XfStatus& err) {
  err = xfOpenFile(trimmed(name), fileId, readOnly);
}

void XF_CLOSE_FILE(hid_t fileId, XfStatus& err) { err = xfCloseFile(fileId); }

void XF_GET_LIBRARY_VERSION(float& version, XfStatus& err) { err = xfGetLibraryVersion(version); }

void XF_GET_LIBRARY_VERSION_FILE(hid_t fileId, float& version, XfStatus& err) {
  err = xfGetLibraryVersionFile(fileId, version);
}

void XF_GET_NUM_OPEN_IDENTIFIERS(hid_t fileId, int& count, XfStatus& err) {
  count = 0;
  err = xfGetNumOpenIdentifiers(fileId, count);
}

void XF_CLOSE_OPEN_IDENTIFIERS(hid_t fileId, XfStatus& err) { err = xfCloseOpenIdentifiers(fileId); }

}  // namespace hov
