// Private helpers shared by the layout families: property subgroups opened or
// created on demand.
#include "datafile/xmdf_private_layouts.h"

namespace hov {

using namespace xfdetail;

hid_t xfpOpenOrCreatePropertyGroup(hid_t parent, const std::string& path, hid_t& propId) {
  {
    Hdf5ErrorsOff quiet;
    propId = H5Gopen2(parent, path.c_str(), H5P_DEFAULT);
  }
  if (propId < 0) propId = xfpCreateGroupPath(parent, path, "PROPERTIES");
  return propId;
}

}  // namespace hov
