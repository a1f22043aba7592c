// Groups of a data file: group paths with their kind ("Grouptype"), the kind
// test, the search for groups of a kind, object paths, and clearing a group.
#include "datafile/xmdf_groups.h"

#include <algorithm>
#include <utility>

#include "datafile/xmdf_private.h"

namespace hov {

using namespace xfdetail;

namespace {

const std::string grouptype = "Grouptype";

// The next component of a "/"-separated path starting at pos; pos moves past
// the "/" that ends it (or to npos at the end).
std::string next_component(const std::string& path, std::size_t& pos) {
  if (pos == std::string::npos || pos >= path.size()) {
    pos = std::string::npos;
    return {};
  }
  const std::size_t slash = path.find('/', pos);
  std::string component = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
  pos = slash == std::string::npos ? std::string::npos : slash + 1;
  return component;
}

// Full path of an identifier as HDF5 names it ("/" for the root); false when it has none.
bool full_name(hid_t id, std::string& name) {
  const ssize_t length = H5Iget_name(id, nullptr, 0);
  if (length <= 0) return false;
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  if (H5Iget_name(id, buffer.data(), buffer.size()) < 0) return false;
  buffer.resize(static_cast<std::size_t>(length));
  name = std::move(buffer);
  return true;
}

// Name of member idx of a group, in increasing name order; the length query's
// failure pushes the stated message.
int member_name(hid_t group, hsize_t idx, std::string& name) {
  const ssize_t length = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, idx, nullptr, 0, H5P_DEFAULT);
  if (length < 0) {
    xfpPushError("Error in xfpRecurseCountGroups. The length of a group's name could not be found.");
    return static_cast<int>(length);
  }
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  const ssize_t s =
      H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, idx, buffer.data(), buffer.size(), H5P_DEFAULT);
  if (s < 0) return static_cast<int>(s);
  buffer.resize(static_cast<std::size_t>(length));
  name = std::move(buffer);
  return 1;
}

// File number and address of an object: the same pair for every link to it.
using ObjectKey = std::pair<unsigned long, haddr_t>;

// True when member idx is a group reached by a hard link (soft and external
// links are not followed, as in a plain listing of the group's objects); key
// receives the group's identity.
bool member_is_group(hid_t group, hsize_t idx, ObjectKey& key) {
  H5L_info_t link{};
  if (H5Lget_info_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, idx, &link, H5P_DEFAULT) < 0) return false;
  if (link.type != H5L_TYPE_HARD) return false;
  H5O_info_t info{};
  if (H5Oget_info_by_idx2(group, ".", H5_INDEX_NAME, H5_ITER_INC, idx, &info, H5O_INFO_BASIC, H5P_DEFAULT) < 0)
    return false;
  key = {info.fileno, info.addr};
  return info.type == H5O_TYPE_GROUP;
}

