#include <gtest/gtest.h>

#include <cmath>

#include "roller_fixture.h"
#include "steering/roller.h"
#include "steering/roller_solver.h"
#include "wave/dispersion.h"

namespace hov {
namespace {

using test::RollerGrid;

constexpr float kPi = 3.1415927f;
constexpr float kBinWidth = kPi / 36.0f;

float bin_angle(int k) { return static_cast<float>(k) * kPi / 36.0f - 0.5f * kPi; }

// Without breaking dissipation no roller forms, whatever the depth and the current:
// the forcing keeps its every bit.
TEST(RollerDirectional, NoDissipationLeavesTheForcing) {
  RollerGrid g(8, 5, 2.0f, 3.0f);
  SteeringState& s = g.m.steer;
  g.columns(s.depwav, 1, 8, [](int i, int j) { return 0.5f * static_cast<float>(i) + 0.1f * static_cast<float>(j); });
  g.columns(s.uwav, 1, 8, [](int i, int j) { return 0.1f * static_cast<float>(i * j); });
  g.columns(s.vwav, 1, 8, [](int i, int) { return -0.05f * static_cast<float>(i); });
  g.columns(s.strxwav, 1, 8, [](int i, int j) { return 0.01f * static_cast<float>(i - j); });
  g.columns(s.strywav, 1, 8, 0.02f);
  const Array2<float> fx = s.strxwav, fy = s.strywav;
  ROLLER_DIRECTIONAL(g.m);
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 8; ++i) {
      EXPECT_EQ(s.strxwav(i, j), fx(i, j));
      EXPECT_EQ(s.strywav(i, j), fy(i, j));
    }
}

// (2/pi) cos^2 over the bins within 90 degrees of the mean direction: the shares sum
// to 1 over the bin width when the mean lies along x; bins 90 degrees or more away get
// nothing, also across the turn of +-180 degrees.
TEST(RollerDirectional, SpreadingOfTheDissipation) {
  RollerBins share{};
  roller_direction_shares(0.0f, kPi, share);
  double sum = 0.0;
  for (float v : share) sum += v * kBinWidth;
  EXPECT_NEAR(sum, 1.0, 1e-5);
  EXPECT_FLOAT_EQ(share[17], 2.0f / kPi);  // the bin along the mean direction
  struct Case {
    float mean_deg;
  };
  for (const Case c : {Case{40.0f}, Case{-65.0f}, Case{170.0f}}) {
    SCOPED_TRACE(c.mean_deg);
    const float thm = c.mean_deg * kPi / 180.0f;
    roller_direction_shares(thm, kPi, share);
    for (int k = 1; k <= kRollerBins; ++k) {
      float a = bin_angle(k) - thm;
      a = std::atan2(std::sin(a), std::cos(a));
      const float v = share[static_cast<std::size_t>(k - 1)];
      if (std::fabs(a) >= 0.5f * kPi + 1e-4f) {
        EXPECT_EQ(v, 0.0f) << "bin " << k;
      } else {
        EXPECT_NEAR(v, 2.0f / kPi * std::cos(a) * std::cos(a), 1e-5f) << "bin " << k;
      }
    }
  }
}

// A band of breaking on a flat bed with a uniform current (none, or oblique): no energy
// moves between rows or bins, so far into the band each bin holds the balance of
// dissipation and roller loss, Cx dE/dx = -2 g sin(0.1) E / c + share D, that is
// E = share D c / (2 g sin 0.1), and the stresses are the bin sums of it.
TEST(RollerDirectional, BandReachesTheBalanceOfEveryBin) {
  struct Case {
    float u, v;
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.3f, 0.2f}}) {
    SCOPED_TRACE(c.u);
    RollerGrid g(240, 4, 0.25f, 1.0f);
    SteeringState& s = g.m.steer;
    g.columns(s.disswav, 1, 240, 10.0f);
    g.columns(s.uwav, 1, 240, c.u);
    g.columns(s.vwav, 1, 240, c.v);
    Array2<float> sxx, syy, sxy;
    roller_directional_stresses(g.m, sxx, syy, sxy);
    const double celerity = DISPERSION_EXPLICIT(8.0f, 1.0f) / 8.0;
    RollerBins share{};
    roller_direction_shares(0.0f, kPi, share);
    double wxx = 0.0, wyy = 0.0;
    for (int k = 1; k <= kRollerBins; ++k) {
      const double e = share[static_cast<std::size_t>(k - 1)] * 10.0 * celerity / (2.0 * 9.81 * 0.09983342);
      wxx += std::cos(bin_angle(k)) * std::cos(bin_angle(k)) * e * kBinWidth;
      wyy += std::sin(bin_angle(k)) * std::sin(bin_angle(k)) * e * kBinWidth;
    }
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(sxx(1, j), 0.0f);  // nothing enters across the first column
      EXPECT_NEAR(sxx(240, j), wxx, 0.01 * wxx);
      EXPECT_NEAR(syy(240, j), wyy, 0.01 * wyy);
      EXPECT_NEAR(sxy(240, j), 0.0, 1e-5 * wxx);
      EXPECT_EQ(sxx(240, j), sxx(240, 1));
    }
    // The stresses rise from the first column: the force opposes the waves there.
    const Array2<float> before = s.strxwav;
    ROLLER_DIRECTIONAL(g.m);
    EXPECT_LT(s.strxwav(3, 2), before(3, 2));
    EXPECT_NEAR(s.strywav(3, 2), 0.0f, 1e-6f);
  }
}

// Depth refraction turns the roller toward shallow water: with the depth rising toward
// +y, waves along x lean toward -y (Sxy < 0); mirrored, toward +y. (The march is
// explicit across rows and bins: the columns lie close enough, dx tan 85 < dy.)
TEST(RollerDirectional, DepthRefractionTurnsTowardShallowWater) {
  for (const float slope : {0.05f, -0.05f}) {
    SCOPED_TRACE(slope);
    RollerGrid g(200, 9, 0.05f, 1.0f);
    SteeringState& s = g.m.steer;
    g.columns(s.depwav, 1, 200, [&](int, int j) { return 1.0f + slope * static_cast<float>(j - 5); });
    g.columns(s.disswav, 1, 200, 10.0f);
    Array2<float> sxx, syy, sxy;
    roller_directional_stresses(g.m, sxx, syy, sxy);
    for (int i = 50; i <= 200; i += 50) {
      if (slope > 0.0f) {
        EXPECT_LT(sxy(i, 5), 0.0f) << "column " << i;
      } else {
        EXPECT_GT(sxy(i, 5), 0.0f) << "column " << i;
      }
    }
  }
}

}  // namespace
}  // namespace hov
