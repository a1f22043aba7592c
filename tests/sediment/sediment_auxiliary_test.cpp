// The exponential integral against tabulated values.
#include "sediment/sediment_auxiliary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

TEST(SedimentAuxiliary, ExponentialIntegralToOnePartInAMillion) {
  struct Case {
    double x, e1;
  };
  const Case cases[] = {{0.01, 4.0379296},    {0.1, 1.8229240},     {1.0, 0.21938393},
                        {2.0, 0.048900511},   {5.0, 1.1482956e-3},  {8.0, 3.7665623e-5},
                        {10.0, 4.1569689e-6}, {15.0, 1.9186279e-8}, {20.0, 9.8355253e-11}};
  for (const auto& c : cases) {
    const auto e1 = EXPINT_E1(c.x);
    EXPECT_NEAR(e1.real(), c.e1, 1e-6 * c.e1) << c.x;
    EXPECT_EQ(e1.imag(), 0.0) << c.x;
  }
  EXPECT_EQ(EXPINT_E1(0.0).real(), 1e30);
  // Both branches meet at |z| = 2 (the series just below, the continued fraction just above).
  EXPECT_NEAR(EXPINT_E1(1.9999999).real(), 0.048900511, 1e-6 * 0.048900511);
  EXPECT_NEAR(EXPINT_E1(2.0000001).real(), 0.048900511, 1e-6 * 0.048900511);
}

// Simpson's rule of f over [lo, hi] in n (even) steps.
template <class F>
double simpson(F f, double lo, double hi, int n) {
  const double step = (hi - lo) / n;
  double sum = f(lo) + f(hi);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * f(lo + i * step);
  return sum * step / 3.0;
}

TEST(SedimentAuxiliary, ExponentialProfileFactorIsItsIntegral) {
  struct Case {
    double a, A;
  };
  for (const Case c : {Case{1.5e-4, 1.02}, Case{1e-3, 0.1}, Case{1e-5, 5.0}, Case{1e-2, 20.0}, Case{1e-4, 100.0},
                       Case{1e-3, 9.1}}) {
    // In units of h: z from 30 z0 = 30 a to 1, taken in ln z for the steep start.
    const auto weighted = [&](double s) {
      const double z = std::exp(s);
      return std::log(z / c.a) * std::exp(-c.A * z) * z;
    };
    const auto plain = [&](double s) {
      const double z = std::exp(s);
      return std::exp(-c.A * z) * z;
    };
    const double lo = std::log(30.0 * c.a);
    const double expected =
        simpson(weighted, lo, 0.0, 20000) / ((std::log(1.0 / c.a) - 1.0) * simpson(plain, lo, 0.0, 20000));
    EXPECT_NEAR(BTK_EXP_ANALYTIC(static_cast<float>(c.a), static_cast<float>(c.A)), std::min(expected, 1.0), 1e-4)
        << c.a << " " << c.A;
  }
}

TEST(SedimentAuxiliary, ExponentialProfileFactorAtTwoTablePositions) {
  // Row 1, column 100 (z0/h 1e-4, ws h/eps_s 100) and row 10, column 10 (1e-3, 9.1).
  EXPECT_NEAR(BTK_EXP_ANALYTIC(1e-4f, 100.0f), 0.5632f, 1e-4f);
  EXPECT_NEAR(BTK_EXP_ANALYTIC(1e-3f, 9.1f), 0.7928f, 1e-4f);
}

TEST(SedimentAuxiliary, BedLoadVelocityAndWaveCurrentStress) {
  test::TestModel run;
  auto& m = run.m;
  m.flow.grav = 9.81f;
  m.flow.tiny = 1e-15f;
  m.flow.rhow = 1025.0f;
  m.sed.sgsub = 1.65f;
  // Below the critical stress the stage is 1e-15, not 0.
  EXPECT_NEAR(BEDLOAD_VELOCITY(m, 0.1f, 0.2f, 2e-4f), 2.95077e-9f, 1e-13f);
  // 1.64 sqrt(1.65 9.81 2e-4 (0.6/0.2 - 1)) = 0.13197 m/s.
  EXPECT_NEAR(BEDLOAD_VELOCITY(m, 0.6f, 0.2f, 2e-4f), 0.131968f, 1e-5f);
  // h 2 m, ks 0.01 m, T 8 s: current alone fc 0.021005, tau_c 2.6913; waves of
  // 0.5 m/s alone fw 0.020164, tau_w 2.5846; together tau_m 3.0205.
  struct Case {
    float U, Uw, phi, tau;
  };
  for (const Case c : {Case{1.0f, 0.0f, 0.0f, 2.6913f}, Case{0.0f, 0.5f, 0.0f, 2.5846f},
                       Case{1.0f, 0.5f, 0.0f, 5.6050f}, Case{1.0f, 0.5f, 1.5707963f, 3.9753f}})
    EXPECT_NEAR(BEDSTRESS_WAVECURRENT(m, 2.0f, c.U, c.Uw, 8.0f, c.phi, 0.01f), c.tau, 2e-4f * c.tau) << c.U << c.Uw;
}

