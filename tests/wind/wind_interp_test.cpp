// Locating the cells in the wind grid, the bilinear weights, and their cache.
#include "wind/wind_interp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "wind/wind_setup.h"
#include "wind_fixture.h"

namespace hov {
namespace {

using test::WindRun;

// A wind grid of rows x cols nodes at node(i, j) = origin + (j-1) a + (i-1) b
// (a parallelogram grid), set straight into the wind state with the cache
// file in the run's folder.
void parallelogram_grid(Model& m, const std::string& folder, int rows, int cols, float x0, float y0, float ax,
                        float ay, float bx, float by) {
  WindState& w = m.wind;
  w.lwindfld = true;
  w.nrowwnd = rows;
  w.ncolwnd = cols;
  w.intpfile = folder + "Intpcoef_wndfl.bin";
  WIND_ALLOC(m);
  w.xwnd.assign(rows, cols);
  w.ywnd.assign(rows, cols);
  for (int j = 1; j <= cols; ++j)
    for (int i = 1; i <= rows; ++i) {
      w.xwnd(i, j) = x0 + static_cast<float>(j - 1) * ax + static_cast<float>(i - 1) * bx;
      w.ywnd(i, j) = y0 + static_cast<float>(j - 1) * ay + static_cast<float>(i - 1) * by;
    }
  w.uwnd.assign(rows, cols);
  w.vwnd.assign(rows, cols);
  w.pwnd.assign(rows, cols);
  w.pressatm.assign(m.grid.ncellsD);
}

// f = a + b x + c y on the nodes of a field, and its exactness at every cell.
void expect_linear_exact(Model& m) {
  WindState& w = m.wind;
  auto f = [](float x, float y) { return 3.0f + 0.02f * x - 0.05f * y; };
  for (int j = 1; j <= w.ncolwnd; ++j)
    for (int i = 1; i <= w.nrowwnd; ++i) w.pwnd(i, j) = f(w.xwnd(i, j), w.ywnd(i, j));
  PRES_INTERP(m);
  for (int n = 1; n <= m.grid.ncells; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NE(w.iwndcell(n, 1), 0);
    const float want = f(m.grid.x(n), m.grid.y(n));
    EXPECT_NEAR(w.pressatm(n), want, 1e-5 * std::fabs(want));
    EXPECT_GE(w.wndfrac(n, 1), 0.0f);
    EXPECT_LE(w.wndfrac(n, 1), 1.0f);
  }
}

TEST(WindInterpolation, LinearFieldIsExactOnRegularAndRotatedGrids) {
  WindRun regular(6, 5, 10.0f, 10.0f);  // cells 0..60 x 0..50
  // Rows run south from y0 as the grid-parameter card places them.
  parallelogram_grid(regular.m, regular.folder, 5, 6, -7.0f, 58.0f, 13.0f, 0.0f, 0.0f, -14.0f);
  WIND_INTPCOEF(regular.m);
  expect_linear_exact(regular.m);

  // Turned by atan(1/2): sides (10, 5) and (-5, 10). The cell centres lie at
  // fractions 0.1, 0.3, ... 0.9 of their quadrilaterals, clear of the 2 % band
  // in which a point just outside a quadrilateral searched earlier is taken by it.
  WindRun rotated(6, 5, 10.0f, 10.0f);
  parallelogram_grid(rotated.m, rotated.folder, 10, 10, -5.5f, -26.5f, 10.0f, 5.0f, -5.0f, 10.0f);
  WIND_INTPCOEF(rotated.m);
  expect_linear_exact(rotated.m);
}

TEST(WindInterpolation, NodeCases) {
  // Cell centres at 5, 15, 25, 35 (x) and 5, 15, 25 (y).
  WindRun run(4, 3, 10.0f, 10.0f);
  WindState& w = run.m.wind;
  // Nodes every 10 m from (5, 25) with rows running south: cell centres on nodes.
  parallelogram_grid(run.m, run.folder, 3, 4, 5.0f, 25.0f, 10.0f, 0.0f, 0.0f, -10.0f);
  WIND_INTPCOEF(run.m);
  const int on11 = test::cartesian_cell(4, 1, 3);  // (5, 25): node (1, 1)
  EXPECT_EQ(w.iwndcell(on11, 1), 1);
  EXPECT_EQ(w.iwndcell(on11, 2), 1);
  EXPECT_EQ(w.wndfrac(on11, 1), 0.0f);
  EXPECT_EQ(w.wndfrac(on11, 2), 0.0f);
  const int on22 = test::cartesian_cell(4, 2, 2);  // (15, 15): interior node (2, 2), taken by quadrilateral (1, 1)
  EXPECT_EQ(w.iwndcell(on22, 1), 1);
  EXPECT_EQ(w.iwndcell(on22, 2), 1);
  EXPECT_FLOAT_EQ(w.wndfrac(on22, 1), 1.0f);
  EXPECT_FLOAT_EQ(w.wndfrac(on22, 2), 1.0f);

  WindRun middle(2, 2, 10.0f, 10.0f);  // centres (5, 5), (15, 5), (5, 15), (15, 15)
  parallelogram_grid(middle.m, middle.folder, 3, 3, 0.0f, 20.0f, 10.0f, 0.0f, 0.0f, -10.0f);
  WIND_INTPCOEF(middle.m);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FLOAT_EQ(middle.m.wind.wndfrac(n, 1), 0.5f);
    EXPECT_FLOAT_EQ(middle.m.wind.wndfrac(n, 2), 0.5f);
  }
  EXPECT_EQ(middle.m.wind.iwndcell(1, 1), 2);  // (5, 5) lies in the southern row of quadrilaterals
  EXPECT_EQ(middle.m.wind.iwndcell(1, 2), 1);
}

TEST(WindInterpolation, CellOutsideTheGridGetsNothingAfterWideningTheSearch) {
  WindRun run(6, 1, 10.0f, 10.0f);  // centres x = 5..55, y = 5
  // Nodes cover x 0..40 only: the last two cells lie outside.
  parallelogram_grid(run.m, run.folder, 2, 5, 0.0f, 10.0f, 10.0f, 0.0f, 0.0f, -10.0f);
  WIND_INTPCOEF(run.m);
  WindState& w = run.m.wind;
  EXPECT_EQ(w.iwndcell(4, 2), 4);
  EXPECT_EQ(w.iwndcell(5, 1), 0);
  EXPECT_EQ(w.iwndcell(6, 1), 0);
  w.uwnd.fill(7.0f);
  w.vwnd.fill(-2.0f);
  WIND_INTERP(run.m);
  EXPECT_EQ(w.wndx(3), 7.0f);
  EXPECT_EQ(w.wndx(5), 0.0f);
  EXPECT_EQ(w.wndy(6), 0.0f);
  const std::string diag = run.diag();
  // Cell 5 after cell 4 in (1, 4): the window (1, 1, 3, 4) widens once to the whole grid.
  EXPECT_NE(diag.find(" expand search: 1 1 2 4\n"), std::string::npos) << diag;
  EXPECT_NE(diag.find(" no wind grid cell found for HOV cell n,x,y = 5 45 5\n"), std::string::npos) << diag;
  EXPECT_NE(diag.find(" no wind grid cell found for HOV cell n,x,y = 6 55 5\n"), std::string::npos) << diag;
  EXPECT_EQ(run.console().find("expand search"), std::string::npos);  // the diagnostics file alone
}

// The cache: a second run reads it; a cache of another version, a truncated
// one and one of a moved grid of the same sizes are rebuilt.
TEST(WindInterpolationCache, ReusedAndRebuilt) {
  auto setup = [](WindRun& run, float shift) {
    parallelogram_grid(run.m, run.folder, 4, 5, -1.0f + shift, 31.0f, 10.0f, 0.0f, 0.0f, -10.0f);
  };
  auto weights = [](const Model& m) {
    std::vector<float> v;
    for (int n = 1; n <= m.grid.ncellsD; ++n)
      v.insert(v.end(), {static_cast<float>(m.wind.iwndcell(n, 1)), static_cast<float>(m.wind.iwndcell(n, 2)),
                         m.wind.wndfrac(n, 1), m.wind.wndfrac(n, 2)});
    return v;
  };
  const std::string reading = "\nReading wind-to-flow interpolation coefficients\n\n";
  const std::string calculating = "\nCalculating wind-to-flow interpolation coefficients\n\n";
  WindRun first(3, 3, 10.0f, 10.0f);
  setup(first, 0.0f);
  WIND_INTPCOEF(first.m);
  EXPECT_EQ(first.console(), calculating + "\n Saving wind-to-flow interpolation coefficients\n\n");
  const std::string cache = first.m.wind.intpfile;
  const auto size = std::filesystem::file_size(cache);
  EXPECT_EQ(size, 36u + 32u * static_cast<unsigned>(first.m.grid.ncellsD) + 16u);  // the records and the fingerprint

  auto second_run = [&](float shift) {
    auto run = std::make_unique<WindRun>(3, 3, 10.0f, 10.0f);
    run->m.run.flowpath = first.folder;
    setup(*run, shift);
    run->m.wind.intpfile = cache;
    WIND_INTPCOEF(run->m);
    return run;
  };
  auto again = second_run(0.0f);
  EXPECT_EQ(again->console(), reading);
  EXPECT_EQ(weights(again->m), weights(first.m));

  auto moved = second_run(2.0f);  // the same sizes, nodes 2 m further east
  EXPECT_EQ(moved->console().find("Calculating"), 1u) << moved->console();
  EXPECT_NE(weights(moved->m), weights(first.m));
  EXPECT_EQ(second_run(2.0f)->console(), reading);  // the rebuilt cache serves the moved grid

  {  // version 1
    std::fstream f(cache, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const char one[4] = {1, 0, 0, 0};
    f.write(one, 4);
  }
  EXPECT_EQ(second_run(2.0f)->console().find("Calculating"), 1u);
  std::filesystem::resize_file(cache, size - 20);  // truncated
  auto truncated = second_run(2.0f);
  EXPECT_EQ(truncated->console().find("Calculating"), 1u);
  EXPECT_EQ(weights(truncated->m), weights(moved->m));
  EXPECT_EQ(std::filesystem::file_size(cache), size);
}

TEST(WindInterpolationCache, UnwritableCacheWarnsAndTheRunGoesOn) {
  WindRun run(3, 3, 10.0f, 10.0f);
  parallelogram_grid(run.m, run.folder, 4, 5, -1.0f, 31.0f, 10.0f, 0.0f, 0.0f, -10.0f);
  run.m.wind.intpfile = run.folder + "no such folder/Intpcoef_wndfl.bin";
  WIND_INTPCOEF(run.m);
  EXPECT_NE(run.diag().find(" WARNING: Could not write the wind-to-flow interpolation coefficients to " +
                            run.m.wind.intpfile + "; the run goes on with the computed coefficients\n"),
            std::string::npos)
      << run.diag();
  EXPECT_EQ(run.m.wind.iwndcell(1, 1), 3);
}

}  // namespace
}  // namespace hov
