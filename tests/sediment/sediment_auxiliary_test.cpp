// The exponential integral against tabulated values.
#include "sediment/sediment_auxiliary.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hov
