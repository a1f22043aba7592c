// The column march of the wave solver on passes prepared in memory: row segments, block
// cells, the GSR wrapper, the boundary column, step sizes, the breaking cap, and known
// answers of linear wave theory (flat bottom, shoaling and refraction on a plane beach).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/threads.h"
#include "support/changing_team.h"
#include "support/test_wave_model.h"
#include "support/wave_pass.h"
#include "surf_balance.h"
#include "wave/breaker_height.h"
#include "wave/column_parameters.h"
#include "wave/column_solve.h"
#include "wave/step_fields.h"
#include "wave/wind_sea.h"
#include "wave/wave_march.h"

namespace hov {
namespace {

using test::prepare_wave_pass;
using test::TestWaveModel;
using test::WavePassSpec;

using test::Linear;
using test::linear;

// A spectrum of one frequency in one direction bin (the bin nearest theta0).
std::function<float(float, float)> one_bin(float theta0) {
  return [theta0](float, float th) { return std::fabs(th - theta0) < 1e-3f ? 1.0f : 0.0f; };
}

std::vector<std::pair<int, int>> segments_of(WaveModel& m, int i) {
  normalise_column_kinds(m, i);
  std::vector<std::pair<int, int>> v;
  int row = 1, js = 0, je = 0;
  while (next_segment(m, i, row, js, je)) v.emplace_back(js, je);
  return v;
}

TEST(WaveMarch, RowSegments) {
  using Segs = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    std::function<float(int, int)> depth;
    std::vector<std::pair<int, int>> blocked;
    Segs expected;  // segments of column 3
  };
  const std::vector<Case> cases = {
      {"all wet", [](int, int) { return 8.0f; }, {}, {{1, 8}}},
      {"island", [](int, int j) { return j == 4 || j == 5 ? -1.0f : 8.0f; }, {}, {{1, 3}, {6, 8}}},
      {"lone wet row", [](int, int j) { return j == 3 || j == 5 ? -1.0f : 8.0f; }, {}, {{1, 2}, {4, 4}, {6, 8}}},
      {"wet row 1 over dry row 2", [](int, int j) { return j == 2 || j == 3 ? -1.0f : 8.0f; }, {}, {{1, 1}, {4, 8}}},
      {"blocked cell", [](int, int) { return 8.0f; }, {{3, 5}}, {{1, 4}, {6, 8}}},
      {"kind 8 inside", [](int i, int j) { return i == 2 && j == 4 ? -1.0f : 8.0f; }, {}, {{1, 8}}},
  };
  for (const Case& c : cases) {
    TestWaveModel t;
    WavePassSpec s;
    s.ni = 5;
    s.nj = 8;
    s.depth = c.depth;
    s.blocked = c.blocked;
    prepare_wave_pass(t.m, s);
    if (std::string(c.name) == "kind 8 inside") {
      EXPECT_EQ(t.m.wave.kcell(3, 4), 8);
    }
    EXPECT_EQ(segments_of(t.m, 3), c.expected) << c.name;
  }
}

TEST(WaveMarch, BlockCellsNeverCopyAnEmptySpectrum) {
  TestWaveModel t;
  WavePassSpec s;
  s.ni = 4;
  s.nj = 12;
  s.freqs = {0.1f, 0.12f};
  prepare_wave_pass(t.m, s);
  WaveState& w = t.m.wave;
  w.lblock = 1;
  // Column 2: a wet kind-2 cell at row 6 with a blocked row above and a dry row below.
  w.kcell(2, 5) = 0;
  w.kcell(2, 6) = 2;
  w.kcell(2, 7) = -1;
  // Column 3: a kind-2 cell at row 6 with a dry row above and a wet row below.
  w.kcell(3, 6) = 2;
  w.kcell(3, 7) = 0;
  w.espec.fill(0.0f);
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= w.nfw; ++f) {
      w.espec(6, f, d) = 0.5f;
      w.espec(5, f, d) = 0.25f;
    }
  w.m0row.fill(0.0f);
  w.m0row(6) = 2.0f;
  w.m0row(5) = 1.0f;
  march_block_cells(t.m, 2);
  EXPECT_EQ(w.espec(6, 1, 10), 0.5f);
  EXPECT_EQ(w.m0row(6), 2.0f);
  march_block_cells(t.m, 3);
  EXPECT_EQ(w.espec(6, 2, 10), 0.25f);  // the row below is wet: its spectrum is taken
  EXPECT_EQ(w.m0row(6), 1.0f);
}