// Four cells of a 4 x 1 grid with the given bed stresses.
struct AlphatRun : test::TestModel {
  explicit AlphatRun(const std::vector<float>& taub) {
    test::make_cartesian_grid(m, 4, 1);
    const int nd = m.grid.ncellsD;
    m.sed.nsed = 1;
    m.sed.diam.assign(1, 1e-4f);
    m.sed.d50.assign(nd, 2e-4f);
    m.sed.alphat.assign(nd, 7.0f);
    m.sed.Ctk.assign(nd, 1, 0.0f);
    m.flow.taub.assign(nd, 0.0f);
    for (int i = 1; i <= 4; ++i) m.flow.taub(i) = taub[static_cast<std::size_t>(i) - 1];
    ALPHAT_FACTORS_DEFAULTS(m);
  }
};

TEST(SedimentAuxiliary, AdaptationFactors) {
  {
    // Every switch off: only the stress limits (a ramp from 1 at 0.2 to 0 at 0.5 N/m2).
    AlphatRun run({0.1f, 0.35f, 0.5f, 0.6f});
    run.m.sed.alphatfac.grain = false;
    ALPHAT_FACTORS(run.m, Array1<float>());
    const float expected[] = {1.0f, 0.5f, 0.0f, 0.0f};
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(run.m.sed.alphat(i), expected[i - 1]) << i;
    EXPECT_FLOAT_EQ(run.m.sed.alphat(5), 1.0f);  // every element starts from 1
  }
  {
    // Grain factor (2.15e-5/1e-4)^1.8 = 0.062865 where d50 <= 0.1 mm; shear factor 2.5 at its threshold.
    AlphatRun run({0.0f, 0.0f, 0.17f, 0.17f});
    run.m.sed.d50(2) = 1e-4f;
    run.m.sed.d50(4) = 5e-5f;
    run.m.sed.alphatfac.shear = true;
    ALPHAT_FACTORS(run.m, Array1<float>());
    const float expected[] = {1.0f, 0.062865f, 2.5f, 2.5f * 0.062865f};
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(run.m.sed.alphat(i), expected[i - 1], 2e-5f) << i;
  }
}

TEST(SedimentAuxiliary, StorageTermsOfTheConcentrationEquation) {
  test::TestModel run;
  auto& m = run.m;
  test::make_cartesian_grid(m, 3, 1);  // cells of 1 m2
  const int nd = m.grid.ncellsD;
  auto& f = m.flow;
  auto& s = m.sed;
  f.tiny = 1e-15f;
  f.idry(3) = 0;
  f.icellmask.assign(nd, 1);
  f.h.assign(nd, 2.5f);
  f.h1.assign(nd, 2.0f);
  m.run.dtime = 10.0f;
  s.nsed = 1;  // class 2 is beyond the transported ones
  s.Ctk1.assign(nd, 2, 0.4f);
  s.Ctkstar.assign(nd, 2, 3.0f);
  s.btk1.assign(nd, 2, 0.5f);
  s.btk.assign(nd, 2, 0.8f);
  s.Ctk.assign(nd, 2, 0.0f);
  s.alphat.assign(nd, 0.2f);
  s.zb1.assign(nd, -1.0f);
  s.hardzb.assign(nd, -999.0f);
  s.hardzb(2) = -1.0f;  // at the hard bottom: no exchange
  s.exchcoef = 0.5f;
  CONC_STORAGE_TERMS(m, 1);
  // g = 0.1: su 0.1 2 0.4/0.5 = 0.16, sp -0.1 ((1/0.8 - 1) 2.5 + 2) = -0.2625; exchange 0.5 0.2: su 0.3, sp 0.1.
  EXPECT_NEAR(f.su(1), 0.46f, 1e-6f);
  EXPECT_NEAR(f.sp(1), -0.3625f, 1e-6f);
  EXPECT_NEAR(f.su(2), 0.16f, 1e-6f);
  EXPECT_NEAR(f.sp(2), -0.2625f, 1e-6f);
  EXPECT_EQ(f.su(3), 0.0f);  // dry
  EXPECT_EQ(f.sp(3), 0.0f);
  f.su.fill(0.0f);
  f.sp.fill(0.0f);
  s.alphat(2) = 0.0f;
  s.hardzb(2) = -999.0f;
  CONC_STORAGE_TERMS(m, 2);
  // g = 0.2: su 0.08, sp -0.2; alphat > 0: sp -0.1 more; alphat 0: su += Ctkstar area.
  EXPECT_NEAR(f.su(1), 0.08f, 1e-6f);
  EXPECT_NEAR(f.sp(1), -0.3f, 1e-6f);
  EXPECT_NEAR(f.su(2), 3.08f, 1e-6f);
  EXPECT_NEAR(f.sp(2), -0.2f, 1e-6f);
}

}  // namespace
}  // namespace hov
