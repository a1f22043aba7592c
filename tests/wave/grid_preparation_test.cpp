// The grid of a pass prepared for the march: orientation, depth and level of a step,
// structure cells and corner depths, cell kinds and the deep-water column.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "wave/cell_kinds.h"
#include "wave/depth_preparation.h"
#include "wave/grid_orientation.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;
using test::write_text;

// A single pass over an ni x nj grid whose wind chooses the orientation (iprp 2), with
// a 35-bin spectrum of 1.0 in every bin (two frequencies, 0.1 and 0.2 Hz).
struct Turn : WaveFixture {
  Turn(int ni, int nj, float wdir, int ndir = 35) {
    grid(ni, nj);
    bins({0.1f, 0.2f}, ndir);
    WaveState& w = m.wave;
    w.dth = static_cast<float>(M_PI) / static_cast<float>(ndir + 1);
    w.dfreq.fill(0.1f);
    w.spec.fill(0.0f);
    for (int d = 1; d <= ndir; ++d)
      for (int f = 1; f <= 2; ++f) w.spec(f, d) = static_cast<float>(d);
    w.iprpw = 2;
    w.wspd = 10.0f;
    w.wdir = wdir;
    w.hsin = 1.0f;
  }
};

TEST(GridOrientation, WindChoosesTheOrientation) {
  struct Case {
    float wdir;
    int imod;
    float turned;
  };
  for (const Case& c : {Case{45.0f, 0, 45.0f}, Case{46.0f, 1, -44.0f}, Case{-135.0f, 2, 45.0f},
                        Case{-134.0f, 3, -44.0f}, Case{190.0f, 2, 10.0f}}) {
    Turn t(5, 3, c.wdir);
    wave_orientation(t.m);
    WaveState& w = t.m.wave;
    EXPECT_EQ(w.imod, c.imod) << c.wdir;
    EXPECT_FLOAT_EQ(w.wdir, c.turned) << c.wdir;
    EXPECT_EQ(w.ni, c.imod % 2 == 1 ? 3 : 5) << c.wdir;
    EXPECT_EQ(w.dwt.extent(1), w.ni);
    EXPECT_EQ(w.turned, c.imod % 2 == 1);
    const char* msg[] = {" *** Set Local Lower-Left Corner as Origin\n", " *** Set Local Lower-Right Corner as Origin\n",
                         " *** Set Local Upper-Right Corner as Origin\n", " *** Set Local Upper-Left Corner as Origin\n"};
    EXPECT_EQ(t.count(msg[c.imod]), 1) << t.console();
    if (c.imod == 2) {
      EXPECT_EQ(w.hsin, 0.0f);
      EXPECT_EQ(w.spec(1, 10), 0.0f);
    }
    wave_unturn(w);
    EXPECT_EQ(w.ni, 5);
    EXPECT_EQ(w.imod, 0);
  }
  // iprp 0, a spectrum that is not calm and strong wind from 90 degrees: no turn.
  Turn t(5, 3, 90.0f);
  t.m.wave.iprpw = 0;
  wave_orientation(t.m);
  EXPECT_EQ(t.m.wave.imod, 0);
  // The first pass of a two-pass step stays, the second turns by 180 degrees.
  for (const auto& [ipass, imod] : {std::pair{1, 0}, {2, 2}}) {
    Turn p(5, 3, 90.0f);
    p.m.wave.ipass = ipass;
    wave_orientation(p.m);
    EXPECT_EQ(p.m.wave.imod, imod);
    EXPECT_FLOAT_EQ(p.m.wave.spec(1, 20), 20.0f);  // the spectrum is not turned
  }
}

