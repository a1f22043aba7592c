#include "steering/roller_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "roller_fixture.h"
#include "steering/roller.h"

namespace hov {
namespace {

using test::RollerGrid;

// The 1-D roller band: uniform depth 1 m, no current, waves along x, the breaking
// dissipation D in columns kX1..kX2 of a long grid at spacing 0.5 m, the forcing
// non-zero in every column (so the roller may leave the band) and strywav exactly 0
// (normal incidence). The default coefficients: rolleff 1, rolldiss 0.1.
constexpr int kNi = 160, kNj = 3, kX1 = 11, kX2 = 60;
constexpr float kDx = 0.5f, kD = 10.0f;

struct Band : RollerGrid {
  explicit Band(int scheme) : RollerGrid(kNi, kNj, kDx, kDx) {
    m.steer.rollscheme = scheme;
    columns(m.steer.strxwav, 1, kNi, 1e-3f);
    columns(m.steer.disswav, kX1, kX2, kD);
    ROLLER(m);
  }
  float r(int i) const { return m.steer.rollwav(i, 2); }
};

// Steady roller energy of the band, R = rolleff D c0 / (grav rolldiss).
double band_level() { return 1.0 * kD * std::sqrt(9.81) / (9.81 * 0.1); }

// Scheme 1 at steady state is the upwind recursion R_i = (c0 R_{i-1} / dx + eps D_i) /
// (c0 / dx + g beta / c0), and within the band close to the continuous solution
// R = (eps D c0 / (g beta)) (1 - exp(-g beta (x - x1) / c0^2)), x1 the upwind face of
// column kX1 (an upwind value stands for its cell's downwind face).
TEST(Roller, OneDimensionalBandMatchesTheUpwindAndTheContinuousSolutions) {
  Band b(kRollerUpwind1);
  const double g = 9.81, beta = 0.1, c0 = std::sqrt(g * 1.0), dx = kDx;
  const double a = c0 / dx, loss = g * beta / c0, level = band_level();
  double exact = 0.0;
  for (int i = 2; i <= kNi - 1; ++i) {
    exact = (a * exact + (i >= kX1 && i <= kX2 ? kD : 0.0)) / (a + loss);
    // Within 1 % where the roller is more than a tenth of its level (the band and the
    // decay behind it), within 1 % of the level everywhere (the far tail converges last).
    EXPECT_NEAR(b.r(i), exact, 0.01 * (exact > 0.1 * level ? exact : level)) << "column " << i;
    if (i >= kX1 && i <= kX2) {
      const double x = (i - kX1 + 1) * dx;
      const double cont = level * (1.0 - std::exp(-g * beta * x / (c0 * c0)));
      EXPECT_NEAR(b.r(i), cont, 0.05 * cont) << "column " << i;
    }
  }
  // Rows are independent (Cy = 0) and the edge columns stay 0.
  for (int i = 1; i <= kNi; ++i) {
    EXPECT_EQ(b.m.steer.rollwav(i, 1), b.r(i));
    EXPECT_EQ(b.m.steer.rollwav(i, 3), b.r(i));
  }
  EXPECT_EQ(b.r(1), 0.0f);
  EXPECT_EQ(b.r(kNi), 0.0f);
  // The force, -dSxx/dx / rhow with Sxx = R, is added to the forcing.
  const int i = kX1 + 5;
  const float fx = -(b.r(i + 1) - b.r(i - 1)) / (2.0f * kDx) / 1025.0f;
  EXPECT_NEAR(b.m.steer.strxwav(i, 2) - 1e-3f, fx, 1e-4f * std::fabs(fx));
  EXPECT_EQ(b.m.steer.strywav(i, 2), 0.0f);
  EXPECT_NE(b.console().find("*** Roller Finished ****"), std::string::npos);
}

// Lax and second-order upwind reach the same steady band as first-order upwind.
TEST(Roller, LaxAndSecondOrderUpwindAgreeWithUpwindAtSteadyState) {
  const Band one(kRollerUpwind1);
  for (const int scheme : {kRollerLax, kRollerUpwind2, 7}) {  // any other value: second order
    SCOPED_TRACE(scheme);
    const Band other(scheme);
    const double level = band_level();
    for (int i = 1; i <= kNi; ++i) {
      EXPECT_NEAR(other.r(i), one.r(i), 0.05 * level) << "column " << i;
      if (one.r(i) > 0.5 * level) {
        EXPECT_NEAR(other.r(i), one.r(i), 0.05 * one.r(i)) << "column " << i;
      }
    }
  }
}

// Without breaking, or without an active node, R stays 0 and the forcing keeps its
// every bit; the error 0 stops the iteration at 2.
TEST(Roller, NoBreakingGivesNoRollerAndLeavesTheForcing) {
  struct Case {
    const char* what;
    float dissipation, stress, tol;
  };
  const Case cases[] = {
      {"no dissipation", 0.0f, 0.3f, 0.001f},
      {"no dissipation, tolerance 0", 0.0f, 0.3f, 0.0f},
      {"no forcing, so no active node", 5.0f, 0.0f, 0.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RollerGrid g(6, 4, 1.0f, 1.0f);
    SteeringState& s = g.m.steer;
    s.rolltol = c.tol;
    g.columns(s.disswav, 1, 6, c.dissipation);
    g.columns(s.strxwav, 1, 6, [&](int i, int j) { return c.stress * static_cast<float>(i * j); });
    g.columns(s.strywav, 1, 6, [&](int i, int) { return -c.stress * static_cast<float>(i); });
    const Array2<float> fx = s.strxwav, fy = s.strywav;
    ROLLER(g.m);
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(s.rollwav(i, j), 0.0f);
        EXPECT_EQ(s.strxwav(i, j), fx(i, j));
        EXPECT_EQ(s.strywav(i, j), fy(i, j));
      }
    const std::string lines = " Iteration  Error\n      1     0.000E+00\n      2     0.000E+00\n";
    EXPECT_NE(g.console().find("\n *** Starting Roller ****\n" + lines), std::string::npos) << g.console();
    EXPECT_EQ(g.diag(), " *** Starting Roller ****\n" + lines + " *** Roller Finished ****\n");
  }
}

// A node whose change would take it below 0 ends at exactly 0; the sum of squares
// holds the change itself.
TEST(Roller, NegativeUpdateEndsAtZero) {
  RollerGrid g(3, 3, 1.0f, 1.0f);
  g.m.steer.strxwav(2, 2) = 1.0f;
  g.m.steer.rolldiss = 1000.0f;
  RollerWork w;
  roller_work(g.m, w);
  ASSERT_EQ(w.active(2, 2), 1);
  EXPECT_EQ(w.active(1, 2) + w.active(2, 1) + w.active(3, 3), 0);
  w.r(2, 2) = 1.0f;
  const float dt = roller_time_step(g.m.steer, w);
  const float c0 = std::sqrt(9.81f);
  const float d = dt * (-(c0 * 1.0f) / 1.0f - 9.81f * 1000.0f * 1.0f / c0);
  const float sum = roller_sweep(g.m, w, dt);
  EXPECT_EQ(w.r(2, 2), 0.0f);
  EXPECT_NEAR(sum, d * d, 1e-5f * d * d);
}

// The pseudo time step: half the least of min(dxnext, dynext) / max(c0, 0.1) over
// columns 1..niw-1; the last column and the current take no part.
TEST(Roller, PseudoTimeStep) {
  RollerGrid g(4, 3, 2.0f, 3.0f);
  SteeringState& s = g.m.steer;
  s.depwav(2, 3) = 4.0f;    // c0 = sqrt(9.81 * 4)
  s.depwav(4, 1) = 100.0f;  // last column: no part
  s.depwav(1, 1) = -1.0f;   // dry: c0 from hmin
  s.uwav(3, 2) = 50.0f;     // the current takes no part
  RollerWork w;
  roller_work(g.m, w);
  const float dry = 2.0f / std::max(std::sqrt(9.81f * 0.02f), 0.1f);
  EXPECT_FLOAT_EQ(roller_time_step(s, w), 0.5f * std::min(2.0f / std::sqrt(9.81f * 4.0f), dry));
}

// The iteration control on scripted errors.
TEST(Roller, IterationControl) {
  struct Case {
    const char* what;
    float tol;
    std::function<float(int)> error;
    RollerOutcome outcome;
    int k;
    std::vector<int> lines;  // iterations whose line is written, closing line included
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Halved at every multiple of 50, never within 1 % of the last reference.
  auto halving = [](int k) { return k == 1 ? 1000.0f : 1000.0f * std::pow(0.5f, std::ceil(k / 50.0f)); };
  std::vector<int> every50{1};
  for (int k = 50; k <= 1000; k += 50) every50.push_back(k);
  every50.push_back(1001);
  const Case cases[] = {
      {"below the tolerance",
       0.001f,
       [](int k) { return k < 3 ? 1.0f / static_cast<float>(k) : 1e-4f; },
       RollerOutcome::converged,
       3,
       {1, 3}},
      {"change below 1e-6", 0.0f, [](int k) { return k == 1 ? 5e-7f : 1e-7f; }, RollerOutcome::converged, 2, {1, 2}},
      {"relative change below 1 %",
       0.0f,
       [](int k) { return k == 1 ? 1.0f : 0.995f; },
       RollerOutcome::converged,
       2,
       {1, 2}},
      {"growth from 50 to 100",
       0.0f,
       [](int k) {
         return k == 1 ? 1.0f : k <= 50 ? 0.5f : k < 100 ? 0.25f : 0.6f;
       },
       RollerOutcome::divergent,
       100,
       {1, 50, 100}},
      {"not a number",
       0.0f,
       [&](int k) { return k == 3 ? nan : 1.0f / static_cast<float>(k); },
       RollerOutcome::divergent,
       3,
       {1, 3}},
      {"iteration limit", 0.0f, halving, RollerOutcome::limit, 1001, every50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestModel t;
    t.m.steer.rolltol = c.tol;
    int calls = 0;
    const RollerIteration it = roller_iterate(t.m, [&](int k) {
      EXPECT_EQ(k, ++calls);
      return c.error(k);
    });
    EXPECT_EQ(it.outcome, c.outcome);
    EXPECT_EQ(it.k, c.k);
    EXPECT_EQ(calls, std::min(c.k, kRollerMaxIterations));
    std::string want;
    for (int k : c.lines) want += roller_iteration_line(k, c.error(std::min(k, kRollerMaxIterations))) + "\n";
    if (c.outcome == RollerOutcome::limit) {
      want += " WARNING: Roller Model did not converge in 1000 iterations; error 9.537E-04\n";
    }
    EXPECT_EQ(t.console(), want);
    EXPECT_EQ(t.diag(), want);
  }
}

// 3 blanks, the iteration in 4 columns, 2 blanks, the error as 1PE12.3.
TEST(Roller, IterationLineLayout) {
  EXPECT_EQ(roller_iteration_line(7, 0.0f), "      7     0.000E+00");
  EXPECT_EQ(roller_iteration_line(50, 12345.6f), "     50     1.235E+04");
  EXPECT_EQ(roller_iteration_line(1001, 9.765625e-4f), "   1001     9.766E-04");
}

// A growing iteration (negative roller dissipation) and a current that is not a
// number both end as divergence: the messages, no roller energy, the forcing as it
// was and no datasets.
TEST(Roller, DivergenceLeavesNoRollerAndTheForcingAsItWas) {
  struct Case {
    const char* what;
    float rolldiss, current;
    const char* line;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"growth", -1.0f, 0.0f, "\n     50  "},
      {"not a number", 0.1f, nan, "\n      1           NaN\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RollerGrid g(20, 3, 0.5f, 0.5f);
    SteeringState& s = g.m.steer;
    s.rolldiss = c.rolldiss;
    g.columns(s.strxwav, 1, 20, 2e-3f);
    g.columns(s.disswav, 5, 10, 10.0f);
    s.uwav(6, 2) = c.current;
    ROLLER(g.m);
    const std::string end = " WARNING: Roller Model Divergent\n   Roller Stresses Ignored\n *** Roller Finished ****\n";
    EXPECT_NE(g.console().find(c.line), std::string::npos) << g.console();
    EXPECT_NE(g.console().find(end + "\n"), std::string::npos);
    EXPECT_EQ(g.diag().substr(g.diag().size() - end.size()), end);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(s.rollwav(i, j), 0.0f);
        EXPECT_EQ(s.strxwav(i, j), 2e-3f);
        EXPECT_EQ(s.strywav(i, j), 0.0f);
      }
    EXPECT_FALSE(std::filesystem::exists(g.m.wave.names.xmdfname));
  }
}

// The taper is 0 up to hd = max(5 hmin, 0.05), 1 from 2 hd.
TEST(Roller, DepthTaper) {
  struct Case {
    float hmin, h, taper;
  };
  const Case cases[] = {{0.02f, 0.05f, 0.0f}, {0.02f, 0.1f, 0.0f},   {0.02f, 0.15f, 0.5f},   {0.02f, 0.2f, 1.0f},
                        {0.02f, 3.0f, 1.0f},  {0.005f, 0.05f, 0.0f}, {0.005f, 0.075f, 0.5f}, {0.005f, 0.1f, 1.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(roller_depth_taper(c.h, c.hmin, 3.1415927f), c.taper, 1e-6f) << c.hmin << " " << c.h;
}

// The force of a roller energy rising along x: none where the depth is at most hd,
// in full from 2 hd; a uniform roller and direction give no force at any node.
TEST(Roller, ForceWithDepthTaperAndUniformFields) {
  RollerGrid g(6, 3, 2.0f, 1.0f);
  SteeringState& s = g.m.steer;
  const float hd = 0.1f;  // hmin 0.02
  const float depth[] = {0.05f, hd, 1.5f * hd, 2.0f * hd, 1.0f, 3.0f};
  g.columns(s.depwav, 1, 6, [&](int i, int) { return depth[i - 1]; });
  g.columns(s.rollwav, 1, 6, [](int i, int) { return 4.0f * static_cast<float>(i); });
  RollerWork w;
  roller_work(g.m, w);
  Array2<float> fx, fy;
  roller_force(g.m, w, fx, fy);
  const float full = -4.0f / 2.0f / 1025.0f;  // -dR/dx / rhow
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(fx(1, j), 0.0f);
    EXPECT_EQ(fx(2, j), 0.0f);
    EXPECT_NEAR(fx(3, j), 0.5f * full, 1e-5f * std::fabs(full));
    EXPECT_NEAR(fx(4, j), full, 1e-5f * std::fabs(full));
    EXPECT_NEAR(fx(5, j), full, 1e-5f * std::fabs(full));
    EXPECT_NEAR(fx(6, j), full, 1e-5f * std::fabs(full));  // one-sided at the edge
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(fy(i, j), 0.0f);
  }

  g.columns(s.depwav, 1, 6, 2.0f);
  g.columns(s.rollwav, 1, 6, 7.0f);
  g.columns(s.wunitxwav, 1, 6, 0.6f);
  g.columns(s.wunitywav, 1, 6, 0.8f);
  roller_work(g.m, w);
  roller_force(g.m, w, fx, fy);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(fx(i, j), 0.0f);
      EXPECT_EQ(fy(i, j), 0.0f);
    }
}

// Activity: wet, a forcing of magnitude above tiny (one component may be 0) and a height.
TEST(Roller, ActiveNodes) {
  RollerGrid g(4, 2, 1.0f, 1.0f);
  SteeringState& s = g.m.steer;
  g.columns(s.strxwav, 1, 4, 1e-3f);
  s.strxwav(2, 1) = 0.0f;
  s.strywav(2, 1) = -1e-3f;  // along y only: active
  s.strxwav(3, 1) = 0.0f;    // no forcing: inactive
  s.depwav(4, 1) = 0.01f;    // h <= hmin: inactive
  s.hgtwav(1, 2) = 1e-6f;    // no height: inactive
  RollerWork w;
  roller_work(g.m, w);
  const int want[2][4] = {{1, 1, 0, 0}, {0, 1, 1, 1}};
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(w.active(j, i), want[j - 1][i - 1]) << i << "," << j;
}

}  // namespace
}  // namespace hov
