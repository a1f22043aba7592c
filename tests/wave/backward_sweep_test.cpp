// Backward reflection: the incident spectra of the forward march and the sweep that
// marches the reflected waves back across the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/test_wave_model.h"
#include "support/wave_pass.h"
#include "wave/backward_sweep.h"
#include "wave/reflection_cells.h"
#include "wave/wave_march.h"

namespace hov {
namespace {

using test::prepare_wave_pass;
using test::TestWaveModel;
using test::WavePassSpec;

// A flat 5 m channel of 12 columns and 30 rows ending in a wall (column 12 dry), T 5 s,
// H 1 m, coming in at theta0 (radians); backward reflection with Kr 0.5 when `reflect`.
struct Channel {
  TestWaveModel t;
  int kdeep = 1;
  explicit Channel(bool reflect, float theta0 = 0.0f) {
    WavePassSpec s;
    s.ni = 12;
    s.nj = 30;
    s.dx = 0.5f;
    s.dy = 0.5f;
    s.akap = 0.0f;
    s.freqs = {0.15f, 0.2f, 0.25f};
    s.depth = [](int i, int) { return i == 12 ? -1.0f : 5.0f; };
    s.density = test::jonswap_density(5.0f, 3.3f, 2.0f, theta0);
    s.target_hs = 1.0f;
    kdeep = prepare_wave_pass(t.m, s);
    WaveState& w = t.m.wave;
    w.irs = 1;
    w.iarkr = reflect ? 1 : 0;
    w.arkr = 0.5f;
    wave_reflection_cells(t.m);
    w.lbrefl = reflect ? 1 : 0;
  }
  void march() {
    WAVE_BOUNDARY_INIT(t.m);
    WAVE_MARCH(t.m, kdeep);
  }
};

// Difference of two directions in degrees, folded into -180 .. 180.
float angle_diff(float a, float b) { return std::remainder(a - b, 360.0f); }

TEST(WaveBackwardSweep, WallReflectsHalfTheHeightBack) {
  for (const float deg : {0.0f, 20.0f}) {
    const float th = deg * static_cast<float>(M_PI / 180.0);
    Channel fwd(false, th), back(true, th);
    fwd.march();
    back.march();
    const WaveState& a = fwd.t.m.wave;
    const WaveState& b = back.t.m.wave;
    ASSERT_EQ(b.nbrc, 30);  // column 11, every row
    EXPECT_EQ(b.ijbr(1, 1), 11);
    EXPECT_EQ(b.ibackpass, 0);
    EXPECT_NE(back.t.out.str().find(" *** Backward Reflection Calculation ***"), std::string::npos);
    // Rows away from the channel's sides (the reflected waves drift a few rows at 20 degrees).
    for (int j = 14; j <= 20; ++j) {
      const float hinc = a.qwork(11, j), dinc = a.wdirec(11, j);  // at the wall
      ASSERT_GT(hinc, 0.5f);
      for (int i = 1; i <= 11; ++i) {
        const std::string at = std::to_string(i) + "," + std::to_string(j) + " at " + std::to_string(deg);
        // The forward march is not changed by the sweep.
        EXPECT_FLOAT_EQ(b.qwork(i, j), a.qwork(i, j)) << at;
        // Kr 0.5 of the incident height, carried back over the flat bottom.
        EXPECT_NEAR(b.hsave(i, j) / hinc, 0.5f, 0.025f) << at;
        // Direction mirrored: the incident direction theta at the wall comes back at 180 - theta
        // (exactly at the wall; the spread rows drift by up to 2 degrees across the channel).
        EXPECT_NEAR(angle_diff(b.dsave(i, j), 180.0f - dinc), 0.0f, i == 11 ? 0.2f : 2.5f) << at;
        // Stresses added: Sxx, Syy grow, Sxy of the reflected waves is subtracted.
        EXPECT_GT(b.sxx(i, j), a.sxx(i, j) * 1.2f) << at;
        EXPECT_GT(b.syy(i, j), a.syy(i, j)) << at;
        if (deg > 0.0f) {
          EXPECT_LT(b.sxy(i, j), 0.8f * a.sxy(i, j)) << at;
        }
        if (i == 11) {  // at the wall the reflected spectrum is Kr^2 = 0.25 of the incident one
          EXPECT_NEAR(b.sxx(i, j), 1.25f * a.sxx(i, j), 0.01f * a.sxx(i, j)) << at;
          EXPECT_NEAR(b.syy(i, j), 1.25f * a.syy(i, j), 0.01f * a.syy(i, j)) << at;
          EXPECT_NEAR(b.sxy(i, j), 0.75f * a.sxy(i, j), 0.01f * std::fabs(a.sxy(i, j)) + 1e-4f) << at;
        }
      }
    }
    // Nothing reflected without the option.
    for (int i = 1; i <= 12; ++i)
      for (int j = 1; j <= 30; ++j) EXPECT_EQ(a.hsave(i, j), 0.0f);
  }
}

TEST(WaveBackwardSweep, MirroredFieldsAreRestored) {
  Channel fwd(false), back(true);
  for (Channel* c : {&fwd, &back}) {  // currents and a forward list to mirror
    WaveState& w = c->t.m.wave;
    for (int j = 1; j <= 30; ++j)
      for (int i = 1; i <= 12; ++i) {
        w.ucur(i, j) = 0.01f * static_cast<float>(i);
        w.vcur(i, j) = 0.02f * static_cast<float>(j);
      }
    for (int j = 1; j <= 31; ++j)
      for (int i = 1; i <= 13; ++i) {
        w.ucurn(i, j) = 0.03f * static_cast<float>(i);
        w.vcurn(i, j) = 0.01f * static_cast<float>(j);
      }
    w.dxm(3) = 0.7f;
    w.nfrc = 1;
    w.ijfr(1, 1) = 4;
    w.ijfr(2, 1) = 3;
    w.angfr(1) = 30.0f;
    c->march();
  }
  const WaveState& a = fwd.t.m.wave;
  const WaveState& b = back.t.m.wave;
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(b.dxm(i), a.dxm(i)) << i;
    for (int j = 1; j <= 30; ++j) {
      EXPECT_EQ(b.dwt(i, j), a.dwt(i, j)) << i << "," << j;
      EXPECT_EQ(b.ucur(i, j), a.ucur(i, j)) << i << "," << j;
      EXPECT_EQ(b.vcur(i, j), a.vcur(i, j)) << i << "," << j;
      EXPECT_EQ(b.kcell(i, j), a.kcell(i, j)) << i << "," << j;
    }
  }
  for (int i = 1; i <= 13; ++i)
    for (int j = 1; j <= 31; ++j) {
      EXPECT_EQ(b.dwtn(i, j), a.dwtn(i, j)) << i << "," << j;
      EXPECT_EQ(b.ucurn(i, j), a.ucurn(i, j)) << i << "," << j;
      EXPECT_EQ(b.vcurn(i, j), a.vcurn(i, j)) << i << "," << j;
    }
  EXPECT_EQ(b.ijfr(1, 1), 4);
  EXPECT_EQ(b.angfr(1), 30.0f);
  EXPECT_EQ(b.inobrk, 1);  // until the next march starts
}

TEST(WaveBackwardSweep, WallShiftIsTheNearestBin) {
  const float dth40 = static_cast<float>(M_PI) / 41.0f;  // 40 bins of 180/41 degrees
  EXPECT_EQ(reflection_bin_shift(30.0f, dth40), 14);     // 60 / 4.39 = 13.7
  EXPECT_EQ(reflection_bin_shift(-30.0f, dth40), -14);
  EXPECT_EQ(reflection_bin_shift(0.0f, dth40), 0);
  EXPECT_EQ(reflection_bin_shift(45.0f, static_cast<float>(M_PI) / 36.0f), 18);
}

TEST(WaveBackwardSweep, IncidentSpectraOfTheListedCells) {
  Channel c(true);
  WaveState& w = c.t.m.wave;
  WAVE_BOUNDARY_INIT(c.t.m);
  backward_sweep_prepare(c.t.m);
  for (int j = 1; j <= 30; ++j)
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int f = 1; f <= w.nfw; ++f) w.espec(j, f, d) = static_cast<float>(100 * j + 10 * f + d);
  save_incident_spectra(c.t.m, 10);  // no listed cell in column 10
  EXPECT_EQ(w.specinc(1, 1, w.jd1), 0.0f);
  save_incident_spectra(c.t.m, 11);
  for (int k = 1; k <= 30; ++k)
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int f = 1; f <= w.nfw; ++f)
        EXPECT_EQ(w.specinc(k, f, d), static_cast<float>(100 * w.ijbr(2, k) + 10 * f + d));
}

}  // namespace
}  // namespace hov
