// The wave-to-flow transfer: the take-over by the step's orientation, the surf-zone
// masks, and the forcing and direction turned into the flow grid's axes.
#include "steering/wave_to_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "steering/grid_transfer.h"
#include "steering/wave_to_flow_coefficients.h"
#include "steering_grids.h"

namespace hov {
namespace {

// A flow grid of 6 x 4 cells of 10 m under a wave grid of 6 x 4 nodes of 10 m (node on
// every cell centre; the wave grid turned by `azimuth`, the flow grid by `anglefl` about
// the same origin, so that only the axes differ), and the wave model's result fields of
// a step turned by imod, filled by fn(i', j') in the step's own indices.
struct Results : test::SteeringModel {
  Results(int imod, double anglefl = 0.0, double azimuth = 0.0) : SteeringModel(6, 4, 10.0) {
    test::place_wave_grid(m, test::widths(6, 10.0f), test::widths(4, 10.0f), {anglefl, 0, 0, anglefl, 0, 0});
    INTPCOEF_WAVFL(m);
    m.wave.azimuth = static_cast<float>(azimuth);
    WaveState& w = m.wave;
    w.imod = imod;
    const int n1 = imod % 2 == 0 ? 6 : 4, n2 = imod % 2 == 0 ? 4 : 6;
    for (Array2<float>* a : {&w.wheight, &w.wperiod, &w.wdirec, &w.rsgx, &w.rsgy}) a->assign(n1, n2, 0.0f);
    w.ibr.assign(n1, n2, 1);
    w.wheight.fill(1.0f);
    w.wperiod.fill(8.0f);
    m.flow.iwavflux = 0;
  }
  void fill(Array2<float>& a, const std::function<float(int, int)>& fn) {
    for (int j = 1; j <= a.extent(2); ++j)
      for (int i = 1; i <= a.extent(1); ++i) a(i, j) = fn(i, j);
  }
};

TEST(GetWave, TakesTheResultsOverByTheStepsOrientation) {
  for (int imod = 0; imod <= 3; ++imod) {
    Results r(imod);
    r.fill(r.m.wave.wheight, [](int i, int j) { return static_cast<float>(100 * i + j); });
    GETWAVE(r.m);
    const SteeringState& s = r.m.steer;
    const WaveForcing& wf = r.m.flow.waves;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 6; ++i) {
        // (i', j') = (i, j), (j, niw + 1 - i), (niw + 1 - i, njw + 1 - j), (njw + 1 - j, i).
        const int ip[4] = {i, j, 7 - i, 5 - j}, jp[4] = {j, 7 - i, 5 - j, i};
        EXPECT_EQ(s.hgtwav(i, j), static_cast<float>(100 * ip[imod] + jp[imod])) << imod << " " << i << " " << j;
        // Every cell centre is a node: the height arrives unchanged.
        EXPECT_EQ(wf.waveh2((j - 1) * 6 + i), s.hgtwav(i, j));
      }
    const std::string out = r.console();
    EXPECT_NE(out.find(" Starting wave-to-flow interpolation\n  imod=  " + std::to_string(imod) +
                       "\n Wave-to-flow interpolation complete\n"),
              std::string::npos)
        << out;
  }
}

TEST(GetWave, ForcingLeavesTheMarchAxesAndDirectionsTheWaveGridsForTheFlowGrids) {
  // Forcing (0.2, -0.1) in the march's axes; with the grids' axes alike it arrives as
  // (x', y'), (-y', x'), (-x', -y'), (y', -x') for imod 0..3.
  const float expected[4][2] = {{0.2f, -0.1f}, {0.1f, 0.2f}, {-0.2f, 0.1f}, {-0.1f, -0.2f}};
  for (const double anglefl : {0.0, 25.0}) {
    for (int imod = 0; imod <= 3; ++imod) {
      // The wave grid's axes turned by 25 degrees less than the flow grid's: a forcing
      // of the wave grid's axes is seen turned by -25 degrees in the flow grid's.
      const double azimuth = anglefl == 0.0 ? 0.0 : anglefl - 25.0;
      Results r(imod, anglefl, azimuth);
      r.m.wave.rsgx.fill(0.2f);
      r.m.wave.rsgy.fill(-0.1f);
      r.m.wave.wdirec.fill(40.0f);  // degrees from the unturned wave grid's x axis, whatever imod
      GETWAVE(r.m);
      const WaveForcing& wf = r.m.flow.waves;
      const double turn = (anglefl - azimuth) * M_PI / 180.0;
      const double fx = expected[imod][0], fy = expected[imod][1];
      const double dir = (40.0 + azimuth - anglefl) * M_PI / 180.0;  // the world direction less anglefl
      for (int c = 1; c <= r.m.grid.ncells; ++c) {
        EXPECT_NEAR(wf.wavestrx2(c), fx * std::cos(turn) + fy * std::sin(turn), 1e-6) << imod << " " << c;
        EXPECT_NEAR(wf.wavestry2(c), -fx * std::sin(turn) + fy * std::cos(turn), 1e-6) << imod << " " << c;
        EXPECT_NEAR(wf.wunitx2(c), std::cos(dir), 1e-6);
        EXPECT_NEAR(wf.wunity2(c), std::sin(dir), 1e-6);
      }
    }
  }
}

// One wave field, marched in each of the four orientations, gives the same forcing on
// the flow cells: the Stokes-drift terms and the roller force, formed in the wave grid's
// axes, join the wave model's forcing in the same axes whatever imod.
TEST(GetWave, StokesAndRollerForcingArriveAlikeFromEveryOrientation) {
  // The field on the unturned grid: waves along 30 degrees losing height shoreward (+x),
  // a forcing (0.2, -0.1) i / 6 in the wave grid's axes.
  const auto height = [](int i, int) { return 1.5f - 0.2f * static_cast<float>(i); };
  const auto turned = [](int imod, float gx, float gy, float& x, float& y) {  // into the march's axes
    const float c[4] = {1, 0, -1, 0}, sn[4] = {0, 1, 0, -1};
    x = gx * c[imod] + gy * sn[imod];
    y = -gx * sn[imod] + gy * c[imod];
  };
  struct Level2 {
    std::vector<float> fx, fy, wx, wy, h, diss;
  };
  const auto run = [&](int imod, bool extras, float& roller) {
    Results r(imod, 25.0, 0.0);
    WaveState& w = r.m.wave;
    SteeringState& s = r.m.steer;
    WaveForcing& wf = r.m.flow.waves;
    r.m.flow.iwavflux = extras ? 1 : 0;
    s.calcroller = extras;
    s.ncycle = 1;
    r.m.run.dtsteer = 3600.0f;
    w.names.xmdfname = r.dir.file("waves_out.h5");
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 6; ++i) {
        const int ip[4] = {i, j, 7 - i, 5 - j}, jp[4] = {j, 7 - i, 5 - j, i};
        const int a = ip[imod], b = jp[imod];
        w.wheight(a, b) = height(i, j);
        w.wdirec(a, b) = 30.0f;
        turned(imod, 0.2f * static_cast<float>(i) / 6.0f, -0.1f * static_cast<float>(i) / 6.0f, w.rsgx(a, b),
               w.rsgy(a, b));
      }
    GETWAVE(r.m);
    roller = 0.0f;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 6; ++i) roller = std::max(roller, s.rollwav(i, j));
    Level2 l;
    for (int c = 1; c <= r.m.grid.ncells; ++c) {
      l.fx.push_back(wf.wavestrx2(c)), l.fy.push_back(wf.wavestry2(c));
      l.wx.push_back(wf.wunitx2(c)), l.wy.push_back(wf.wunity2(c));
      l.h.push_back(wf.waveh2(c)), l.diss.push_back(wf.wavediss2(c));
    }
    return l;
  };
  float roller = 0.0f;
  const Level2 plain = run(0, false, roller);
  const Level2 want = run(0, true, roller);
  EXPECT_GT(roller, 0.0f);
  double change = 0.0, size = 0.0;
  for (std::size_t c = 0; c < want.fx.size(); ++c) {
    change = std::max(change, static_cast<double>(std::hypot(want.fx[c] - plain.fx[c], want.fy[c] - plain.fy[c])));
    size = std::max(size, static_cast<double>(std::hypot(want.fx[c], want.fy[c])));
  }
  ASSERT_GT(change, 0.01 * size);  // the Stokes and roller terms matter here
  for (int imod = 1; imod <= 3; ++imod) {
    const Level2 got = run(imod, true, roller);
    for (std::size_t c = 0; c < want.fx.size(); ++c) {
      EXPECT_NEAR(got.fx[c], want.fx[c], 1e-5 * size) << imod << " " << c + 1;
      EXPECT_NEAR(got.fy[c], want.fy[c], 1e-5 * size) << imod << " " << c + 1;
      EXPECT_NEAR(got.wx[c], want.wx[c], 1e-6) << imod << " " << c + 1;
      EXPECT_NEAR(got.wy[c], want.wy[c], 1e-6) << imod << " " << c + 1;
      EXPECT_EQ(got.h[c], want.h[c]) << imod << " " << c + 1;
      EXPECT_NEAR(got.diss[c], want.diss[c], 1e-5 * std::abs(want.diss[c])) << imod << " " << c + 1;
    }
  }
}

