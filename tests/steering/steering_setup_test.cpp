// The steering set-up: the wave forcing fields' start values and the two grids'
// positions in each other's frame.
#include "steering/steering_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "steering_fixture.h"

namespace hov {
namespace {

using test::SteeringGrid;

// The steering's arrays at their start values; the wave forcing itself, allocated by the
// start-up before a hot start reads the levels of the run it continues into it, is left
// as it is: the levels a hot start read survive.
TEST(AllocWaveForcing, StartValues) {
  SteeringGrid t(3, 2);
  Model& m = t.m;
  // Beds around the drying depth (0.02 m): deeper than it is wet.
  const float beds[6] = {-5.0f, -0.02f, -0.021f, 0.5f, 0.0f, -1.0f};
  for (int c = 1; c <= 6; ++c) m.flow.zb(c) = beds[c - 1];
  WaveForcing& wf = m.flow.waves;
  wf.tswave1 = 3600.0;
  wf.waveh1(2) = 1.5f;
  wf.wbrk2(3) = 1.0f;
  ALLOC_WAVE_FORCING(m);
  const SteeringState& s = m.steer;
  const int nd = m.grid.ncellsD;
  ASSERT_GT(nd, 6);
  for (const Array1<float>* a : {&s.xcellwav, &s.ycellwav, &s.wavedir}) {
    ASSERT_EQ(a->size(), nd);
    for (int i = 1; i <= nd; ++i) EXPECT_EQ((*a)(i), 0.0f);
  }
  EXPECT_EQ(wf.tswave1, 3600.0);
  EXPECT_EQ(wf.waveh1(2), 1.5f);
  EXPECT_EQ(wf.wbrk2(3), 1.0f);
  EXPECT_EQ(wf.waveh1.size(), nd);
  EXPECT_EQ(s.iwavfl.extent(1), nd);
  EXPECT_EQ(s.iwavfl.extent(2), 2);
  EXPECT_EQ(s.wwavfl.extent(2), 4);
  const float wet[6] = {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.wetwav(c), wet[c - 1]) << "cell " << c;
  for (int c = 7; c <= nd; ++c) EXPECT_EQ(s.wetwav(c), 0.0f) << "ghost cell " << c;  // beds at -5 m, but ghosts
}

// A wave grid of ni x nj cells with widths 10, 12, 14, ... along x and 8, 9, 10, ...
// along y, its depth 3 + i + 10 j, origin (xo, yo), azimuth az.
void wave_grid(Model& m, int ni, int nj, float xo, float yo, float az) {
  WaveState& w = m.wave;
  w.ni = ni;
  w.nj = nj;
  w.dxa.assign(ni + 2, 99.0f);  // longer than the grid, as the model's own are
  w.dya.assign(nj + 2, 99.0f);
  for (int i = 1; i <= ni; ++i) w.dxa(i) = 10.0f + 2.0f * static_cast<float>(i - 1);
  for (int j = 1; j <= nj; ++j) w.dya(j) = 8.0f + static_cast<float>(j - 1);
  w.depin.assign(ni, nj, 0.0f);
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) w.depin(i, j) = 3.0f + static_cast<float>(i) + 10.0f * static_cast<float>(j);
  w.xorig = xo;
  w.yorig = yo;
  w.azimuth = az;
}

// World position (64 bits) of a point given in a grid's own frame.
void to_world(double xo, double yo, double angle_deg, double x, double y, double& X, double& Y) {
  const double a = angle_deg * std::numbers::pi / 180.0;
  X = xo + x * std::cos(a) - y * std::sin(a);
  Y = yo + x * std::sin(a) + y * std::cos(a);
}

TEST(SteerSetup, TurnedGridsMapIntoEachOthersFrameAndBack) {
  SteeringGrid t(5, 4, 10.0f);
  Model& m = t.m;
  m.grid.anglefl = 30.0f;
  m.grid.xoriginfl = 1000.0f;
  m.grid.yoriginfl = 2000.0f;
  wave_grid(m, 6, 5, 990.0f, 1960.0f, -15.0f);
  STEER_SETUP(m);
  const SteeringState& s = m.steer;
  const GridState& g = m.grid;
  EXPECT_EQ(s.niw, 6);
  EXPECT_EQ(s.njw, 5);
  EXPECT_EQ(s.nijw, 30);

  // Column and row centres from the widths.
  double xc = 0.0;
  for (int i = 1; i <= 6; ++i) {
    const double wd = 10.0 + 2.0 * (i - 1);
    EXPECT_NEAR(s.xcolwav(i), xc + 0.5 * wd, 1e-5);
    EXPECT_EQ(s.dxwav(i), static_cast<float>(wd));
    xc += wd;
  }
  double yc = 0.0;
  for (int j = 1; j <= 5; ++j) {
    const double wd = 8.0 + (j - 1);
    EXPECT_NEAR(s.yrowwav(j), yc + 0.5 * wd, 1e-5);
    yc += wd;
  }

  const GridFrames frames = grid_frames(m);
  for (int c = 1; c <= g.ncellsD; ++c) {
    // The cell's world position seen from the wave grid's origin along its axes.
    double X = 0.0, Y = 0.0;
    to_world(1000.0, 2000.0, 30.0, g.x(c), g.y(c), X, Y);
    const double az = -15.0 * std::numbers::pi / 180.0;
    const double xw = (X - 990.0) * std::cos(az) + (Y - 1960.0) * std::sin(az);
    const double yw = -(X - 990.0) * std::sin(az) + (Y - 1960.0) * std::cos(az);
    EXPECT_NEAR(s.xcellwav(c), xw, 1e-4) << "cell " << c;
    EXPECT_NEAR(s.ycellwav(c), yw, 1e-4) << "cell " << c;
    // And back into the flow frame.
    double x = 0.0, y = 0.0;
    frames.wave_to_flow(s.xcellwav(c), s.ycellwav(c), x, y);
    EXPECT_NEAR(x, g.x(c), 1e-4) << "cell " << c;
    EXPECT_NEAR(y, g.y(c), 1e-4) << "cell " << c;
  }
  for (int j = 1; j <= 5; ++j) {
    for (int i = 1; i <= 6; ++i) {
      double X = 0.0, Y = 0.0, Xf = 0.0, Yf = 0.0;
      to_world(990.0, 1960.0, -15.0, s.xcolwav(i), s.yrowwav(j), X, Y);
      to_world(1000.0, 2000.0, 30.0, s.xwav(i, j), s.ywav(i, j), Xf, Yf);
      EXPECT_NEAR(Xf, X, 1e-4) << i << "," << j;
      EXPECT_NEAR(Yf, Y, 1e-4) << i << "," << j;
      EXPECT_EQ(s.depwav(i, j), m.wave.depin(i, j));
    }
  }
}

TEST(SteerSetup, GridsWithoutTurnOrShiftCoincide) {
  SteeringGrid t(4, 3, 10.0f);
  Model& m = t.m;
  m.grid.xoriginfl = m.grid.yoriginfl = 500.0f;
  wave_grid(m, 4, 3, 500.0f, 500.0f, 0.0f);
  STEER_SETUP(m);
  const SteeringState& s = m.steer;
  for (int c = 1; c <= m.grid.ncellsD; ++c) {
    EXPECT_EQ(s.xcellwav(c), m.grid.x(c));
    EXPECT_EQ(s.ycellwav(c), m.grid.y(c));
  }
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(s.xwav(i, j), s.xcolwav(i));
      EXPECT_EQ(s.ywav(i, j), s.yrowwav(j));
    }
  }
}