TEST(WaveMarch, GsrWrapperCopiesTheSolutionOrReportsTheFailure) {
  TestWaveModel t;
  WavePassSpec s;
  s.nj = 4;
  prepare_wave_pass(t.m, s);
  WaveState& w = t.m.wave;
  w.jd1 = 3;
  w.jd2 = 4;  // nd = 2: rows 2..3 give equations 1..4
  wave_column_work(t.m, 1);
  ColumnWork& cw = w.colwork(1);
  auto& q = cw.eqs;
  auto diagonal = [&] {
    for (int e = 1; e <= 4; ++e) {
      for (int k = 1; k <= 5; ++k) {
        q.amat(k, e) = 0.0f;
        q.jamat(k, e) = 0;
      }
      q.amat(1, e) = 2.0f;
      q.jamat(1, e) = e;
      q.brhs(e) = static_cast<float>(e);
    }
  };
  cw.wact.fill(-7.0f);
  diagonal();
  int status = 0;
  GSR(t.m, cw, 7, 2, 3, 4, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(cw.wact(2, 3), 0.5f);
  EXPECT_FLOAT_EQ(cw.wact(2, 4), 1.0f);
  EXPECT_FLOAT_EQ(cw.wact(3, 3), 1.5f);
  EXPECT_FLOAT_EQ(cw.wact(3, 4), 2.0f);
  EXPECT_TRUE(cw.fails.empty());

  // Type 1: the diagonal index of equation 2 is not 2.
  cw.wact.fill(-7.0f);
  diagonal();
  q.jamat(1, 2) = 3;
  status = 0;
  GSR(t.m, cw, 7, 2, 3, 4, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(cw.fails.size(), 1u);
  EXPECT_EQ(solver_failure_line(cw.fails[0]), "GSR TYPE 1: 7");
  EXPECT_EQ(cw.wact(2, 3), -7.0f);

  // Type 2: x1 = 1 + x2, x2 = 1 + x1 never settles (dxw 0.5: 10000 sweeps).
  diagonal();
  for (int e = 1; e <= 2; ++e) {
    q.amat(1, e) = 1.0f;
    q.brhs(e) = 1.0f;
    q.amat(2, e) = -1.0f;
    q.jamat(2, e) = 3 - e;
  }
  w.dxw = 0.5f;
  status = 0;
  GSR(t.m, cw, 9, 2, 2, 2, status);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(cw.fails.size(), 2u);
  EXPECT_EQ(solver_failure_line(cw.fails[1]).rfind("GSR TYPE 2: 9 10000 ", 0), 0u) << solver_failure_line(cw.fails[1]);
  EXPECT_EQ(cw.wact(2, 3), -7.0f);
}

TEST(WaveMarch, BoundaryColumnAndRowShift) {
  TestWaveModel t;
  WavePassSpec s;
  s.nj = 3;
  s.ndir = 5;
  s.freqs = {0.1f};
  s.density = [](float, float th) { return 1.0f + th; };
  prepare_wave_pass(t.m, s);
  WaveState& w = t.m.wave;
  WAVE_BOUNDARY_INIT(t.m);
  for (int j = 1; j <= 3; ++j) {
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(w.espec(j, 1, d), w.spec(1, d));
    EXPECT_EQ(w.hsrow(j), w.hsin);
    EXPECT_EQ(w.rowth(j), w.thpk);
    EXPECT_FLOAT_EQ(w.m0rowold(j), w.hsin * w.hsin / 16.0f);
  }
  EXPECT_EQ(w.dxstep, 5.0f);

  // ibnd 2: row 2 turned by 1.5 bins, row 3 by 0.005 (left alone).
  w.ibnd = 2;
  for (int d = 1; d <= 5; ++d) w.spec(1, d) = static_cast<float>(d);
  w.rowshift(1) = 0.0f;
  w.rowshift(2) = 1.5f;
  w.rowshift(3) = 0.005f;
  w.hsrow.fill(-1.0f);
  WAVE_BOUNDARY_INIT(t.m);
  // Whole bin: 1 2 3 4 5 -> 0 1 2 3 9; half a bin more: 0 .5 1.5 2.5 6 (half of the top bin lost).
  const float expected[5] = {0.0f, 0.5f, 1.5f, 2.5f, 6.0f};
  for (int d = 1; d <= 5; ++d) {
    EXPECT_FLOAT_EQ(w.espec(2, 1, d), expected[d - 1]) << d;
    EXPECT_FLOAT_EQ(w.especold(2, 1, d), expected[d - 1]) << d;
    EXPECT_EQ(w.espec(3, 1, d), static_cast<float>(d));
  }
  EXPECT_EQ(w.hsrow(1), -1.0f);  // no start values with ibnd 2
}

TEST(WaveMarch, StepSizes) {
  struct Case {
    const char* name;
    float dx, depth, wspd;
    int icol;
    std::pair<int, int> dry;  // a dry cell, (0, 0) for none
    int nstep;
    float width;
  };
  const std::vector<Case> cases = {
      {"deep, 250 m", 20.0f, 30.0f, 0.0f, 1, {0, 0}, 12, 240.0f},
      {"deep, wind caps 10", 20.0f, 30.0f, 5.0f, 1, {0, 0}, 10, 200.0f},
      {"deep, strong wind in the first columns", 20.0f, 40.0f, 12.0f, 1, {0, 0}, 1, 20.0f},
      {"deep, strong wind further on", 20.0f, 40.0f, 12.0f, 20, {0, 0}, 3, 60.0f},
      {"remaining columns", 10.0f, 30.0f, 0.0f, 27, {0, 0}, 3, 30.0f},
      {"one wide column", 300.0f, 30.0f, 0.0f, 1, {0, 0}, 1, 300.0f},
      {"shelf shallower than 25 m", 20.0f, 24.9f, 0.0f, 1, {0, 0}, 1, 20.0f},
      {"dry interior cell", 20.0f, 30.0f, 0.0f, 4, {4, 3}, 1, 20.0f},
  };
  for (const Case& c : cases) {
    TestWaveModel t;
    WavePassSpec s;
    s.ni = 30;
    s.nj = 5;
    s.dx = c.dx;
    s.wspd = c.wspd;
    s.depth = [&c](int i, int j) { return i == c.dry.first && j == c.dry.second ? -1.0f : c.depth; };
    prepare_wave_pass(t.m, s);
    t.m.wave.isteplock = 0;
    EXPECT_EQ(march_step_size(t.m, c.icol), c.nstep) << c.name;
    EXPECT_EQ(t.m.wave.dxstep, c.width) << c.name;
  }
  // A breaking interior cell locks the march: later steps stay single.
  TestWaveModel t;
  WavePassSpec s;
  s.ni = 30;
  s.dx = 20.0f;
  s.depth = [](int, int) { return 30.0f; };
  prepare_wave_pass(t.m, s);
  t.m.wave.isteplock = 0;
  t.m.wave.ibr(5, 3) = 1;
  EXPECT_EQ(march_step_size(t.m, 5), 1);
  EXPECT_EQ(t.m.wave.isteplock, 1);
  EXPECT_EQ(march_step_size(t.m, 6), 1);
}

TEST(WaveMarch, BreakingCapAtSqrt2TimesTheBreakerHeight) {
  TestWaveModel t;
  WavePassSpec s;
  s.ni = 3;
  s.nj = 3;
  s.freqs = {0.1f};
  s.depth = [](int, int) { return 1.0f; };
  prepare_wave_pass(t.m, s);
  WaveState& w = t.m.wave;
  const int kb = static_cast<int>(M_PI / (2.0 * w.dth) + 0.5);
  const float hb = BREAKER_HEIGHT(1.0f, 1.0f);
  ASSERT_NEAR(hb, 0.7318f, 1e-4f);
  w.espec.fill(0.0f);
  w.wnum.fill(1.0f);
  // Row 1: Hrms exactly 1.01 Hb (capped); row 2: Hrms 1.009 Hb (kept); row 3: 3 m.
  const float hs[3] = {1.4142135f * 1.01f * hb, 1.4142135f * 1.009f * hb, 3.0f};
  for (int j = 1; j <= 3; ++j) {
    w.m0row(j) = (hs[j - 1] / 4.0f) * (hs[j - 1] / 4.0f);
    w.espec(j, 1, kb) = w.m0row(j);
  }
  column_wave_parameters(t.m, 2, 10.0f);
  EXPECT_FLOAT_EQ(w.qwork(2, 1), 1.4142135f * hb);
  EXPECT_EQ(w.ibr(2, 1), 1);
  EXPECT_FLOAT_EQ(w.qwork(2, 2), hs[1]);
  EXPECT_EQ(w.ibr(2, 2), 0);
  EXPECT_FLOAT_EQ(w.qwork(2, 3), 1.4142135f * hb);
  EXPECT_EQ(w.ibr(2, 3), 1);
  EXPECT_NEAR(w.espec(3, 1, kb), 2.0f * hb * hb / 16.0f, 1e-6f);  // the spectrum is scaled
  EXPECT_FLOAT_EQ(w.m0row(3), 9.0f / 16.0f);                      // m0row is not
  EXPECT_NE(t.console().find("Average wave height =     "), std::string::npos);
}

TEST(WaveMarch, FlatBottomKeepsTheBoundarySpectrum) {
  TestWaveModel t;
  WavePassSpec s;
  s.ni = 12;
  s.nj = 6;
  s.dx = 0.5f;
  s.dy = 0.5f;
  s.akap = 0.0f;
  s.freqs = {0.15f, 0.2f, 0.25f};
  s.depth = [](int, int) { return 5.0f; };
  s.density = test::jonswap_density(5.0f, 3.3f, 2.0f, 0.35f);
  s.target_hs = 1.0f;
  int kdeep = prepare_wave_pass(t.m, s);
  WaveState& w = t.m.wave;
  WAVE_BOUNDARY_INIT(t.m);
  WAVE_MARCH(t.m, kdeep);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(w.qwork(i, j) / w.hsin, 1.0f, 1e-5f) << i << "," << j;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= 3; ++f)
      for (int j = 1; j <= 6; ++j) EXPECT_NEAR(w.espec(j, f, d), w.spec(f, d), 1e-5f * w.spec(f, d) + 1e-12f);
  EXPECT_EQ(w.nsolvefail, 0);
}

// A plane beach 1:50 from 12 m to 2 m (101 columns of 5 m), T 8 s, H 0.2 m.
WavePassSpec beach(int nj, float theta_deg) {
  WavePassSpec s;
  s.ni = 101;
  s.nj = nj;
  s.dx = 5.0f;
  s.dy = 5.0f;
  s.freqs = {0.125f};
  s.depth = [](int i, int) { return 12.0f - 0.1f * static_cast<float>(i - 1); };
  const float th = theta_deg * static_cast<float>(M_PI / 180.0);
  s.density = one_bin(th);
  s.target_hs = 0.2f;
  return s;
}

TEST(WaveMarch, ShoalingOnAPlaneBeach) {
  TestWaveModel t;
  int kdeep = prepare_wave_pass(t.m, beach(4, 0.0f));
  WaveState& w = t.m.wave;
  WAVE_BOUNDARY_INIT(t.m);
  WAVE_MARCH(t.m, kdeep);
  const double cg1 = linear(8.0, w.dwt(1, 2)).cg;
  for (int i = 1; i <= 101; i += 10) {
    const double expected = std::sqrt(cg1 / linear(8.0, w.dwt(i, 2)).cg);
    EXPECT_NEAR(w.qwork(i, 2) / w.qwork(1, 2), expected, 0.02 * expected) << "column " << i;
  }
  EXPECT_GT(w.qwork(101, 2), 1.15f * w.qwork(1, 2));  // the shoaling is there at all
}

TEST(WaveMarch, RefractionOnAPlaneBeachFollowsSnell) {
  TestWaveModel t;
  int kdeep = prepare_wave_pass(t.m, beach(200, 30.0f));
  WaveState& w = t.m.wave;
  ASSERT_NEAR(w.thpk, 30.0 * M_PI / 180.0, 1e-5);
  WAVE_BOUNDARY_INIT(t.m);
  WAVE_MARCH(t.m, kdeep);
  const double c1 = linear(8.0, w.dwt(1, 100)).c;
  for (int i = 1; i <= 101; i += 10) {
    const double expected = std::asin(0.5 * linear(8.0, w.dwt(i, 100)).c / c1) * 180.0 / M_PI;
    EXPECT_NEAR(w.wdirec(i, 100), expected, 2.5) << "column " << i;
  }
  EXPECT_LT(w.wdirec(101, 100), 20.0f);  // turned towards the shore normal
}

TEST(WaveMarch, DeepShelfMultiColumnStepsMatchSingleSteps) {
  // Over a deep shelf the group velocity hardly changes, so one step over 12 columns
  // gives what 12 single steps give.
  auto run = [](bool single, std::vector<float>& h) {
    TestWaveModel t;
    WavePassSpec s;
    s.ni = 40;
    s.nj = 5;
    s.dx = 20.0f;
    s.freqs = {0.12f, 0.13f, 0.14f};  // deep water: kh above 3 everywhere
    s.depth = [](int i, int) { return 80.0f - 0.75f * static_cast<float>(i - 1); };
    s.density = test::jonswap_density(7.7f, 3.3f, 4.0f, 0.0f);
    s.target_hs = 1.0f;
    int kdeep = prepare_wave_pass(t.m, s);
    if (single) t.m.wave.icstr = 2;  // a structure column ahead: every step is one column
    else EXPECT_EQ(march_step_size(t.m, 1), 12);  // (multi-column steps do happen)
    WAVE_BOUNDARY_INIT(t.m);
    WAVE_MARCH(t.m, kdeep);
    for (int i = 1; i <= 40; ++i) h.push_back(t.m.wave.qwork(i, 3));
  };
  std::vector<float> multi, single;
  run(false, multi);
  run(true, single);
  for (int i = 1; i <= 40; ++i) EXPECT_NEAR(multi[i - 1] / single[i - 1], 1.0f, 0.01f) << "column " << i;
  // Intermediate columns of a step lie between its end columns.
  for (int i = 2; i <= 12; ++i) EXPECT_LE(std::fabs(multi[i - 1] - multi[0]), std::fabs(multi[12] - multi[0]) + 1e-6f);
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

using test::changing_team;
using test::changing_team_calls;

// The threads share every step of a column (the rows of all bins, then one bin's solve
// each): the march must give the same bits on every thread count, also with the wind
// raising the inflow, a current, breaking, the energy flux and radiation stresses, and
// an island that splits the columns into two segments.
TEST(WaveMarch, SameResultOnEveryThreadCount) {
  struct Case {
    const char* what;
    bool forced;
  };
  const Case cases[] = {{"plain beach", false}, {"wind, current, breaking and an island", true}};
  struct Result {
    std::vector<float> h, e, f;
  };
  const auto run = [](const Case& c, int nt) {
    TestWaveModel t;
    WavePassSpec s = beach(20, 20.0f);
    s.ni = 30;
    s.freqs = {0.1f, 0.11f, 0.125f, 0.14f, 0.16f};
    s.density = test::jonswap_density(8.0f, 3.3f, 3.0f, 0.35f);
    s.iproc = nt;
    if (c.forced) {
      s.wspd = 10.0f;
      for (int i = 12; i <= 16; ++i) s.blocked.emplace_back(i, 10);
    }
    int kdeep = prepare_wave_pass(t.m, s);
    WaveState& w = t.m.wave;
    if (c.forced) {
      w.iwvbk = 2;
      w.ibk = 2;
      w.irs = 1;
      w.wdir = 0.3f;
      w.wdir_rad = true;
      wave_wind_spreading(t.m);
      w.icur = 1;
      for (int j = 1; j <= w.nj; ++j)
        for (int i = 1; i <= w.ni; ++i) {
          w.ucur(i, j) = 0.05f;
          w.vcur(i, j) = w.dwt(i, j) > 0.0f ? 0.3f * (1.0f - w.dwt(i, j) / 20.0f) : 0.0f;
        }
      wave_corner_current(t.m);
    }
    WAVE_BOUNDARY_INIT(t.m);
    WAVE_MARCH(t.m, kdeep);
    Result r;
    for (int j = 1; j <= 20; ++j)
      for (int i = 1; i <= 30; ++i) {
        r.h.push_back(w.qwork(i, j));
        r.f.push_back(w.wdiss(i, j));
        if (c.forced) {
          r.f.push_back(w.eflx(i, j));
          r.f.push_back(w.sxy(i, j));
        }
      }
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int n = 1; n <= w.nfw; ++n)
        for (int j = 1; j <= 20; ++j) r.e.push_back(w.espec(j, n, d));
    return r;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result one = run(c, 1);
    for (int nt : {3, 8}) {
      SCOPED_TRACE(nt);
      const Result r = run(c, nt);
      EXPECT_EQ(r.h, one.h);
      EXPECT_EQ(r.e, one.e);
      EXPECT_EQ(r.f, one.f);
    }
    // Eight threads asked, the team changed before every column (as it follows the
    // processors that other programs leave free).
    SCOPED_TRACE("a team that changes between columns");
    changing_team_calls() = 0;
    threads::set_adaptive(true);
    threads::set_team_source(changing_team);
    const Result r = run(c, 8);
    threads::set_team_source(nullptr);
    threads::set_adaptive(threads::adaptive_setting(std::getenv("OMP_DYNAMIC")));
    EXPECT_GE(changing_team_calls(), 10);
    EXPECT_EQ(r.h, one.h);
    EXPECT_EQ(r.e, one.e);
    EXPECT_EQ(r.f, one.f);
  }
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

// A plane beach 1:30 from 6 m (columns of 5 m), Hs 1.5 m, T 10 s in one bin, breaking by
// formula 2: the heights fall below shoaling once the waves break, every breaking cell
// books its dissipation, and no value turns NaN.
TEST(WaveMarchSources, BreakingOnASteepBeach) {
  const auto run = [](int iwvbk, TestWaveModel& t) {
    WavePassSpec s;
    s.ni = 34;
    s.nj = 4;
    s.freqs = {0.1f};
    s.depth = [](int i, int) { return 6.0f - 5.0f / 30.0f * static_cast<float>(i - 1); };
    s.density = one_bin(0.0f);
    s.target_hs = 1.5f;
    int kdeep = prepare_wave_pass(t.m, s);
    t.m.wave.iwvbk = iwvbk;
    WAVE_BOUNDARY_INIT(t.m);
    WAVE_MARCH(t.m, kdeep);
  };
  TestWaveModel calm, surf;
  run(0, calm);  // selector 0: flagged, no loss
  run(2, surf);
  const WaveState& w = surf.m.wave;
  int broke = 0;
  for (int i = 1; i <= 34; ++i) {
    EXPECT_FALSE(std::isnan(w.qwork(i, 2))) << i;
    if (w.ibr(i, 2) == 1 && w.qwork(i, 2) > 0.0f) {
      ++broke;
      EXPECT_LE(w.wdiss(i, 2), 0.0f) << i;
    }
  }
  EXPECT_GT(broke, 0);
  // Inner surf (1 to 2 m deep): the breaking loss keeps heights below the loss-free march.
  for (int i = 25; i <= 31; ++i)
    if (w.dwt(i, 2) > 1.0f && w.dwt(i, 2) < 2.0f) {
      EXPECT_LT(w.qwork(i, 2), calm.m.wave.qwork(i, 2)) << "column " << i;
    }

  // The 1-D energy balance in double (surf_balance.h): breaking from Hs > 0.72 Hb2 on,
  // the cap Hs <= sqrt2 Hb at each column.
  const std::vector<double> hs = test::surf_zone_heights(
      10.0, 1.5, 5.0, 34, [](int i) { return 6.0 - 5.0 / 30.0 * (i - 1); });
  for (int col = 20; col <= 34; ++col) EXPECT_NEAR(w.qwork(col, 2), hs[col], 0.1 * hs[col]) << "column " << col;
  // The inner surf: Hs/h at the last columns.
  for (int col = 33; col <= 34; ++col) EXPECT_NEAR(w.qwork(col, 2) / w.dwt(col, 2), 0.905f, 0.03f * 0.905f) << col;
}

TEST(WaveMarchSources, BottomFrictionDecayOnAFlatBed) {
  // Flat 3 m, ibf 1, bf 0.05 (the per-step friction field), Hs 0.2 m, T 8 s, one bin.
  TestWaveModel t;
  WavePassSpec s;
  s.ni = 61;
  s.nj = 4;
  s.dx = 10.0f;
  s.dy = 10.0f;
  s.freqs = {0.125f};
  s.depth = [](int, int) { return 3.0f; };
  s.density = one_bin(0.0f);
  s.target_hs = 0.2f;
  int kdeep = prepare_wave_pass(t.m, s);
  WaveState& w = t.m.wave;
  w.ibf = 1;
  w.bf = 0.05f;
  wave_friction_mud(t.m);
  ASSERT_EQ(w.ibf, 1);
  ASSERT_FLOAT_EQ(w.fricw(5, 2), 0.05f);
  WAVE_BOUNDARY_INIT(t.m);
  WAVE_MARCH(t.m, kdeep);

  // d(cg E)/dx = -Df E, Df = Hh Bf cf / sinh^2(kh), Hh = Hs / sqrt(h), Bf = s^2 / (2 sqrt g),
  // integrated in double (cg constant on the flat bed).
  const double h = 3.0, T = 8.0, sig = 2.0 * M_PI / T;
  const Linear l = linear(T, h);
  const double bf = 0.5 * sig * sig / std::sqrt(9.806), sh = std::sinh(l.k * h);
  double e = 0.2 * 0.2 / 16.0;
  const int nsub = 200;
  for (int i = 2; i <= 61; ++i) {
    for (int k = 0; k < nsub; ++k) {
      const double hs = 4.0 * std::sqrt(e);
      const double df = hs / std::sqrt(h) * bf * 0.05 / (sh * sh);
      e -= df * e / l.cg * (10.0 / nsub);
    }
    const double hs = 4.0 * std::sqrt(e);
    if (i % 10 == 1) {
      const double decay = 0.2 - hs, got = 0.2 - w.qwork(i, 2);
      EXPECT_NEAR(got, decay, 0.05 * decay) << "column " << i;
    }
  }
  EXPECT_LT(w.qwork(61, 2), 0.9f * 0.2f);  // a real decay
}

}  // namespace
}  // namespace hov
