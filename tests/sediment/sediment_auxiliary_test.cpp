// The exponential integral against tabulated values.
#include "sediment/sediment_auxiliary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  for (const Case c : {Case{1.5e-4, 1.02}, Case{1e-3, 0.1}, Case{1e-5, 5.0}, Case{1e-2, 20.0}}) {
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

}  // namespace
}  // namespace hov
