// Structures of the wave model: the structure file and the automatic run-up at set-up, and
// the breakwater, set-up, run-up and mound rules of the march.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "support/wave_pass.h"
#include "wave/march_cells.h"
#include "wave/side_files.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::expect_stop;
using test::write_text;

// A 6 x 4 grid of 3 m (level 0.2 m) and a structure file in the working folder.
struct Structures : test::WaveFixture {
  Structures() {
    grid(6, 4, 3.0f);
    m.wave.wsetup.fill(0.2f);
    m.wave.names.strucfile = dir.file("case.struct");
  }
  void read(const std::string& text) {
    write_text(dir.file("struct.dat"), text);
    wave_open_structures(m);
    wave_structures(m);
  }
};

TEST(WaveStructureFile, RecordsOfEveryType) {
  Structures t;
  WaveState& w = t.m.wave;
  w.depw(3, 2) = 2.5f;
  w.depw(4, 4) = 2.0f;
  t.read("9\n1 1 1\n2 1 2 1.5\n3 1 2 -1\n4 1 3 0.5\n4 4 3 3\n3 2 6 4\n5 2 4\n6 2 5 -0.5\n5 3 0 2\n");
  // Type 1 without a value: depth -10.
  ASSERT_EQ(w.nstr1, 2);
  EXPECT_FLOAT_EQ(w.depw(1, 1), -10.0f);
  EXPECT_FLOAT_EQ(w.struclist(1).value, -10.0f);
  EXPECT_FLOAT_EQ(w.depw(5, 3), 2.0f);
  // Type 2: 1.5 sets the depth -1.5; -1 on a 3 m cell lists -3 and keeps the depth.
  ASSERT_EQ(w.nrunup, 2);
  EXPECT_FLOAT_EQ(w.depw(2, 1), -1.5f);
  EXPECT_FLOAT_EQ(w.runuplist(1).value, 1.5f);
  EXPECT_FLOAT_EQ(w.runuplist(2).value, -3.0f);
  EXPECT_FLOAT_EQ(w.depw(3, 1), 3.0f);
  EXPECT_EQ(w.irs, 2);
  // Type 3: draft 0.5 taken, draft 3 on a 2 m cell ignored; type 6: depth 4 + 0.2, 2.5 kept.
  ASSERT_EQ(w.nstr3, 2);
  EXPECT_EQ(w.stranslist(1).kind, 3);
  EXPECT_FLOAT_EQ(w.stranslist(1).vs, 0.5f);
  EXPECT_EQ(w.stranslist(2).kind, 6);
  EXPECT_FLOAT_EQ(w.stranslist(2).ws, 2.5f);
  EXPECT_FLOAT_EQ(w.depw(3, 2), 4.2f);
  // Mounds: a missing crest becomes level - depth.
  ASSERT_EQ(w.nstr45, 2);
  EXPECT_FLOAT_EQ(w.moundlist(1).value, 0.2f - 3.0f);
  EXPECT_FLOAT_EQ(w.moundlist(2).value, -0.5f);
  EXPECT_EQ(t.count("Total Struc 1 Cell(s)= 2"), 1);
  EXPECT_EQ(t.count("Total Struc 3 Cell(s)= 1"), 1);
  EXPECT_EQ(t.count("Total Struc 6 Cell(s)= 1"), 1);
  EXPECT_EQ(t.count("Total Struc 4/5 Cell(s)= 2"), 1);
  EXPECT_FALSE(w.strucin);  // closed
}

TEST(WaveStructureFile, SkipsEndsAndStops) {
  {  // j = 0 skips; an unreadable record ends the records
    Structures t;
    t.read("3\n2 0 1 5\n2 2 1 5\nx y\n3 3 1 5\n");
    EXPECT_EQ(t.m.wave.nstr1, 1);
  }
  {  // outside the grid
    Structures t;
    write_text(t.dir.file("struct.dat"), "2\n2 2 1 5\n7 2 1 5\n");
    wave_open_structures(t.m);
    const RunStop s = expect_stop([&] { wave_structures(t.m); });
    EXPECT_EQ(s.file(), t.dir.file("struct.dat"));
    EXPECT_EQ(s.record(), 3);
    EXPECT_NE(s.status(), 0);
  }
  {  // 4001 land cells
    Structures t;
    std::string text = "4001\n";
    for (int k = 0; k < 4001; ++k) text += "1 1 1 5\n";
    write_text(t.dir.file("struct.dat"), text);
    wave_open_structures(t.m);
    const RunStop s = expect_stop([&] { wave_structures(t.m); });
    EXPECT_EQ(s.record(), 4002);
  }
  {  // no structure file: nothing, and none is created
    Structures t;
    wave_open_structures(t.m);
    wave_structures(t.m);
    EXPECT_EQ(t.m.wave.nstr1 + t.m.wave.nrunup + t.m.wave.nstr3 + t.m.wave.nstr45, 0);
    EXPECT_FALSE(std::filesystem::exists(t.m.wave.names.strucfile));
  }
}