// Identity of an open group; false when it cannot be had.
bool group_key(hid_t group, ObjectKey& key) {
  H5O_info_t info{};
  if (H5Oget_info2(group, &info, H5O_INFO_BASIC) < 0) return false;
  key = {info.fileno, info.addr};
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Group paths and kinds

hid_t xfpCreateGroupPath(hid_t parent, const std::string& path, const std::string& kind) {
  std::size_t pos = 0;
  std::string component = next_component(path, pos);
  // An empty path or one that starts at the root names no group below parent.
  if (component.empty()) return xfstatus::bad_dataset;

  H5Group current;  // never the parent itself
  bool created = false;
  while (!component.empty()) {
    const hid_t at = current.ok() ? current.get() : parent;
    hid_t next = -1;
    {
      Hdf5ErrorsOff quiet;
      next = H5Gopen2(at, component.c_str(), H5P_DEFAULT);
    }
    if (next < 0) {
      next = H5Gcreate2(at, component.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
      created = true;
      if (next < 0) return next;
    }
    current.reset(next);
    component = next_component(path, pos);
  }

  if (created) {
    if (const int s = xfpWriteAttributeString(current.get(), grouptype, kind); s < 0) return s;
  } else {
    std::string stored;
    if (const int s = xfpReadGroupType(current.get(), stored); s < 0) return s;
    if (stored != kind) return xfstatus::bad_dataset;
  }
  return current.release();
}

bool xfpIsGroupOfType(hid_t group, const std::string& kind) {
  std::string stored;
  return xfpReadGroupType(group, stored) >= 0 && stored == kind;
}

int xfpReadGroupType(hid_t group, std::string& kind) {
  Hdf5ErrorsOff quiet;
  return xfpReadAttributeString(group, grouptype, kind);
}

// ---------------------------------------------------------------------------
// Search by kind

int xfpRecurseCountGroups(hid_t id, GroupPathSearch& search) {
  H5Group root;
  hid_t group = id;
  const H5I_type_t type = H5Iget_type(id);
  if (type == H5I_FILE) {
    root.reset(H5Gopen2(id, "/", H5P_DEFAULT));
    if (!root.ok()) return static_cast<int>(root.get());
    group = root.get();
  } else if (type != H5I_GROUP) {
    return -1;
  }

  // The group where the search starts counts as entered, so a link back to it
  // is not followed.
  if (ObjectKey self; group_key(group, self)) search.visited.insert(self);

  H5G_info_t info{};
  if (const herr_t s = H5Gget_info(group, &info); s < 0) return s;

  for (hsize_t idx = 0; idx < info.nlinks; ++idx) {
    ObjectKey key;
    if (!member_is_group(group, idx, key)) continue;
    // A group reached before (a hard-link cycle, or a second link to one group)
    // is neither counted again nor entered again.
    if (!search.visited.insert(key).second) continue;
    std::string name;
    if (const int s = member_name(group, idx, name); s < 0) return s;
    H5Group member(H5Gopen2(group, name.c_str(), H5P_DEFAULT));
    if (member.get() <= 0) continue;

    std::string kind;
    bool enter = true;
    if (xfpReadGroupType(member.get(), kind) >= 0) {
      std::string path;
      if (kind == search.kind && xfpGetObjectPath(member.get(), path) >= 0) {
        const int length = static_cast<int>(path.size()) + 1;
        if (search.counting) {
          ++search.count;
          search.pathSize = std::max(search.pathSize, length);
        } else {
          if (length > search.pathSize || search.stored >= search.count) return xfstatus::general_failure;
          search.paths->push_back(path);
          ++search.stored;
        }
      }
      enter = search.recurseIntoFound || kind == "Generic";
    }
    if (enter) {
      if (const int s = xfpRecurseCountGroups(member.get(), search); s < 0) return s;
    }
  }
  return 0;
}

int xfpCountGroupsOfType(hid_t id, const std::string& kind, int& count, int& pathSize, bool recurseIntoFound) {
  GroupPathSearch search;
  search.kind = kind;
  search.counting = true;
  search.recurseIntoFound = recurseIntoFound;
  const int status = xfpRecurseCountGroups(id, search);
  count = search.count;
  pathSize = search.pathSize;
  return status < 0 ? status : 1;
}

int xfpGetGroupPathsOfType(hid_t id, const std::string& kind, int count, int pathSize,
                           std::vector<std::string>& paths, bool recurseIntoFound) {
  std::vector<std::string> found;
  GroupPathSearch search;
  search.kind = kind;
  search.counting = false;
  search.recurseIntoFound = recurseIntoFound;
  search.count = count;
  search.pathSize = pathSize;
  search.paths = &found;
  if (const int s = xfpRecurseCountGroups(id, search); s < 0) return s;

  // Below a group, the paths are made relative to it.
  std::string start;
  if (xfpGetObjectPath(id, start) >= 0 && !start.empty()) {
    const std::string prefix = start + "/";
    for (std::string& p : found) {
      if (p.compare(0, prefix.size(), prefix) == 0) p.erase(0, prefix.size());
    }
  }
  paths = std::move(found);
  return 1;
}

// ---------------------------------------------------------------------------
// Paths

int xfpGetObjectPath(hid_t id, std::string& path) {
  std::string name;
  if (!full_name(id, name) || name.size() < 2) return -1;
  path = name.substr(1);
  return 1;
}

int xfGetGroupPathSize(hid_t id, int& size) {
  const ssize_t length = H5Iget_name(id, nullptr, 0);
  size = static_cast<int>(length);
  return size;
}

int xfGetGroupPath(hid_t id, std::string& path) { return xfpGetObjectPath(id, path) >= 0 ? 0 : -1; }

int xfpClearGroup(hid_t group) {
  H5G_info_t info{};
  if (const herr_t s = H5Gget_info(group, &info); s < 0) return s;
  std::vector<std::string> names;
  for (hsize_t idx = 0; idx < info.nlinks; ++idx) {
    const ssize_t length = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, idx, nullptr, 0, H5P_DEFAULT);
    if (length < 0) return static_cast<int>(length);
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    const ssize_t s =
        H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, idx, name.data(), name.size(), H5P_DEFAULT);
    if (s < 0) return static_cast<int>(s);
    name.resize(static_cast<std::size_t>(length));
    names.push_back(std::move(name));
  }
  for (const std::string& name : names) (void)H5Ldelete(group, name.c_str(), H5P_DEFAULT);
  return 1;
}

// ---------------------------------------------------------------------------
// Generic groups, open and close

hid_t xfCreateGenericGroup(hid_t parent, const std::string& path, hid_t& groupId) {
  groupId = xfpCreateGroupPath(parent, path, "Generic");
  return groupId;
}

hid_t xfOpenGroup(hid_t parent, const std::string& path, hid_t& groupId) {
  groupId = H5Gopen2(parent, path.c_str(), H5P_DEFAULT);
  return groupId;
}

int xfCloseGroup(hid_t groupId) { return H5Gclose(groupId); }

void XF_CREATE_GENERIC_GROUP(hid_t parent, std::string_view path, hid_t& groupId, XfStatus& err) {
  err = xfCreateGenericGroup(parent, trimmed(path), groupId);
}

void XF_OPEN_GROUP(hid_t parent, std::string_view path, hid_t& groupId, XfStatus& err) {
  err = xfOpenGroup(parent, trimmed(path), groupId);
}

void XF_CLOSE_GROUP(hid_t groupId, XfStatus& err) { err = xfCloseGroup(groupId); }

void XF_GET_GROUP_PATH_SIZE(hid_t id, int& size, XfStatus& err) { err = xfGetGroupPathSize(id, size); }

void XF_GET_GROUP_PATH(hid_t id, std::string& path, XfStatus& err) { err = xfGetGroupPath(id, path); }

}  // namespace hov
