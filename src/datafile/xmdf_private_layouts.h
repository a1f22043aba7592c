// Private helpers shared by the layout families of the data-file library that
// the models themselves do not use (coordinate systems, geometric paths,
// multi-dataset groups, meshes, grids).
#pragma once

#include <hdf5.h>

#include <string>

#include "datafile/xmdf_private.h"

namespace hov {

// Opens the group at path below parent (quietly: its absence is expected) and
// creates the missing components, the last of kind "PROPERTIES", when it does
// not open. Stores and returns the id, or a negative status.
[[nodiscard]] hid_t xfpOpenOrCreatePropertyGroup(hid_t parent, const std::string& path, hid_t& propId);

namespace xfdetail {

// One-element attributes: the readers' and writers' statuses of
// xfpReadAttributeInt/Double and xfpWriteAttributeInt/Double (an int attribute
// is created or rewritten, a double one only created).
[[nodiscard]] int read_int_attribute(hid_t object, const char* name, int& value);
[[nodiscard]] int read_double_attribute(hid_t object, const char* name, double& value);
[[nodiscard]] int write_int_attribute(hid_t object, const char* name, int value);
[[nodiscard]] int write_double_attribute(hid_t object, const char* name, double value);

}  // namespace xfdetail

}  // namespace hov