TEST(WaveStructureFile, AutomaticRunupReplacesTheListedCells) {
  Structures t;
  WaveState& w = t.m.wave;
  w.irunup = 1;
  w.dmin = -1.0f;
  w.depw(5, 1) = -1.0f;   // listed
  w.depw(6, 1) = -2.0f;   // not: -2 is excluded
  w.depw(4, 3) = 0.005f;  // listed
  t.read("1\n1 2 2 1.0\n");
  // The listed cell's depth (-1) stays, so it is found again, in row order.
  ASSERT_EQ(w.nrunup, 3);
  EXPECT_EQ(w.runuplist(1).i, 5);
  EXPECT_FLOAT_EQ(w.runuplist(1).value, 1.0f);
  EXPECT_EQ(w.runuplist(2).i, 1);
  EXPECT_EQ(w.runuplist(2).j, 2);
  EXPECT_EQ(w.runuplist(3).j, 3);
  EXPECT_FLOAT_EQ(w.runuplist(3).value, -0.005f);
  EXPECT_EQ(t.count("*** Automatic Runup trigger ***"), 1);
}

// ---------------------------------------------------------------- march rules

// A flat 5 m pass of 6 x nj cells of 10 m with one bin along the march, Hs 1 m.
struct MarchCells : test::TestWaveModel {
  explicit MarchCells(int nj = 5) {
    test::WavePassSpec s;
    s.ni = 6;
    s.nj = nj;
    s.dx = s.dy = 10.0f;
    s.depth = [](int, int) { return 5.0f; };
    s.ndir = 35;
    s.freqs = {0.125f};
    s.density = [](float, float th) { return std::fabs(th) < 1e-3f ? 1.0f : 0.0f; };
    s.target_hs = 1.0f;
    test::prepare_wave_pass(m, s);
    WaveState& w = m.wave;
    w.gravw = 9.806f;
    w.m0row.fill(1.0f / 16.0f);
    w.espec.fill(0.0f);
    for (int j = 1; j <= nj; ++j) w.espec(j, 1, 18) = 1.0f / 16.0f;
    w.qwork.fill(1.0f);
    w.wsetup.fill(0.0f);
  }
  void breakwater(int kind, float vs, float ws, int i = 3, int j = 3) {
    WaveState& w = m.wave;
    w.stranslist.assign(1);
    w.stranslist(1) = {i, j, kind, vs, ws};
    w.nstr3 = 1;
  }
};

