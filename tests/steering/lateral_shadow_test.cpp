// The shadow of the wave grid's lateral sides: which side the waves come in across,
// from where the bed changes across it, which wet flow cells lie in its shadow and how
// far, and when a run says so again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "steering/lateral_shadow.h"
#include "steering/wave_to_flow_coefficients.h"
#include "steering_grids.h"

namespace hov {
namespace {

// A flow grid of 4 x 4 cells of 10 m (centres at x, y = 5, 15, 25, 35 m) under a wave
// grid of ni x nj cells of 10 m at (xorig, yorig), not turned; every flow cell wet, the
// waves of the run 1 m high everywhere, travelling at `dir` degrees in the wave grid's
// frame, marched with orientation imod; the still-water depth depth(i, j).
struct Shadowed : test::SteeringModel {
  Shadowed(int ni, int nj, double xorig, double yorig, int imod, double dir,
           const std::function<float(int, int)>& depth)
      : SteeringModel(4, 4, 10.0) {
    test::place_wave_grid(m, test::widths(ni, 10.0f), test::widths(nj, 10.0f), {0, 0, 0, 0, xorig, yorig});
    m.wave.names.depfile = "waves.dep";
    m.wave.imod = imod;
    m.flow.idry.assign(m.grid.ncellsD, 1);
    INTPCOEF_WAVFL(m);
    SteeringState& s = m.steer;
    s.ncycle = 1;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) s.depwav(i, j) = depth(i, j);
    waves(dir);
    out.str("");  // what the check says follows
    m.io.diag.create();
  }
  void waves(double dir) {
    SteeringState& s = m.steer;
    s.hgtwav.fill(1.0f);
    s.wunitxwav.fill(static_cast<float>(std::cos(dir * M_PI / 180.0)));
    s.wunitywav.fill(static_cast<float>(std::sin(dir * M_PI / 180.0)));
  }
};

const std::string kWarning = " WARNING: Wave run ";
std::string warning(int run, const std::string& side, const std::string& angle, int cells, const std::string& from,
                    const std::string& reach, const std::string& wider) {
  return kWarning + std::to_string(run) + ": the side of the wave grid of waves.dep along its " + side +
         " casts a shadow over " + std::to_string(cells) + " wet flow cells: the waves cross that side at " + angle +
         " degrees (their offshore mean direction) and the sea bed changes across it from its " + from +
         " on, so downwave of the line the waves follow from there they are the wave model's guess\n" +
         "   The shadow reaches " + reach + " m into the flow grid: the wave grid must reach at least " + wider +
         " m farther beyond its " + side + "\n";
}

// The wave grid of 8 x 6 cells from (-22, -10) (x -22 to 58 m, y -10 to 50 m) marched
// along x; the bed changes across the first and last rows from column 3 (x -2 to 8 m)
// on. Waves at 45 degrees cross the first row; from x = -2 m the line they follow is
// y = x - 8, and six centres lie below it: (15, 5), (25, 15), (35, 25) 2 m below,
// (25, 5), (35, 15) 12 m and (35, 5) 22 m: the wave grid must reach 22 m farther beyond
// its first row, and (35, 5) lies 22 cos 45 = 15.6 m from the line. Waves at -45 degrees
// cross the last row the same way (the line y = 48 - x). A march along y (orientation 1)
// over the same picture turned (a grid of 6 x 8 cells from (-10, -22), the bed changing
// across its last column from row 3 on, waves at 135 degrees) names the last column.
TEST(LateralShadow, TheSideTheWavesCrossShadowsTheWetCellsBeyondTheLineFromWhereTheBedChanges) {
  const auto across_rows = [](int i, int j) { return i >= 3 ? 5.0f + 0.1f * static_cast<float>(j) : 5.0f; };
  const auto across_columns = [](int i, int j) { return j >= 3 ? 5.0f + 0.1f * static_cast<float>(i) : 5.0f; };
  const auto along = [](int i, int) { return 5.0f + 0.1f * static_cast<float>(i); };
  const auto gently = [](int i, int j) { return i >= 3 ? 5.0f + 0.009f * static_cast<float>(j) : 5.0f; };
  struct Case {
    const char* name;
    int ni, nj;
    double xorig, yorig;
    int imod;
    double dir;
    std::function<float(int, int)> depth;
    std::string said;
  };
  const std::string first = "first row (j = 1)", last = "last row (j = 6)";
  const Case cases[] = {
      {"towards the last row", 8, 6, -22, -10, 0, 45, across_rows,
       warning(1, first, "45.0", 6, "column 3", "15.6", "22.0")},
      {"towards the first row", 8, 6, -22, -10, 0, -45, across_rows,
       warning(1, last, "45.0", 6, "column 3", "15.6", "22.0")},
      {"marched along y", 6, 8, -10, -22, 1, 135, across_columns,
       warning(1, "last column (i = 6)", "45.0", 6, "row 3", "15.6", "22.0")},
      {"a bed that changes only along the side", 8, 6, -22, -10, 0, 45, along, ""},
      {"a bed that changes across by less than 1 mm per metre", 8, 6, -22, -10, 0, 45, gently, ""},
      {"waves along the march", 8, 6, -22, -10, 0, 0, across_rows, ""},
      {"a bed that changes across only beyond the flow grid", 8, 6, -22, -10, 0, 45,
       [](int i, int j) { return i >= 7 ? 5.0f + 0.1f * static_cast<float>(j) : 5.0f; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shadowed g(c.ni, c.nj, c.xorig, c.yorig, c.imod, c.dir, c.depth);
    check_lateral_shadow(g.m);
    EXPECT_EQ(g.console(), c.said);
    EXPECT_EQ(g.diag(), c.said);
  }

  // Dry cells are not shadowed: with (35, 5) dry the shadow reaches 12 m past the line.
  Shadowed dry(8, 6, -22, -10, 0, 45, across_rows);
  dry.m.flow.idry(4) = 0;
  check_lateral_shadow(dry.m);
  EXPECT_EQ(dry.console(), warning(1, first, "45.0", 5, "column 3", "8.5", "12.0"));
}

// A side is named once; a later wave run names it again only when its shadow needs more
// than a wave cell more: at 60 degrees the line from x = -2 m is y = -10 + 1.732 (x + 2),
// ten centres lie below it, (35, 5) the farthest, 49.1 m across the side and
// 49.1 cos 60 = 24.5 m from the line.
TEST(LateralShadow, ASideIsNamedAgainOnlyForAWiderShadow) {
  Shadowed g(8, 6, -22, -10, 0, 45, [](int i, int j) { return i >= 3 ? 5.0f + 0.1f * static_cast<float>(j) : 5.0f; });
  check_lateral_shadow(g.m);
  const std::string once = warning(1, "first row (j = 1)", "45.0", 6, "column 3", "15.6", "22.0");
  EXPECT_EQ(g.console(), once);
  g.m.steer.ncycle = 2;
  g.waves(50.0);  // 29.1 m across the side: less than a wave cell more
  check_lateral_shadow(g.m);
  EXPECT_EQ(g.console(), once);
  g.m.steer.ncycle = 3;
  g.waves(60.0);
  check_lateral_shadow(g.m);
  const std::string again = warning(3, "first row (j = 1)", "60.0", 10, "column 3", "24.5", "49.1");
  EXPECT_EQ(g.console(), once + again);
  EXPECT_EQ(g.diag(), once + again);
}

}  // namespace
}  // namespace hov