TEST(GridOrientation, SpectrumTurnsWithTheGrid) {
  // ndir 35 (middle bin 18), orientation 1: bins 1..17 take bins 19..35 times r, the
  // rest empty; row 1 4 m deep and column 1 16 m on average give r = 0.5.
  Turn t(5, 3, 90.0f);
  WaveState& w = t.m.wave;
  for (int i = 1; i <= 5; ++i) w.depw(i, 1) = 4.0f;
  w.depw(1, 2) = w.depw(1, 3) = 22.0f;
  wave_orientation(t.m);
  ASSERT_EQ(w.imod, 1);
  for (int k = 1; k <= 17; ++k) EXPECT_FLOAT_EQ(w.spec(2, k), 0.5f * static_cast<float>(k + 18)) << k;
  for (int k = 18; k <= 35; ++k) EXPECT_EQ(w.spec(2, k), 0.0f) << k;
  // hsin = 4 sqrt(dth sum_k 0.5 (k + 18) x 2 frequencies x 0.1 Hz), k = 1..17.
  EXPECT_NEAR(w.hsin, 4.0f * std::sqrt(w.dth * 0.1f * 459.0f), 1e-4f);
  EXPECT_NE(t.console().find(" Original 4*sqrt(E) = "), std::string::npos);

  // ndir 36 (middle 18, 2m bins): bin 18 takes bin 36. A deeper row gives r = 1.
  Turn u(5, 3, 90.0f, 36);
  u.m.wave.depw.fill(10.0f);
  for (int i = 1; i <= 5; ++i) u.m.wave.depw(i, 1) = 20.0f;
  wave_orientation(u.m);
  EXPECT_FLOAT_EQ(u.m.wave.spec(1, 18), 36.0f);
  EXPECT_EQ(u.m.wave.spec(1, 36), 0.0f);

  // Orientation 3 without wet cells in column 1 (d1 10 m): row nj 2.5 m gives r = 0.5;
  // bins 18 .. 34 take bins 1 .. 17 (the middle bin is emptied with ndir 35).
  Turn v(5, 3, -90.0f);
  for (int j = 1; j <= 3; ++j) v.m.wave.depw(1, j) = -1.0f;
  for (int i = 2; i <= 5; ++i) v.m.wave.depw(i, 3) = 2.5f;
  v.m.wave.depw(1, 3) = -1.0f;
  wave_orientation(v.m);
  ASSERT_EQ(v.m.wave.imod, 3);
  EXPECT_FLOAT_EQ(v.m.wave.spec(1, 19), 0.5f);
  EXPECT_FLOAT_EQ(v.m.wave.spec(1, 35), 8.5f);
  EXPECT_EQ(v.m.wave.spec(1, 1), 0.0f);
  EXPECT_EQ(v.m.wave.spec(1, 18), 0.0f);
}

TEST(GridOrientation, FieldsTurnAndTurnBack) {
  // A 5 x 3 field turned by imod 0..3 and mapped back by (i', j') = (i, j),
  // (j, ni + 1 - i), (ni + 1 - i, nj + 1 - j), (nj + 1 - j, i) is unchanged.
  const int ni = 5, nj = 3;
  const float wind[] = {0.0f, 90.0f, 180.0f, -90.0f};
  for (int imod = 0; imod <= 3; ++imod) {
    Turn t(ni, nj, wind[imod]);
    WaveState& w = t.m.wave;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) w.depw(i, j) = static_cast<float>(10 * i + j);
    for (int i = 1; i <= ni; ++i) w.dxa(i) = static_cast<float>(i);
    for (int j = 1; j <= nj; ++j) w.dya(j) = static_cast<float>(100 * j);
    w.wlev = 0.5f;
    wave_orientation(t.m);
    ASSERT_EQ(w.imod, imod);
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) {
        const int it[] = {i, j, ni + 1 - i, nj + 1 - j};
        const int jt[] = {j, ni + 1 - i, nj + 1 - j, i};
        EXPECT_FLOAT_EQ(w.dwt(it[imod], jt[imod]), w.depw(i, j) + 0.5f) << imod << " " << i << " " << j;
        EXPECT_EQ(wave_turned_cell(imod, w.ni, w.nj, i, j).i, it[imod]);
        const WaveCellIndex back = wave_file_cell(imod, w.ni, w.nj, it[imod], jt[imod]);
        EXPECT_EQ(back.i, i);
        EXPECT_EQ(back.j, j);
      }
    // The widths along and across the march follow the turn.
    const float dxm1[] = {1.0f, 100.0f, 5.0f, 300.0f};
    const float dym1[] = {100.0f, 5.0f, 300.0f, 1.0f};
    EXPECT_FLOAT_EQ(w.dxm(1), dxm1[imod]) << imod;
    EXPECT_FLOAT_EQ(w.dym(1), dym1[imod]) << imod;
    for (int j = 1; j <= w.nj; ++j)
      for (int i = 1; i <= w.ni; ++i) EXPECT_EQ(w.kcell(i, j), 1);
  }
}

