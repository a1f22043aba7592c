// Groups of a data file: generic groups, plain open and close, and paths.
// Every group the library creates carries its kind in the string attribute
// "Grouptype" (the private helpers of xmdf_private.h test and search by kind).
#pragma once

#include <hdf5.h>

#include <string>
#include <string_view>

#include "datafile/xmdf_status.h"

namespace hov {

// Creates (or opens, when it exists with that kind) the group path below
// parent with kind "Generic" on its last group; stores and returns its id, or a
// negative status (-4304: the existing last group is of another kind).
[[nodiscard]] hid_t xfCreateGenericGroup(hid_t parent, const std::string& path, hid_t& groupId);
// Opens the group at path below parent (a leading "/" starts at the root), of
// any kind; stores and returns its id or the negative status.
[[nodiscard]] hid_t xfOpenGroup(hid_t parent, const std::string& path, hid_t& groupId);
// Closes a group of any kind; H5Gclose's status.
[[nodiscard]] int xfCloseGroup(hid_t groupId);
// Stores and returns the length of the object's full path ("/" included).
[[nodiscard]] int xfGetGroupPathSize(hid_t id, int& size);
// The object's path without its leading "/": 0, or -1 for the root or an
// identifier without a path.
[[nodiscard]] int xfGetGroupPath(hid_t id, std::string& path);

void XF_CREATE_GENERIC_GROUP(hid_t parent, std::string_view path, hid_t& groupId, XfStatus& err);
void XF_OPEN_GROUP(hid_t parent, std::string_view path, hid_t& groupId, XfStatus& err);
void XF_CLOSE_GROUP(hid_t groupId, XfStatus& err);
void XF_GET_GROUP_PATH_SIZE(hid_t id, int& size, XfStatus& err);
void XF_GET_GROUP_PATH(hid_t id, std::string& path, XfStatus& err);

}  // namespace hov
