/*
 * Checks vegetation drag from the reading of the stem density to its effect on the momentum
 * sources. Every test starts from a four-cell model with drag switched on and a preset density, so
 * the drag tests need no dataset. Drag shows up as a decrease of sp, while the reading tests go
 * through VEG_INIT and cover both the loaded values and the stop on a failed read.
 */
#include <gtest/gtest.h>

#include "hydro/momentum_sources.h"
#include "hydro/vegetation.h"
#include "hydro_fixtures.h"
#include "support/expect_stop.h"
#include "support/grid_files.h"

namespace hov {
namespace {

using test::HydroModel;

// Four 10 m cells (area 100 m²) with the default stem (cdveg 0.75, factor 1,
// diameter 0.0064 m, height 1 m): a = 0.0024.
struct VegModel : HydroModel {
  VegModel() {
    test::build_grid(m, test::cartesian_cells(4, 1, 10.0));
    m.hydro.lveg = true;
    m.hydro.stemdens.assign(m.grid.ncellsD, 100.0f);
    // A nonzero start shows whether drag is added to sp or overwrites it.
    m.flow.sp.fill(-1.0f);
  }
};

TEST(VegetationDrag, StatedExamplesAndLimits) {
  VegModel t;
  Model& m = t.m;
  FlowState& f = m.flow;
  struct Case {
    float dens, h, uv, drop;
  };
  // The first two rows both give 6, since 1²/2 and the depth 0.5 are the same factor:
  // 0.24·0.5·0.5·100.
  const Case cases[] = {
      {100.0f, 2.0f, 0.5f, 6.0f},                    // 0.0024·100·1²/2·0.5·100
      {100.0f, 0.5f, 0.5f, 0.0024f * 100 * 0.5f * 0.5f * 100},  // h ≤ vegheight: a·N·h·uv·area
      {0.0f, 2.0f, 0.5f, 0.0f},                      // no stems
      {100.0f, 2.0f, 0.0f, 0.0f},                    // at rest
  };
  for (int c = 1; c <= 4; ++c) {
    m.hydro.stemdens(c) = cases[c - 1].dens;
    f.h(c) = cases[c - 1].h;
    f.uv(c) = cases[c - 1].uv;
  }
  VEG_DRAG(m);
  // Cells 1 and 2 end at -1 - 6 = -7; cells 3 and 4 keep -1.
  for (int c = 1; c <= 4; ++c) EXPECT_NEAR(f.sp(c), -1.0f - cases[c - 1].drop, 1e-5f) << "cell " << c;
}

TEST(VegetationDrag, EnteredByTheMomentumSourcesOnlyWhenOn) {
  VegModel t;
  Model& m = t.m;
  FlowState& f = m.flow;
  m.run.dtime = 10.0f;
  f.h.fill(2.0f);
  f.h1.fill(2.0f);
  f.uv.fill(0.5f);
  f.su.fill(0.0f);
  f.sp.fill(0.0f);
  SOURCE_U(m);
  const float with = f.sp(1);
  m.hydro.lveg = false;
  // Cleared again so that the second call starts from the same sp as the first.
  f.sp.fill(0.0f);
  SOURCE_V(m);
  // Subtracting cancels what both sources give sp alike, leaving the drag of 0.24·1²/2·0.5·100 =
  // 6.
  EXPECT_NEAR(with - f.sp(1), -6.0f, 1e-5f);
}

TEST(VegetationInit, ReadsTheStemDensityOntoTheCells) {
  VegModel t;
  Model& m = t.m;
  const std::string file = t.dir.file("veg.h5");
  test::write_scalar_dataset(file, "Datasets/Stems", {0.0}, {{10.0f, 20.0f, 30.0f, 40.0f}});
  m.hydro.stemdensfile = file;
  m.hydro.stemdenspath = "Datasets/Stems";
  VEG_INIT(m);
  ASSERT_EQ(m.hydro.stemdens.size(), m.grid.ncellsD);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(m.hydro.stemdens(c), 10.0f * static_cast<float>(c));
  // Ghost cells held 100 from the fixture, so zero here proves the whole array was replaced.
  for (int c = 5; c <= m.grid.ncellsD; ++c) EXPECT_EQ(m.hydro.stemdens(c), 0.0f);
}

TEST(VegetationInit, AnUnreadableDatasetStopsNamingFileAndPath) {
  struct Case {
    std::string file, path;
  };
  VegModel probe;
  const std::string good = probe.dir.file("veg.h5");
  test::write_scalar_dataset(good, "Datasets/Stems", {0.0}, {{1.0f, 2.0f, 3.0f, 4.0f}});
  const Case cases[] = {{probe.dir.file("missing.h5"), "Datasets/Stems"}, {good, "Datasets/Nothing"}};
  for (const Case& c : cases) {
    // A fresh model per case keeps the earlier case's messages out of the console and diag texts.
    VegModel t;
    t.m.hydro.stemdensfile = c.file;
    t.m.hydro.stemdenspath = c.path;
    const RunStop stop = test::expect_stop([&] { VEG_INIT(t.m); });
    EXPECT_NE(stop.status(), 0);
    EXPECT_EQ(stop.file(), c.file);
    const std::string text = "ERROR: Could not read the vegetation stem density dataset\n"
                             "        File: " + c.file + "\n        Path: " + c.path + "\n";
    EXPECT_NE(t.console().find(text), std::string::npos) << t.console();
    EXPECT_NE(t.diag().find(text), std::string::npos) << t.diag();
  }
}

}  // namespace
}  // namespace hov