// The surf-zone masks of the smoothed breaking index B: dissipation smoothed where
// B < 0.9; forcing smoothed where 0.2 < B < 0.9, zero where B <= 0.2, unsmoothed where
// B >= 0.9; the period smoothed; a negative flag counts as 0.
TEST(GetWave, SmoothsWithTheSurfZoneMasks) {
  struct Passes {
    int brk, str, per;
  };
  for (const Passes p : {Passes{0, 0, 0}, Passes{2, 3, 2}, Passes{5, 3, 5}}) {
    Results r(0);
    WaveState& w = r.m.wave;
    r.m.flow.nsmoothbrk = p.brk;
    r.m.flow.nsmoothstr = p.str;
    r.m.flow.nsmoothper = p.per;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 6; ++i) w.ibr(i, j) = i >= 4 ? 1 : (i == 1 ? -1 : 0);  // breaking shoreward
    r.fill(w.rsgx, [](int i, int j) { return 0.1f * static_cast<float>(i * i) + 0.01f * static_cast<float>(j); });
    r.fill(w.rsgy, [](int i, int j) { return -0.05f * static_cast<float>(i) * static_cast<float>(j); });
    r.fill(w.wperiod, [](int i, int) { return 6.0f + static_cast<float>(i); });
    r.fill(w.wheight, [](int i, int) { return 2.0f - 0.2f * static_cast<float>(i); });
    GETWAVE(r.m);
    const SteeringState& s = r.m.steer;
    Array2<float> B(6, 4), period = w.wperiod;
    r.fill(B, [&](int i, int j) { return static_cast<float>(std::max(w.ibr(i, j), 0)); });
    SMOOTH_WAVEGRID_VAR(B, p.brk);
    SMOOTH_WAVEGRID_VAR(period, p.per);
    for (const auto& [field, model] : {std::pair{&s.strxwav, &w.rsgx}, std::pair{&s.strywav, &w.rsgy}}) {
      Array2<float> smooth = *model;
      SMOOTH_WAVEGRID_VAR(smooth, p.str);
      for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 6; ++i) {
          const float b = B(i, j);
          const float want = b <= 0.2f ? 0.0f : b < 0.9f ? smooth(i, j) : (*model)(i, j);
          EXPECT_EQ((*field)(i, j), want) << i << " " << j << " B " << b;
        }
    }
    int fringe = 0;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(s.brkwav(i, j), B(i, j));
        EXPECT_EQ(s.perwav(i, j), period(i, j));
        EXPECT_EQ(s.hgtwav(i, j), w.wheight(i, j));  // not smoothed
        fringe += B(i, j) > 0.2f && B(i, j) < 0.9f;
      }
    if (p.brk > 0) {
      EXPECT_GT(fringe, 0);
    }
  }
}

