// Private helpers shared by the layout families: property subgroups opened or
// created on demand, one-element attributes.
#include "datafile/xmdf_private_layouts.h"

namespace hov {

using namespace xfdetail;

hid_t xfpOpenOrCreatePropertyGroup(hid_t parent, const std::string& path, hid_t& propId) {
  {
    // Errors are silenced only for the probing open. The guard's scope ends before the creation
    // below, so a failure there is not hidden by it.
    Hdf5ErrorsOff quiet;
    propId = H5Gopen2(parent, path.c_str(), H5P_DEFAULT);
  }
  if (propId < 0) propId = xfpCreateGroupPath(parent, path, "PROPERTIES");
  return propId;
}

namespace xfdetail {

int read_int_attribute(hid_t object, const char* name, int& value) {
  // The count of 1 accepts a scalar or a one-element rank-1 attribute.
  return xfpReadAttributeInt(object, name, 1, std::span(&value, 1));
}

int read_double_attribute(hid_t object, const char* name, double& value) {
  return xfpReadAttributeDouble(object, name, 1, std::span(&value, 1));
}

int write_int_attribute(hid_t object, const char* name, int value) {
  // The span points at the by-value parameter, which lives until the write has returned.
  return xfpWriteAttributeInt(object, name, 1, std::span(&value, 1));
}

int write_double_attribute(hid_t object, const char* name, double value) {
  // Fails when the attribute already exists, unlike the int version.
  return xfpWriteAttributeDouble(object, name, 1, std::span(&value, 1));
}

}  // namespace xfdetail

}  // namespace hov