TEST(GridOrientation, DepthCleanUp) {
  Turn t(5, 4, 0.0f);
  WaveState& w = t.m.wave;
  w.iprpw = 0;
  w.depw(3, 2) = -5.0f;    // land
  w.depw(3, 3) = 0.005f;   // an interior sliver
  w.depw(1, 2) = 0.005f;   // the seaward column
  w.depw(5, 2) = -1.0f;    // last column between wet cells: their mean
  w.depw(2, 1) = 3.0f;     // an edge-row cell beside a dry row 2 cell
  w.depw(2, 2) = -3.0f;
  wave_orientation(t.m);
  EXPECT_FLOAT_EQ(w.dwt(3, 2), -2.0002f);
  EXPECT_FLOAT_EQ(w.dwt(3, 3), 0.0f);
  EXPECT_FLOAT_EQ(w.dwt(1, 2), 0.01f);
  EXPECT_FLOAT_EQ(w.dwt(5, 2), 10.0f);
  EXPECT_FLOAT_EQ(w.dwt(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(w.dwt(4, 3), 10.0f);
}

TEST(GridOrientation, SmallGridsTurnWithoutNeighbourRules) {
  for (const auto& [ni, nj] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}}) {
    Turn t(ni, nj, 90.0f);
    t.m.wave.depw.fill(0.005f);
    wave_orientation(t.m);
    EXPECT_EQ(t.m.wave.imod, 1);
    EXPECT_FLOAT_EQ(t.m.wave.dwt(1, 1), 0.01f);
  }
}

TEST(GridOrientation, CountsComeBackInFileOrientationAfterTurnedSteps) {
  // Run mode 3, records with wind from 90 degrees and iprp 2: every pass runs with imod 1
  // on the 4 x 3 grid; each call returns ni, nj as read, imod and the results turned.
  WaveFixture f(/*steered=*/true);
  f.m.wave.call.dtsteer = 3600.0f;
  test::write_wave_project(f.dir.path(), test::WaveProject()
                                             .options_file(std::string("2 0 0 0 0\n"))
                                             .spectrum_file(std::string("2 3\n0.05 0.1\n"
                                                                        "1 10.0 90.0 0.0 0.0\n1 2 3\n4 5 6\n"
                                                                        "2 10.0 90.0 0.0 0.0\n1 2 3\n4 5 6\n")));
  f.take_sim();
  WaveState& w = f.m.wave;
  for (int call = 1; call <= 2; ++call) {
    HOV_WAVE(f.m, f.wave_call(call));
    EXPECT_EQ(f.count("*** Set Local Lower-Right Corner as Origin"), call) << f.console();
    EXPECT_EQ(w.ni, 4);
    EXPECT_EQ(w.nj, 3);
    EXPECT_EQ(w.imod, 1);
    EXPECT_EQ(w.qwork.extent(1), 3);
    EXPECT_EQ(w.nim, 3);
    EXPECT_EQ(w.njm, 4);
    // Turned column 3 is file row 3: the depth file's 5 - 0.5 (x - 1) m, then the steering's 8 m.
    for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(w.dwt(3, j), call == 1 ? 5.0f - 0.5f * static_cast<float>(4 - j) : 8.0f);
    for (int i = 1; i <= 4; ++i) w.depin(i, 3) = 8.0f;  // the steering's depth for the next call
  }
}

// Level files: a title, then blocks of an index and nj rows (row nj first) of ni levels.
std::string level_block(int index, const std::vector<std::vector<float>>& rows) {
  std::string s = std::to_string(index) + "\n";
  for (const auto& r : rows) {
    for (float v : r) s += std::to_string(v) + " ";
    s += "\n";
  }
  return s;
}

std::string eta_project_sim() {
  return test::sim_header() + test::sim_key_line("OPTS", "case.std") + test::sim_key_line("DEP", "case.dep") +
         test::sim_key_line("SPEC", "case.eng") + test::sim_key_line("ETA", "case.eta");
}

