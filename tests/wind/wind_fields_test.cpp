// Gridded wind and pressure: the field files, the set-up, and the forcing of
// every pass of a step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/text_and_dates.h"
#include "support/expect_stop.h"
#include "support/grid_files.h"
#include "support/met_files.h"
#include "wind/met_files.h"
#include "wind/wind_curves.h"
#include "wind/wind_forcing.h"
#include "wind/wind_interp.h"
#include "wind/wind_setup.h"
#include "wind/wind_stress.h"
#include "wind_fixture.h"

namespace hov {
namespace {

using test::OwSnapshot;
using test::WindRun;

// A regular wind grid as the grid-parameter card gives it: row 1 at y0, rows
// stepping south by dy, columns east by dx.
void grid_param(Model& m, int rows, int cols, float y0, float x0, float dy, float dx) {
  WindState& w = m.wind;
  w.nrowwnd = rows;
  w.ncolwnd = cols;
  w.ywnd0 = y0;
  w.xwnd0 = x0;
  w.dywnd = dy;
  w.dxwnd = dx;
}

// A block of rows x cols values v(i, j) in the grid order.
std::vector<float> block(int rows, int cols, float (*v)(int, int)) {
  std::vector<float> b;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) b.push_back(v(i, j));
  return b;
}

// Oceanweather wind and pressure files on a 3 x 5 grid that covers the 4 x 3
// cells of 10 m (x 0..40, y 0..30), the run starting on 1 January 2000 at 0 h.
void oceanweather_run(WindRun& run, const std::vector<OwSnapshot>& wind, const std::vector<OwSnapshot>& pres,
                      int cut = 0) {
  Model& m = run.m;
  m.flow.jhour0 = 24 * JULIAN_DAY(2000, 1, 1);
  WindState& w = m.wind;
  w.lwindfld = true;
  w.lpresfld = !pres.empty();
  w.iwndfmt = kWindOceanweather;
  w.wndfile = "storm.win";
  w.presfile = "storm.pre";
  grid_param(m, 0, 0, 35.0f, -5.0f, 20.0f, 12.0f);  // the size comes from the files
  test::write_oceanweather(run.dir.file("storm.win"), 3, 5, wind, false, cut);
  if (!pres.empty()) test::write_oceanweather(run.dir.file("storm.pre"), 3, 5, pres, true);
  WIND_ALLOC(m);
}

float u_of(int i, int j) { return static_cast<float>(10 * i + j); }
float v_of(int i, int j) { return static_cast<float>(-i - j) * 0.5f; }
float p_of(int i, int j) { return static_cast<float>(1000 + i * 3 - j); }

TEST(OceanweatherFiles, SnapshotsOnAThreeByFiveGrid) {
  WindRun run;
  OwSnapshot s1{2000, 1, 1, 0, 10, {block(3, 5, u_of), block(3, 5, v_of)}};
  OwSnapshot s2{2000, 1, 1, 6, 0, {block(3, 5, v_of), block(3, 5, u_of)}};
  OwSnapshot p1{2000, 1, 1, 0, 30, {block(3, 5, p_of)}};
  oceanweather_run(run, {s1, s2}, {p1});
  // 15 values: a line of 8 and a line of 7.
  EXPECT_EQ(test::read_text(run.dir.file("storm.win")).find("\n" + test::ow_header(3, 5, s1) + "\n"), 80u);
  WIND_SETUP(run.m);
  const WindState& w = run.m.wind;
  EXPECT_EQ(w.wndfile, run.folder + "storm.win");
  EXPECT_EQ(w.intpfile, run.folder + "Intpcoef_wndfl.bin");
  ASSERT_EQ(w.nrowwnd, 3);
  ASSERT_EQ(w.ncolwnd, 5);
  EXPECT_NEAR(w.twndnext, 10.0f / 60.0f, 1e-6f);  // dated at the run's start: minutes / 60
  EXPECT_NEAR(w.tpresnext, 0.5f, 1e-6f);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 5; ++j) {
      EXPECT_FLOAT_EQ(w.uwndnext(i, j), u_of(i, j));
      EXPECT_FLOAT_EQ(w.vwndnext(i, j), v_of(i, j));
      EXPECT_FLOAT_EQ(w.pwndnext(i, j), 100.0f * p_of(i, j));  // whole numbers in hPa, kept in Pa
    }
  EXPECT_NE(run.console().find(" Reading wind field\n"), std::string::npos);
  EXPECT_NE(run.console().find(" Reading pressure field\n"), std::string::npos);
  // The cells start with the first record (previous = next).
  EXPECT_GT(w.tauwindx(1), 0.0f);
  EXPECT_FLOAT_EQ(w.pressatm(1), wind_grid_value(w.pwndnext, w.iwndcell, w.wndfrac, 1));
}

