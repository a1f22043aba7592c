// Breaker height against its formula's known values.
#include "wave/breaker_height.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hov {
namespace {

// Compares BREAKER_HEIGHT with known values at single points, in both its returning and its
// output-argument form, then scans kh from 0.001 to 5 for where height over depth rises above
// 0.64.
TEST(BreakerHeight, KnownValues) {
  EXPECT_NEAR(BREAKER_HEIGHT(1.0f, 1.0f), 0.7318f, 1e-4f);
  struct Case {
    float h, k;
  };
  // kh 0.1 and 2, k 0 and a negative k: the depth bound 0.64 h exactly.
  for (const Case& c : {Case{1.0f, 0.1f}, Case{4.0f, 0.5f}, Case{3.0f, 0.0f}, Case{3.0f, -1.0f}}) {
    SCOPED_TRACE(testing::Message() << "h " << c.h << " k " << c.k);
    EXPECT_EQ(BREAKER_HEIGHT(c.h, c.k), 0.64f * c.h);
  }
  EXPECT_EQ(BREAKER_HEIGHT(0.0f, 1.0f), 0.0f);
  // Starts at -1 so that the comparison fails if the call leaves hb unwritten.
  float hb = -1.0f;
  BREAKER_HEIGHT(1.0f, 1.0f, hb);
  EXPECT_EQ(hb, BREAKER_HEIGHT(1.0f, 1.0f));
}

TEST(BreakerHeight, AboveTheDepthBoundOnlyInTheMiddleRange) {
  const float h = 2.0f;
  float best = 0.0f;
  for (int n = 1; n <= 5000; ++n) {
    const float kh = 0.001f * static_cast<float>(n);
    const float ratio = BREAKER_HEIGHT(h, kh / h) / h;
    // kh 0.501 and 1.319 go unchecked: the ratio leaves 0.64 near there, and rounding could decide
    // either way.
    if (n <= 500 || n >= 1320) {
      EXPECT_FLOAT_EQ(ratio, 0.64f) << "kh " << kh;
    } else if (n >= 502 && n <= 1318) {
      EXPECT_GT(ratio, 0.64f) << "kh " << kh;
    }
    best = std::max(best, ratio);
  }
  EXPECT_NEAR(best, 0.7439f, 2e-4f);
}

}  // namespace
}  // namespace hov
