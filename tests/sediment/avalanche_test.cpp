// Avalanching: slopes steeper than the angle of repose relax, bed volume kept.
#include "sediment/avalanche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model.h"
#include "sediment_grid.h"
#include "support/cell_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A pyramid of slopes 2 tan 32 (twice the repose slope) on an n x n grid of 1 m
// cells, apex at the centre; repose 32 degrees as after the set-up.
struct Pile : test::TestModel {
  explicit Pile(int n = 11) {
    test::build_sediment_grid(m, test::cartesian_cells(n, n, 1.0));
    m.sed.repose = std::tan(32.0f * 3.14159265f / 180.0f);
    const float c = 0.5f * n;
    for (int i = 1; i <= m.grid.ncells; ++i) {
      const float r = std::max(std::fabs(m.grid.x(i) - c), std::fabs(m.grid.y(i) - c));
      m.flow.zb(i) = std::max(0.0f, 2.0f * m.sed.repose * (0.5f * n - 1.5f - r));
    }
  }
  double volume() const {
    double v = 0;
    for (int i = 1; i <= m.grid.ncells; ++i) v += double(m.flow.zb(i)) * m.grid.area(i);
    return v;
  }
  // The steepest slope between active neighbours.
  float steepest() const {
    float s = 0;
    for (int i = 1; i <= m.grid.ncells; ++i)
      for (int k = 1; k <= m.grid.ncface(i); ++k) {
        const int j = m.grid.cell2cell(i, k);
        if (j >= 1 && j <= m.grid.ncells) s = std::max(s, std::fabs(m.flow.zb(i) - m.flow.zb(j)) / m.grid.fvar6b(i, k));
      }
    return s;
  }
};

TEST(Avalanche, APileTwiceAsSteepAsReposeRelaxesKeepingItsVolume) {
  Pile t;
  t.m.sed.avalmaxit = 5000;
  const double v0 = t.volume();
  EXPECT_GT(t.steepest(), 1.9f * t.m.sed.repose);
  AVALANCHE(t.m);
  EXPECT_LE(t.steepest(), t.m.sed.repose + 1e-5f);
  EXPECT_NEAR(t.volume(), v0, 1e-6 * v0);
  EXPECT_EQ(t.console(), "");
}

TEST(Avalanche, TooFewPassesLeaveThePilePartlyRelaxedAndSaySo) {
  Pile t;
  t.m.sed.avalmaxit = 3;
  const float before = t.steepest();
  AVALANCHE(t.m);
  EXPECT_LT(t.steepest(), before);
  EXPECT_GT(t.steepest(), t.m.sed.repose + 1e-5f);
  const std::string out = t.console();
  EXPECT_EQ(out.rfind(" Aval iter 3  Aval # ", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

TEST(Avalanche, NoCellGoesBelowItsHardBottom) {
  Pile t;
  t.m.sed.avalmaxit = 5000;
  auto& s = t.m.sed;
  // Every cell may lose at most 0.3 m.
  for (int i = 1; i <= t.m.grid.ncells; ++i) s.hardzb(i) = t.m.flow.zb(i) - 0.3f;
  const double v0 = t.volume();
  AVALANCHE(t.m);
  for (int i = 1; i <= t.m.grid.ncells; ++i) EXPECT_GE(t.m.flow.zb(i), s.hardzb(i) - 1e-6f) << i;
  EXPECT_NEAR(t.volume(), v0, 1e-6 * v0);
  EXPECT_GT(t.steepest(), s.repose + 1e-5f);  // the hard bottom holds part of the slope
}

TEST(Avalanche, SlopesAtReposeDoNotMove) {
  test::TestModel t;
  test::build_sediment_grid(t.m, test::cartesian_cells(4, 1, 2.0));
  t.m.sed.repose = 0.5f;
  for (int i = 1; i <= 4; ++i) t.m.flow.zb(i) = (0.5f + 4e-6f) * 2.0f * float(i);  // within 1e-5 above repose
  const Array1<float> before = t.m.flow.zb;
  AVALANCHE(t.m);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.m.flow.zb(i), before(i));
  EXPECT_EQ(t.console(), "");
}

TEST(Avalanche, KeepsTheVolumeAcrossARefinement) {
  test::TestModel t;
  test::build_sediment_grid(t.m, test::refined_patch(true));
  t.m.sed.repose = std::tan(32.0f * 3.14159265f / 180.0f);
  t.m.sed.avalmaxit = 5000;
  double v0 = 0;
  for (int i = 1; i <= t.m.grid.ncells; ++i) {
    // A steep ridge across the patch along x = 60 m.
    t.m.flow.zb(i) = std::max(0.0f, 30.0f - 1.5f * std::fabs(t.m.grid.x(i) - 60.0f));
    v0 += double(t.m.flow.zb(i)) * t.m.grid.area(i);
  }
  AVALANCHE(t.m);
  double v1 = 0;
  for (int i = 1; i <= t.m.grid.ncells; ++i) v1 += double(t.m.flow.zb(i)) * t.m.grid.area(i);
  EXPECT_GT(t.m.grid.njointcell, 0);
  EXPECT_NEAR(v1, v0, 1e-6 * v0);
  EXPECT_EQ(t.console(), "");
}

}  // namespace
}  // namespace hov
