// The per-step forcing fields of a pass: friction and mud, cell and corner currents with
// their adjustments, and the wind field, on every grid orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "wave/grid_orientation.h"
#include "wave/step_fields.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::expect_stop;
using test::write_text;

// Rows of a file-oriented field, top row first: one value (or pair) per cell.
std::string field_rows(int nif, int njf, const std::function<std::string(int, int)>& cell) {
  std::string s;
  for (int y = njf; y >= 1; --y) {
    for (int x = 1; x <= nif; ++x) s += cell(x, y) + " ";
    s += "\n";
  }
  return s;
}
std::string pair(float a, float b) { return std::to_string(a) + " " + std::to_string(b); }
std::string uniform_field(int nif, int njf, float a, float b) {
  return field_rows(nif, njf, [&](int, int) { return pair(a, b); });
}

struct StepFields : test::WaveFixture {
  explicit StepFields(bool steered = false) : WaveFixture(steered) {}
  // A file grid of nif x njf cells of 10 m (depth 5 m), friction floor and no wave.
  void setup(int nif, int njf) {
    grid(nif, njf, 5.0f);
    m.wave.hsin = 0.0f;
    m.wave.fmax = 0.001f;
  }
  // The pass's grid turned by imod; total depth 5 + 0.1 j, so that no two rows are alike.
  void pass(int imod, int ipass = 0) {
    WaveState& w = m.wave;
    wave_unturn(w);
    w.imod = imod;
    w.ipass = ipass;
    if (imod == 1 || imod == 3) {
      std::swap(w.ni, w.nj);
      w.turned = true;
    }
    wave_step_views(w, w.ni, w.nj);
    for (int j = 1; j <= w.nj; ++j)
      for (int i = 1; i <= w.ni; ++i) w.dwt(i, j) = 5.0f + 0.1f * static_cast<float>(j);
    for (int i = 1; i <= w.ni; ++i) w.dxm(i) = 10.0f;
  }
  std::string file(const std::string& name, const std::string& text) {
    write_text(dir.file(name), text);
    return dir.file(name);
  }
};

// ---------------------------------------------------------------- friction and mud

TEST(WaveFriction, ConstantFrictionFloorAndManningConversion) {
  struct Case {
    int ibf;
    float bf, hsin, depth;
    int ibf_after;
    float fricw;
  };
  const Case cases[] = {
      {0, 0.0f, 1.0f, 8.0f, 0, 0.001f},                  // friction off: the floor
      {1, 0.03f, 2.0f, 8.0f, 3, 0.0009f / 2.0f},         // hsin bf 0.06 > 0.05: Manning, 0.03^2 / 8^(1/3)
      {1, 0.02f, 2.5f, 8.0f, 1, 0.02f},                  // exactly 0.05: no switch
      {3, 0.02f, 1.0f, 0.1f, 3, 0.0004f / 0.6694330f},   // depth 0.1 m converted with 0.3 m: 5.98e-4
  };
  for (const Case& c : cases) {
    StepFields t;
    t.setup(4, 3);
    t.pass(0);
    WaveState& w = t.m.wave;
    w.ibf = c.ibf;
    w.bf = c.bf;
    w.hsin = c.hsin;
    w.dwt.fill(c.depth);
    wave_friction_mud(t.m);
    EXPECT_EQ(w.ibf, c.ibf_after) << c.ibf << " " << c.bf;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) EXPECT_NEAR(w.fricw(i, j), c.fricw, 2e-6f * c.fricw / 0.001f) << c.bf;
    EXPECT_FLOAT_EQ(w.fmax, w.fricw(1, 1));
    EXPECT_NE(t.out.str().find("Use friction coef="), std::string::npos);
  }
  EXPECT_NEAR(0.0004f / 0.6694330f, 5.98e-4f, 1e-6f);
}

