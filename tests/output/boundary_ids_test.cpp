#include "output/boundary_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/xmdf.h"
#include "output_fixture.h"

namespace hov {
namespace {

using test::OutputFixture;

// The values of the one step of Boundaries/<name> in the solution file, per grid record.
std::vector<float> record_values(const std::string& file, const std::string& name, int n) {
  std::vector<float> v(static_cast<std::size_t>(n), -1.0f);
  XfStatus st = 0;
  hid_t f = -1, g = -1;
  XF_OPEN_FILE(file, true, f, st);
  EXPECT_GE(st, 0);
  XF_OPEN_GROUP(f, "Boundaries/" + name, g, st);
  EXPECT_GE(st, 0) << name;
  if (st >= 0) {
    XF_READ_SCALAR_VALUES_TIMESTEP(g, 1, n, v, st);
    EXPECT_GE(st, 0) << name;
    XF_CLOSE_GROUP(g, st);
  }
  XF_CLOSE_FILE(f, st);
  return v;
}

Array1<int> cells(const std::vector<int>& ids) {
  Array1<int> a(static_cast<std::ptrdiff_t>(ids.size()));
  for (std::size_t k = 0; k < ids.size(); ++k) a(static_cast<std::ptrdiff_t>(k) + 1) = ids[k];
  return a;
}

// A boundary list of groups: group g owns entries ptr(g-1)+1 .. ptr(g).
void boundary_list(int& n, Array1<int>& ptr, Array1<int>& list, const std::vector<std::vector<int>>& groups) {
  n = static_cast<int>(groups.size());
  ptr.assign(n + 1, 0, 0);
  std::vector<int> all;
  for (int g = 1; g <= n; ++g) {
    all.insert(all.end(), groups[static_cast<std::size_t>(g - 1)].begin(),
               groups[static_cast<std::size_t>(g - 1)].end());
    ptr(g) = static_cast<int>(all.size());
  }
  list = cells(all);
}

// Each kind of boundary marks its cells with 1, every other cell 0 (dry cells too);
// records without a cell hold -999. The keyboard wait reads one line when the console
// is interactive and none otherwise.
TEST(BoundaryIds, FourKindsOfBoundaryCells) {
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive);
    OutputFixture f;
    f.in.str("go on\nnext\n");
    f.m.io.con = Console(f.in, f.out, interactive);
    BoundaryState& b = f.m.bnd;
    b.nwallbnd = 3;
    b.iwallbnd_cell = cells({1, 2, 2});                           // cell 2 has two wall faces
    boundary_list(b.nqbnd, b.iqbnd_ptr, b.iqbnd_cell, {{4, 5}});  // cell 5 is dry
    boundary_list(b.nwsebnd, b.iwsebnd_ptr, b.iwsebnd_cell, {{9}, {10}});
    boundary_list(b.ncsbnd, b.icsbnd_ptr, b.icsbnd_cell, {});  // no cross-shore strings
    f.m.run.timehrs = 0.5;
    write_boundary_ids(f.m);

    // Records 2 and 7 hold no cell; record r holds cell r - (r > 2) - (r > 7).
    const std::vector<float> land = {1, -999, 1, 0, 0, 0, -999, 0, 0, 0, 0, 0};
    const std::vector<float> river = {0, -999, 0, 0, 1, 1, -999, 0, 0, 0, 0, 0};
    const std::vector<float> wse = {0, -999, 0, 0, 0, 0, -999, 0, 0, 0, 1, 1};
    const std::vector<float> wav = {0, -999, 0, 0, 0, 0, -999, 0, 0, 0, 0, 0};
    EXPECT_EQ(record_values(f.m.run.solfile, "Land_BC", 12), land);
    EXPECT_EQ(record_values(f.m.run.solfile, "River_BC", 12), river);
    EXPECT_EQ(record_values(f.m.run.solfile, "WSE_BC", 12), wse);
    EXPECT_EQ(record_values(f.m.run.solfile, "WAV_BC", 12), wav);
    std::string rest;
    f.m.io.con.read_line(rest);
    EXPECT_EQ(rest, interactive ? "next" : "go on");
  }
}

}  // namespace
}  // namespace hov
