// The wind sea of a record with wind: spreading weights, the peak frequency and the
// wind-sea spectrum for calm input.
#include <gtest/gtest.h>

#include <cmath>

#include "wave/wind_sea.h"
#include "wave_fixture.h"

namespace hov {
namespace {

// 11 direction bins of pi/12 about the march axis (bin 6 along it), frequencies
// 0.05 .. 0.5 Hz by 0.05, wind along the axis (radians) over an empty spectrum.
struct WindSea : test::WaveFixture {
  WindSea(float wspd) {
    grid(3, 3);
    bins({0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f}, 11);
    WaveState& w = m.wave;
    w.dth = w.piw / 12.0f;
    for (int d = 1; d <= 11; ++d) w.angd(d) = static_cast<float>(d) * w.dth - w.halfpiw;
    w.jd1 = 1;
    w.jd2 = 11;
    w.wspd = wspd;
    w.wdir = 0.0f;
    w.hsin = 0.0f;
  }
};

TEST(WaveWindSea, PeakFrequencyCutOffAndSpectrum) {
  struct Case {
    float wspd, omwind, fcut;
  };
  for (const Case c : {Case{20.0f, 0.4413f, 0.2107f}, Case{0.1f, 6.2831855f, 0.33f}}) {
    WindSea t(c.wspd);
    WaveState& w = t.m.wave;
    wave_wind_spreading(t.m);
    wave_wind_sea(t.m);
    EXPECT_NEAR(w.omwind, c.omwind, 1e-4f) << c.wspd;
    // wspread along the wind: 0.0016 g / pi; 30 degrees off: times cos^40(30 deg).
    const double c0 = 0.0016 * 9.806 / M_PI;
    EXPECT_NEAR(w.wspread(6), c0, 1e-6 * c0);
    EXPECT_NEAR(w.wspread(8), c0 * std::pow(std::cos(M_PI / 6.0), 40.0), 1e-4 * c0);
    // The spectrum by hand in double: 2000 g wspread / (e^(0.74 x) w^5 / (dth df)).
    const double fcut = std::min(3.0 * w.omwind / (2.0 * M_PI), 0.33);
    EXPECT_NEAR(fcut, c.fcut, 1e-4);
    for (int k : {1, 4, 10}) {
      const double f = 0.05 * k, om = 2.0 * M_PI * f;
      const double x = std::min(std::pow(fcut / f, 4.0), 10.0);
      const double e = 2000.0 * 9.806 * w.wspread(6) * (M_PI / 12.0) * 0.05 / (std::exp(0.74 * x) * std::pow(om, 5.0));
      EXPECT_NEAR(w.spec(k, 6), e, 2e-5 * e) << c.wspd << " f " << f;
    }
    EXPECT_GT(w.spec(1, 6), 0.0f);  // far below fcut: small, never zero
  }
}

TEST(WaveWindSea, BinsAtRightAnglesToTheWindAndStrongerInputKeepTheirValues) {
  WindSea r(10.0f);
  WaveState& v = r.m.wave;
  v.angd(1) = -v.halfpiw;  // bin 1 exactly 90 degrees from the wind (wdir 0)
  v.spec.fill(0.25f);
  wave_wind_spreading(r.m);
  wave_wind_sea(r.m);
  EXPECT_FLOAT_EQ(v.wspread(1), 0.0f);
  for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(v.spec(k, 1), 0.25f);
  // An input of 0.05 m or more: the weights only.
  WindSea s(10.0f);
  WaveState& u = s.m.wave;
  u.hsin = 0.05f;
  u.spec.fill(0.25f);
  wave_wind_spreading(s.m);
  wave_wind_sea(s.m);
  EXPECT_GT(u.wspread(6), 0.0f);
  EXPECT_FLOAT_EQ(u.spec(5, 6), 0.25f);
  // Below 0.1 m/s nothing.
  WindSea q(0.09f);
  q.m.wave.omwind = 0.36f;
  wave_wind_spreading(q.m);
  EXPECT_FLOAT_EQ(q.m.wave.omwind, 0.36f);
  EXPECT_FLOAT_EQ(q.m.wave.wspread(6), 0.0f);
}

}  // namespace
}  // namespace hov
