// The wave forcing on the flow grid: the time interpolation of the two wave
// levels and the forcing derived from it.
#include "steering/wave_forcing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/wave_levels.h"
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
void fill_levels(WaveForcing& wf, int nd, float a, float b) {
  for (int i = 1; i <= nd; ++i) {
    const float c = static_cast<float>(i);
    wf.waveh1(i) = a + 0.01f * c;
    wf.waveh2(i) = b + 0.02f * c;
    wf.wavet1(i) = 4.0f + a + 0.1f * c;
    wf.wavet2(i) = 5.0f + b;
    wf.wavestrx1(i) = 0.001f * a * c;
    wf.wavestrx2(i) = -0.002f * b;
    wf.wavestry1(i) = 0.003f;
    wf.wavestry2(i) = 0.004f * c;
    wf.wavediss1(i) = 10.0f * a;
    wf.wavediss2(i) = 20.0f * b + c;
    wf.wbrk1(i) = 0.0f;
    wf.wbrk2(i) = 1.0f;
    const float d1 = 0.1f * c, d2 = 1.0f + 0.05f * c;  // directions, radians
    wf.wunitx1(i) = std::cos(d1);
    wf.wunity1(i) = std::sin(d1);
    wf.wunitx2(i) = std::cos(d2);
    wf.wunity2(i) = std::sin(d2);
  }
}

