// Multi-dataset groups: creation, the preparation of a file and target group
// for dataset writes, listing, and the datasets group of a mesh or grid.
#include "datafile/xmdf_multi_datasets.h"

#include <filesystem>
#include <system_error>

#include "datafile/xmdf_files.h"
#include "datafile/xmdf_groups.h"
#include "datafile/xmdf_private.h"
#include "datafile/xmdf_properties.h"

namespace hov {

using namespace xfdetail;

namespace {

// The kind text is both written when a group is created and tested when one is opened or listed,
// so changing it would hide the groups of existing files.
const char* const kind = "MULTI DATASETS";
const char* const guid_name = "Guid";
const char* const datasets_name = "Datasets";
// An identifier text has at most 36 characters: 37 bytes with its NUL.
constexpr int guid_width = 37;

// The caller's guid is assigned only after a successful read, so a failure leaves it as it was.
int read_guid(hid_t group, const std::string& name, std::string& guid) {
  std::vector<std::string> texts;
  const int status = xfReadPropertyString(group, name, 1, guid_width, texts);
  if (status >= 0) guid = texts.front();
  return status;
}

// The error_code overload does not throw: a name that cannot be queried counts as absent, and the
// create that follows reports the trouble.
bool file_exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec);
}

}  // namespace

// The work runs from file to multi-dataset group to target. Each id stays in an owning handle
// until the last lines, so a return on the way closes whatever was opened.
int xfOpenMultiDatasetsForWriting(const std::string& fileName, const std::string& multiPath, const std::string& subPath,
                                  const std::string& guid, int option, hid_t& fileId, hid_t& groupId) {
  fileId = -1;
  groupId = -1;

  // A file is created only where none exists, or replaced on request when it
  // is a data file of this layout that opens for writing; anything else that
  // stands under the name is left as it is.
  H5File file;
  const bool exists = file_exists(fileName);
  if (exists) {
    // The open also runs for xf_multi_new_file: it proves that the existing file may be replaced
    // before anything is destroyed.
    hid_t id = -1;
    if (const hid_t s = xfOpenFile(fileName, id, false); s < 0) return static_cast<int>(s);
    file.reset(id);
  }
  const bool isNew = !exists || option == xf_multi_new_file;
  if (isNew) {
    // The probing handle must be closed first, because HDF5 does not truncate a file that is still
    // open.
    if (const herr_t s = file.close(); s < 0) return s;
    hid_t id = -1;
    if (const hid_t s = xfCreateFile(fileName, id, exists); s < 0) return static_cast<int>(s);
    file.reset(id);
  }

  H5Group multi;
  // A new file has no groups, so the lookup is skipped there; elsewhere a missing group is an
  // expected outcome and its HDF5 errors are silenced.
  if (!isNew) {
    Hdf5ErrorsOff quiet;
    multi.reset(H5Gopen2(file.get(), multiPath.c_str(), H5P_DEFAULT));
  }
  const bool created = multi.get() <= 0;
  if (created) {
    hid_t id = -1;
    if (xfCreateMultiDatasetsGroup(file.get(), multiPath, guid, id) < 0) return -1;
    multi.reset(id);
  } else {
    std::string stored;
    // The order matters: stored is filled by the read before it is compared. A group with another
    // identifier belongs to another object and is refused.
    if (!xfpIsGroupOfType(multi.get(), kind) || xfReadMultiDatasetsGuid(multi.get(), stored) < 0 || stored != guid)
      return -1;
  }

  hid_t target = -1;
  if (subPath.empty()) {
    if (option == xf_multi_clear) {
      // Clearing removes "Guid" with the other members, and without it the next call for this
      // group would fail the identifier check above.
      if (xfpClearGroup(multi.get()) < 0 || xfpWriteDsetString(multi.get(), guid_name, guid) < 0) return -1;
    }
    target = multi.release();
  } else {
    H5Group sub;
    if (!created) {
      Hdf5ErrorsOff quiet;
      sub.reset(H5Gopen2(multi.get(), subPath.c_str(), H5P_DEFAULT));
    }
    // A subgroup made here is already empty, so option 2 clears only one that was found. A generic
    // subgroup carries no "Guid" to restore.
    if (sub.get() <= 0) {
      hid_t id = -1;
      if (xfCreateGenericGroup(multi.get(), subPath, id) < 0) return -1;
      sub.reset(id);
    } else if (option == xf_multi_clear) {
      if (xfpClearGroup(sub.get()) < 0) return -1;
    }
    target = sub.release();
  }
  // Ownership passes to the caller only here, when nothing more can fail. With a subgroup as
  // target, the multi-dataset group's own id is closed on return.
  fileId = file.release();
  groupId = target;
  return 1;
}