TEST(OceanweatherFiles, GridAngleTurnsTheWindIntoTheLocalFrame) {
  WindRun run;
  auto east = [](int, int) { return 1.0f; };
  auto none = [](int, int) { return 0.0f; };
  oceanweather_run(run, {OwSnapshot{2000, 1, 1, 0, 0, {block(3, 5, east), block(3, 5, none)}}}, {});
  run.m.flow.gridangle = 90.0f;  // the nodes turn too: place them around the turned cells
  grid_param(run.m, 0, 0, 0.0f, -40.0f, -30.0f, 30.0f);  // (x, y) -> (y, -x): rows north, columns east
  WIND_SETUP(run.m);
  EXPECT_NEAR(run.m.wind.uwndnext(2, 3), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(run.m.wind.vwndnext(2, 3), -1.0f);
}

TEST(OceanweatherFiles, TruncatedBlockStopsNamingFileAndLine) {
  WindRun run;
  oceanweather_run(run, {OwSnapshot{2000, 1, 1, 0, 0, {block(3, 5, u_of), block(3, 5, v_of)}}}, {}, 1);
  const RunStop stop = test::expect_stop([&] { WIND_SETUP(run.m); });
  EXPECT_NE(stop.status(), 0);
  const std::string text = " ERROR: Missing data in Oceanweather Wind File\n   File: " + run.folder +
                           "storm.win, line 5\n";
  EXPECT_NE(run.console().find(text), std::string::npos) << run.console();
  EXPECT_NE(run.diag().find(text), std::string::npos);
}

TEST(OceanweatherFiles, EndBeforeAHeaderHoldsTheForcingAndWarnsOnce) {
  WindRun run;
  OwSnapshot s1{2000, 1, 1, 1, 0, {block(3, 5, u_of), block(3, 5, v_of)}};
  oceanweather_run(run, {s1}, {});
  WIND_SETUP(run.m);
  Model& m = run.m;
  const std::vector<float> tau(m.wind.tauwindx.begin(), m.wind.tauwindx.end());
  const std::string warning = "WARNING: End of Oceanweather Wind File Reached";
  m.run.timehrs = 2.0;
  m.run.ramp = 0.5f;  // would change the cells, were they computed
  WINDFIELD(m);
  EXPECT_EQ(std::vector<float>(m.wind.tauwindx.begin(), m.wind.tauwindx.end()), tau);
  WINDFIELD(m);
  m.run.timehrs = 3.0;
  WINDFIELD(m);
  EXPECT_EQ(std::vector<float>(m.wind.tauwindx.begin(), m.wind.tauwindx.end()), tau);
  const std::string console = run.console();
  EXPECT_NE(console.find("\n\n " + warning + "\n"), std::string::npos) << console;
  EXPECT_EQ(console.find(warning), console.rfind(warning));  // once
  EXPECT_EQ(run.diag().find(warning), run.diag().rfind(warning));
}

TEST(OceanweatherFiles, LateStartReadsForward) {
  WindRun run;
  std::vector<OwSnapshot> wind;
  for (int h = 0; h <= 4; ++h) {
    auto at = [](int, int) { return 1.0f; };
    std::vector<float> u = block(3, 5, at);
    for (float& x : u) x *= static_cast<float>(h + 1);
    wind.push_back(OwSnapshot{2000, 1, 1, h, 0, {u, block(3, 5, at)}});
  }
  oceanweather_run(run, wind, {});
  WIND_SETUP(run.m);
  Model& m = run.m;
  m.run.timehrs = 2.25;
  WINDFIELD(m);
  EXPECT_FLOAT_EQ(m.wind.twndprev, 2.0f);
  EXPECT_FLOAT_EQ(m.wind.twndnext, 3.0f);
  EXPECT_FLOAT_EQ(m.wind.uwnd(2, 2), 3.25f);  // between the records of 2 h (3 m/s) and 3 h (4 m/s)
  EXPECT_FLOAT_EQ(m.wind.wndx(1), 3.25f);
  std::size_t reads = 0;
  for (std::size_t at = 0; (at = run.console().find(" Reading wind field", at)) != std::string::npos; ++at) ++reads;
  EXPECT_EQ(reads, 4u);  // the first record at set-up, then 1, 2 and 3 h
}

// A single or fleet file: k records, the first at dtwnd.
TEST(SingleFile, RecordsFromDtwndWithRampedTimeInterpolation) {
  WindRun run;
  Model& m = run.m;
  WindState& w = m.wind;
  w.lwindfld = w.lpresfld = true;
  w.iwndfmt = kWindPressureSingle;
  w.wndfile = run.folder + "met.dat";
  w.dtwnd = 0.5f;
  grid_param(m, 2, 2, 40.0f, -10.0f, 50.0f, 60.0f);  // covers x -10..50, y -10..40
  std::vector<std::vector<std::array<float, 3>>> records;
  for (int k = 1; k <= 2; ++k)
    records.push_back({{2.0f * k, 0.0f, 100000.0f}, {2.0f * k, 0.0f, 100200.0f}, {2.0f * k, 0.0f, 100000.0f * k},
                       {2.0f * k, 0.0f, 100000.0f}});
  test::write_met_single(w.wndfile, records);
  WIND_ALLOC(m);
  WIND_SETUP(m);
  EXPECT_FLOAT_EQ(w.twndnext, 0.5f);
  EXPECT_FLOAT_EQ(w.tpresnext, 0.5f);
  EXPECT_FLOAT_EQ(w.uwnd(1, 1), 2.0f);  // before the first record's time: the first record
  m.run.timehrs = 0.75;
  m.run.ramp = 0.5f;
  WINDFIELD(m);
  EXPECT_FLOAT_EQ(w.twndnext, 1.0f);
  EXPECT_FLOAT_EQ(w.uwnd(1, 2), 0.5f * 3.0f);  // ramp ((1 - f) 2 + f 4), f = 1/2
  EXPECT_FLOAT_EQ(w.wndx(1), 1.5f);
  EXPECT_FLOAT_EQ(w.tauwindx(1), stress_factor(1.5f, 0.0f, 0.4f, 0.0012f) * 1.5f);  // the law at the ramped speed
  PRESFIELD(m);
  // p = (1 - f) prev + f next: 150000 at (2, 1), 100200 at (1, 2), 100000 elsewhere;
  // during the ramp every node becomes ramp p + (1 - ramp) mean.
  const float mean = (100000.0f + 100200.0f + 150000.0f + 100000.0f) / 4.0f;
  EXPECT_FLOAT_EQ(w.pwnd(2, 1), 0.5f * 150000.0f + 0.5f * mean);
  EXPECT_FLOAT_EQ(w.pwnd(1, 2), 0.5f * 100200.0f + 0.5f * mean);
  EXPECT_FLOAT_EQ(w.pwnd(1, 1), 0.5f * 100000.0f + 0.5f * mean);
  m.run.timehrs = 1.25;  // past the last record: the reader reports the end
  WINDFIELD(m);
  EXPECT_NE(run.console().find("\n\n WARNING: End of Meteorologic Single File Reached\n"), std::string::npos)
      << run.console();
  EXPECT_EQ(READ_MET_RECORD(m), kMetFileEnded);
}

// One uniform world wind as a curve and as a field file gives the same local
// stress, and a field linear in world x and y is exact at every cell.
TEST(WindDirections, CurveAndFieldAgreeOnTurnedGrids) {
  for (float card : {0.0f, 30.0f, 90.0f}) {
    SCOPED_TRACE(card);
    const float from = 200.0f, speed = 15.0f;  // coming from 200 degrees
    const float rad = (from + 180.0f) * 0.017453292f;
    const float ux = speed * std::sin(rad), uy = speed * std::cos(rad);

    WindRun curve;
    curve.m.flow.gridangle = 360.0f - card;
    curve.m.run.paramsfile = curve.dir.file("bay_mp.h5");
    test::write_property_floats(curve.m.run.paramsfile, "W", "Times", {0, 10});
    test::write_property_floats(curve.m.run.paramsfile, "W", "Magnitude", {speed, speed});
    test::write_property_floats(curve.m.run.paramsfile, "W", "Direction", {from, from});
    curve.m.wind.lwindcurve = true;
    curve.m.wind.wcurvepath = "W";
    READ_WIND_CURVE(curve.m);
    WIND_ALLOC(curve.m);
    curve.m.run.timehrs = 1.0;
    WINDCURVE(curve.m);

    WindRun field;
    Model& m = field.m;
    m.flow.gridangle = 360.0f - card;
    m.flow.xorigin = 100.0f;
    m.flow.yorigin = 200.0f;
    WindState& w = m.wind;
    w.lwindfld = w.lpresfld = true;
    w.iwndfmt = kWindPressureSingle;
    w.wndfile = field.folder + "met.dat";
    w.dtwnd = 1.0f;
    // World x 0..400, y 300..-100: every turned cell lies well inside quadrilateral (1, 1).
    grid_param(m, 3, 3, 300.0f, 0.0f, 200.0f, 200.0f);
    // u = ux + 0.01 (X - 100) - 0.02 (Y - 200), v = uy, pressure linear too.
    std::vector<std::array<float, 3>> rec;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const float x = static_cast<float>(200 * (j - 1)), y = static_cast<float>(300 - 200 * (i - 1));
        rec.push_back({ux + 0.01f * (x - 100.0f) - 0.02f * (y - 200.0f), uy, 100000.0f + x - 2.0f * y});
      }
    test::write_met_single(w.wndfile, {rec});
    WIND_ALLOC(m);
    WIND_SETUP(m);
    const float g = m.flow.gridangle * m.flow.deg2rad, c = std::cos(g), s = std::sin(g);
    for (int n = 1; n <= m.grid.ncells; ++n) {
      SCOPED_TRACE(n);
      const float xl = m.grid.x(n), yl = m.grid.y(n);
      const float dx = c * xl - s * yl, dy = s * xl + c * yl;  // world position less the origin
      const float u = ux + 0.01f * dx - 0.02f * dy;
      EXPECT_NEAR(w.wndx(n), c * u + s * uy, 1e-5f * speed);
      EXPECT_NEAR(w.wndy(n), -s * u + c * uy, 1e-5f * speed);
      const float p = 100000.0f + (dx + 100.0f) - 2.0f * (dy + 200.0f);
      EXPECT_NEAR(w.pressatm(n), p, 1e-5f * p);
    }
    // A uniform world wind: the same record without the gradient.
    for (auto& node : rec) node[0] = ux;
    test::write_met_single(w.wndfile, {rec});
    w.wndunit = std::make_unique<RecordReader>(w.wndfile);
    w.twndnext = 0.0f;
    ASSERT_EQ(READ_MET_RECORD(m), kMetRecordRead);
    w.uwndprev = w.uwndnext;
    w.vwndprev = w.vwndnext;
    m.run.timehrs = 0.5;
    WINDFIELD(m);
    for (int n = 1; n <= m.grid.ncells; ++n) {
      const float tau = std::hypot(curve.m.wind.tauwindx(n), curve.m.wind.tauwindy(n));
      ASSERT_GT(tau, 0.0f);
      EXPECT_NEAR(w.tauwindx(n), curve.m.wind.tauwindx(n), 1e-6f * tau);
      EXPECT_NEAR(w.tauwindy(n), curve.m.wind.tauwindy(n), 1e-6f * tau);
    }
  }
}