TEST(SteerSetup, CacheNamesWaveGridArraysAndTheStartDepth) {
  struct Case {
    const char* simdir;
    const char* flowpath;
    bool sediment;
  };
  for (const Case c : {Case{"", "", false}, Case{"waves/", "C:\\flow\\", true}}) {
    SteeringGrid t;
    Model& m = t.m;
    m.run.simdir = c.simdir;
    m.run.flowpath = c.flowpath;
    m.sed.lsediment = c.sediment;
    wave_grid(m, 3, 2, 0.0f, 0.0f, 0.0f);
    STEER_SETUP(m);
    const SteeringState& s = m.steer;
    const WaveForcing& wf = m.flow.waves;
    EXPECT_EQ(s.wavflfile, std::string(c.simdir) + "Intpcoef_wavfl.bin");
    EXPECT_EQ(s.flwavfile, std::string(c.flowpath) + "Intpcoef_flwav.bin");
    for (const Array2<float>* a : {&s.uwav, &s.vwav, &s.etawav, &s.strxwav, &s.strywav, &s.hgtwav, &s.perwav,
                                   &s.brkwav, &s.disswav, &s.wunitxwav, &s.wunitywav}) {
      ASSERT_EQ(a->extent(1), 3);
      ASSERT_EQ(a->extent(2), 2);
      for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) EXPECT_EQ((*a)(i, j), 0.0f);
    }
    // The flow-to-wave stencils: a count (slot 0) and four cells and weights per node.
    EXPECT_EQ(s.iflwav.lbound(3), 0);
    EXPECT_EQ(s.iflwav.extent(3), 5);
    EXPECT_EQ(s.wflwav.extent(3), 4);
    EXPECT_EQ(s.iflwav(3, 2, 0), 0);
    if (c.sediment) {
      ASSERT_EQ(s.depwav0.extent(1), 3);
      for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.depwav0(i, j), m.wave.depin(i, j));
    } else {
      EXPECT_TRUE(s.depwav0.empty());
    }
    EXPECT_EQ(s.wetwav.size(), m.grid.ncellsD);  // ALLOC_WAVE_FORCING ran
    EXPECT_EQ(wf.waveh.size(), m.grid.ncellsD);
  }
}

}  // namespace
}  // namespace hov