TEST(StepDepth, LevelBlocksOverTheSteps) {
  // Three blocks over five steps; block 3 has 1.0, 999, 3.0 down column 2.
  WaveFixture f;
  test::write_wave_project(f.dir.path(), test::WaveProject()
                                             .sim_file(eta_project_sim())
                                             .spectrum_file(test::wave_spectrum_text(2, 3, 5)));
  const std::vector<float> r1(4, 0.1f), r2(4, 0.2f);
  write_text(f.dir.file("case.eta"), "levels\n" + level_block(1, {r1, r1, r1}) + level_block(2, {r2, r2, r2}) +
                                         level_block(3, {{0.3f, 1.0f, 0.3f, 0.3f},
                                                         {0.3f, 999.0f, 0.3f, 0.3f},
                                                         {0.3f, 3.0f, 0.3f, 0.3f}}));
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  WaveState& w = f.m.wave;
  EXPECT_EQ(f.count("Wave Input Index"), 5);
  EXPECT_EQ(f.console().find("WARNING"), std::string::npos) << f.console();
  // Steps 4 and 5 keep block 3: depth 5 - 0.5 (i - 1) plus the level.
  EXPECT_FLOAT_EQ(w.depw(1, 1), 5.0f + 0.3f);
  EXPECT_FLOAT_EQ(w.depw(2, 3), 4.5f + 1.0f);
  EXPECT_FLOAT_EQ(w.depw(2, 2), 4.5f + 2.0f);  // the missing level between 1.0 and 3.0
  EXPECT_FLOAT_EQ(w.depw(2, 1), 4.5f + 3.0f);
}

TEST(StepDepth, BlockCutShortKeepsThePreviousFields) {
  WaveFixture f;
  test::write_wave_project(f.dir.path(), test::WaveProject()
                                             .sim_file(eta_project_sim())
                                             .spectrum_file(test::wave_spectrum_text(2, 3, 4)));
  const std::vector<float> r1(4, 0.1f), r2(4, 0.2f), r3(4, 0.7f);
  write_text(f.dir.file("case.eta"),
             "levels\n" + level_block(1, {r1, r1, r1}) + level_block(2, {r2, r2, r2}) + "3\n0.7 0.7 0.7 0.7\n0.7 0.7\n");
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  WaveState& w = f.m.wave;
  EXPECT_EQ(f.count(" WARNING: The water-level file " + f.dir.file("case.eta") +
                    " could not be read completely (record 12); the depth and level of the previous step are kept\n"),
            1)
      << f.console();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(w.depw(i, j), 5.0f - 0.5f * static_cast<float>(i - 1) + 0.2f);
}

// Depth preparation after an unturned orientation of a 5 x 3 grid 10 m deep.
struct Prep : WaveFixture {
  explicit Prep(int ni = 5, int nj = 3, float depth = 10.0f) {
    grid(ni, nj, depth);
    bins({0.1f}, 3);
    m.wave.ipass = 1;
  }
  void run() {
    wave_orientation(m);
    wave_depth_preparation(m);
  }
};

TEST(DepthPreparation, BottomMoundsTakeTheirSubmergence) {
  // Crest -2 m under a record level of 0.5 m: 2.5 m; a crest 1 m above: the 0.01 m floor.
  for (const auto& [crest, depth] : {std::pair{-2.0f, 2.5f}, {1.0f, 0.01f}}) {
    Prep p;
    WaveState& w = p.m.wave;
    w.wlev = 0.5f;
    w.nstr45 = 1;
    w.moundlist.assign(1);
    w.moundlist(1) = {3, 2, 4, crest};
    w.wsetup(4, 2) = -0.1f;  // the level falls towards the march: the flag
    p.run();
    EXPECT_FLOAT_EQ(w.dwt(3, 2), depth) << crest;
    EXPECT_FLOAT_EQ(w.bmsub(1), 0.5f - crest);
    EXPECT_EQ(w.bmflag(1), 1);
    EXPECT_EQ(w.icstr, 2);
  }
  // Under imod 2 the mound cell (2, 1) of the file is cell (4, 3) of the march.
  Prep p;
  WaveState& w = p.m.wave;
  w.ipass = 2;
  w.nstr45 = 1;
  w.moundlist.assign(1);
  w.moundlist(1) = {2, 1, 5, -3.0f};
  p.run();
  EXPECT_FLOAT_EQ(w.dwt(4, 3), 3.0f);
  EXPECT_EQ(w.bmflag(1), 0);
  EXPECT_EQ(w.icstr, 3);
}