TEST(WindSetup, UnusableInputsStop) {
  struct Case {
    const char* name;
    void (*prepare)(WindRun&);
    std::string message;
  };
  const std::vector<Case> cases{
      {"stress file", [](WindRun& r) { r.m.wind.iwndfmt = kStressPressureSingle; },
       " ERROR: The wind input selects a stress and pressure single file, which cannot be read; give the wind and "
       "pressure in a wind and pressure single file instead\n"},
      {"no size", [](WindRun& r) { grid_param(r.m, 0, 0, 0, 0, 1, 1); }, " ERROR: Must specify wind grid size\n"},
      {"one row", [](WindRun& r) { grid_param(r.m, 1, 4, 0, 0, 1, 1); },
       " ERROR: The wind grid of 1 rows and 4 columns cannot be used: it needs 2 to 1000000 of each and at most "
       "100000000 nodes\n"},
      {"outside", [](WindRun& r) { grid_param(r.m, 2, 2, 1000, 1000, 10, 10); },
       " ERROR: No active cell lies inside the wind grid\n"},
      {"missing", [](WindRun& r) { r.m.wind.wndfile = "gone.dat"; }, " Wind file: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindRun run;
    WindState& w = run.m.wind;
    w.lwindfld = w.lpresfld = true;
    w.iwndfmt = kWindPressureSingle;
    w.wndfile = run.folder + "met.dat";
    w.dtwnd = 1.0f;
    test::write_met_single(w.wndfile, {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}});
    grid_param(run.m, 2, 2, 40.0f, -10.0f, 50.0f, 60.0f);
    c.prepare(run);
    WIND_ALLOC(run.m);
    const RunStop stop = test::expect_stop([&] { WIND_SETUP(run.m); });
    EXPECT_NE(stop.status(), 0);
    EXPECT_NE(run.console().find(c.message), std::string::npos) << run.console();
  }
}

