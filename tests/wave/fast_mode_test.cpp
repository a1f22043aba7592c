// The fast mode for 35-bin spectra: the 7-bin window around a narrow swell and the
// regrouping into 5 or 7 wide bins, through the bins of a pass.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "wave/fast_mode.h"
#include "wave/spectrum_bins.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;

// A pass of 35 bins (option iprp -1 unless given) over 20 frequencies 0.05 .. 0.24 Hz
// with spec(f, d) = value(f, d).
struct FastPass : WaveFixture {
  explicit FastPass(const std::function<float(int, int)>& value, int ndir = 35, int iview = 0, float wspd = 0.0f) {
    grid(3, 3, 20.0f);
    WaveState& w = m.wave;
    w.iprp = -1;
    w.iview = iview;
    std::vector<float> fr;
    for (int k = 0; k < 20; ++k) fr.push_back(0.05f + 0.01f * static_cast<float>(k));
    bins(fr, ndir);
    w.wspd = wspd;
    for (int d = 1; d <= ndir; ++d)
      for (int f = 1; f <= 20; ++f) w.spec(f, d) = value(f, d);
  }
  // The input height of the record over all its bins (before the pass changes them).
  float height() {
    WaveState& w = m.wave;
    w.dth = (w.iview == 1 ? 180.0f / static_cast<float>(w.ndir) : 180.0f / static_cast<float>(w.ndir + 1)) *
            w.deg2radw;
    w.nfw = w.nfreq;
    wave_bin_widths(w);
    return wave_input_height(w, 1, w.ndir);
  }
};

// Energy 0.1 (f / 10) in the bins listed, a little in the others when `extra`.
std::function<float(int, int)> bins_of(std::vector<int> ds, std::vector<int> extra = {}) {
  return [ds, extra](int f, int d) {
    for (int x : ds)
      if (x == d) return 0.1f * static_cast<float>(f) / 10.0f;
    for (int x : extra)
      if (x == d) return 0.002f * static_cast<float>(f) / 10.0f;
    return 0.0f;
  };
}

TEST(FastMode, NarrowSwellKeepsSevenBinsCarryingTheInputHeight) {
  struct Case {
    std::vector<int> bins, extra;
    int jd1, jd2;
  };
  // Energy split between bins k and k + 1 gives the mean direction of bin k + 1/2: k.
  const Case cases[] = {
      {{18, 19}, {10, 27}, 15, 21}, {{3, 4}, {}, 3, 9}, {{30, 31}, {}, 24, 30}, {{11, 12}, {}, 5, 11},
      {{1}, {}, 1, 7},  // k = 0 counts as 1
  };
  for (const Case& c : cases) {
    FastPass p(bins_of(c.bins, c.extra));
    const float hs = p.height();
    ASSERT_TRUE(wave_spectrum_bins(p.m));
    const WaveState& w = p.m.wave;
    SCOPED_TRACE(c.bins[0]);
    EXPECT_EQ(w.ifast, 1);
    EXPECT_EQ(w.jd1, c.jd1);
    EXPECT_EQ(w.jd2, c.jd2);
    EXPECT_EQ(p.count("********************** \n* FAST MODE SELECTED * \n********************** \n"), 1);
    EXPECT_EQ(p.count(" New Bin Indices = " + std::to_string(c.jd1) + " " + std::to_string(c.jd2) + "\n"), 1)
        << p.console();
    EXPECT_NEAR(w.dth, 5.0 * M_PI / 180.0, 1e-7);
    // The window carries the whole input height.
    EXPECT_NEAR(wave_input_height(w, w.jd1, w.jd2) / hs, 1.0f, 1e-5f);
    EXPECT_NEAR(w.hsin / hs, 1.0f, 1e-5f);
  }
}

TEST(FastMode, RegroupingSumsBinsIntoWiderOnesKeepingTheEnergy) {
  // A broad swell: energy in every bin, varying with direction and frequency.
  const auto broad = [](int f, int d) { return 0.01f * static_cast<float>(f) * (1.0f + 0.1f * static_cast<float>(d)); };
  struct Case {
    float wspd;
    int iview;
    int nn;
    double width;  // degrees
    float scale;
  };
  const Case cases[] = {
      {5.0f, 0, 7, 22.5, 8.0f / 36.0f}, {0.0f, 0, 5, 30.0, 6.0f / 36.0f},
      {5.0f, 1, 7, 180.0 / 7.0, 7.0f / 35.0f}, {0.0f, 1, 5, 36.0, 5.0f / 35.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wind " << c.wspd << ", iview " << c.iview);
    FastPass p(broad, 35, c.iview, c.wspd);
    const float hs = p.height();
    ASSERT_TRUE(wave_spectrum_bins(p.m));
    const WaveState& w = p.m.wave;
    EXPECT_EQ(w.ifast, 2);
    EXPECT_EQ(w.jd1, 1);
    EXPECT_EQ(w.jd2, c.nn);
    EXPECT_EQ(w.kmid, (c.nn + 1) / 2);
    EXPECT_NEAR(w.dth, c.width * M_PI / 180.0, 1e-6);
    EXPECT_EQ(p.count(" New Total Direction Bins = " + std::to_string(c.nn) + "\n"), 1) << p.console();
    // Each new bin: the sum of 35 / nn input bins times the old width over the new.
    const int q = 35 / c.nn;
    for (int g = 1; g <= c.nn; ++g)
      for (int f : {1, 7, 20}) {
        float sum = 0.0f;
        for (int d = (g - 1) * q + 1; d <= g * q; ++d) sum += broad(f, d);
        EXPECT_NEAR(w.spec(f, g), sum * c.scale, 1e-6f * sum) << g << " " << f;
      }
    EXPECT_NEAR(w.hsin / hs, 1.0f, 1e-5f);
    EXPECT_NEAR(wave_input_height(w, 1, c.nn) / hs, 1.0f, 1e-5f);
  }
}

TEST(FastMode, OnlyFor35BinsWithOptionMinusOne) {
  // 36 bins with iprp -1, and 35 bins with iprp 0: no fast mode.
  FastPass p36(bins_of({18, 19}), 36);
  ASSERT_TRUE(wave_spectrum_bins(p36.m));
  EXPECT_EQ(p36.m.wave.ifast, 0);
  EXPECT_EQ(p36.m.wave.jd2, 36);
  EXPECT_EQ(p36.count("FAST MODE"), 0);
  FastPass p0(bins_of({18, 19}));
  p0.m.wave.iprpw = 0;
  ASSERT_TRUE(wave_spectrum_bins(p0.m));
  EXPECT_EQ(p0.m.wave.ifast, 0);
  EXPECT_EQ(p0.m.wave.jd1, 1);
  EXPECT_EQ(p0.m.wave.jd2, 35);
}

}  // namespace
}  // namespace hov