// Since "Guid" is created and not overwritten, a group that already holds one makes this fail.
int xfCreateMultiDatasetsGroup(hid_t parentId, const std::string& path, const std::string& guid, hid_t& groupId) {
  H5Group group(xfpCreateGroupPath(parentId, path, kind));
  groupId = group.get();
  if (!group.ok()) return static_cast<int>(groupId);
  const int status = xfpWriteDsetString(group.get(), guid_name, guid);
  groupId = status < 0 ? status : group.release();
  return status;
}

int xfCountMultiDatasetGroups(hid_t id, int& count, int& maxPathLength) {
  return xfpCountGroupsOfType(id, kind, count, maxPathLength, false);
}

int xfGetMultiDatasetGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths) {
  return xfpGetGroupPathsOfType(id, kind, count, maxPathLength, paths, false);
}

int xfReadMultiDatasetsGuid(hid_t groupId, std::string& guid) { return read_guid(groupId, guid_name, guid); }

hid_t xfGetMeshOrGridDatasetsGroup(hid_t groupId, hid_t& datasetsGroupId) {
  datasetsGroupId = -1;
  if (!xfpIsGroupOfType(groupId, "MESH") && !xfpIsGroupOfType(groupId, "GRID")) return -1;
  {
    Hdf5ErrorsOff quiet;
    datasetsGroupId = H5Gopen2(groupId, datasets_name, H5P_DEFAULT);
  }
  if (datasetsGroupId > 0) return datasetsGroupId;

  std::string guid;
  int status = 0;
  {
    // A mesh or grid without an identifier gets a datasets group without one.
    Hdf5ErrorsOff quiet;
    status = read_guid(groupId, "PROPERTIES/Guid", guid);
  }
  // The group still gets its kind, so it is listed with the others, but reading its "Guid" fails
  // and xfOpenMultiDatasetsForWriting therefore refuses it.
  if (status < 0) {
    datasetsGroupId = xfpCreateGroupPath(groupId, datasets_name, kind);
  } else {
    (void)xfCreateMultiDatasetsGroup(groupId, datasets_name, guid, datasetsGroupId);
  }
  return datasetsGroupId;
}

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_OPEN_MULTI_DATASETS_FOR_WRITING(std::string_view fileName, std::string_view multiPath, std::string_view subPath,
                                        std::string_view guid, int option, hid_t& fileId, hid_t& groupId,
                                        XfStatus& err) {
  // A subPath left empty by the trimming makes the multi-dataset group itself the target.
  err = xfOpenMultiDatasetsForWriting(trimmed(fileName), trimmed(multiPath), trimmed(subPath), trimmed(guid), option,
                                      fileId, groupId);
}

void XF_CREATE_MULTI_DATASETS_GROUP(hid_t parentId, std::string_view path, std::string_view guid, hid_t& groupId,
                                    XfStatus& err) {
  err = xfCreateMultiDatasetsGroup(parentId, trimmed(path), trimmed(guid), groupId);
}

void XF_COUNT_MULTI_DATASET_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err) {
  err = xfCountMultiDatasetGroups(id, count, maxPathLength);
}

void XF_GET_MULTI_DATASET_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                      XfStatus& err) {
  err = xfGetMultiDatasetGroupPaths(id, count, maxPathLength, paths);
}

void XF_READ_MULTI_DATASETS_GUID(hid_t groupId, std::string& guid, XfStatus& err) {
  err = xfReadMultiDatasetsGuid(groupId, guid);
}

void XF_GET_MESH_OR_GRID_DATASETS_GROUP(hid_t groupId, hid_t& datasetsGroupId, XfStatus& err) {
  err = xfGetMeshOrGridDatasetsGroup(groupId, datasetsGroupId);
}

}  // namespace hov
