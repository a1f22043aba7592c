// Source terms of the column equations against their formulas worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "support/test_wave_model.h"
#include "wave/column_equations.h"
#include "wave/column_work.h"

namespace hov {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Column 2, row 1, direction bin 1 (along the march) of a 3 x 2 grid of 100 m columns,
// 3 m deep; f 0.1 Hz, df 0.01 Hz, 10 degree bins; no wind, friction or mud unless a test
// sets them.
struct SourcesTest : testing::Test {
  test::TestWaveModel t;
  WaveState& w = t.m.wave;
  ColumnWork cw;
  SourceBin bin;
  const float f = 0.1f, df = 0.01f, h = 3.0f;
  void SetUp() override {
    w.dth = static_cast<float>(kTwoPi / 36.0);
    w.dxm.assign(3, 100.0f);
    for (Array1<float>* a : {&w.hrow, &w.pkdir, &w.rowdb}) a->assign(2, 0.0f);
    for (Array2<float>* a : {&w.wperiod, &w.qwork, &w.mudw, &w.fricw, &w.dwt, &w.uwnd, &w.vwnd}) a->assign(3, 2, 0.0f);
    w.kcell.assign(3, 2, 1);
    w.dwt.fill(h);
    w.wperiod.fill(10.0f);
    w.qwork.fill(1.0f);
    w.especold.assign(2, kMaxWaveBins, kMaxWaveBins, 0.0f);
    w.angd(1) = 0.0f;
    w.wspread.fill(0.0f);
    w.wspread(1) = 1.0f;
    w.wdir_rad = true;
    w.tpk = 10.0f;
    w.hsin = 1.0f;
    w.jd1 = 1;
    w.jd2 = 36;
    w.nfw = 1;
    w.omwind = 0.5f;
    cw.size(2, kMaxWaveBins);
    cw.wact(1, 1) = 0.5f;
    // Speeds of a 0.1 Hz wave in 3 m of water (k 0.1207 rad/m).
    bin.cs = 5.206f;
    bin.cgs = 4.986f;
    bin.kbar = 0.12069f;
    bin.nr = 0.9577f;
  }
  float sum(float wind, float nin = 0.5f) {
    w.wspd = wind;
    cw.wact(1, 1) = nin;
    const SourceConstants k = source_constants(t.m, 2, f, df);
    const SourceRow r = source_row(t.m, k, 2, 1, h);
    return source_sum(t.m, k, r, bin, cw, 2, 1, 1, 1, h);
  }
  // Whitecapping by hand (hrow 0, outside the backward sweep).
  double whitecapping(double W, double nin) const {
    const double s = kTwoPi * f;
    const double cwc = 0.01 * std::pow(s, 3.5) / (9.806 * w.dth * df);
    const double ak = 2.0 * std::sqrt(s * nin);
    const double lim =
        std::min(2.0, (1.0 + 0.3 * W) / std::sqrt(W * W + 2.0 * W * bin.cgs + bin.cgs * bin.cgs + 0.1));
    return bin.cgs * cwc * lim / std::tanh(h * bin.kbar) * std::pow(ak / bin.cs, 1.5);
  }
};

TEST_F(SourcesTest, LightWindWhitecapsOnlyAndCalmNeither) {
  const float s = sum(0.05f);
  EXPECT_NEAR(s, whitecapping(0.05, 0.5), 1e-4 * whitecapping(0.05, 0.5));
  EXPECT_GT(s, 0.0f);
  EXPECT_EQ(cw.wact(1, 1), 0.5f);  // no wind-sea raise
  EXPECT_EQ(sum(0.005f), 0.0f);
}

TEST_F(SourcesTest, NoWindInputUnlessTheWindOutrunsTheWaves) {
  // 3 m/s against a group velocity of 5 m/s: rW 1, log10 1 = 0, Y 0 and no raise.
  const float s = sum(3.0f);
  EXPECT_NEAR(s, whitecapping(3.0, 0.5), 1e-4 * whitecapping(3.0, 0.5));
  EXPECT_EQ(cw.wact(1, 1), 0.5f);
  // 20 m/s: the wind feeds the bin, so the sum falls below the whitecapping alone.
  const float s20 = sum(20.0f);
  EXPECT_LT(s20, whitecapping(20.0, cw.wact(1, 1)));
}

TEST_F(SourcesTest, WideColumnsScaleWindInputAndWhitecapping) {
  w.wspd = 10.0f;
  const SourceConstants k300 = source_constants(t.m, 2, f, df);
  w.dxm(2) = 300.0f;
  EXPECT_EQ(source_constants(t.m, 2, f, df).aw, k300.aw);
  w.dxm(2) = 400.0f;
  const SourceConstants k400 = source_constants(t.m, 2, f, df);
  EXPECT_NEAR(k400.aw / k300.aw, std::sqrt(0.75), 1e-5);
  EXPECT_NEAR(k400.cw / k300.cw, std::pow(0.75, 0.6), 1e-5);
}

TEST_F(SourcesTest, StrongFrictionIsEasedInHighWaves) {
  // Hh = 1/sqrt(3) = 0.577 > 0.5: cf 0.2 becomes 0.14, or 0.11 for periods of 8 s or more.
  w.fricw.fill(0.2f);
  const double s = kTwoPi * f, bf = 0.5 * s * s / std::sqrt(9.806), hh = 1.0 / std::sqrt(3.0);
  const double sh = std::sinh(h * bin.kbar);
  struct Case {
    float tpk;
    double cf;
  };
  for (const Case& c : {Case{6.0f, 0.14}, Case{8.0f, 0.11}}) {
    w.tpk = c.tpk;
    const double df_hand = hh * bf * c.cf / (sh * sh);
    EXPECT_NEAR(sum(0.0f), df_hand, 1e-4 * df_hand) << "tpk " << c.tpk;
  }
  // Hh below 0.5: the coefficient as given.
  w.qwork.fill(0.5f);
  const double df_low = 0.5 / std::sqrt(3.0) * bf * 0.2 / (sh * sh);
  EXPECT_NEAR(sum(0.0f), df_low, 1e-4 * df_low);
}

TEST_F(SourcesTest, BreakingTakesTheLargerOfItsLossAndWhitecapping) {
  w.rowdb(1) = 2.0f;
  EXPECT_FLOAT_EQ(sum(0.05f), 2.0f);
  w.rowdb(1) = 1e-9f;
  EXPECT_NEAR(sum(0.05f), whitecapping(0.05, 0.5), 1e-4 * whitecapping(0.05, 0.5));
}

TEST_F(SourcesTest, MudLossFromThePreviousHeight) {
  w.mudw.fill(0.3f);
  const double s = kTwoPi * f;
  const double dm = 4.0 * s * s / (bin.cs * bin.cs) * std::min(1.0, 1.0 / 3.01) * 0.3;
  EXPECT_NEAR(sum(0.0f), dm, 1e-4 * dm);
}

TEST_F(SourcesTest, AWindFieldRisingAfterACalmStartRaisesNothing) {
  w.iwindf = 1;
  w.uwnd.fill(15.0f);
  const float s = sum(0.0f, 1e-6f);  // the call began calm: PM 0
  EXPECT_FALSE(std::isnan(s));
  EXPECT_EQ(cw.wact(1, 1), 1e-6f);
  EXPECT_EQ(w.wspd, 0.0f);  // the row's wind stays with the row
  // The same wind from the step raises the inflow to the wind-sea level.
  w.iwindf = 0;
  sum(15.0f, 1e-6f);
  EXPECT_GT(cw.wact(1, 1), 1e-6f);
  EXPECT_FALSE(std::isnan(cw.wact(1, 1)));
}

}  // namespace
}  // namespace hov