TEST(WaveFriction, FieldFileOnTheTurnedGridAndAReadError) {
  StepFields t;
  t.setup(4, 3);
  WaveState& w = t.m.wave;
  w.ibf = 2;
  w.lfric = true;
  // Friction 0.01 x + 0.1 y on file cell (x, y).
  w.names.fricfile = t.file("fric.dat", "4 3\n" + field_rows(4, 3, [](int x, int y) {
                                           return std::to_string(0.01 * x + 0.1 * y);
                                         }));
  for (int imod = 0; imod <= 3; ++imod) {
    t.pass(imod);
    wave_friction_mud(t.m);
    for (int j = 1; j <= w.nj; ++j)
      for (int i = 1; i <= w.ni; ++i) {
        const WaveCellIndex c = wave_file_cell(imod, w.ni, w.nj, i, j);
        EXPECT_NEAR(w.fricw(i, j), 0.01f * c.i + 0.1f * c.j, 1e-6f) << imod << " " << i << " " << j;
      }
  }
  EXPECT_EQ(t.count("Use friction coef="), 0);
  // A short file: the message, then the constant.
  w.bf = 0.02f;
  w.names.fricfile = t.file("short.dat", "4 3\n0.1 0.1 0.1 0.1\n");
  t.pass(0);
  wave_friction_mud(t.m);
  EXPECT_EQ(t.count(" *** Error reading friction field data ***"), 1);
  EXPECT_FLOAT_EQ(w.fricw(2, 2), 0.02f);
}

TEST(WaveFriction, MudFieldAndAnUnreadableMudRecord) {
  StepFields t;
  t.setup(3, 2);
  WaveState& w = t.m.wave;
  w.lmud = true;
  w.imud = 0;
  w.names.mudfile = t.file("mud.dat", "3 2 10\n1 2 3\n4 5 6\n");
  t.pass(2);
  wave_friction_mud(t.m);
  // File row 1 is y = 2: file (1, 2) = 1 lands at turned (3, 1); file (3, 1) = 6 at (1, 2).
  EXPECT_FLOAT_EQ(w.mudw(3, 1), 1.0f);
  EXPECT_FLOAT_EQ(w.mudw(1, 2), 6.0f);
  w.names.mudfile = t.file("mud2.dat", "3 2 10\n1 2 3\n4 x 6\n");
  const RunStop s = expect_stop([&] { wave_friction_mud(t.m); });
  EXPECT_EQ(s.file(), w.names.mudfile);
  EXPECT_EQ(s.record(), 3);
}

// ---------------------------------------------------------------- currents

TEST(WaveCurrent, OrientationTableAtMappedCellsAndCorners) {
  // File current (1, 0), and (2, 0) at file cell (1, 1), on 4 x 3 cells.
  const std::string text = "4 3\n1\n" + field_rows(4, 3, [](int x, int y) {
                             return x == 1 && y == 1 ? pair(2, 0) : pair(1, 0);
                           });
  struct Case {
    int imod;
    float u, v;    // the turned components of (1, 0)
    int mi, mj;    // where file cell (1, 1) lies
  };
  const Case cases[] = {{0, 1, 0, 1, 1}, {1, 0, -1, 1, 4}, {2, -1, 0, 4, 3}, {3, 0, 1, 3, 1}};
  for (const Case& c : cases) {
    StepFields t;
    t.setup(4, 3);
    WaveState& w = t.m.wave;
    w.icur = 1;
    w.names.curfile = t.file("cur.in", text);
    t.pass(c.imod);
    wave_current_field(t.m);
    wave_corner_current(t.m);
    for (int j = 1; j <= w.nj; ++j)
      for (int i = 1; i <= w.ni; ++i) {
        const float s = (i == c.mi && j == c.mj) ? 2.0f : 1.0f;
        EXPECT_FLOAT_EQ(w.ucur(i, j), s * c.u) << c.imod << " " << i << " " << j;
        EXPECT_FLOAT_EQ(w.vcur(i, j), s * c.v) << c.imod << " " << i << " " << j;
      }
    // Corners: the marked cell's own corner alone, its edge corners with one neighbour.
    const int ci = c.mi == 1 ? 1 : w.ni + 1, cj = c.mj == 1 ? 1 : w.nj + 1;
    EXPECT_FLOAT_EQ(w.ucurn(ci, cj), 2.0f * c.u);
    EXPECT_FLOAT_EQ(w.vcurn(ci, cj), 2.0f * c.v);
    const int ei = c.mi == 1 ? 2 : w.ni;
    EXPECT_FLOAT_EQ(w.ucurn(ei, cj), 1.5f * c.u);
    EXPECT_FLOAT_EQ(w.vcurn(ei, cj), 1.5f * c.v);
    EXPECT_FLOAT_EQ(w.ucurn(3, 3), c.u);  // an inner corner away from the mark
    EXPECT_EQ(w.icur, 3);                 // a single field: the end of the file follows it
  }
}