TEST(DepthPreparation, UniformityFlags) {
  // A plane beach (depth by column only) with a run-up cell in file column 6: icstr 5,
  // the flags 0 up to column 3 and 1 from column 4 on.
  {
    Prep p(8, 3);
    WaveState& w = p.m.wave;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 8; ++i) w.depw(i, j) = 10.0f - static_cast<float>(i);
    w.nrunup = 1;
    w.runuplist.assign(1);
    w.runuplist(1) = {6, 2, 0, 1.0f};
    p.run();
    EXPECT_EQ(w.icstr, 5);
    for (int c = 1; c <= 8; ++c) {
      EXPECT_EQ(w.nonuni2(c), c >= 4 ? 1 : 0) << c;
      EXPECT_EQ(w.nonuni3(c), c >= 4 ? 1 : 0) << c;
    }
  }
  // Without structures: icstr 9999; a step of 2e-5 m between two rows of column 3 sets
  // nonuni2 from the pair (2, 3) on and nonuni3 from (1, 2, 3) on; 5e-6 m does not.
  for (const auto& [step, from, from3] : {std::tuple{0.00002f, 2, 1}, {0.000005f, 99, 99}}) {
    Prep p(6, 3);
    WaveState& w = p.m.wave;
    w.depw(3, 2) = 10.0f + step;
    p.run();
    EXPECT_EQ(w.icstr, 9999);
    for (int c = 1; c <= 6; ++c) {
      EXPECT_EQ(w.nonuni2(c), c >= from ? 1 : 0) << step << " " << c;
      EXPECT_EQ(w.nonuni3(c), c >= from3 ? 1 : 0) << step << " " << c;
    }
  }
}

TEST(DepthPreparation, CornerDepthsOfAHandGrid) {
  // dwt(i, j) = i + 3 (j - 1): rows 1 2 3 / 4 5 6 / 7 8 9.
  Prep p(3, 3);
  WaveState& w = p.m.wave;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) w.depw(i, j) = static_cast<float>(i + 3 * (j - 1));
  p.run();
  const float expect[4][4] = {// dwtn(i, j), j = 1..4 for i = 1..4
                              {1.0f, 2.5f, 5.5f, 7.0f},
                              {1.5f, 3.0f, 6.0f, 7.5f},
                              {2.5f, 4.0f, 7.0f, 8.5f},
                              {3.0f, 4.5f, 7.5f, 9.0f}};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(w.dwtn(i, j), expect[i - 1][j - 1]) << i << " " << j;
  EXPECT_EQ(w.nip1, 4);
  EXPECT_FLOAT_EQ(w.dcolmin(2), 2.0f);
  EXPECT_FLOAT_EQ(w.dcolmin(3), 3.0f);
  EXPECT_FLOAT_EQ(w.dcolmin(1), 2.0f);
}

// Cell kinds on a 5 x 5 grid 10 m deep with some cells dry.
struct Kinds : WaveFixture {
  explicit Kinds(const std::vector<std::pair<int, int>>& dry, int ni = 5, int nj = 5, float depth = 10.0f) {
    grid(ni, nj, depth);
    bins({0.1f}, 3);
    m.wave.ipass = 1;
    wave_orientation(m);
    m.wave.dwt.fill(depth);  // the depths as given, without the clean-up of the orientation
    for (const auto& [i, j] : dry) m.wave.dwt(i, j) = -1.0f;
  }
  int run() { return wave_cell_kinds(m); }
};

