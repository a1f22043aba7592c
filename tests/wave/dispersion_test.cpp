// Wave number, phase speed and group velocity against a double-precision root of the
// linear dispersion relation (g 9.806), with and without a current.
#include "wave/dispersion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace hov {
namespace {

constexpr double kG = 9.806;
constexpr double kTwoPiD = 6.283185307179586;

// Root of omega^2 = g k tanh(kh) in double precision, by bisection.
double exact_k(double omega, double h) {
  double lo = 1e-9, hi = omega * omega / kG * 2.0 + 100.0 / h;
  for (int it = 0; it < 300; ++it) {
    const double mid = 0.5 * (lo + hi);
    (kG * mid * std::tanh(mid * h) - omega * omega > 0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

double exact_cg(double k, double h, double c) {
  const double kh = k * h;
  return kh > 20 ? 0.5 * c : c * (0.5 + kh / std::sinh(2 * kh));
}

TEST(Dispersion, NoCurrentMatchesTheDoubleRootOverPeriodsAndDepths) {
  const double periods[] = {1, 2, 4, 8, 12, 18, 25};
  const double depths[] = {0.01, 0.1, 1, 5, 20, 100, 1000};
  for (double T : periods) {
    for (double h : depths) {
      const double omega = kTwoPiD / T;
      const double k = exact_k(omega, h);
      const double c = omega / k;
      const double cg = exact_cg(k, h, c);
      const WaveComponent w = DISPERSION_CURRENT(0.3f, static_cast<float>(h), 0.0f, 0.0f, static_cast<float>(omega));
      SCOPED_TRACE(testing::Message() << "T " << T << " h " << h);
      EXPECT_NEAR(w.k / k, 1.0, 1.1e-3);
      EXPECT_NEAR(w.c / c, 1.0, 1.1e-3);
      EXPECT_NEAR(w.cg / cg, 1.0, 1.1e-3);
      EXPECT_EQ(w.sigma, static_cast<float>(omega));
      EXPECT_NEAR(dispersion_first_guess(static_cast<float>(omega), static_cast<float>(h)) / k, 1.0, 0.008);
    }
  }
}

TEST(Dispersion, DeepWaterGroupVelocityIsHalfThePhaseSpeed) {
  const WaveComponent w = DISPERSION_CURRENT(0.0f, 500.0f, 0.0f, 0.0f, 2.0f);
  EXPECT_NEAR(w.cg / w.c, 0.5, 1e-5);
  EXPECT_NEAR(w.k, 4.0 / kG, 4.0 / kG * 1.1e-3);
}

TEST(Dispersion, CurrentAcrossTheWaveIsNoCurrent) {
  // theta = 0: a current along y has no component along the wave.
  const WaveComponent a = DISPERSION_CURRENT(0.0f, 8.0f, 0.0f, 0.9f, 0.7f);
  const WaveComponent b = DISPERSION_CURRENT(0.0f, 8.0f, 0.0f, 0.0f, 0.7f);
  EXPECT_EQ(a.k, b.k);
  EXPECT_EQ(a.cg, b.cg);
  EXPECT_EQ(a.sigma, 0.7f);
}

TEST(Dispersion, DopplerShiftedRootOnCurrents) {
  const double currents[] = {-1.0, -0.5, -0.1, 0.1, 0.5, 1.0};
  const double periods[] = {4, 8, 15};
  const double depths[] = {1, 5, 50};
  for (double U : currents) {
    for (double T : periods) {
      for (double h : depths) {
        const double omega = kTwoPiD / T;
        const double theta = 0.4;  // the current lies along the wave direction
        const float u = static_cast<float>(U * std::cos(theta)), v = static_cast<float>(U * std::sin(theta));
        const WaveComponent w =
            DISPERSION_CURRENT(static_cast<float>(theta), static_cast<float>(h), u, v, static_cast<float>(omega));
        SCOPED_TRACE(testing::Message() << "U " << U << " T " << T << " h " << h);
        const double sig = std::sqrt(kG * w.k * std::tanh(std::min(w.k * h, 10.0)));
        EXPECT_LT(std::fabs((omega - w.k * U) - sig) / omega, 2e-3);
        EXPECT_NEAR(w.sigma, sig, 2e-3 * omega);
        const double k0 = exact_k(omega, h);
        if (U > 0) {
          EXPECT_LT(w.sigma, omega);
          EXPECT_LT(w.k, k0);
        } else {
          EXPECT_GT(w.sigma, omega);
          EXPECT_GT(w.k, k0);
        }
      }
    }
  }
}

TEST(Dispersion, BlockedOrBackwardRootsFallBackToTheFirstGuess) {
  struct Case {
    double T, h, U;
  };
  // Opposing 1 m/s on 2 s waves in deep water (blocked); the following 2 m/s current
  // on 3.05 s waves in 0.16 m, whose root has omega - kU < 0.
  const Case cases[] = {{2.0, 20.0, -1.0}, {3.05, 0.16, 2.0}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << "T " << cs.T << " U " << cs.U);
    const float omega = static_cast<float>(kTwoPiD / cs.T);
    const float h = static_cast<float>(cs.h);
    const WaveComponent w = DISPERSION_CURRENT(0.0f, h, static_cast<float>(cs.U), 0.0f, omega);
    const float k0 = dispersion_first_guess(omega, h);
    EXPECT_EQ(w.sigma, omega);
    EXPECT_EQ(w.k, k0);
    EXPECT_FLOAT_EQ(w.c, omega / k0);
  }
}

TEST(Dispersion, ExplicitLengthAndOrbitalVelocity) {
  EXPECT_EQ(DISPERSION_EXPLICIT(8.0f, 0.01f), 1.0f);
  EXPECT_EQ(DISPERSION_EXPLICIT(0.5f, 3.0f), DISPERSION_EXPLICIT(1.0f, 3.0f));
  // Against the double root with g = 9.81: within the approximation's 1 %.
  const double omega = kTwoPiD / 8.0;
  double lo = 1e-9, hi = 10.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    (9.81 * mid * std::tanh(mid * 5.0) - omega * omega > 0 ? hi : lo) = mid;
  }
  EXPECT_NEAR(DISPERSION_EXPLICIT(8.0f, 5.0f) / (kTwoPiD / lo), 1.0, 0.01);
  // u = pi H / (T sinh(2 pi h / L)); T 0 counts as 0.1 s, the sinh argument stops at 10.
  EXPECT_NEAR(ORBITAL_VELOCITY(2.0f, 1.0f, 10.0f, 40.0f), M_PI / (10.0 * std::sinh(kTwoPiD * 2.0 / 40.0)), 1e-5);
  EXPECT_NEAR(ORBITAL_VELOCITY(2.0f, 1.0f, 0.0f, 40.0f), M_PI / (0.1 * std::sinh(kTwoPiD * 2.0 / 40.0)), 1e-3);
  EXPECT_NEAR(ORBITAL_VELOCITY(100.0f, 1.0f, 5.0f, 10.0f), M_PI / (5.0 * std::sinh(10.0)), 1e-9);
}

// Root of (omega − kU)^2 = g k tanh(kh) with omega − kU > 0 for U >= 0, in double
// precision by bisection.
double exact_doppler_k(double omega, double g, double U, double h) {
  double lo = 1e-9, hi = U > 0 ? omega / U : omega * omega / g * 2.0 + 100.0 / h;
  for (int it = 0; it < 300; ++it) {
    const double mid = 0.5 * (lo + hi);
    const double r = omega - mid * U;
    (r * r - g * mid * std::tanh(mid * h) < 0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(Dispersion, DopplerSolverRootsAndFailures) {
  constexpr float pi = 3.14159265f;
  for (float h : {0.5f, 3.0f, 20.0f})
    for (float f : {0.05f, 0.125f, 0.3f})
      for (float U : {0.0f, 0.4f, 1.5f}) {
        int flag = -1;
        float k = 0.0f, k2 = 0.0f;
        DISPERSION_DOPPLER(pi, 9.81f, f, U, h, flag, k);
        ASSERT_EQ(flag, 0) << h << " " << f << " " << U;
        const double exact = exact_doppler_k(2.0 * pi * f, 9.81, U, h);
        EXPECT_NEAR(k, exact, 2e-4 * exact) << h << " " << f << " " << U;
        DISPERSION_DOPPLER(f, 9.81f, pi, U, h, flag, k2);  // pi and the frequency in either order
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(k2, k);
      }
  // An opposing current that no wave of 10 s can travel against: failure, k = 1.
  int flag = 0;
  float k = 0.0f;
  DISPERSION_DOPPLER(pi, 9.81f, 0.1f, -5.0f, 10.0f, flag, k);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(k, 1.0f);
}

TEST(Dispersion, CalendarDateFromTheDayNumber) {
  struct Case {
    int n, year, month, day;
  };
  for (const Case& c :
       {Case{0, 1899, 12, 30}, Case{1, 1899, 12, 31}, Case{2, 1900, 1, 1}, Case{60, 1900, 2, 28}, Case{61, 1900, 3, 1},
        Case{36526, 2000, 1, 1}, Case{36585, 2000, 2, 29}, Case{37622, 2003, 1, 1}}) {
    int y = 0, mo = 0, d = 0;
    CALENDAR_DATE(c.n, y, mo, d);
    EXPECT_EQ(y, c.year) << c.n;
    EXPECT_EQ(mo, c.month) << c.n;
    EXPECT_EQ(d, c.day) << c.n;
  }
  // Every day of three centuries against the standard library's calendar.
  const std::chrono::sys_days day0 = std::chrono::year{1899} / 12 / 30;
  for (int n = 0; n <= 110000; ++n) {
    const std::chrono::year_month_day ymd{day0 + std::chrono::days{n}};
    int y = 0, mo = 0, d = 0;
    CALENDAR_DATE(n, y, mo, d);
    ASSERT_EQ(y, static_cast<int>(ymd.year())) << n;
    ASSERT_EQ(mo, static_cast<int>(static_cast<unsigned>(ymd.month()))) << n;
    ASSERT_EQ(d, static_cast<int>(static_cast<unsigned>(ymd.day()))) << n;
  }
}

}  // namespace
}  // namespace hov