// The value at (i, j) of array q of pair p of the global wind files below.
float global_value(int p, int q, int i, int j) {
  return 1000.0f * static_cast<float>(p) + 100.0f * static_cast<float>(q) + static_cast<float>(i) +
         static_cast<float>(j) / 1000.0f;
}

// A sequential binary global wind file: `records` records of two arrays each, with
// global_value; the last `cut` bytes left out.
void write_global_wind(const std::string& name, int records, std::size_t cut = 0) {
  std::string bytes;
  const auto put = [&](const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); };
  for (int p = 1; p <= records; ++p) {
    const std::int32_t len = 2 * kGlobalWindLon * kGlobalWindLat * 4;
    put(&len, 4);
    for (int q = 1; q <= 2; ++q)
      for (int j = 1; j <= kGlobalWindLat; ++j)
        for (int i = 1; i <= kGlobalWindLon; ++i) {
          const float v = global_value(p, q, i, j);
          put(&v, 4);
        }
    put(&len, 4);
  }
  if (cut > 0) bytes.resize(bytes.size() - cut);
  test::write_text(name, bytes);
}

TEST(GlobalWind, FourPairsOfTheGlobalGrid) {
  WindRun t;
  const std::string name = t.dir.file("gw.bin");
  write_global_wind(name, 4);
  GlobalWind g;
  READ_GLOBAL_WIND(t.m, g, name);
  EXPECT_EQ(t.console(), " xs(1,im)= 0 359.75\n ys(1,jm)= -89.75 89.75\n in file = " + name + "\n done!\n");
  EXPECT_EQ(g.xs.size(), 1440);
  EXPECT_EQ(g.ys.size(), 719);
  EXPECT_EQ(g.fields[0](1, 1), global_value(1, 1, 1, 1));
  EXPECT_EQ(g.fields[3](17, 300), global_value(2, 2, 17, 300));
  EXPECT_EQ(g.fields[6](1440, 1), global_value(4, 1, 1440, 1));
  EXPECT_EQ(g.fields[7](1440, 719), global_value(4, 2, 1440, 719));
}