TEST(CellKinds, EveryKindOnHandGrids) {
  struct Case {
    std::vector<std::pair<int, int>> dry;
    int i, j, kind;
  };
  const Case cases[] = {
      {{}, 3, 3, 1},
      {{}, 3, 1, 2},
      {{}, 3, 5, 2},
      {{{3, 2}}, 3, 2, 0},
      {{{3, 2}}, 3, 3, 4},
      {{{3, 4}}, 3, 3, 5},
      {{{3, 2}, {3, 4}}, 3, 3, 5},
      {{{2, 3}}, 3, 3, 8},
      {{{2, 3}, {3, 2}}, 3, 3, 6},
      {{{2, 3}, {3, 4}}, 3, 3, 7},
      {{{2, 3}, {3, 2}, {3, 4}}, 3, 3, 7},
      {{{2, 1}}, 3, 1, 9},
      {{{2, 5}}, 3, 5, 9},
  };
  for (const Case& c : cases) {
    Kinds k(c.dry);
    k.run();
    EXPECT_EQ(k.m.wave.kcell(c.i, c.j), c.kind) << c.i << " " << c.j << " " << c.dry.size();
  }
  // A single row: kind 2, 0 where dry, 9 behind a dry cell.
  Kinds one({{2, 1}}, 4, 1);
  one.run();
  const int expect[] = {2, 0, 9, 2};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(one.m.wave.kcell(i, 1), expect[i - 1]) << i;
}

TEST(CellKinds, BlockedCells) {
  // Cell (3, 3) blocked: dried, kind -1; the cell above (kind 4) and below (kind 5) become 2.
  Kinds k({});
  write_text(k.dir.file("block.dat"), "2\n3 3\n1 2\n");
  k.run();
  WaveState& w = k.m.wave;
  EXPECT_EQ(w.lblock, 1);
  EXPECT_EQ(w.kcell(3, 3), -1);
  EXPECT_EQ(w.dwt(3, 3), 0.0f);
  EXPECT_EQ(w.kcell(3, 4), 2);
  EXPECT_EQ(w.kcell(3, 2), 2);
  EXPECT_EQ(w.kcell(1, 2), -1);     // the seaward column keeps its depth
  EXPECT_EQ(w.dwt(1, 2), 10.0f);
  EXPECT_NE(k.console().find(" *** block.dat FILE FOUND ***\n     Read block cell file\n \n"), std::string::npos);

  // "block.dat" lists file cells: under imod 1 the same physical cell is blocked.
  for (const float wind : {0.0f, 90.0f}) {
    Turn t(5, 3, wind);
    write_text(t.dir.file("block.dat"), "1\n2 2\n");
    wave_orientation(t.m);
    wave_cell_kinds(t.m);
    WaveState& v = t.m.wave;
    const WaveCellIndex c = wave_turned_cell(v.imod, v.ni, v.nj, 2, 2);
    EXPECT_EQ(v.kcell(c.i, c.j), -1) << wind;
    EXPECT_EQ(v.dwt(c.i, c.j), 0.0f) << wind;
    const WaveCellIndex back = wave_file_cell(v.imod, v.ni, v.nj, c.i, c.j);
    EXPECT_EQ(back.i, 2);
    EXPECT_EQ(back.j, 2);
  }
  EXPECT_EQ(wave_turned_cell(1, 3, 5, 2, 2).j, 4);

  // A cell outside the grid stops naming the file, record and cell.
  Kinds out({});
  write_text(out.dir.file("block.dat"), "1\n6 2\n");
  const RunStop s = test::expect_stop([&] { out.run(); });
  EXPECT_EQ(s.file(), out.dir.file("block.dat"));
  EXPECT_EQ(s.record(), 2);
  EXPECT_NE(out.console().find("(6, 2)"), std::string::npos) << out.console();
}

TEST(CellKinds, DeepWaterColumn) {
  // All 10 m deep: every column qualifies.
  Kinds all({}, 6, 5);
  EXPECT_EQ(all.run(), 6);
  // A seaward column exactly 1 m at its shallowest: not searched.
  Kinds one({}, 6, 5);
  one.m.wave.dmin1 = 1.0f;
  EXPECT_EQ(one.run(), 1);
  // An ordinary 3 m cell does not stop the run of deep columns; a 4.9 m kind-4 cell does.
  Kinds shallow({}, 6, 5);
  shallow.m.wave.dwt(3, 3) = 3.0f;
  EXPECT_EQ(shallow.run(), 6);
  Kinds shore({{4, 1}}, 6, 5);
  shore.m.wave.dwt(4, 2) = 4.9f;
  EXPECT_EQ(shore.run(), 3);
  EXPECT_EQ(shore.m.wave.kcell(4, 2), 4);
}

}  // namespace
}  // namespace hov
