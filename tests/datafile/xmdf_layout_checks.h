// Checks shared by the tests of the mesh and grid layouts.
#pragma once

#include <string>

#include "datafile/xmdf_fixture.h"

namespace hov::test {

// A "create" and a "get" operation of one property subgroup of a mesh or grid.
struct PropertyGroupPair {
  void (*create)(hid_t, hid_t&, XfStatus&);
  void (*get)(hid_t, hid_t&, XfStatus&);
  const char* path;  // where the subgroup must stand
};

// "get" on an owner without the subgroup creates it, of kind "PROPERTIES";
// "create" then opens that same group (twice, to show no second one appears).
inline void expect_property_group_pair(hid_t owner, const PropertyGroupPair& p) {
  SCOPED_TRACE(p.path);
  for (auto op : {p.get, p.create, p.create}) {
    hid_t prop = -1;
    XfStatus err = -1;
    op(owner, prop, err);
    ASSERT_GT(err, 0);
    EXPECT_EQ(err, prop);
    std::string where;
    EXPECT_EQ(xfGetGroupPath(prop, where), 0);
    EXPECT_EQ(where, p.path);
    EXPECT_TRUE(xfpIsGroupOfType(prop, "PROPERTIES"));
    EXPECT_GE(xfCloseGroup(prop), 0);
  }
}

}  // namespace hov::test
