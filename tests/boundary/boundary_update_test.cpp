// Series evaluation with its interval pointer and the ramp, and the discharge
// of a flux boundary spread over its faces.
#include "boundary/boundary_update.h"

#include <gtest/gtest.h>

#include <cmath>

#include "boundary_fixture.h"

namespace hov {
namespace {

using test::BoundaryModel;

Array1<float> array(std::initializer_list<float> v) {
  Array1<float> a(static_cast<std::ptrdiff_t>(v.size()));
  std::ptrdiff_t i = 0;
  for (float x : v) a(++i) = x;
  return a;
}

// A model with one water-level string (segment 1) of the given series.
struct OneSeries : BoundaryModel {
  OneSeries(std::initializer_list<float> times, std::initializer_list<float> vals) {
    BndStr s;
    s.times = array(times);
    s.vals = array(vals);
    s.ntimes = static_cast<int>(s.times.size());
    s.itime = 1;
    m.bnd.wsebc.push_back(s);
    m.bnd.nwsestr = 1;
    m.bnd.lwsebc = true;
    m.bnd.nwsebnd = 1;
    m.bnd.wsebnd.assign(1, 0.0f);
    m.bnd.wsebnd0.assign(1, 0.0f);
    m.run.ramp = 1.0f;
  }
  float at(double hours) {
    m.run.timehrs = hours;
    BND_WSE_UPDATE(m);
    return m.bnd.wsebnd(1);
  }
  int pointer() const { return m.bnd.wsebc(1).itime; }
};

TEST(SeriesEvaluation, QuadraticLinearAndHeldAfterTheEnd) {
  struct Case {
    double t;
    float value;
    int itime;
  };
  // Times 0..3 h, values t^2: the parabola through 1, 2, 3 h is exact; the last
  // interval is linear; past the end the last value holds.
  const Case cases[] = {{0.0, 0.0f, 1}, {0.5, 0.25f, 1}, {1.5, 2.25f, 2}, {2.5, 6.5f, 3}, {5.0, 9.0f, 3}};
  OneSeries t({0, 1, 2, 3}, {0, 1, 4, 9});
  for (const Case& c : cases) {
    EXPECT_NEAR(t.at(c.t), c.value, 1e-5) << c.t;
    EXPECT_EQ(t.pointer(), c.itime) << c.t;
  }
}

TEST(SeriesEvaluation, PointerLeadsByAThirdOfASecondAndStepsBackAfterARecovery) {
  OneSeries t({0, 1, 2}, {0, 10, 0});
  const double just_before = 1.0 - 0.00005;  // 0.18 s before the listed 1 h
  EXPECT_NEAR(t.at(just_before), 10.0f, 1e-3);
  EXPECT_EQ(t.pointer(), 2);
  // A halved step moves the clock back before the pointer's interval: the
  // pointer follows, so the value is the series' own value there.
  t.at(1.9);
  EXPECT_EQ(t.pointer(), 2);
  const float back = t.at(0.5);
  EXPECT_EQ(t.pointer(), 1);
  EXPECT_NEAR(back, 7.5f, 1e-5);  // parabola through (0,0), (1,10), (2,0)
}

TEST(SeriesEvaluation, RampBlendsWithTheStartValue) {
  OneSeries t({0, 10}, {1, 1});
  t.m.run.ramp = 0.25f;
  t.m.bnd.wsebnd0(1) = 0.2f;
  EXPECT_NEAR(t.at(3.0), 0.4f, 1e-6);
}

TEST(SeriesEvaluation, TidalSegmentIsSegmentOneWithoutLevelStrings) {
  BoundaryModel t;
  BoundaryState& b = t.m.bnd;
  b.ltide = true;
  b.ntide = 1;
  b.tideamp.assign(1, 0.5f);
  b.tidespeed.assign(1, 0.0f);
  b.tidephase.assign(1, 0.0f);
  b.nwsebnd = 1;
  b.wsebnd.assign(1, 0.0f);
  b.wsebnd0.assign(1, 0.0f);
  t.m.run.ramp = 1.0f;
  t.m.run.timehrs = 7.0;
  BND_WSE_UPDATE(t.m);
  EXPECT_FLOAT_EQ(b.wsebnd(1), 0.5f);
}

TEST(FluxUpdate, DischargeOfTheStringGrowsWithTheRamp) {
  BoundaryModel t;
  BndStr s;
  s.ncells = 5;
  s.times = array({0, 1});
  s.vals = array({2, 2});
  s.ntimes = 2;
  s.itime = 1;
  t.m.bnd.qbc.push_back(s);
  t.m.bnd.nqstr = 1;
  t.m.bnd.qbnd.assign(1, 0.0f);
  t.m.run.ramp = 0.5f;
  t.m.run.timehrs = 0.3;
  QBND_UPDATE(t.m);
  EXPECT_FLOAT_EQ(t.m.bnd.qbnd(1), 5.0f);
}

// A flux boundary on the west side of a 4 x 2 grid: cells 1 and 5, whose ghost
// cells lie west (face direction 4).
struct WestFlux : BoundaryModel {
  int g1 = 0, g5 = 0;
  explicit WestFlux(float qpow, float angle = 0.0f) {
    test::make_cartesian_grid(m, 4, 2, 10.0f, 10.0f);
    const int nd = m.grid.ncellsD;
    for (Array1<float>* a : {&m.flow.u, &m.flow.v, &m.flow.h}) a->assign(nd, 0.0f);
    m.flow.cmann.assign(nd, 0.025f);
    m.flow.cdflux.assign(nd, 6, 0.0f);
    BoundaryState& b = m.bnd;
    b.nqbnd = 1;
    b.iqbnd_ptr.assign(2, 0, 0);
    b.iqbnd_ptr(1) = 2;
    b.iqbnd_cell = Array1<int>(2);
    b.iqbnd_face = Array1<int>(2, 4);
    b.iqbnd_dir = Array1<int>(2, 4);
    b.iqbnd_cell(1) = 1;
    b.iqbnd_cell(2) = 5;
    b.qbnd.assign(1, 12.0f);
    b.qangle.assign(1, angle);
    b.qpow.assign(1, qpow);
    g1 = m.grid.cell2cell(1, 4);
    g5 = m.grid.cell2cell(5, 4);
    m.flow.h(g1) = 1.0f;
    m.flow.h(g5) = 3.0f;
  }
  float flux(int cell) const { return m.flow.cdflux(cell, 4); }
};

TEST(FluxDistribution, SharesFollowTheDepthWeights) {
  struct Case {
    float qpow;
    double share1;  // of cell 1 (ghost depth 1 m); cell 5 has 3 m
  };
  // Flux through a face h u dy with u proportional to h^qpow / n:
  // shares h^(1+qpow) / sum.
  const double w667 = std::pow(3.0, 1.667);
  const Case cases[] = {{0.0f, 1.0 / 4.0}, {1.0f, 1.0 / 10.0}, {0.667f, 1.0 / (1.0 + w667)}};
  for (const Case& c : cases) {
    WestFlux t(c.qpow);
    QBND_VELOCITY(t.m);
    EXPECT_NEAR(t.flux(1), 12.0 * c.share1, 1e-4) << c.qpow;
    EXPECT_NEAR(t.flux(5), 12.0 * (1.0 - c.share1), 1e-4) << c.qpow;
    EXPECT_GT(t.m.flow.u(t.g1), 0.0f);
    EXPECT_NEAR(t.m.flow.v(t.g5), 0.0f, 1e-6);
  }
}

TEST(FluxDistribution, DirectionDryGhostAndManning) {
  WestFlux back(0.667f, 180.0f);
  QBND_VELOCITY(back.m);
  EXPECT_LT(back.m.flow.u(back.g1), 0.0f);  // qangle 180 with a positive discharge
  EXPECT_NEAR(std::fabs(back.flux(1) + back.flux(5)), 12.0, 1e-4);

  WestFlux dry(0.667f);
  dry.m.flow.idry(dry.g1) = 0;
  QBND_VELOCITY(dry.m);
  EXPECT_EQ(dry.m.flow.u(dry.g1), 0.0f);
  EXPECT_EQ(dry.flux(1), 0.0f);
  EXPECT_NEAR(dry.flux(5), 12.0, 1e-4);

  // The Manning coefficient of the active cell divides the weight: a rougher
  // cell takes less.
  WestFlux rough(0.0f);
  rough.m.flow.cmann(5) = 0.075f;  // three times rougher: equal unit discharges h u
  QBND_VELOCITY(rough.m);
  EXPECT_NEAR(rough.flux(1), 6.0, 1e-4);
  EXPECT_NEAR(rough.flux(5), 6.0, 1e-4);

  WestFlux alldry(0.667f);
  alldry.m.flow.idry(alldry.g1) = alldry.m.flow.idry(alldry.g5) = 0;
  QBND_VELOCITY(alldry.m);
  EXPECT_EQ(alldry.flux(1) + alldry.flux(5), 0.0f);
}

}  // namespace
}  // namespace hov
