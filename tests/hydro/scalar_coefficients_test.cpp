#include <gtest/gtest.h>

#include <cmath>

#include "hydro/scalar_coefficients.h"
#include "hydro_fixtures.h"

namespace hov {
namespace {

using test::HydroModel;

// One face with conductance D and flux F (outflow of cell 1) through the east face of
// cell 1 of a 2 × 1 grid of 10 m cells (dsdn = 1 there): visk·hk = D, cdflux = F.
struct OneFace {
  HydroModel t;
  Model& m = t.m;
  OneFace() { test::build_grid(m, test::cartesian_cells(2, 1, 10.0)); }
  int east_slot(int c) const {
    for (int k = 1; k <= m.grid.ncface(c); ++k)
      if (m.grid.idirface(c, k) == 2) return k;
    return 0;
  }
  void set(float D, float F) {
    FlowState& f = m.flow;
    f.visk.fill(D);
    f.hk.fill(1.0f);
    f.cdflux.fill(0.0f);
    const int k = east_slot(1);
    f.cdflux(1, k) = f.cdflux(2, m.grid.idjface(1, k)) = F;  // one value on both sides
    f.su.fill(7.0f);
    f.sp.fill(-7.0f);
  }
  float acoef_east() const { return m.flow.acoef(1, east_slot(1)); }
};

TEST(ScalarCoefficients, HybridAndExponentialRules) {
  struct Case {
    float D, F;
    double hybrid, expon;
  };
  const Case cases[] = {
      {2.0f, 0.0f, 2.0, 2.0},                       // no flux: D
      {2.0f, 1.0f, 1.5, 0.96875 * 2.0},             // P = 0.5: D·(1 − 1/32)
      {2.0f, -1.0f, 2.5, 0.96875 * 2.0 + 1.0},      // inflow adds |F|
      {2.0f, 4.0f, 0.0, 0.0},                       // |F| = 2(tiny + D), P = 2: upwind
      {2.0f, -4.0f, 4.0, 4.0},
      {2.0f, 2.0f, 1.0, 0.0},                       // P = 1: upwind already for EXPONENTIAL
      {2.0f, -50.0f, 50.0, 50.0},
      {0.0f, -3.0f, 3.0, 3.0},                      // no diffusion: P capped at 50
  };
  for (const Case& c : cases) {
    OneFace o;
    o.set(c.D, c.F);
    COEFFHYBRID(o.m);
    EXPECT_NEAR(o.acoef_east(), c.hybrid, 1e-6 * (1.0 + std::abs(c.hybrid))) << c.D << " " << c.F;
    EXPECT_EQ(o.m.flow.su(1), 0.0f);
    EXPECT_EQ(o.m.flow.sp(2), 0.0f);
    o.set(c.D, c.F);
    COEFFEXPON(o.m);
    EXPECT_NEAR(o.acoef_east(), c.expon, 1e-6 * (1.0 + std::abs(c.expon))) << c.D << " " << c.F;
    EXPECT_EQ(o.m.flow.su(2), 0.0f);
    EXPECT_EQ(o.m.flow.sp(1), 0.0f);
  }
}

TEST(ScalarCoefficients, UpwindFaceLengths) {
  OneFace o;
  o.set(1.0f, -2.0f);  // inflow into cell 1 through its east face, outflow of cell 2
  COEFFUPWIND(o.m);
  EXPECT_FLOAT_EQ(o.acoef_east(), 10.0f);
  const GridState& g = o.m.grid;
  const int k = o.east_slot(1);
  EXPECT_EQ(o.m.flow.acoef(2, g.idjface(1, k)), 0.0f);
  o.set(1.0f, 2.0f);  // the other way
  COEFFUPWIND(o.m);
  EXPECT_EQ(o.acoef_east(), 0.0f);
  EXPECT_FLOAT_EQ(o.m.flow.acoef(2, g.idjface(1, k)), 10.0f);
}

}  // namespace
}  // namespace hov