TEST(WaveTimeInterpolation, BetweenTheLevelsEachFieldIsF1PlusWTimesTheChange) {
  SteeringGrid t;
  Model& m = t.m;
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  fill_levels(wf, nd, 1.0f, 2.0f);
  wf.tswave1 = 3600.0;
  wf.tswave2 = 7200.0;
  for (const double now : {3700.0, 5400.0, 7100.0}) {
    m.run.timesec = now;
    wave_time_interpolation(m);
    const double w = (now - 3600.0) / 3600.0;
    const auto expect = [&](const Array1<float>& cur, const Array1<float>& f1, const Array1<float>& f2,
                            const char* name) {
      for (int i = 1; i <= nd; ++i)
        EXPECT_TRUE(rel_near(cur(i), f1(i) + w * (f2(i) - f1(i)), 1e-6)) << name << " cell " << i << " at " << now;
    };
    expect(wf.waveh, wf.waveh1, wf.waveh2, "waveh");
    expect(wf.wavet, wf.wavet1, wf.wavet2, "wavet");
    expect(wf.wavestrx, wf.wavestrx1, wf.wavestrx2, "wavestrx");
    expect(wf.wavestry, wf.wavestry1, wf.wavestry2, "wavestry");
    expect(wf.wavediss, wf.wavediss1, wf.wavediss2, "wavediss");
    expect(wf.wbrk, wf.wbrk1, wf.wbrk2, "wbrk");
    for (int i = 1; i <= nd; ++i) {
      // The direction vector interpolated, then made a unit vector again.
      const double x = wf.wunitx1(i) + w * (wf.wunitx2(i) - wf.wunitx1(i));
      const double y = wf.wunity1(i) + w * (wf.wunity2(i) - wf.wunity1(i));
      const double r = std::hypot(x, y);
      EXPECT_NEAR(wf.wunitx(i), x / r, 1e-6) << i;
      EXPECT_NEAR(wf.wunity(i), y / r, 1e-6) << i;
      EXPECT_NEAR(wf.waveangle(i), std::atan2(y, x), 1e-6) << i;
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
    WaveForcing& wf = m.flow.waves;
    const int nd = m.grid.ncellsD;
    fill_levels(wf, nd, 1.0f, 2.0f);
    // Direction vectors that are not unit vectors: a copy keeps them so.
    for (int i = 1; i <= nd; ++i) {
      wf.wunitx1(i) *= 0.5f;
      wf.wunity2(i) *= 3.0f;
    }
    wf.tswave1 = c.ts1;
    wf.tswave2 = c.ts2;
    m.run.timesec = c.now;
    wave_time_interpolation(m);
    const bool one = c.level == 1;
    for (int i = 1; i <= nd; ++i) {
      EXPECT_EQ(wf.waveh(i), one ? wf.waveh1(i) : wf.waveh2(i)) << c.now;
      EXPECT_EQ(wf.wavet(i), one ? wf.wavet1(i) : wf.wavet2(i));
      EXPECT_EQ(wf.wavestrx(i), one ? wf.wavestrx1(i) : wf.wavestrx2(i));
      EXPECT_EQ(wf.wavestry(i), one ? wf.wavestry1(i) : wf.wavestry2(i));
      EXPECT_EQ(wf.wavediss(i), one ? wf.wavediss1(i) : wf.wavediss2(i));
      EXPECT_EQ(wf.wbrk(i), one ? wf.wbrk1(i) : wf.wbrk2(i));
      EXPECT_EQ(wf.wunitx(i), one ? wf.wunitx1(i) : wf.wunitx2(i));
      EXPECT_EQ(wf.wunity(i), one ? wf.wunity1(i) : wf.wunity2(i));
      EXPECT_EQ(wf.waveangle(i), std::atan2(wf.wunity(i), wf.wunitx(i)));
    }
  }
}

TEST(WaveTimeInterpolation, OppositeDirectionsGiveAFiniteAngle) {
  SteeringGrid t;
  Model& m = t.m;
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  for (int i = 1; i <= nd; ++i) {
    wf.wunitx1(i) = 1.0f;
    wf.wunitx2(i) = -1.0f;
    wf.wunity1(i) = wf.wunity2(i) = i % 2 == 0 ? 0.0f : 2e-7f;
  }
  wf.tswave1 = 0.0;
  wf.tswave2 = 3600.0;
  m.run.timesec = 1800.0;
  wave_time_interpolation(m);
  for (int i = 1; i <= nd; ++i) {
    EXPECT_TRUE(std::isfinite(wf.wunitx(i)) && std::isfinite(wf.wunity(i))) << i;
    EXPECT_TRUE(std::isfinite(wf.waveangle(i))) << i;
    EXPECT_LE(std::abs(wf.waveangle(i)), std::numbers::pi_v<float>);
    EXPECT_LE(std::hypot(wf.wunitx(i), wf.wunity(i)), 1.0f);  // the floor of 1e-5 leaves a tiny vector tiny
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
    WaveForcing& wf = m.flow.waves;
    FlowState& f = m.flow;
    const int n = m.grid.ncells, nd = m.grid.ncellsD;
    f.h.fill(c.h);
    f.iwavflux = c.iwavflux;
    m.run.ramp = c.ramp;
    for (int i = 1; i <= nd; ++i) {
      wf.waveh(i) = c.H;
      wf.wavet(i) = c.T;
      wf.wavestrx(i) = 0.02f;
      wf.wavestry(i) = -0.01f;
      wf.wavediss(i) = 7.0f;
      wf.waveangle(i) = c.dir;
      wf.wunitx(i) = std::cos(c.dir);
      wf.wunity(i) = std::sin(c.dir);
    }
    wave_forcing_step(m);

    const double T = std::max(c.T, 1.0f);
    const double H = std::min(c.H, 1.5f * c.h);
    const double k = linear_k(2.0 * pi / T, c.h);
    const double cel = 2.0 * pi / T / k;
    const double sr = std::sqrt(static_cast<double>(c.ramp));
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(wf.wavet(i), static_cast<float>(T));
      EXPECT_TRUE(rel_near(wf.waveh(i), H * sr, 1e-6)) << "height, h " << c.h;
      EXPECT_TRUE(rel_near(wf.wavestrx(i), 0.02 * c.ramp, 1e-6));
      EXPECT_TRUE(rel_near(wf.wavestry(i), -0.01 * c.ramp, 1e-6));
      EXPECT_EQ(wf.wavediss(i), 7.0f);  // not ramped
      // Linear theory, against the dispersion's own tolerance (a relative step of 0.001).
      EXPECT_TRUE(rel_near(wf.wlen(i), 2.0 * pi / k, 2e-3)) << "wave length, h " << c.h;
      const double uorb = pi * H / (T * std::sinh(std::min(k * c.h, 10.0)));
      EXPECT_TRUE(rel_near(wf.waveob(i), uorb * sr, 3e-3)) << "orbital velocity, h " << c.h;
      const double q = c.iwavflux * g * (H * sr) * (H * sr) / (16.0 * c.h * cel);
      EXPECT_NEAR(f.us(i), q * std::cos(c.dir), 3e-3 * q + 1e-12) << "us, h " << c.h;
      EXPECT_NEAR(f.vs(i), q * std::sin(c.dir), 3e-3 * q + 1e-12) << "vs, h " << c.h;
      // Exactly the stated forms with the dispersion's own wave number and speed.
      const WaveComponent wc = DISPERSION_CURRENT(c.dir, c.h, 0.0f, 0.0f, 2.0f * std::numbers::pi_v<float> /
                                                                                static_cast<float>(T));
      EXPECT_TRUE(rel_near(wf.wlen(i), 2.0 * pi / wc.k, 1e-6));
      EXPECT_TRUE(rel_near(wf.waveob(i),
                           ORBITAL_VELOCITY(c.h, static_cast<float>(H), static_cast<float>(T), wf.wlen(i)) * sr, 1e-6));
      EXPECT_NEAR(f.us(i), c.iwavflux * g * 0.0625 * wf.waveh(i) * wf.waveh(i) / c.h / wc.c * std::cos(c.dir),
                  1e-6 * q + 1e-12);
    }
    // Ghost cells keep the interpolated values: no depth limit, no ramp.
    for (int i = n + 1; i <= nd; ++i) {
      EXPECT_EQ(wf.waveh(i), c.H);
      EXPECT_EQ(wf.wavestrx(i), 0.02f);
    }
  }
}

