// Smoothing on the wave grid, interpolation onto the flow cells and the turn of vectors.
#include "steering/grid_transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "model.h"

namespace hov {
namespace {

// A 3 x 3 field, rows of (i = 1..3) from j = 1 up.
Array2<float> field3(const float (&v)[3][3]) {
  // Array2 counts from 1 with i first, while the literal counts from 0 with the row j first, so
  // both the order and the offset change here.
  Array2<float> f(3, 3);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) f(i, j) = v[j - 1][i - 1];
  return f;
}

TEST(SmoothWaveGrid, TheSweepOrderGivesTheStatedLopsidedValues) {
  struct Case {
    float in[3][3];
    double out[3][3];  // [j][i]
  };
  const Case cases[] = {
      // 6 at (1, 1): (1, 1) = 4, (2, 1) = (1, 2) = 2/3, (2, 2) = 2/9, (3, 1) = (1, 3) = 1/9,
      // (3, 2) = (2, 3) = 1/18, (3, 3) = 1/54.
      {{{6, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {{4.0, 2.0 / 3, 1.0 / 9}, {2.0 / 3, 2.0 / 9, 1.0 / 18}, {1.0 / 9, 1.0 / 18, 1.0 / 54}}},
      // 6 at (2, 2): 7/3 there, 1 at (1, 2) and (2, 1), 5/12 at (2, 3) and (3, 2), 1/6 at
      // (1, 3) and (3, 1), 5/36 at (3, 3), 0 at (1, 1).
      {{{0, 0, 0}, {0, 6, 0}, {0, 0, 0}},
       {{0.0, 1.0, 1.0 / 6}, {1.0, 7.0 / 3, 5.0 / 12}, {1.0 / 6, 5.0 / 12, 5.0 / 36}}},
  };
  // The expected values follow from one in-place pass, i running fastest: a node becomes a third
  // of itself plus a sixth of each neighbour, and a neighbour beyond the edge counts as the node
  // itself. Nodes already visited give their new value, hence the lopsidedness: with 6 at (2, 2),
  // the centre gets 6/3 + (1 + 1)/6 = 7/3, but (3, 3) gets 2 * (5/12)/6 = 5/36.
  for (const Case& c : cases) {
    Array2<float> f = field3(c.in);
    SMOOTH_WAVEGRID_VAR(f, 1);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_NEAR(f(i, j), c.out[j - 1][i - 1], 2e-7) << i << " " << j;
  }
}

TEST(SmoothWaveGrid, NoPassesLeaveTheFieldAndConstantsStayConstant) {
  Array2<float> f = field3({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  const Array2<float> before = f;
  SMOOTH_WAVEGRID_VAR(f, 0);
  // A negative number of passes must act like zero.
  SMOOTH_WAVEGRID_VAR(f, -3);
  for (std::ptrdiff_t k = 0; k < f.size(); ++k) EXPECT_EQ(f.data()[k], before.data()[k]);
  Array2<float> c(5, 4, 2.5f);
  SMOOTH_WAVEGRID_VAR(c, 10);
  for (float v : std::span(c.data(), static_cast<std::size_t>(c.size()))) EXPECT_EQ(v, 2.5f);
  // A single node has no neighbours at all, so it must keep its value.
  Array2<float> one(1, 1, 7.0f);
  SMOOTH_WAVEGRID_VAR(one, 3);
  EXPECT_EQ(one(1, 1), 7.0f);
}

TEST(IntpolateWavfl, ClampsTheUpperCornersAndGivesZeroWithoutANode) {
  Model m;
  m.grid.ncellsD = 3;
  m.steer.niw = 3;
  m.steer.njw = 2;
  m.steer.iwavfl.assign(3, 2, 0);
  m.steer.wwavfl.assign(3, 4, 0.25f);
  Array2<float> src(3, 2);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) src(i, j) = static_cast<float>(10 * i + j);
  m.steer.iwavfl(1, 1) = 1, m.steer.iwavfl(1, 2) = 1;  // a box: mean of 11, 21, 22, 12
  m.steer.iwavfl(2, 1) = 3, m.steer.iwavfl(2, 2) = 2;  // last column and row: all four corners are (3, 2)
  // The column is valid and the weights are still 0.25, so the zero row index alone must give the
  // 0.
  m.steer.iwavfl(3, 1) = 2, m.steer.iwavfl(3, 2) = 0;  // no node
  // The -1 shows that the cell without a node is really written, not just skipped.
  Array1<float> dst(3, -1.0f);
  INTPOLATE_WAVFL(m, src, dst);
  EXPECT_FLOAT_EQ(dst(1), 16.5f);
  EXPECT_FLOAT_EQ(dst(2), 32.0f);
  EXPECT_EQ(dst(3), 0.0f);
}

TEST(RotateVector, TurnsTheComponentsIntoTheTargetAxes) {
  Model m;
  m.grid.ncellsD = 2;
  Array1<float> u(2), v(2);
  u(1) = 1.0f, v(1) = 0.0f, u(2) = 0.3f, v(2) = -0.7f;
  ROTATE_VECTOR(m, 0.0f, u, v);
  EXPECT_EQ(u(2), 0.3f);
  EXPECT_EQ(v(2), -0.7f);
  ROTATE_VECTOR(m, 90.0f, u, v);  // (u, v) -> (v, -u)
  EXPECT_NEAR(u(1), 0.0f, 1e-7f);
  EXPECT_NEAR(v(1), -1.0f, 1e-7f);
  EXPECT_NEAR(u(2), -0.7f, 1e-7f);
  EXPECT_NEAR(v(2), -0.3f, 1e-7f);
  // This turns the result of the 90 degree turn, (-0.7, -0.3), not the starting vector.
  ROTATE_VECTOR(m, -30.0f, u, v);
  const float a = -30.0f * m.flow.deg2rad;
  EXPECT_NEAR(u(2), -0.7f * std::cos(a) + -0.3f * std::sin(a), 1e-6f);
  // A turn keeps the length, even after three in a row.
  EXPECT_NEAR(std::hypot(u(2), v(2)), std::hypot(0.3f, 0.7f), 1e-6f);
}

}  // namespace
}  // namespace hov
