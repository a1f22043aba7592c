// The breaking formulas against their known values, worked out by hand in double precision.
#include "wave/breaking.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_wave_model.h"
#include "wave/breaker_height.h"

namespace hov {
namespace {

// The fixture's tests set the height of one row, and its geometry where that matters, call
// wave_breaking with a selector and read back three linked results: the loss rate db, the
// dissipation wdiss and the flag ibr. Dissipation is stored as zero or negative, and db is its
// size divided by the wave energy, so one formula gives the expected value of both. With selector
// 2 the previous column's flag also counts, which carries breaking along the march. The last test
// calls the scalar forms directly.
constexpr double kTwoPi = 6.283185307179586;

// Three march columns of two rows; the segment's place 1 is row 1 of column 2 (whose
// previous column is column 1). Depth 2 m, wave length 20 m, sigma 0.2 pi (fm 0.1 Hz).
struct BreakingTest : testing::Test {
  test::TestWaveModel t;
  WaveState& w = t.m.wave;
  float db = -1.0f;
  void SetUp() override {
    // The 7 here and the -1 in db are there to be overwritten: expect_none passes only if
    // wave_breaking writes the zeros itself.
    w.wdiss.assign(3, 2, 7.0f);
    w.ibr.assign(3, 2, 0);
    for (Array1<float>* a : {&w.rowdep, &w.rowlen, &w.rowcel, &w.rowsig, &w.rowslope, &w.hsrow}) a->assign(2, 0.0f);
    place(2.0f, 20.0f, 0.0f);
    w.rowcel(1) = 4.0f;
    w.rowsig(1) = 0.62831855f;
    w.dxstep = 10.0f;
    w.wl0 = 100.0f;
  }
  void place(float h, float L, float s) {
    w.rowdep(1) = h;
    w.rowlen(1) = L;
    w.rowslope(1) = s;
  }
  float hb2() const { return BREAKER_HEIGHT(w.rowdep(1), static_cast<float>(kTwoPi) / w.rowlen(1)); }
  void run(int selector, int kind = 1) {
    w.iwvbk = selector;
    wave_breaking(t.m, db, kind, 2, 1, 1, 0.0f, 0.0f, 0.1f);
  }
  void expect_none() {
    EXPECT_EQ(db, 0.0f);
    EXPECT_EQ(w.wdiss(2, 1), 0.0f);
    EXPECT_EQ(w.ibr(2, 1), 0);
  }
};

// Breaking share Q for x = (Hrms/Hb)^2. It reaches 1 at x = 1 and divides by zero at x = 0, so the
// height must be above zero.
double qb(double x) { return std::exp((0.9698 * x - 1.0) / (0.6574 * x)) / 0.9551; }

TEST_F(BreakingTest, Selector2BelowTheTriggerAndAbove) {
  const double hb = hb2();
  w.hsrow(1) = static_cast<float>(0.7 * hb);
  run(2);
  expect_none();

  // 0.73 Hb means Hrms 0.516 Hb, so x is 0.266 and Q about 0.015: just over the trigger the loss
  // is still small.
  w.hsrow(1) = static_cast<float>(0.73 * hb);
  run(2);
  const double hrms = w.hsrow(1) / std::sqrt(2.0);
  const double q = qb((hrms / hb) * (hrms / hb));
  EXPECT_EQ(w.ibr(2, 1), 1);
  EXPECT_NEAR(w.wdiss(2, 1), -2.4525 * 0.1 * q * hb * hb, 1e-4 * 2.4525 * 0.1 * q * hb * hb);
  EXPECT_NEAR(db, 2.0 * 0.1 * q * hb * hb / (hrms * hrms), 1e-4 * 2.0 * 0.1 * q * hb * hb / (hrms * hrms));
}

TEST_F(BreakingTest, Selector2FullyBrokenAndPropagatedAlongTheMarch) {
  const double hb = hb2();
  w.hsrow(1) = static_cast<float>(1.5 * hb);  // Hrms 1.06 Hb2: Q 1
  run(2);
  const double hrms = w.hsrow(1) / std::sqrt(2.0);
  EXPECT_NEAR(db, 2.0 * 0.1 * hb * hb / (hrms * hrms), 1e-5);
  EXPECT_NEAR(w.wdiss(2, 1), -2.4525 * 0.1 * hb * hb, 1e-5);

  // Below the trigger but the previous cell broke: breaking with Qb.
  w.ibr(1, 1) = 1;
  // Here x is 0.125 and Q only about 2.4e-5, so the loss is tiny and just its sign is tested.
  w.hsrow(1) = static_cast<float>(0.5 * hb);
  run(2);
  EXPECT_EQ(w.ibr(2, 1), 1);
  EXPECT_GT(db, 0.0f);
  // The previous cell broke but the row is empty: no breaking, no NaN.
  w.hsrow(1) = 0.0f;
  run(2);
  expect_none();
}

TEST_F(BreakingTest, NoSelectorActsInStructureCellsDuringTheBackwardSweepOrOnEmptyRows) {
  w.ibr(1, 1) = 1;
  for (int sel = 0; sel <= 5; ++sel) {
    SCOPED_TRACE(testing::Message() << "selector " << sel);
    w.hsrow(1) = 3.0f;
    // Preset to 1 so that expect_none proves the flag is cleared, despite a high row and a broken
    // previous cell.
    w.ibr(2, 1) = 1;
    run(sel, 6);
    expect_none();
    w.inobrk = 1;
    w.ibr(2, 1) = 1;
    run(sel, 1);
    expect_none();
    // Must be reset, or the empty-row cases below would pass because of this switch alone.
    w.inobrk = 0;
    for (float hs : {0.0f, 1.4e-6f}) {
      w.hsrow(1) = hs;
      w.ibr(2, 1) = 1;
      run(sel, 1);
      expect_none();
      EXPECT_FALSE(std::isnan(db));
    }
  }
}

TEST_F(BreakingTest, Selector1SteepAndFallingSlopes) {
  // Slope 0.2: gamma 1.3.
  place(1.0f, 20.0f, 0.2f);
  w.hsrow(1) = 2.0f;
  run(1);
  const double g = 1.3, h = 1.0, L = 20.0, s = 0.2, dx = 10.0, hs = 2.0;
  const double X = std::min(10.0, 7.14 * g * h / L);
  const double hb = 0.14 * L * std::tanh(X);
  const double dhb = 0.5 * s * dx * g / (std::cosh(X) * std::cosh(X));
  auto psi = [](double x) { return x > 25.0 ? 0.0 : (1.0 + 0.7853982 * x) * std::exp(-0.7853982 * x); };
  // Hb 1.21 is spread by dhb 1.06 to both sides: x1 is 3.30 and x2 0.016, where psi is 0.27 and
  // almost 1, so q comes out very close to 1.
  const double x1 = std::pow(1.6 * (hb + dhb) / hs, 2), x2 = std::pow(1.6 * (hb - dhb) / hs, 2);
  const double q = (psi(x2) - psi(x1)) / (1.0 - psi(x1));
  ASSERT_GT(q, 0.01);
  const double hrms = hs / std::sqrt(2.0);
  EXPECT_EQ(w.ibr(2, 1), 1);
  EXPECT_NEAR(db, q * 4.0 / dx, 1e-4 * q * 4.0 / dx);
  EXPECT_NEAR(w.wdiss(2, 1), -9.806 * hrms * hrms / 8.0 * q * 4.0 / dx, 1e-4);

  // Hb >= Hrms and the previous cell calm: no breaking.
  w.hsrow(1) = 0.1f;
  run(1);
  expect_none();
  // A falling bottom spreads the breaker height the other way: no gain of energy.
  place(1.0f, 20.0f, -0.02f);
  w.hsrow(1) = 2.0f;
  run(1);
  EXPECT_EQ(w.ibr(2, 1), 1);
  // A negative slope turns dhb negative and puts x1 below x2, so the q formula above would give a
  // negative share; the result must not.
  EXPECT_GE(db, 0.0f);
  EXPECT_LE(w.wdiss(2, 1), 0.0f);
}

TEST_F(BreakingTest, Selector3TinyHeightIsNotFlaggedButLoses) {
  const double k = kTwoPi / 20.0, h = 2.0;
  const double c = k / std::tanh(k * h);
  auto dis = [&](double hrms) {
    return 0.02116 * k * std::sqrt(9.806 * c) * std::pow(c / 0.6, 2) * std::pow(hrms, 5) *
           (1.0 - std::pow(1.0 + std::pow(hrms * c / 0.6, 2), -2.5));
  };
  w.hsrow(1) = 0.01f;
  run(3);
  const double hrms = 0.01 / std::sqrt(2.0);
  const double d = dis(hrms);
  ASSERT_LT(d, 1e-6);
  EXPECT_EQ(w.ibr(2, 1), 0);
  // Looser than the 1e-4 used for the higher wave: the bracket in dis is only about 1.1e-4 here,
  // and subtracting nearly equal numbers in single precision costs digits.
  EXPECT_NEAR(w.wdiss(2, 1), -d, 1e-3 * d);
  EXPECT_NEAR(db, 8.0 * d / (9.806 * hrms * hrms), 1e-3 * 8.0 * d / (9.806 * hrms * hrms));
  EXPECT_GT(db, 0.0f);

  w.hsrow(1) = 1.2f;
  run(3);
  const double d2 = dis(1.2 / std::sqrt(2.0));
  EXPECT_EQ(w.ibr(2, 1), 1);
  EXPECT_NEAR(w.wdiss(2, 1), -d2, 1e-4 * d2);
}

TEST_F(BreakingTest, Selector4ErrorFunctionForm) {
  const double hb = hb2();
  w.hsrow(1) = static_cast<float>(0.69 * hb);
  run(4);
  expect_none();
  w.hsrow(1) = static_cast<float>(0.9 * hb);
  run(4);
  const double hrms = w.hsrow(1) / std::sqrt(2.0), y = hb / hrms;
  const double d = 2.601269 * 0.1 / 2.0 * std::pow(hrms, 3) *
                   (1.0 - std::erf(y) + 0.942809 * y * (y * y + 1.5) * std::exp(-y * y));
  EXPECT_EQ(w.ibr(2, 1), 1);
  // The tolerance leaves room for ERF_SERIES, which is held to std::erf only within 2e-4 below.
  EXPECT_NEAR(w.wdiss(2, 1), -d, 2e-3 * d);
  EXPECT_NEAR(db, 0.8154944 * d / (hrms * hrms), 2e-3 * 0.8154944 * d / (hrms * hrms));
}

TEST_F(BreakingTest, Selector0FlagsWithoutLoss) {
  w.hsrow(1) = 1.0f;
  run(0);
  EXPECT_EQ(w.ibr(2, 1), 1);
  EXPECT_EQ(db, 0.0f);
  EXPECT_EQ(w.wdiss(2, 1), 0.0f);
  run(9);  // any value not listed is selector 0
  EXPECT_EQ(w.ibr(2, 1), 1);
  EXPECT_EQ(db, 0.0f);
}

TEST(BreakingScalarForms, ErrorFunctionSeriesAndDissipation) {
  EXPECT_EQ(ERF_SERIES(3.5f), 1.0f);
  EXPECT_EQ(ERF_SERIES(0.0f), 0.0f);
  for (float x : {0.3f, 1.0f, 2.0f, 2.9f}) EXPECT_NEAR(ERF_SERIES(x), std::erf(x), 2e-4) << x;

  float d = 0.0f, db = 0.0f;
  int flag = 0;
  BREAK_DISS_Q(1.0f, 1.2f, 0.1f, d, flag, db);  // Hrms >= Hb: Q 1
  EXPECT_EQ(flag, 1);
  EXPECT_NEAR(d, -0.24525, 1e-6);
  EXPECT_NEAR(db, 0.8154944 * 0.24525 / 1.44, 1e-6);
  // Depth 2, Hb 1, Hrms 0.5 and frequency 0.1: y is 1 / 0.5 = 2, and the 0.125 and 0.25 below are
  // Hrms cubed and squared.
  BREAK_DISS_ERF(2.0f, 1.0f, 0.5f, 0.1f, d, flag, db);
  const double y = 2.0;
  const double dd = -2.601269 * 0.1 / 2.0 * 0.125 * (1.0 - std::erf(y) + 0.942809 * y * (y * y + 1.5) * std::exp(-y * y));
  EXPECT_NEAR(d, dd, 2e-3 * std::fabs(dd));
  EXPECT_NEAR(db, -0.8154944 * dd / 0.25, 2e-3 * std::fabs(0.8154944 * dd / 0.25));
}

}  // namespace
}  // namespace hov
