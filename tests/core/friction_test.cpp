#include "core/friction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hov {
namespace {

TEST(Friction, ConversionsAtTenMetres) {
  const float grav = 9.81f, tiny = 1e-15f;
  const float cd = drag_from_manning(0.025f, 10.0f, grav, tiny);
  EXPECT_NEAR(cd, 2.846e-3f, 5e-7f);
  EXPECT_NEAR(manning_from_drag(cd, 10.0f, grav), 0.025f, 1e-7f);
  const float z0 = roughness_from_drag(cd, 10.0f);
  EXPECT_NEAR(z0, 10.0f / std::exp(1.0f + 0.4f / std::sqrt(cd)), 1e-9f);
  EXPECT_NEAR(drag_from_roughness(10.0f, z0), cd, 1e-8f);
  // Depths beyond 10 m convert as 10 m.
  EXPECT_EQ(drag_from_manning(0.025f, 25.0f, grav, tiny), cd);
  EXPECT_EQ(manning_from_drag(cd, 25.0f, grav), manning_from_drag(cd, 10.0f, grav));
}

TEST(Friction, RoughnessConversionIsGuardedNearTheBed) {
  // A roughness height at or above the depth gives 0.16.
  EXPECT_FLOAT_EQ(drag_from_roughness(0.5f, 0.5f), 0.16f);
  EXPECT_FLOAT_EQ(drag_from_roughness(0.5f, 2.0f), 0.16f);
  // Near the pole h = e z0 of the profile the value stays 0.16 up to h = e^2 z0,
  // and it falls continuously beyond.
  EXPECT_FLOAT_EQ(drag_from_roughness(std::exp(1.0f) * 0.01f, 0.01f), 0.16f);
  EXPECT_FLOAT_EQ(drag_from_roughness(std::exp(2.0f) * 0.01f, 0.01f), 0.16f);
  EXPECT_NEAR(drag_from_roughness(std::exp(2.01f) * 0.01f, 0.01f), 0.16f, 0.01f);
  EXPECT_LT(drag_from_roughness(std::exp(3.0f) * 0.01f, 0.01f), 0.16f);
  // Dry cells give finite values.
  EXPECT_FLOAT_EQ(drag_from_roughness(0.0f, 0.01f), 0.16f);
  EXPECT_FLOAT_EQ(drag_from_roughness(-1.0f, 0.01f), 0.16f);
  EXPECT_EQ(manning_from_drag(0.003f, -1.0f, 9.81f), 0.0f);
  EXPECT_EQ(roughness_from_drag(0.003f, -1.0f), 1e-5f);
  // Very small and very large drag coefficients: floored at 1e-5 m, close to h/e.
  EXPECT_EQ(roughness_from_drag(1e-6f, 10.0f), 1e-5f);
  EXPECT_NEAR(roughness_from_drag(1e8f, 10.0f), 10.0f / std::exp(1.0f), 1e-3f);
}

}  // namespace
}  // namespace hov
