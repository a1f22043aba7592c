#include <gtest/gtest.h>

#include "salinity/truncation_report.h"
#include "salinity_fixtures.h"

namespace hov {
namespace {

// Two cells, a 10 s step and a 15 s card step; the level changes by dp (m²/s²) in
// both cells, u and v not at all.
struct TruncModel : test::SalChannel {
  explicit TruncModel(float dp) : SalChannel(2, 1, 10.0f, 2.0f, 1.0f, 0.0f) {
    FlowState& f = m.flow;
    m.run.dtime = 10.0f;
    m.run.dtcard = 15.0f;
    TRUNCATION_INIT(m);
    f.p1.fill(1.0f);
    f.p.fill(1.0f + dp);
    f.u = f.u1;
    f.v = f.v1;
    f.rnorm = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  }
};

TEST(TruncationReport, StartUpWarnsThatTheStepIsNotAdapted) {
  TruncModel t(0.0f);
  EXPECT_FLOAT_EQ(t.m.sal.truncmax, 15.0f);
  EXPECT_FLOAT_EQ(t.m.sal.truncmin, 15.0f / 8.0f);
  const std::string w = " WARNING: ADAPTIVE_TIMESTEP is on, but the time step is not adapted to the truncation error\n";
  EXPECT_EQ(t.console(), w);
  EXPECT_EQ(t.diag(), w);
}

TEST(TruncationReport, ProposalsAndTheNewStep) {
  struct Case {
    float dp;
    float rnorm2;  // residual norm of the U equation
    int flag;
    float dtime;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1, 15.0f},      // quiet: doubled up to the card step
      {0.0f, 0.0f, 0, 10.0f},      // flag 0 leaves dtime
      {0.981f, 0.0f, 1, 5.0f},     // level norm 0.05 > 0.01: max(dt/2, dtcard/8)
      {0.0f, 5e-5f, 1, 10.0f},     // U residual above a third of its tolerance: kept
      {0.0f, 2e-4f, 1, 5.0f},      // U residual above its tolerance: halved
  };
  for (const Case& c : cases) {
    TruncModel t(c.dp);
    t.m.flow.rnorm(2) = c.rnorm2;
    TRUNCATION_REPORT(t.m, c.flag);
    EXPECT_FLOAT_EQ(t.m.run.dtime, c.dtime) << c.dp << " " << c.rnorm2 << " " << c.flag;
  }
}

TEST(TruncationReport, ReportLines) {
  TruncModel t(0.981f);  // r1 = 0.981/10/9.81 = 0.01 m/s in both cells: e1 = 0.01·0.5·10
  const std::string before = t.console();
  TRUNCATION_REPORT(t.m, 0);
  const std::string lines = " Truncation Error:\n"
                            " Max=     5.00000E-02    0.00000E+00    0.00000E+00\n"
                            " Norm=    5.00000E-02    0.00000E+00    0.00000E+00\n";
  EXPECT_EQ(t.console().substr(before.size()), lines + " dt=      5.00000E+00    1.50000E+01    1.50000E+01\n");
  EXPECT_EQ(t.diag().substr(before.size()), lines + " dta=     5.00000E+00    1.50000E+01    1.50000E+01\n");
  // The rates are kept: the same change over the same step has no truncation error.
  TRUNCATION_REPORT(t.m, 0);
  EXPECT_NE(t.console().find(" Max=     0.00000E+00"), std::string::npos);
}

}  // namespace
}  // namespace hov
