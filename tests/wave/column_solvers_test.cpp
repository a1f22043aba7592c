// The three column solvers (GSR, ADI, GSM) on the equation store: against a dense
// elimination, their edge cases, limits and failure lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store_system.h"
#include "support/test_wave_model.h"
#include "support/wave_pass.h"
#include "wave/adi_solver.h"
#include "wave/column_solve.h"
#include "wave/gsm_solver.h"
#include "wave/gsr_solver.h"
#include "wave/wave_march.h"

namespace hov {
namespace {

using test::StoreSystem;
using test::TestWaveModel;

using Wrapper = void (*)(WaveModel&, ColumnWork&, int, int, int, int, int&);
struct Solver {
  const char* name;
  Wrapper solve;
};
const Solver kSolvers[] = {{"GSR", &GSR}, {"ADI", &ADI}, {"GSM", &GSM}};

// A model whose march has rows 1..nrow and bins jd1..jd2, and one column work.
struct Column {
  TestWaveModel t;
  ColumnWork cw;
  Column(int nrow, int jd1, int jd2, float dxw) {
    WaveState& w = t.m.wave;
    w.jd1 = jd1;
    w.jd2 = jd2;
    w.njm = nrow;
    w.dxw = dxw;
    cw.size(nrow, kMaxWaveBins);
    cw.adi.size(nrow, kMaxWaveBins);
    cw.wact.fill(-7.0f);
  }
  int solve(const Solver& sv, const StoreSystem& sys, int i = 3) {
    cw.eqs = sys.s;
    int status = 0;
    sv.solve(t.m, cw, i, sys.js, sys.je, sys.n, status);
    return status;
  }
};

TEST(ColumnSolvers, RandomSystemsMatchTheDenseElimination) {
  struct Case {
    const char* what;
    int js, je, jd1, jd2;
    bool reflect;
  };
  const Case cases[] = {
      {"one-row segment", 5, 5, 1, 9, false},
      {"40 rows x 7 bins from jd1 3", 2, 41, 3, 9, false},
      {"reflecting end rows", 4, 15, 2, 12, true},
      {"one reflecting row", 7, 7, 4, 10, true},
  };
  for (const Case& c : cases)
    for (const Solver& sv : kSolvers) {
      SCOPED_TRACE(std::string(c.what) + ", " + sv.name);
      StoreSystem sys(c.js, c.je, c.jd1, c.jd2, c.reflect);
      // (the last row's slot 3 names an index above N: it couples to nothing)
      if (!c.reflect) {
        ASSERT_GT(sys.s.jamat(3, sys.n), sys.n);
      }
      const std::vector<double> x = test::dense_store_solution(sys.s, sys.n);
      Column col(60, c.jd1, c.jd2, 0.5f);
      ASSERT_EQ(col.solve(sv, sys), 0);
      EXPECT_TRUE(col.cw.fails.empty());
      for (int e = 1; e <= sys.n; ++e) {
        const int j = c.js + (e - 1) / sys.nd, d = c.jd1 + (e - 1) % sys.nd;
        const double ref = x[static_cast<std::size_t>(e - 1)];
        ASSERT_GT(ref, 0.1);
        EXPECT_NEAR(col.cw.wact(j, d) / ref, 1.0, 1e-5) << "row " << j << " bin " << d;
      }
      // Rows outside the segment keep their values.
      EXPECT_EQ(col.cw.wact(c.js - 1, c.jd1), -7.0f);
      EXPECT_EQ(col.cw.wact(c.je + 1, c.jd2), -7.0f);
    }
}

TEST(ColumnSolvers, TolerancesAndLimitsFollowTheCellSize) {
  struct Case {
    SolverLimits (*limits)(float);
    float dxw;
    float tol;
    int limit;
  };
  const Case cases[] = {{gsr_limits, 0.5f, 1e-6f, 10000}, {gsr_limits, 0.51f, 1e-3f, 1000},
                        {gsm_limits, 0.5f, 1e-6f, 10000}, {gsm_limits, 0.6f, 1e-3f, 1000},
                        {adi_limits, 0.5f, 1e-6f, 5000},  {adi_limits, 0.6f, 1e-3f, 500}};
  for (const Case& c : cases) {
    const SolverLimits l = c.limits(c.dxw);
    EXPECT_EQ(l.tol, c.tol) << c.dxw;
    EXPECT_EQ(l.limit, c.limit) << c.dxw;
  }
}

// Two uncoupled equations a x = b of the given diagonals and right-hand sides.
StoreSystem uncoupled(float a1, float b1, float a2, float b2) {
  StoreSystem sys(1, 1, 1, 2, false);
  for (int e = 1; e <= 2; ++e)
    for (int k = 2; k <= 5; ++k) {
      sys.s.amat(k, e) = 0.0f;
      sys.s.jamat(k, e) = 0;
    }
  sys.s.amat(1, 1) = a1;
  sys.s.brhs(1) = b1;
  sys.s.amat(1, 2) = a2;
  sys.s.brhs(2) = b2;
  return sys;
}

TEST(ColumnSolvers, ZeroRightHandSideGivesZerosWithoutASweep) {
  StoreSystem sys(3, 6, 2, 5, true);
  for (int e = 1; e <= sys.n; ++e) sys.s.brhs(e) = 0.0f;
  EquationStore s = sys.s;
  EXPECT_EQ(gsr_solve(s, sys.n, 0.5f, 1).sweeps, 0);
  s = sys.s;
  EXPECT_EQ(gsm_solve(s, sys.n, gsm_limits(0.5f)).sweeps, 0);
  Column col(10, 2, 5, 0.5f);
  EXPECT_EQ(adi_solve(sys.s, col.cw.adi, 3, 6, 2, 5, sys.n, adi_limits(0.5f), col.cw.wact).sweeps, 0);
  for (const Solver& sv : kSolvers) {
    Column c(10, 2, 5, 0.5f);
    ASSERT_EQ(c.solve(sv, sys), 0) << sv.name;
    for (int j = 3; j <= 6; ++j)
      for (int d = 2; d <= 5; ++d) EXPECT_EQ(c.cw.wact(j, d), 0.0f) << sv.name;
  }
}

TEST(ColumnSolvers, LargeValuesBecomeZeroNegativesStay) {
  for (const Solver& sv : kSolvers) {
    Column c(3, 1, 2, 1.0f);
    ASSERT_EQ(c.solve(sv, uncoupled(1.0f, 6000.0f, 2.0f, -6.0f)), 0) << sv.name;
    EXPECT_EQ(c.cw.wact(1, 1), 0.0f) << sv.name;
    EXPECT_EQ(c.cw.wact(1, 2), -3.0f) << sv.name;
  }
}

TEST(ColumnSolvers, AdiDividesOnlyByDiagonalsAbove1em4) {
  Column c(3, 1, 2, 1.0f);
  // A diagonal of -2 starts at 0; with nothing else above 1e-20 that is the answer.
  ASSERT_EQ(c.solve(kSolvers[1], uncoupled(-2.0f, 4.0f, 1.0f, 0.0f)), 0);
  EXPECT_EQ(c.cw.wact(1, 1), 0.0f);
  EXPECT_EQ(c.cw.wact(1, 2), 0.0f);
  // Once the passes run they use the diagonal as it is: -2 x = 4.
  ASSERT_EQ(c.solve(kSolvers[1], uncoupled(-2.0f, 4.0f, 1.0f, 1.0f)), 0);
  EXPECT_FLOAT_EQ(c.cw.wact(1, 1), -2.0f);
  EXPECT_FLOAT_EQ(c.cw.wact(1, 2), 1.0f);
  // GSR and GSM skip a diagonal below 1e-4 in magnitude: the variable stays 0.
  for (int s : {0, 2}) {
    ASSERT_EQ(c.solve(kSolvers[s], uncoupled(5e-5f, 4.0f, 1.0f, 1.0f)), 0);
    EXPECT_EQ(c.cw.wact(1, 1), 0.0f) << kSolvers[s].name;
  }
}

TEST(ColumnSolvers, ConvergenceOnTheLastPermittedSweepIsSuccess) {
  StoreSystem sys(1, 12, 1, 6, true);
  const SolverLimits open{1e-6f, 100000};
  Column col(12, 1, 6, 0.5f);
  auto& wact = col.cw.wact;
  // GSR and ADI: k sweeps needed; limit k succeeds with the same result, k - 1 fails.
  EquationStore s = sys.s;
  const SolverOutcome g = gsr_solve(s, sys.n, open, 1);
  ASSERT_EQ(g.status, 0);
  ASSERT_GT(g.sweeps, 5);
  const float x1 = s.xsol(1);
  s = sys.s;
  EXPECT_EQ(gsr_solve(s, sys.n, SolverLimits{1e-6f, g.sweeps}, 1).status, 0);
  EXPECT_EQ(s.xsol(1), x1);
  s = sys.s;
  const SolverOutcome gf = gsr_solve(s, sys.n, SolverLimits{1e-6f, g.sweeps - 1}, 1);
  EXPECT_EQ(gf.status, 2);
  EXPECT_EQ(gf.sweeps, g.sweeps - 1);
  EXPECT_GT(gf.diff, 1e-6f);

  const SolverOutcome a = adi_solve(sys.s, col.cw.adi, 1, 12, 1, 6, sys.n, open, wact);
  ASSERT_EQ(a.status, 0);
  ASSERT_GT(a.sweeps, 2);
  const float a1 = wact(1, 1);
  wact.fill(-7.0f);
  EXPECT_EQ(adi_solve(sys.s, col.cw.adi, 1, 12, 1, 6, sys.n, SolverLimits{1e-6f, a.sweeps}, wact).status, 0);
  EXPECT_EQ(wact(1, 1), a1);
  wact.fill(-7.0f);
  const SolverOutcome af = adi_solve(sys.s, col.cw.adi, 1, 12, 1, 6, sys.n, SolverLimits{1e-6f, a.sweeps - 1}, wact);
  EXPECT_EQ(af.status, 2);
  EXPECT_EQ(af.sweeps, a.sweeps - 1);
  EXPECT_EQ(wact(1, 1), -7.0f);

  // GSM makes limit + 1 sweeps: limit k - 1 still succeeds on sweep k, k - 2 fails
  // after sweep k - 1.
  s = sys.s;
  const SolverOutcome m = gsm_solve(s, sys.n, open);
  ASSERT_EQ(m.status, 0);
  s = sys.s;
  EXPECT_EQ(gsm_solve(s, sys.n, SolverLimits{1e-6f, m.sweeps - 1}).status, 0);
  s = sys.s;
  const SolverOutcome mf = gsm_solve(s, sys.n, SolverLimits{1e-6f, m.sweeps - 2});
  EXPECT_EQ(mf.status, 2);
  EXPECT_EQ(mf.sweeps, m.sweeps - 1);
}

TEST(ColumnSolvers, NoConvergenceByTheLimitReportsAndKeepsTheLoadedAction) {
  // GSR, GSM: x1 = 1 + 1.01 x2, x2 = 1 + 1.01 x1 grows by 2 % a sweep at least. ADI: one equation whose lower
  // coupling names itself, x = 1 + 2 x, never settles either.
  StoreSystem gs = uncoupled(1.0f, 1.0f, 1.0f, 1.0f);
  for (int e = 1; e <= 2; ++e) {
    gs.s.amat(2, e) = -1.01f;
    gs.s.jamat(2, e) = 3 - e;
  }
  StoreSystem adi(1, 1, 1, 1, false);
  for (int k = 2; k <= 5; ++k) {
    adi.s.amat(k, 1) = 0.0f;
    adi.s.jamat(k, 1) = 0;
  }
  adi.s.amat(1, 1) = 1.0f;
  adi.s.brhs(1) = 1.0f;
  adi.s.amat(2, 1) = -2.0f;
  adi.s.jamat(2, 1) = 1;
  struct Case {
    const Solver& sv;
    const StoreSystem& sys;
    const char* line;
  };
  const Case cases[] = {{kSolvers[0], gs, "GSR TYPE 2: 9 1000 "},
                        {kSolvers[1], adi, "ADI TYPE 2 9 500 "},
                        {kSolvers[2], gs, "GSM TYPE 2: 9 1001 "}};
  for (const Case& c : cases) {
    Column col(3, 1, 2, 0.6f);
    EXPECT_EQ(col.solve(c.sv, c.sys, 9), 2) << c.sv.name;
    EXPECT_EQ(col.cw.wact(1, 1), -7.0f) << c.sv.name;
    ASSERT_EQ(col.cw.fails.size(), 1u) << c.sv.name;
    const std::string line = solver_failure_line(col.cw.fails[0]);
    EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
  }
}

TEST(ColumnSolvers, GsmStopsMidSweepAtAWrongDiagonalIndex) {
  StoreSystem sys(1, 4, 1, 5, false);
  sys.s.jamat(1, 7) = 8;
  Column col(4, 1, 5, 0.5f);
  col.cw.eqs = sys.s;
  int status = 0;
  GSM(col.t.m, col.cw, 7, 1, 4, sys.n, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(col.cw.fails.size(), 1u);
  EXPECT_EQ(solver_failure_line(col.cw.fails[0]), "GSM TYPE 1: 7");
  EXPECT_EQ(col.cw.wact(1, 1), -7.0f);
  // Equations 1..6 were swept, 8 on still hold the initial guess.
  const auto& q = col.cw.eqs;
  EXPECT_NE(q.xsol(1), q.brhs(1) / q.amat(1, 1));
  EXPECT_EQ(q.xsol(7), q.brhs(7) / q.amat(1, 7));
  EXPECT_EQ(q.xsol(8), q.brhs(8) / q.amat(1, 8));
}

// A plane beach of 0.5 m cells (the fine tolerance), 1:30 from 1.5 m, JONSWAP Hs 0.3 m,
// Tp 2.5 s, normal incidence: the three solvers, and GSR on 1 and 4 threads, give the
// same heights within 1e-3 wherever Hs >= 0.05 m.
TEST(ColumnSolvers, EverySolverGivesTheSameBeach) {
  auto run = [](int isolv, int iproc) {
    auto t = std::make_unique<TestWaveModel>();
    test::WavePassSpec s;
    s.ni = 80;
    s.nj = 6;
    s.dx = 0.5f;
    s.dy = 0.5f;
    s.depth = [](int i, int) { return 1.5f - 0.5f / 30.0f * static_cast<float>(i - 1); };
    s.ndir = 17;
    s.freqs.clear();
    for (int k = 0; k < 8; ++k) s.freqs.push_back(0.25f + 0.05f * static_cast<float>(k));
    s.density = test::jonswap_density(2.5f, 3.3f, 5.0f, 0.0f);
    s.target_hs = 0.3f;
    s.iproc = iproc;
    int kdeep = test::prepare_wave_pass(t->m, s);
    t->m.wave.isolv = isolv;
    t->m.wave.iwvbk = 2;  // (every step of the model breaks by formula 2)
    WAVE_BOUNDARY_INIT(t->m);
    WAVE_MARCH(t->m, kdeep);
    return t;
  };
  const auto ref = run(0, 1);
  const WaveState& r = ref->m.wave;
  ASSERT_EQ(r.nsolvefail, 0);
  ASSERT_EQ(r.dxw, 0.5f);
  int compared = 0;
  for (const auto& [isolv, iproc] : {std::pair{0, 4}, std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 4}}) {
    const auto other = run(isolv, iproc);
    const WaveState& w = other->m.wave;
    EXPECT_EQ(w.nsolvefail, 0) << isolv;
    for (int i = 1; i <= r.nim; ++i)
      for (int j = 1; j <= r.njm; ++j) {
        if (r.qwork(i, j) < 0.05f) continue;
        ++compared;
        EXPECT_NEAR(w.qwork(i, j) / r.qwork(i, j), 1.0f, 1e-3f) << "isolv " << isolv << " threads " << iproc
                                                                 << " cell " << i << ", " << j;
      }
  }
  EXPECT_GT(compared, 4 * 60 * 6);
  // The waves break: the height at the end is well below the input.
  EXPECT_LT(r.qwork(75, 3), 0.8f * r.qwork(1, 3));
}

}  // namespace
}  // namespace hov
