// The mean boundary water level at a chosen time.
#include "steering/tide_level.h"

#include <gtest/gtest.h>

#include "boundary/boundary_update.h"
#include "model.h"
#include "support/test_model.h"

namespace hov {
namespace {

Array1<float> array(std::initializer_list<float> v) {
  Array1<float> a(static_cast<std::ptrdiff_t>(v.size()));
  std::ptrdiff_t i = 0;
  for (float x : v) a(++i) = x;
  return a;
}

// Water-level boundaries of every kind, six segments: a single string (times 0..3 h,
// levels t^2), a tide of two constituents, a multi-level string of two cells (0, 2,
// 4 h) and a multi-velocity string of two cells (0..4 h); each segment has its own
// start level.
struct Boundaries : test::TestModel {
  explicit Boundaries(float ramp = 0.6f) {
    BoundaryState& b = m.bnd;
    BndStr s;
    s.ncells = 3;
    s.times = array({0, 1, 2, 3});
    s.vals = array({0, 1, 4, 9});
    s.ntimes = 4;
    s.itime = 1;
    b.wsebc.push_back(s);
    b.nwsestr = 1;
    b.lwsebc = true;

    b.ltide = true;
    b.ntide = 2;
    b.tideamp = array({0.5f, 0.2f});
    b.tidespeed = array({0.5f, 1.0f});  // rad/h
    b.tidephase = array({0.1f, 1.0f});  // rad

    BndStrMulti ml;
    ml.ncells = 2;
    ml.times = array({0, 2, 4});
    ml.ntimes = 3;
    ml.itime = 1;
    ml.vals.assign(2, 3, 0.0f);
    for (int k = 1; k <= 3; ++k) {
      ml.vals(1, k) = 0.3f * static_cast<float>(k);
      ml.vals(2, k) = -0.2f * static_cast<float>(k * k);
    }
    b.mwsebc.push_back(ml);
    b.nmwsestr = 1;
    b.lmwsebc = true;

    BndStrVel mv;
    mv.ncells = 2;
    mv.times = array({0, 1, 2, 3, 4});
    mv.ntimes = 5;
    mv.itime = 1;
    mv.vals.assign(2, 5, 3, 0.0f);
    for (int k = 1; k <= 5; ++k) {
      for (int j = 1; j <= 2; ++j) {
        mv.vals(j, k, 1) = 0.1f * static_cast<float>(k);
        mv.vals(j, k, 2) = -0.1f;
        mv.vals(j, k, 3) = (j == 1 ? 0.7f : -0.4f) * (k % 2 == 0 ? 1.0f : -1.0f);
      }
    }
    b.mvelbc.push_back(mv);
    b.nmvelstr = 1;
    b.lmvelbc = true;

    b.nwsebnd = 6;
    b.wsebnd0 = array({0.05f, -0.1f, 0.2f, 0.0f, 0.3f, -0.25f});
    for (Array1<float>* a : {&b.wsebnd, &b.ubnd, &b.vbnd, &b.ubnd0, &b.vbnd0}) a->assign(6, 0.0f);
    m.run.ramp = ramp;
  }

  // The boundary update at time t (h); the mean of its segment levels.
  float update(double hours) {
    m.run.timehrs = hours;
    BND_WSE_UPDATE(m);
    float sum = 0.0f;
    for (int k = 1; k <= m.bnd.nwsebnd; ++k) sum += m.bnd.wsebnd(k);
    return sum / (static_cast<float>(m.bnd.nwsebnd) + m.flow.tiny);
  }
  std::vector<int> pointers() const {
    return {m.bnd.wsebc(1).itime, m.bnd.mwsebc(1).itime, m.bnd.mvelbc(1).itime};
  }
  float tide_level(double hours) const {
    float wse = -99.0f;
    TIDE_LEVEL(m, hours * 3600.0, wse);
    return wse;
  }
};

TEST(TideLevel, AtThePresentTimeIsTheMeanLevelTheBoundariesApply) {
  // The times include one on a record (2 h: the interval starting there), the last
  // two-point interval, and one past every series' end (the last values hold).
  for (const double t : {0.0, 0.3, 1.2, 2.0, 2.7, 3.5, 9.0}) {
    Boundaries b;
    const float mean = b.update(t);
    EXPECT_FLOAT_EQ(b.tide_level(t), mean) << t << " h";
  }
}

TEST(TideLevel, AFutureTimeLeavesThePointersAndTheNextUpdateAlone) {
  for (const double later : {0.9, 2.5, 3.9, 12.0}) {
    Boundaries with, without, future;
    with.update(0.4);
    without.update(0.4);
    const std::vector<int> before = with.pointers();
    const float level = with.tide_level(later);
    EXPECT_EQ(with.pointers(), before);
    // The level is what the boundaries will apply then (with the present ramp).
    EXPECT_FLOAT_EQ(level, future.update(later)) << later << " h";
    // The next step's update is the same as without the call.
    const float next_with = with.update(0.5), next_without = without.update(0.5);
    EXPECT_EQ(next_with, next_without);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(with.m.bnd.wsebnd(k), without.m.bnd.wsebnd(k));
  }
}

TEST(TideLevel, HoldsTheLastValuePastTheEndAndIsZeroWithoutBoundaries) {
  Boundaries b(1.0f);
  b.m.bnd.ltide = b.m.bnd.lmwsebc = b.m.bnd.lmvelbc = false;
  b.m.bnd.nwsebnd = 1;
  b.update(1.5);
  EXPECT_FLOAT_EQ(b.tide_level(3.0), 9.0f);
  EXPECT_FLOAT_EQ(b.tide_level(40.0), 9.0f);
  EXPECT_NEAR(b.tide_level(1.5), 2.25f, 1e-5f);  // the parabola through 1, 2, 3 h

  test::TestModel none;
  float wse = -1.0f;
  TIDE_LEVEL(none.m, 3600.0, wse);
  EXPECT_EQ(wse, 0.0f);
}

TEST(TideLevel, RampBlendsEachSegmentWithItsStartLevel) {
  Boundaries b(0.0f);
  b.update(0.0);
  float start = 0.0f;
  for (int k = 1; k <= 6; ++k) start += b.m.bnd.wsebnd0(k);
  EXPECT_FLOAT_EQ(b.tide_level(2.0), start / 6.0f);
}

}  // namespace
}  // namespace hov