TEST(MarchStructures, FloatingBreakwaterAndPermeableKinds) {
  const double kw = 0.2, h = 5.0;
  {
    MarchCells t;
    WaveState& w = t.m.wave;
    t.breakwater(3, 2.0f, 5.0f);
    for (int j = 1; j <= 5; ++j) w.wnum(j, 1, 18) = static_cast<float>(kw);
    march_structure_cells(t.m, 3);
    const double x = kw * 10.0 * std::sinh(kw * h) / std::cosh(kw * (h - 2.0));
    EXPECT_NEAR(w.m0row(3), 1.0 / 16.0 / (1.0 + x * x), 1e-6);
    EXPECT_NEAR(w.espec(3, 1, 18), 1.0 / 16.0 / (1.0 + x * x), 1e-6);
    EXPECT_FLOAT_EQ(w.m0row(2), 1.0f / 16.0f);  // other rows untouched
  }
  struct Case {
    int kind, ic;
    float hp, m0;
  };
  // Hp 1 m (0.5 m in column 1 = hsin), R = 4 sqrt(m0)/(Hp + 0.01).
  for (const Case c : {Case{6, 3, 1.0f, 0.01f}, Case{7, 3, 1.0f, 0.01f}, Case{6, 1, 0.5f, 0.01f},
                       Case{6, 3, 1.0f, 0.0625f}, Case{7, 3, 1.0f, 0.0625f}}) {
    MarchCells t;
    WaveState& w = t.m.wave;
    t.breakwater(c.kind, 4.0f, 2.5f, c.ic);
    w.hsin = 0.5f;
    w.qwork(c.ic - 1 >= 1 ? c.ic - 1 : 1, 3) = c.hp;
    w.m0row(3) = c.m0;
    march_structure_cells(t.m, c.ic);
    const double kt = std::clamp(0.64 * std::pow(c.hp / 10.0, 0.31) + 0.4 * 2.5 / (c.hp + 0.01), 0.01, 0.99);
    const double r = 4.0 * std::sqrt(c.m0) / (c.hp + 0.01);
    double dv = 1.0 / (kt * kt);
    if (c.kind == 6 && r > 0.9) dv = 1.25 * r * r;
    if (c.kind == 7 && r > 1.01) dv = 1.5 * r * r;
    EXPECT_NEAR(w.m0row(3), c.m0 / dv, 1e-6 * c.m0) << c.kind << " " << c.ic << " " << c.m0;
  }
}

TEST(MarchSetup, HandGridRules) {
  // Rows 3 .. 5 of 7: their three-row smoothing sees computed neighbours only.
  struct Case {
    float depth, prev, sxx_drop;
    int breaking;
    float expect;  // the set-up of column 3 after the smoothing: 0.5 (e + prev) on uniform rows
  };
  const Case cases[] = {
      {1.5f, 0.0f, 10.0f, 0, 0.5f * 0.001f},               // the stress change is capped at 1 mm
      {1.5f, 0.0f, -10.0f, 0, 0.5f * -0.001f},
      {5.0f, 0.0095f, 10.0f, 0, 0.5f * (0.01f + 0.0095f)},  // deeper than 2 m: at most 0.01
      // breaking: a fifth of the 0.5 m drop; above 1 cm with a wet cell ahead it is halved + 5 mm
      {1.0f, 0.05f, 0.0f, 1, 0.5f * (0.5f * (0.05f + 0.1f + 0.05f)) + 0.005f},
      {1.0f, -0.5f, 0.0f, 1, 0.5f * (0.0f - 0.5f)},         // breaking: never below 0 before the smoothing
  };
  for (const Case& c : cases) {
    MarchCells t(7);
    WaveState& w = t.m.wave;
    w.irs = 2;
    w.dmax = 5.0f;
    for (int j = 1; j <= 7; ++j) {
      w.dwt(3, j) = c.depth;
      w.dwt(2, j) = c.breaking ? c.depth + 0.5f : c.depth;
      w.sxx(2, j) = c.sxx_drop;
      w.wsetup(2, j) = c.prev;
      w.ibr(3, j) = c.breaking;
    }
    march_setup_runup(t.m, 3);
    for (int j = 3; j <= 5; ++j) EXPECT_NEAR(w.wsetup(3, j), c.expect, 1e-6f) << c.depth << " " << c.prev;
  }
  // A dry cell ahead: 0.5 (previous set-up + 0.085 (H(ic-1) + H)), then the smoothing.
  MarchCells d(7);
  WaveState& u = d.m.wave;
  u.irs = 2;
  u.dmax = 5.0f;
  for (int j = 1; j <= 7; ++j) {
    u.dwt(4, j) = 0.0f;
    u.wsetup(2, j) = 0.02f;
    u.qwork(2, j) = 0.4f;
    u.qwork(3, j) = 0.6f;
  }
  march_setup_runup(d.m, 3);
  const float rule = 0.5f * (0.02f + 0.085f * (0.4f + 0.6f));
  EXPECT_NEAR(u.wsetup(3, 4), 0.5f * (rule + 0.02f), 1e-6f);
  // irs 1: nothing.
  MarchCells n;
  n.m.wave.irs = 1;
  n.m.wave.wsetup(2, 3) = 0.3f;
  march_setup_runup(n.m, 3);
  EXPECT_FLOAT_EQ(n.m.wave.wsetup(3, 3), 0.0f);
}