TEST(WaveForcingStep, RampQuarterHalvesTheHeightAndQuartersTheForcing) {
  float height[2], force[2], orbital[2];
  for (int r = 0; r < 2; ++r) {
    SteeringGrid t;
    Model& m = t.m;
    m.run.ramp = r == 0 ? 1.0f : 0.25f;
    m.flow.waves.waveh.fill(1.0f);
    m.flow.waves.wavet.fill(8.0f);
    m.flow.waves.wavestrx.fill(0.04f);
    wave_forcing_step(m);
    height[r] = m.flow.waves.waveh(1);
    force[r] = m.flow.waves.wavestrx(1);
    orbital[r] = m.flow.waves.waveob(1);
  }
  EXPECT_FLOAT_EQ(height[1], 0.5f * height[0]);
  EXPECT_FLOAT_EQ(force[1], 0.25f * force[0]);
  EXPECT_FLOAT_EQ(orbital[1], 0.5f * orbital[0]);
}

TEST(WaveForcingStep, DryCellsGetZeroFiniteForcingAndKeepPeriodDirectionAndLength) {
  SteeringGrid t;
  Model& m = t.m;
  WaveForcing& wf = m.flow.waves;
  FlowState& f = m.flow;
  f.iwavflux = 1;
  const int n = m.grid.ncells;
  for (int i = 1; i <= n; ++i) {
    f.idry(i) = 0;
    f.h(i) = i % 2 == 0 ? 0.0f : 0.015f;  // the common dry cell has no water at all
    wf.waveh(i) = 1.0f;
    wf.wavet(i) = 6.0f;
    wf.wavestrx(i) = wf.wavestry(i) = 0.1f;
    wf.waveangle(i) = 0.5f;
    wf.wunitx(i) = std::cos(0.5f);
    wf.wunity(i) = std::sin(0.5f);
  }
  f.u.fill(0.3f);  // a current, so that the dispersion takes its current branch
  wave_forcing_step(m);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(wf.waveh(i), 0.0f);
    EXPECT_EQ(wf.waveob(i), 0.0f);
    EXPECT_EQ(wf.wavestrx(i), 0.0f);
    EXPECT_EQ(wf.wavestry(i), 0.0f);
    EXPECT_EQ(f.us(i), 0.0f);
    EXPECT_EQ(f.vs(i), 0.0f);
    EXPECT_EQ(wf.wavet(i), 6.0f);
    EXPECT_EQ(wf.waveangle(i), 0.5f);
    // The wave length of the dispersion at the depth floor of 0.01 m (or the cell's own).
    const float h = std::max(f.h(i), 0.01f);
    const WaveComponent wc = DISPERSION_CURRENT(0.5f, h, 0.3f, 0.0f, 2.0f * std::numbers::pi_v<float> / 6.0f);
    EXPECT_TRUE(std::isfinite(wf.wlen(i)));
    EXPECT_FLOAT_EQ(wf.wlen(i), m.flow.twopi / wc.k);
  }
}

TEST(WaveForcingStep, WaveLengthFeelsTheCurrentAndAZeroDirectionVectorHasNoStokesVelocity) {
  SteeringGrid t;
  Model& m = t.m;
  WaveForcing& wf = m.flow.waves;
  m.flow.iwavflux = 1;
  m.flow.u.fill(0.8f);
  wf.waveh.fill(1.0f);
  wf.wavet.fill(7.0f);
  wf.waveangle.fill(0.0f);  // along the current
  wave_forcing_step(m);
  const float omega = m.flow.twopi / 7.0f;
  const WaveComponent with = DISPERSION_CURRENT(0.0f, 5.0f, 0.8f, 0.0f, omega);
  const WaveComponent without = DISPERSION_CURRENT(0.0f, 5.0f, 0.0f, 0.0f, omega);
  EXPECT_LT(with.k, without.k);  // a following current stretches the waves
  for (int i = 1; i <= m.grid.ncells; ++i) {
    EXPECT_FLOAT_EQ(wf.wlen(i), m.flow.twopi / with.k);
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
    WaveForcing& wf = m.flow.waves;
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
    wf.rollflow.fill(5.0f);
    wf.rollflow(3) = 5.0f;
    wave_forcing_step(m);
    if (c.mapped) {
      EXPECT_FLOAT_EQ(wf.rollflow(1), 0.1f * 11 + 0.2f * 21 + 0.3f * 22 + 0.4f * 12);
      EXPECT_FLOAT_EQ(wf.rollflow(2), 0.1f * 31 + 0.2f * 31 + 0.3f * 32 + 0.4f * 32);
      EXPECT_EQ(wf.rollflow(3), 0.0f);
    } else {
      for (int i = 1; i <= m.grid.ncellsD; ++i) EXPECT_EQ(wf.rollflow(i), 5.0f);  // not written
    }
  }
}

}  // namespace
}  // namespace hov
