// The wave forcing on the flow grid: the time interpolation of the two wave
// levels and the forcing derived from it.
#include "steering/wave_forcing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "steering_fixture.h"
#include "wave/dispersion.h"

namespace hov {
namespace {

using test::SteeringGrid;

// Relative closeness of a float to a reference.
::testing::AssertionResult rel_near(double value, double ref, double tol) {
  if (std::abs(value - ref) <= tol * std::max(std::abs(ref), 1e-30)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << value << " differs from " << ref << " by more than " << tol << " relative";
}

// Fills both levels with distinct values per cell: level 1 from a, level 2 from b.
void fill_levels(SteeringState& s, int nd, float a, float b) {
  for (int i = 1; i <= nd; ++i) {
    const float c = static_cast<float>(i);
    s.waveh1(i) = a + 0.01f * c;
    s.waveh2(i) = b + 0.02f * c;
    s.wavet1(i) = 4.0f + a + 0.1f * c;
    s.wavet2(i) = 5.0f + b;
    s.wavestrx1(i) = 0.001f * a * c;
    s.wavestrx2(i) = -0.002f * b;
    s.wavestry1(i) = 0.003f;
    s.wavestry2(i) = 0.004f * c;
    s.wavediss1(i) = 10.0f * a;
    s.wavediss2(i) = 20.0f * b + c;
    s.wbrk1(i) = 0.0f;
    s.wbrk2(i) = 1.0f;
    const float d1 = 0.1f * c, d2 = 1.0f + 0.05f * c;  // directions, radians
    s.wunitx1(i) = std::cos(d1);
    s.wunity1(i) = std::sin(d1);
    s.wunitx2(i) = std::cos(d2);
    s.wunity2(i) = std::sin(d2);
  }
}

TEST(WaveTimeInterpolation, BetweenTheLevelsEachFieldIsF1PlusWTimesTheChange) {
  SteeringGrid t;
  Model& m = t.m;
  SteeringState& s = m.steer;
  const int nd = m.grid.ncellsD;
  fill_levels(s, nd, 1.0f, 2.0f);
  s.tswave1 = 3600.0;
  s.tswave2 = 7200.0;
  for (const double now : {3700.0, 5400.0, 7100.0}) {
    m.run.timesec = now;
    wave_time_interpolation(m);
    const double w = (now - 3600.0) / 3600.0;
    const auto expect = [&](const Array1<float>& cur, const Array1<float>& f1, const Array1<float>& f2,
                            const char* name) {
      for (int i = 1; i <= nd; ++i)
        EXPECT_TRUE(rel_near(cur(i), f1(i) + w * (f2(i) - f1(i)), 1e-6)) << name << " cell " << i << " at " << now;
    };
    expect(s.waveh, s.waveh1, s.waveh2, "waveh");
    expect(s.wavet, s.wavet1, s.wavet2, "wavet");
    expect(s.wavestrx, s.wavestrx1, s.wavestrx2, "wavestrx");
    expect(s.wavestry, s.wavestry1, s.wavestry2, "wavestry");
    expect(s.wavediss, s.wavediss1, s.wavediss2, "wavediss");
    expect(s.wbrk, s.wbrk1, s.wbrk2, "wbrk");
    for (int i = 1; i <= nd; ++i) {
      // The direction vector interpolated, then made a unit vector again.
      const double x = s.wunitx1(i) + w * (s.wunitx2(i) - s.wunitx1(i));
      const double y = s.wunity1(i) + w * (s.wunity2(i) - s.wunity1(i));
      const double r = std::hypot(x, y);
      EXPECT_NEAR(s.wunitx(i), x / r, 1e-6) << i;
      EXPECT_NEAR(s.wunity(i), y / r, 1e-6) << i;
      EXPECT_NEAR(s.waveangle(i), std::atan2(y, x), 1e-6) << i;
    }
  }
}

TEST(WaveTimeInterpolation, OutsideTheLevelTimesALevelIsCopiedAsItIs) {
  struct Case {
    double now, ts1, ts2;
    int level;
  };
  const Case cases[] = {
      {3600.0, 3600.0, 7200.0, 1},  // at the first level's time
      {1000.0, 3600.0, 7200.0, 1},  // spin-up steps before it
      {7200.0, 3600.0, 7200.0, 2},  // at the second level's time (no wave step: not past it)
      {9000.0, 3600.0, 7200.0, 2},  // a wave step behind the flow
      {4000.0, 3600.0, 3600.0, 2},  // a zero steering interval: no division
  };
  for (const Case& c : cases) {
    SteeringGrid t;
    Model& m = t.m;
    SteeringState& s = m.steer;
    const int nd = m.grid.ncellsD;
    fill_levels(s, nd, 1.0f, 2.0f);
    // Direction vectors that are not unit vectors: a copy keeps them so.
    for (int i = 1; i <= nd; ++i) {
      s.wunitx1(i) *= 0.5f;
      s.wunity2(i) *= 3.0f;
    }
    s.tswave1 = c.ts1;
    s.tswave2 = c.ts2;
    m.run.timesec = c.now;
    wave_time_interpolation(m);
    const bool one = c.level == 1;
    for (int i = 1; i <= nd; ++i) {
      EXPECT_EQ(s.waveh(i), one ? s.waveh1(i) : s.waveh2(i)) << c.now;
      EXPECT_EQ(s.wavet(i), one ? s.wavet1(i) : s.wavet2(i));
      EXPECT_EQ(s.wavestrx(i), one ? s.wavestrx1(i) : s.wavestrx2(i));
      EXPECT_EQ(s.wavestry(i), one ? s.wavestry1(i) : s.wavestry2(i));
      EXPECT_EQ(s.wavediss(i), one ? s.wavediss1(i) : s.wavediss2(i));
      EXPECT_EQ(s.wbrk(i), one ? s.wbrk1(i) : s.wbrk2(i));
      EXPECT_EQ(s.wunitx(i), one ? s.wunitx1(i) : s.wunitx2(i));
      EXPECT_EQ(s.wunity(i), one ? s.wunity1(i) : s.wunity2(i));
      EXPECT_EQ(s.waveangle(i), std::atan2(s.wunity(i), s.wunitx(i)));
    }
  }
}

TEST(WaveTimeInterpolation, OppositeDirectionsGiveAFiniteAngle) {
  SteeringGrid t;
  Model& m = t.m;
  SteeringState& s = m.steer;
  const int nd = m.grid.ncellsD;
  for (int i = 1; i <= nd; ++i) {
    s.wunitx1(i) = 1.0f;
    s.wunitx2(i) = -1.0f;
    s.wunity1(i) = s.wunity2(i) = i % 2 == 0 ? 0.0f : 2e-7f;
  }
  s.tswave1 = 0.0;
  s.tswave2 = 3600.0;
  m.run.timesec = 1800.0;
  wave_time_interpolation(m);
  for (int i = 1; i <= nd; ++i) {
    EXPECT_TRUE(std::isfinite(s.wunitx(i)) && std::isfinite(s.wunity(i))) << i;
    EXPECT_TRUE(std::isfinite(s.waveangle(i))) << i;
    EXPECT_LE(std::abs(s.waveangle(i)), std::numbers::pi_v<float>);
    EXPECT_LE(std::hypot(s.wunitx(i), s.wunity(i)), 1.0f);  // the floor of 1e-5 leaves a tiny vector tiny
  }
}

// Wave number of linear waves (64 bits): omega^2 = g k tanh(k h), g = 9.806.
double linear_k(double omega, double h) {
  const double g = 9.806;
  double k = omega * omega / g;
  for (int it = 0; it < 100; ++it) {
    const double t = std::tanh(k * h);
    const double step = (g * k * t - omega * omega) / (g * t + g * k * h * (1.0 - t * t));
    k -= step;
    if (std::abs(step) < 1e-14 * k) break;
  }
  return k;
}

TEST(WaveForcingStep, DepthLimitRampOrbitalAndStokesVelocitiesFollowTheirFormulas) {
  struct Case {
    float h, H, T, ramp, dir;  // depth m, height m, period s, ramp, direction rad
    int iwavflux;
  };
  const Case cases[] = {
      {5.0f, 1.0f, 8.0f, 1.0f, 0.3f, 1},    // intermediate depth
      {2.0f, 4.0f, 10.0f, 1.0f, -2.0f, 1},  // height cut to 1.5 h = 3 m
      {3.0f, 1.2f, 6.0f, 0.25f, 1.0f, 1},   // ramp 0.25
      {40.0f, 2.0f, 5.0f, 0.8f, 2.5f, 1},   // deep water
      {1.0f, 0.5f, 0.4f, 1.0f, 0.0f, 1},    // period below 1 s: floor
      {4.0f, 1.0f, 8.0f, 1.0f, 0.7f, 0},    // no wave mass flux: no Stokes velocities
  };
  const double g = 9.81, pi = std::numbers::pi;
  for (const Case& c : cases) {
    SteeringGrid t;
    Model& m = t.m;
    SteeringState& s = m.steer;
    FlowState& f = m.flow;
    const int n = m.grid.ncells, nd = m.grid.ncellsD;
    f.h.fill(c.h);
    f.iwavflux = c.iwavflux;
    m.run.ramp = c.ramp;
    for (int i = 1; i <= nd; ++i) {
      s.waveh(i) = c.H;
      s.wavet(i) = c.T;
      s.wavestrx(i) = 0.02f;
      s.wavestry(i) = -0.01f;
      s.wavediss(i) = 7.0f;
      s.waveangle(i) = c.dir;
      s.wunitx(i) = std::cos(c.dir);
      s.wunity(i) = std::sin(c.dir);
    }
    wave_forcing_step(m);

    const double T = std::max(c.T, 1.0f);
    const double H = std::min(c.H, 1.5f * c.h);
    const double k = linear_k(2.0 * pi / T, c.h);
    const double cel = 2.0 * pi / T / k;
    const double sr = std::sqrt(static_cast<double>(c.ramp));
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(s.wavet(i), static_cast<float>(T));
      EXPECT_TRUE(rel_near(s.waveh(i), H * sr, 1e-6)) << "height, h " << c.h;
      EXPECT_TRUE(rel_near(s.wavestrx(i), 0.02 * c.ramp, 1e-6));
      EXPECT_TRUE(rel_near(s.wavestry(i), -0.01 * c.ramp, 1e-6));
      EXPECT_EQ(s.wavediss(i), 7.0f);  // not ramped
      // Linear theory, against the dispersion's own tolerance (a relative step of 0.001).
      EXPECT_TRUE(rel_near(s.wlen(i), 2.0 * pi / k, 2e-3)) << "wave length, h " << c.h;
      const double uorb = pi * H / (T * std::sinh(std::min(k * c.h, 10.0)));
      EXPECT_TRUE(rel_near(s.waveob(i), uorb * sr, 3e-3)) << "orbital velocity, h " << c.h;
      const double q = c.iwavflux * g * (H * sr) * (H * sr) / (16.0 * c.h * cel);
      EXPECT_NEAR(f.us(i), q * std::cos(c.dir), 3e-3 * q + 1e-12) << "us, h " << c.h;
      EXPECT_NEAR(f.vs(i), q * std::sin(c.dir), 3e-3 * q + 1e-12) << "vs, h " << c.h;
      // Exactly the stated forms with the dispersion's own wave number and speed.
      const WaveComponent wc = DISPERSION_CURRENT(c.dir, c.h, 0.0f, 0.0f, 2.0f * std::numbers::pi_v<float> /
                                                                                static_cast<float>(T));
      EXPECT_TRUE(rel_near(s.wlen(i), 2.0 * pi / wc.k, 1e-6));
      EXPECT_TRUE(rel_near(s.waveob(i), ORBITAL_VELOCITY(c.h, static_cast<float>(H), static_cast<float>(T),
                                                         s.wlen(i)) * sr, 1e-6));
      EXPECT_NEAR(f.us(i), c.iwavflux * g * 0.0625 * s.waveh(i) * s.waveh(i) / c.h / wc.c * std::cos(c.dir),
                  1e-6 * q + 1e-12);
    }
    // Ghost cells keep the interpolated values: no depth limit, no ramp.
    for (int i = n + 1; i <= nd; ++i) {
      EXPECT_EQ(s.waveh(i), c.H);
      EXPECT_EQ(s.wavestrx(i), 0.02f);
    }
  }
}

TEST(WaveForcingStep, RampQuarterHalvesTheHeightAndQuartersTheForcing) {
  float height[2], force[2], orbital[2];
  for (int r = 0; r < 2; ++r) {
    SteeringGrid t;
    Model& m = t.m;
    m.run.ramp = r == 0 ? 1.0f : 0.25f;
    m.steer.waveh.fill(1.0f);
    m.steer.wavet.fill(8.0f);
    m.steer.wavestrx.fill(0.04f);
    wave_forcing_step(m);
    height[r] = m.steer.waveh(1);
    force[r] = m.steer.wavestrx(1);
    orbital[r] = m.steer.waveob(1);
  }
  EXPECT_FLOAT_EQ(height[1], 0.5f * height[0]);
  EXPECT_FLOAT_EQ(force[1], 0.25f * force[0]);
  EXPECT_FLOAT_EQ(orbital[1], 0.5f * orbital[0]);
}

TEST(WaveForcingStep, DryCellsGetZeroFiniteForcingAndKeepPeriodDirectionAndLength) {
  SteeringGrid t;
  Model& m = t.m;
  SteeringState& s = m.steer;
  FlowState& f = m.flow;
  f.iwavflux = 1;
  const int n = m.grid.ncells;
  for (int i = 1; i <= n; ++i) {
    f.idry(i) = 0;
    f.h(i) = i % 2 == 0 ? 0.0f : 0.015f;  // the common dry cell has no water at all
    s.waveh(i) = 1.0f;
    s.wavet(i) = 6.0f;
    s.wavestrx(i) = s.wavestry(i) = 0.1f;
    s.waveangle(i) = 0.5f;
    s.wunitx(i) = std::cos(0.5f);
    s.wunity(i) = std::sin(0.5f);
  }
  f.u.fill(0.3f);  // a current, so that the dispersion takes its current branch
  wave_forcing_step(m);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(s.waveh(i), 0.0f);
    EXPECT_EQ(s.waveob(i), 0.0f);
    EXPECT_EQ(s.wavestrx(i), 0.0f);
    EXPECT_EQ(s.wavestry(i), 0.0f);
    EXPECT_EQ(f.us(i), 0.0f);
    EXPECT_EQ(f.vs(i), 0.0f);
    EXPECT_EQ(s.wavet(i), 6.0f);
    EXPECT_EQ(s.waveangle(i), 0.5f);
    // The wave length of the dispersion at the depth floor of 0.01 m (or the cell's own).
    const float h = std::max(f.h(i), 0.01f);
    const WaveComponent wc = DISPERSION_CURRENT(0.5f, h, 0.3f, 0.0f, 2.0f * std::numbers::pi_v<float> / 6.0f);
    EXPECT_TRUE(std::isfinite(s.wlen(i)));
    EXPECT_FLOAT_EQ(s.wlen(i), m.flow.twopi / wc.k);
  }
}

TEST(WaveForcingStep, WaveLengthFeelsTheCurrentAndAZeroDirectionVectorHasNoStokesVelocity) {
  SteeringGrid t;
  Model& m = t.m;
  SteeringState& s = m.steer;
  m.flow.iwavflux = 1;
  m.flow.u.fill(0.8f);
  s.waveh.fill(1.0f);
  s.wavet.fill(7.0f);
  s.waveangle.fill(0.0f);  // along the current
  wave_forcing_step(m);
  const float omega = m.flow.twopi / 7.0f;
  const WaveComponent with = DISPERSION_CURRENT(0.0f, 5.0f, 0.8f, 0.0f, omega);
  const WaveComponent without = DISPERSION_CURRENT(0.0f, 5.0f, 0.0f, 0.0f, omega);
  EXPECT_LT(with.k, without.k);  // a following current stretches the waves
  for (int i = 1; i <= m.grid.ncells; ++i) {
    EXPECT_FLOAT_EQ(s.wlen(i), m.flow.twopi / with.k);
    EXPECT_EQ(m.flow.us(i), 0.0f);
    EXPECT_EQ(m.flow.vs(i), 0.0f);
  }
}

TEST(WaveForcingStep, WetMarkerAccumulatesOnlyWithSedimentTransport) {
  for (const bool sediment : {false, true}) {
    SteeringGrid t(3, 1);
    Model& m = t.m;
    m.sed.lsediment = sediment;
    SteeringState& s = m.steer;
    s.wetwav(1) = 1.0f;
    s.wetwav(2) = 0.0f;
    s.wetwav(3) = 0.0f;
    m.flow.idry(1) = 0;
    m.flow.idry(2) = 1;
    m.flow.idry(3) = 0;
    wave_forcing_step(m);
    EXPECT_EQ(s.wetwav(1), 1.0f);
    EXPECT_EQ(s.wetwav(2), sediment ? 1.0f : 0.0f);
    EXPECT_EQ(s.wetwav(3), 0.0f);
  }
}

TEST(WaveForcingStep, RollerEnergyComesFromTheWaveGridByTheWaveToFlowMap) {
  struct Case {
    RunMode mode;
    int iwavflux;
    bool mapped;
  };
  for (const Case c : {Case{RunMode::flow_with_waves, 1, true}, Case{RunMode::flow_with_waves, 0, false},
                       Case{RunMode::flow_with_wave_datasets, 1, false}}) {
    SteeringGrid t(3, 1);
    Model& m = t.m;
    SteeringState& s = m.steer;
    m.run.irunmode = c.mode;
    m.flow.iwavflux = c.iwavflux;
    s.calcroller = true;
    s.niw = 3;
    s.njw = 2;
    if (c.mode == RunMode::flow_with_waves) {
      s.rollwav.assign(3, 2, 0.0f);
      for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) s.rollwav(i, j) = static_cast<float>(10 * i + j);
    }
    // Cell 1 between nodes (1, 1) .. (2, 2); cell 2 on the last column (ip = i);
    // cell 3 outside the wave grid.
    const float w[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int k = 1; k <= 4; ++k) s.wwavfl(1, k) = s.wwavfl(2, k) = w[k - 1];
    s.iwavfl(1, 1) = 1;
    s.iwavfl(1, 2) = 1;
    s.iwavfl(2, 1) = 3;
    s.iwavfl(2, 2) = 1;
    s.rollflow.fill(5.0f);
    s.rollflow(3) = 5.0f;
    wave_forcing_step(m);
    if (c.mapped) {
      EXPECT_FLOAT_EQ(s.rollflow(1), 0.1f * 11 + 0.2f * 21 + 0.3f * 22 + 0.4f * 12);
      EXPECT_FLOAT_EQ(s.rollflow(2), 0.1f * 31 + 0.2f * 31 + 0.3f * 32 + 0.4f * 32);
      EXPECT_EQ(s.rollflow(3), 0.0f);
    } else {
      for (int i = 1; i <= m.grid.ncellsD; ++i) EXPECT_EQ(s.rollflow(i), 5.0f);  // not written
    }
  }
}

}  // namespace
}  // namespace hov
