// The drag law and the stress of the cells.
#include "wind/wind_stress.h"

#include <gtest/gtest.h>

#include <cmath>

#include "wind/wind_setup.h"
#include "wind_fixture.h"

namespace hov {
namespace {

// The law in double precision: (c / (14.56 - 2 ln max(W, 0.01)))^2 up to 30 m/s,
// max(0.00386 - 4e-5 W, 0.0015) above.
double drag(double w, double c) {
  if (w <= 30.0) return std::pow(c / (14.56 - 2.0 * std::log(std::max(w, 0.01))), 2);
  return std::max(0.00386 - 4e-5 * w, 0.0015);
}

TEST(WindDrag, LawAtTheStatedSpeeds) {
  struct Case {
    float w;
    double printed;  // the coefficient as published, to its printed digits
    double digits;   // half a unit of its last printed digit
  };
  for (const Case& c : {Case{0.0f, 2.832e-4, 0.5e-7}, Case{1.0f, 7.547e-4, 0.5e-7}, Case{10.0f, 1.6146e-3, 0.5e-7},
                        Case{30.0f, 2.6587e-3, 0.5e-7}, Case{30.0001f, 2.660e-3, 0.5e-6}, Case{40.0f, 2.26e-3, 0.5e-5},
                        Case{59.0f, 1.5e-3, 0.5e-4}, Case{70.0f, 1.5e-3, 0.5e-4}}) {
    SCOPED_TRACE(c.w);
    const float cd = WIND_DRAG_COEF(c.w, 0.4f);
    EXPECT_NEAR(cd, drag(c.w, 0.4), 1e-5 * drag(c.w, 0.4));
    EXPECT_NEAR(cd, c.printed, c.digits);
  }
  // Continuous at the branch speed to about 1e-6.
  EXPECT_NEAR(WIND_DRAG_COEF(30.0f, 0.4f), WIND_DRAG_COEF(30.0001f, 0.4f), 2e-6);
}

TEST(WindDrag, ScaleFactorTwoQuadruplesTheLowBranchOnly) {
  for (float w : {0.0f, 1.0f, 10.0f, 30.0f})
    EXPECT_NEAR(WIND_DRAG_COEF(w, 0.8f), 4.0f * WIND_DRAG_COEF(w, 0.4f), 1e-5 * WIND_DRAG_COEF(w, 0.8f));
  for (float w : {31.0f, 45.0f, 80.0f}) EXPECT_EQ(WIND_DRAG_COEF(w, 0.8f), WIND_DRAG_COEF(w, 0.4f));
}

TEST(WindStress, TenMetresPerSecondGivesTheKinematicStress) {
  test::WindRun run;
  Model& m = run.m;
  m.wind.lwindfld = true;
  WIND_ALLOC(m);
  const int cell = 5;
  m.wind.wndx(cell) = 6.0f;  // |(6, 8)| = 10 m/s
  m.wind.wndy(cell) = 8.0f;
  WINDSPD2SHEAR(m);
  const double tau = std::hypot(m.wind.tauwindx(cell), m.wind.tauwindy(cell));
  EXPECT_NEAR(tau, 1.937e-4, 0.0005e-4);                       // m2/s2
  EXPECT_NEAR(tau * m.flow.rhow, 0.199, 0.0005);               // Pa
  EXPECT_FLOAT_EQ(m.wind.tauwindx(cell) / m.wind.tauwindy(cell), 0.75f);  // along the wind
  EXPECT_EQ(m.wind.tauwindx(1), 0.0f);                         // no wind, no stress
  for (int n = m.grid.ncells + 1; n <= m.grid.ncellsD; ++n) EXPECT_EQ(m.wind.tauwindx(n), 0.0f);
}

TEST(WindStress, LagrangianFrameTakesTheWindRelativeToTheCurrent) {
  test::WindRun run;
  Model& m = run.m;
  m.wind.lwindfld = true;
  m.wind.llagwind = true;
  WIND_ALLOC(m);
  for (int n = 1; n <= m.grid.ncells; ++n) {
    m.wind.wndx(n) = 12.0f;
    m.wind.wndy(n) = -5.0f;
  }
  m.flow.u(1) = 12.0f;  // the current equals the wind: no stress
  m.flow.v(1) = -5.0f;
  m.flow.u(2) = 2.0f;   // relative wind (10, -5)
  WINDSPD2SHEAR(m);
  EXPECT_EQ(m.wind.tauwindx(1), 0.0f);
  EXPECT_EQ(m.wind.tauwindy(1), 0.0f);
  const float s = m.wind.rhoratio * WIND_DRAG_COEF(std::hypot(10.0f, 5.0f), 0.4f) * std::hypot(10.0f, 5.0f);
  EXPECT_FLOAT_EQ(m.wind.tauwindx(2), s * 10.0f);
  EXPECT_FLOAT_EQ(m.wind.tauwindy(2), s * -5.0f);
}

}  // namespace
}  // namespace hov