TEST(MarchMounds, DryCrestWetCrestAndBehind) {
  for (int kind : {4, 5}) {
    MarchCells t;
    WaveState& w = t.m.wave;
    w.moundlist.assign(1);
    w.moundlist(1) = {4, 3, kind, 0.0f};
    w.nstr45 = 1;
    w.bmsub(1) = 0.1f;
    w.bmflag(1) = 0;
    w.dwt(4, 3) = 0.01f;  // a dry crest
    w.dwt(5, 3) = 0.01f;  // dry behind
    w.dwt(6, 3) = 0.01f;
    w.wsetup(3, 3) = 0.05f;
    w.qwork(3, 3) = 1.0f;
    march_mound_cells(t.m, 3);
    const float e = 0.05f + 0.1f, top = (kind == 4 ? 0.89f : 0.73f) * 1.0f + e;
    EXPECT_FLOAT_EQ(w.dwt(4, 3), top) << kind;
    EXPECT_FLOAT_EQ(w.dwt(5, 3), std::min((kind == 4 ? 0.38f : 0.27f), top)) << kind;
    EXPECT_FLOAT_EQ(w.dwt(6, 3), w.dwt(5, 3));
    EXPECT_FLOAT_EQ(w.dwtn(4, 3), 0.5f * (top + 0.01f));  // the corners before the cells behind
  }
  // A wet crest 1 m deep under H = 1: raised by a min(1, a/d), a = 0.5.
  MarchCells t;
  WaveState& w = t.m.wave;
  w.moundlist.assign(1);
  w.moundlist(1) = {4, 3, 4, 0.0f};
  w.nstr45 = 1;
  w.bmsub(1) = -1.0f;
  w.bmflag(1) = 0;
  w.dwt(4, 3) = 1.0f;
  w.dwt(5, 3) = 1.2f;
  march_mound_cells(t.m, 3);
  EXPECT_FLOAT_EQ(w.dwt(4, 3), 1.25f);
  EXPECT_FLOAT_EQ(w.dwt(5, 3), 1.25f);  // the raised depth spreads to the next column
}

TEST(MarchRunup, SlopeCoefficientAndFlooding) {
  MarchCells t;
  WaveState& w = t.m.wave;
  w.irs = 2;
  w.dmax = 5.0f;
  w.tpk = 8.0f;
  w.wlev = 0.0f;
  for (int j = 1; j <= 5; ++j) {
    w.dwt(2, j) = 0.6f;
    w.dwt(3, j) = 0.3f;
    w.dwt(4, j) = -0.3f;
    w.dwt(5, j) = -0.3f;
    w.dwt(6, j) = -1.0f;
    w.qwork(2, j) = 0.8f;
    w.qwork(3, j) = 0.8f;
    w.hsteady(j) = w.hrun(j) = w.hqprow(j) = 1.0f;
  }
  w.runuplist.assign(1);
  w.runuplist(1) = {4, 3, 2, 0.3f};  // ground 0.3 m above the level, in row 3
  w.nrunup = 1;
  march_setup_runup(t.m, 3);
  // Slope 0.03: 34 s^2.8 + 0.299, once per row.
  EXPECT_NEAR(w.crunup(3), 34.0 * std::pow(0.03, 2.8) + 0.299, 1e-5);
  EXPECT_FLOAT_EQ(w.crunup(2), 1.0f);
  // tJ = (0.6 + 0.3)/5 = 0.18 below the run-up height: the cell floods to 0.5 (0.3 + 0.36 - 0.3).
  EXPECT_EQ(w.kcell(4, 3), 1);
  EXPECT_NEAR(w.dwt(4, 3), 0.18f, 1e-6f);
  EXPECT_NEAR(w.dwt(5, 3), 0.18f, 1e-6f);  // the flood spreads over the cells of the same depth
  EXPECT_FLOAT_EQ(w.dwt(6, 3), -1.0f);     // and stops at the first other
  EXPECT_FLOAT_EQ(w.dwt(4, 2), -0.3f);     // other rows have no run-up cell
  EXPECT_NEAR(w.dwtn(4, 3), (0.18f + 0.3f + 0.3f) / 3.0f, 1e-6f);
}

}  // namespace
}  // namespace hov