// Releasing the steering's coordinates frees the node and cell positions of both grids
// and the wave grid's spacings, and leaves the maps and the transferred fields alone.
TEST(DeallocSteering, ReleasesTheCoordinatesAndKeepsTheMaps) {
  Results r(0);
  SteeringState& s = r.m.steer;
  ASSERT_FALSE(s.xcellwav.empty());
  ASSERT_FALSE(s.xwav.empty());
  const Array2<int> map = s.iwavfl;
  DEALLOC_STEERING(r.m);
  EXPECT_TRUE(s.xcellwav.empty());
  EXPECT_TRUE(s.ycellwav.empty());
  EXPECT_TRUE(s.xcolwav.empty());
  EXPECT_TRUE(s.yrowwav.empty());
  EXPECT_TRUE(s.xwav.empty());
  EXPECT_TRUE(s.ywav.empty());
  EXPECT_TRUE(s.dxwav.empty());
  EXPECT_TRUE(s.dywav.empty());
  ASSERT_EQ(s.iwavfl.size(), map.size());
  for (int c = 1; c <= r.m.grid.ncellsD; ++c) EXPECT_EQ(s.iwavfl(c, 1), map(c, 1)) << c;
  EXPECT_FALSE(s.hgtwav.empty());
  DEALLOC_STEERING(r.m);  // a second call finds nothing to release
  EXPECT_TRUE(s.xwav.empty());
}

}  // namespace
}  // namespace hov