TEST(WaveCurrent, InnerCornersAreTheMeanOfFourCells) {
  StepFields t;
  t.setup(3, 2);
  WaveState& w = t.m.wave;
  w.icur = 1;
  w.names.curfile = t.file("cur.in", "3 2\n7\n" + field_rows(3, 2, [](int x, int y) {
                                       return pair(static_cast<float>(x + 10 * y), -static_cast<float>(x));
                                     }));
  t.pass(0);
  wave_current_field(t.m);
  wave_corner_current(t.m);
  EXPECT_FLOAT_EQ(w.ucurn(2, 2), (11 + 12 + 21 + 22) / 4.0f);
  EXPECT_FLOAT_EQ(w.vcurn(3, 2), -(2 + 3 + 2 + 3) / 4.0f);
  EXPECT_FLOAT_EQ(w.ucurn(4, 3), 23.0f);
  EXPECT_FLOAT_EQ(w.ucurn(2, 1), (11 + 12) / 2.0f);
  EXPECT_EQ(t.count("Current Index = 7"), 1);
}

TEST(WaveCurrent, FieldsFollowTheStepsAndTheFileStartsAgain) {
  const std::string three = "2 2\n1\n" + uniform_field(2, 2, 1, 0) + "2\n" + uniform_field(2, 2, 2, 0) + "3\n" +
                            uniform_field(2, 2, 3, 0);
  const std::string one = "2 2\n1\n" + uniform_field(2, 2, 5, 0) + "\n";
  struct Case {
    int icur;
    const std::string* text;
    float expect[5];
  };
  const Case cases[] = {{1, &three, {1, 2, 3, 1, 1}}, {2, &one, {5, 5, 5, 5, 5}}, {2, &three, {1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    StepFields t;
    t.setup(2, 2);
    WaveState& w = t.m.wave;
    w.icur = c.icur;
    w.names.curfile = t.file("cur.in", *c.text);
    for (int step = 1; step <= 5; ++step) {
      w.itms = step;
      t.pass(0);
      wave_current_field(t.m);
      EXPECT_FLOAT_EQ(w.ucur(1, 1), c.expect[step - 1]) << "icur " << c.icur << " step " << step;
    }
    if (c.text == &three && c.icur == 1) {
      EXPECT_EQ(w.icur, 3);
    }
    if (c.icur >= 2) {
      EXPECT_FALSE(w.curin);  // closed after every step
    }
  }
}

TEST(WaveCurrent, SizeMismatchAndIndexErrorsStop) {
  {
    StepFields t;
    t.setup(100, 80);
    WaveState& w = t.m.wave;
    w.icur = 1;
    w.names.curfile = t.file("cur.in", "100 80\n1\n" + uniform_field(100, 80, 1, 0));
    for (int imod = 0; imod <= 3; ++imod) {  // 100 x 80 fits every orientation
      w.itms = 1;
      t.pass(imod);
      wave_current_field(t.m);
    }
    w.names.curfile = t.file("bad.in", "80 100\n1\n");
    t.pass(1);
    const RunStop s = expect_stop([&] { wave_current_field(t.m); });
    EXPECT_EQ(s.file(), w.names.curfile);
    EXPECT_NE(t.out.str().find(" current field size does not match depth grid size"), std::string::npos);
  }
  {
    StepFields t;
    t.setup(2, 2);
    WaveState& w = t.m.wave;
    w.icur = 1;
    w.names.curfile = t.file("cur.in", "2 2\n1\n" + uniform_field(2, 2, 1, 0) + "two\n");
    t.pass(0);
    const RunStop s = expect_stop([&] { wave_current_field(t.m); });
    EXPECT_EQ(s.record(), 5);
    EXPECT_NE(t.out.str().find("Current Input Index Error"), std::string::npos);
  }
}

TEST(WaveCurrent, SecondPassEqualsAReadInOrientation2) {
  const std::string text = "4 3\n1\n" + field_rows(4, 3, [](int x, int y) {
                             return pair(0.1f * x + y, 0.3f * y - 0.05f * x);
                           });
  StepFields two, direct;
  for (StepFields* t : {&two, &direct}) {
    t->setup(4, 3);
    t->m.wave.icur = 1;
    t->m.wave.names.curfile = t->file("cur.in", text);
  }
  two.pass(0, 1);
  wave_current_field(two.m);
  two.pass(2, 2);
  wave_current_field(two.m);
  direct.pass(2, 0);
  wave_current_field(direct.m);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      EXPECT_FLOAT_EQ(two.m.wave.ucur(i, j), direct.m.wave.ucur(i, j)) << i << " " << j;
      EXPECT_FLOAT_EQ(two.m.wave.vcur(i, j), direct.m.wave.vcur(i, j)) << i << " " << j;
    }
  EXPECT_EQ(two.count("Current Index ="), 1);  // the second pass reads nothing
}

TEST(WaveCurrent, LateralEdgesAndTheDominantCrossCurrent) {
  StepFields t;
  t.setup(3, 3);
  WaveState& w = t.m.wave;
  w.icur = 1;
  // Across-current 0.2 in row 1, 0 elsewhere; along-current 0.1.
  w.names.curfile = t.file("cur.in", "3 3\n1\n" + field_rows(3, 3, [](int, int y) {
                                       return pair(0.1f, y == 1 ? 0.2f : 0.0f);
                                     }));
  t.pass(0);
  w.dwt(1, 1) = w.dwt(1, 2) + 0.005f;  // column 1: rows 1 and 2 alike, the copy acts
  w.dwt(2, 1) = w.dwt(2, 2) + 0.02f;   // column 2: they differ
  wave_current_field(t.m);
  EXPECT_FLOAT_EQ(w.vcur(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(w.vcur(2, 1), 0.2f);
  EXPECT_FLOAT_EQ(w.ucur(2, 1), 0.1f);
  // A rough bed under a wave: the across-current rules.
  w.hsin = 1.0f;
  w.fmax = 0.01f;
  w.itms = 1;
  wave_current_field(t.m);
  EXPECT_FLOAT_EQ(w.ucur(2, 1), -0.2f);
  EXPECT_FLOAT_EQ(w.ucur(2, 2), 0.1f);
}

TEST(WaveCurrent, RunMode3TakesTheSteeringCurrents) {
  StepFields t(/*steered=*/true);
  t.setup(3, 2);
  WaveState& w = t.m.wave;
  w.icur = 0;
  w.uin.fill(1.0f);
  w.vin.fill(0.5f);
  w.uin(1, 1) = -999.0f;  // no current
  w.vin(1, 1) = -999.0f;
  t.pass(3);
  wave_current_field(t.m);
  wave_corner_current(t.m);
  // imod 3: file (1, 1) lies at turned (2, 1); components (-v, u).
  EXPECT_FLOAT_EQ(w.ucur(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(w.vcur(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(w.ucur(1, 1), -0.5f);
  EXPECT_FLOAT_EQ(w.vcur(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(w.ucurn(3, 1), 0.0f);            // the corner of the empty cell alone
  EXPECT_FLOAT_EQ(w.vcurn(2, 1), 0.5f);            // (1, 1) and (2, 1)
  EXPECT_FLOAT_EQ(w.vcurn(1, 4), 1.0f);
}

TEST(WaveCurrent, SlopeAdjustmentWhereTheAcrossCurrentDominates) {
  StepFields t;
  t.setup(4, 2);
  WaveState& w = t.m.wave;
  t.pass(0);
  w.icur = 1;
  w.hsin = 1.0f;
  w.fpk = 0.1f;  // Q = 0.01
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 4; ++i) {
      w.dwt(i, j) = 5.0f - 0.5f * static_cast<float>(i);  // s = 0.05: Q/s^2 = 4 < 20
      w.ucur(i, j) = j == 1 ? 0.1f : 0.5f;
      w.vcur(i, j) = 0.3f;
      w.vcurn(i, j) = 0.25f;
    }
  w.ucurn.fill(0.7f);
  wave_current_slope(t.m);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(w.ucur(i, 1), -0.3f) << i;
    EXPECT_FLOAT_EQ(w.ucurn(i, 1), -0.25f) << i;
    EXPECT_FLOAT_EQ(w.ucur(i, 2), 0.5f) << i;  // the along-march current is the larger
  }
  EXPECT_FLOAT_EQ(w.ucur(4, 1), 0.1f);  // the last column is never adjusted
  // A gentle slope (s floored at 0.02: Q/s^2 = 25) changes nothing.
  w.dwt.fill(5.0f);
  w.ucur(1, 1) = 0.1f;
  wave_current_slope(t.m);
  EXPECT_FLOAT_EQ(w.ucur(1, 1), 0.1f);
}

// ---------------------------------------------------------------- wind

TEST(WaveWind, FieldSpeedAndLargestWind) {
  StepFields t;
  t.setup(10, 10);
  WaveState& w = t.m.wave;
  t.file("wind.dat", "0 0\n1\n" + uniform_field(10, 10, 6, 8));
  w.windin = std::make_unique<RecordReader>(t.dir.file("wind.dat"));
  ASSERT_TRUE(w.windin->next_record());
  w.iwindf = 1;
  w.wspd = 1.0f;
  t.pass(0);
  wave_wind_field(t.m);
  EXPECT_NEAR(w.wspd, 1001.0f / 200.0f, 1e-5f);
  EXPECT_FLOAT_EQ(w.uwnd(4, 7), 6.0f);
  EXPECT_FLOAT_EQ(w.vwnd(4, 7), 8.0f);
  EXPECT_EQ(t.count("max wind (m/sec)= 10"), 1);
  EXPECT_EQ(t.count("Wind Index = 1"), 1);
}

TEST(WaveWind, QuarterTurnAndTheCycleCount) {
  StepFields t;
  t.setup(3, 2);
  WaveState& w = t.m.wave;
  std::string text = "0 0\n";
  for (int k = 1; k <= 5; ++k) text += std::to_string(k) + "\n" + uniform_field(3, 2, static_cast<float>(k), 5);
  t.file("wind.dat", text);
  w.windin = std::make_unique<RecordReader>(t.dir.file("wind.dat"));
  ASSERT_TRUE(w.windin->next_record());
  w.iwindf = 1;
  w.ncycwind = 2;
  const float expect_u[] = {3, 4, 5};
  for (int step = 0; step < 3; ++step) {
    w.itms = step + 1;  // the earlier cycles are passed over once, at the first step
    w.wspd = 4.0f;      // a record's own speed is kept
    t.pass(1);
    wave_wind_field(t.m);
    // imod 1: uwnd = wy, vwnd = -wx.
    EXPECT_FLOAT_EQ(w.uwnd(1, 1), 5.0f);
    EXPECT_FLOAT_EQ(w.vwnd(2, 3), -expect_u[step]);
    EXPECT_FLOAT_EQ(w.wspd, 4.0f);
  }
  EXPECT_EQ(t.count("Wind Index ="), 5);
  // The end of the file: a stop naming it.
  t.pass(1);
  const RunStop s = expect_stop([&] { wave_wind_field(t.m); });
  EXPECT_EQ(s.file(), t.dir.file("wind.dat"));
}

TEST(WaveWind, NoWindFileClosesTheUnitAndLeavesTheFields) {
  StepFields t;
  t.setup(2, 2);
  WaveState& w = t.m.wave;
  t.file("wind.dat", "0 0\n");
  w.windin = std::make_unique<RecordReader>(t.dir.file("wind.dat"));
  w.iwindf = 0;
  t.pass(0);
  w.uwnd.fill(0.0f);
  wave_wind_field(t.m);
  EXPECT_FALSE(w.windin);
  EXPECT_FLOAT_EQ(w.uwnd(1, 1), 0.0f);
  EXPECT_EQ(t.count("max wind"), 0);
}

}  // namespace
}  // namespace hov