TEST(GlobalWind, MissingOrShortFilesStopNamingTheFile) {
  {  // No name given: the fixed name in the working folder, here absent.
    WindRun t;
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(t.dir.path());
    GlobalWind g;
    const RunStop stop = test::expect_stop([&] { READ_GLOBAL_WIND(t.m, g); });
    std::filesystem::current_path(here);
    EXPECT_EQ(stop.file(), "global_wind_20030101.bin");
    EXPECT_NE(t.console().find("ERROR: Could not find the global wind file global_wind_20030101.bin"),
              std::string::npos);
  }
  struct Case {
    int records;
    std::size_t cut;
    long bad;
  };
  for (const Case& c : {Case{3, 0, 4}, Case{4, 4, 4}, Case{4, 9, 4}, Case{1, 5000, 1}}) {
    WindRun t;
    const std::string name = t.dir.file("gw.bin");
    write_global_wind(name, c.records, c.cut);
    GlobalWind g;
    const RunStop stop = test::expect_stop([&] { READ_GLOBAL_WIND(t.m, g, name); });
    EXPECT_EQ(stop.file(), name);
    EXPECT_NE(t.console().find("ERROR: Record " + std::to_string(c.bad) + " of the global wind file " + name),
              std::string::npos)
        << t.console();
  }
}

}  // namespace
}  // namespace hov
