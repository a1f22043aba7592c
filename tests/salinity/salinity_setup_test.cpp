// Salinity boundary series and initial condition, on generated model parameters
// files, datasets and point files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "salinity/salinity_boundary.h"
#include "salinity/salinity_setup.h"
#include "salinity_fixtures.h"
#include "support/expect_stop.h"
#include "support/grid_files.h"
#include "support/params_files.h"

namespace hov {
namespace {

using test::CellStringGroup;
using test::SalChannel;

// A string group with its cells (record ids = cell numbers on these grids) and a
// salinity series; `sal_times` false leaves "Sal_Times" out.
CellStringGroup sal_group(const std::vector<int>& cells, const std::vector<float>& times,
                          const std::vector<float>& vals, bool sal_times = true) {
  CellStringGroup g = test::cells_only(cells);
  // Every group also carries a plain "Times" dataset of two entries, so a series read from it
  // instead of from "Sal_Times" shows up as a wrong count, and leaving "Sal_Times" out must still
  // stop the run.
  g.datasets.push_back({"Times", {0.0f, 1.0f}});
  if (sal_times) g.datasets.push_back({"Sal_Times", times});
  g.datasets.push_back({"Salinity", vals});
  return g;
}

// A 10 × 4 channel whose model parameters file holds two water-level strings, a tidal
// string and flux strings, as READ_BND_DATA would have left them in m.bnd.
struct SeriesModel : SalChannel {
  // The path is set here because write() puts its groups into this file and the fault messages are
  // expected to name it.
  SeriesModel() : SalChannel(10, 4, 10.0f, 2.0f, 1.0f, 0.0f) { m.run.paramsfile = dir.file("bay_mp.h5"); }

  // Appends one string by building a list one longer and moving it back. The switch and count that
  // go with the list (lqbc and nqstr, lwsebc and nwsestr) are not touched, so the test sets them
  // itself.
  void add(Array1<BndStr>& list, const std::string& path, const std::vector<int>& cells) {
    BndStr s;
    s.path = path;
    s.ncells = static_cast<int>(cells.size());
    s.cells.assign(s.ncells);
    // Array1 counts from 1 and the vector from 0, hence the shift by one.
    for (int j = 1; j <= s.ncells; ++j) s.cells(j) = cells[static_cast<std::size_t>(j - 1)];
    Array1<BndStr> grown(list.size() + 1);
    for (int i = 1; i <= list.size(); ++i) grown(i) = list(i);
    grown(grown.size()) = s;
    list = std::move(grown);
  }
  void write(const std::string& path, const CellStringGroup& g) { test::write_cell_string(m.run.paramsfile, path, g); }
};

TEST(SalinitySeries, OneRecordPerStringInKindOrder) {
  SeriesModel t;
  BoundaryState& b = t.m.bnd;
  // Flux string first in the file and in the cards: its record still comes last.
  t.write("S/Flux", sal_group({31, 32}, {0.0f, 2.0f}, {1.0f, 3.0f}));
  t.write("S/Wse1", sal_group({1, 11, 21}, {0.0f}, {35.0f}));
  t.write("S/Wse2", sal_group({10, 20}, {0.0f, 1.0f, 2.0f}, {30.0f, 31.0f, 33.0f}));
  t.write("S/Tide", sal_group({2, 3, 4}, {0.0f, 5.0f}, {20.0f, 25.0f}));
  b.lqbc = true;
  b.nqstr = 1;
  t.add(b.qbc, "S/Flux", {31, 32});
  b.lwsebc = true;
  b.nwsestr = 2;
  t.add(b.wsebc, "S/Wse1", {1, 11, 21});
  t.add(b.wsebc, "S/Wse2", {10, 20});
  b.ltide = true;
  // The tidal string is not a BndStr in a list: its path, cell count and cell numbers sit in
  // separate fields. The loop below gives cells 2, 3 and 4, the same as the group "S/Tide" holds.
  b.tidestrname.path = "S/Tide";
  b.ntidecell = 3;
  b.itidecell.assign(3);
  for (int j = 1; j <= 3; ++j) b.itidecell(j) = j + 1;
  SAL_BND_READ(t.m);
  const SalinityState& s = t.m.sal;
  ASSERT_EQ(s.nsalstr, 4);
  ASSERT_EQ(s.salbnd.size(), 4);
  // Expected order is water level, tide, flux, and list order within a kind. The four first values
  // differ, so a swapped record fails on its value as well as on its cells.
  const std::vector<std::vector<int>> cells = {{1, 11, 21}, {10, 20}, {2, 3, 4}, {31, 32}};
  const std::vector<float> first = {35.0f, 30.0f, 20.0f, 1.0f};
  for (int r = 1; r <= 4; ++r) {
    const SalStr& str = s.salstr(r);
    EXPECT_EQ(std::vector<int>(str.cells.begin(), str.cells.end()), cells[static_cast<std::size_t>(r - 1)]);
    EXPECT_EQ(str.nscells, static_cast<int>(str.cells.size()));
    EXPECT_EQ(str.vals(1), first[static_cast<std::size_t>(r - 1)]);
    EXPECT_EQ(str.itime, 1);
  }
  // Three is the length of this group's "Sal_Times"; its "Times" dataset has only two entries.
  EXPECT_EQ(s.salstr(2).ntimes, 3);
}

TEST(SalinitySeries, ValuesBeforeInsideAndAfter) {
  SalStr s;
  s.ntimes = 3;
  s.times.assign(3);
  s.vals.assign(3);
  // The intervals have unequal lengths, 1 and 2, so the weight must be divided by the interval's
  // own length: at t = 3 it is (3 - 2) / (4 - 2) = 0.5, giving 20 + 0.5 * 20 = 30.
  s.times(1) = 1.0f, s.times(2) = 2.0f, s.times(3) = 4.0f;
  s.vals(1) = 10.0f, s.vals(2) = 20.0f, s.vals(3) = 40.0f;
  struct Case {
    double t;
    float want;
    int itime;
  };
  // The times ascend because one record serves all cases and its itime carries over from call to
  // call. A time equal to an inner entry belongs to the interval it starts (2.0 gives itime 2),
  // while the last entry and later times stay in the last interval, ntimes - 1 = 2.
  const Case cases[] = {{0.0, 10.0f, 1}, {1.0, 10.0f, 1}, {1.5, 15.0f, 1}, {2.0, 20.0f, 2},
                        {3.0, 30.0f, 2}, {4.0, 40.0f, 2}, {9.0, 40.0f, 2}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(salinity_at(s, c.t, 1e-20f), c.want) << c.t;
    EXPECT_EQ(s.itime, c.itime) << c.t;
  }
  // One time: a constant.
  SalStr one;
  one.ntimes = 1;
  one.times.assign(1, 5.0f);
  one.vals.assign(1, 33.0f);
  // Before, at and after the single time there is no interval to interpolate in, so the value must
  // come back exactly.
  for (double t : {0.0, 5.0, 50.0}) EXPECT_EQ(salinity_at(one, t, 1e-20f), 33.0f);
}

// A fault in a string's series stops the run with the kind's message, naming the
// file and the group, on the console and in the diagnostics file.
TEST(SalinitySeries, FaultsStopNamingKindFileAndGroup) {
  struct Case {
    const char* what;
    CellStringGroup second;  // the second flux group
    std::string reason;
  };
  const Case cases[] = {
      {"no Sal_Times", sal_group({31, 32}, {0.0f}, {30.0f}, false), "Missing dataset \"Sal_Times\""},
      {"short Salinity", sal_group({31, 32}, {0.0f, 1.0f, 2.0f}, {30.0f, 31.0f}),
       "Dataset \"Salinity\" holds 2 values where \"Sal_Times\" holds 3"},
      {"short Cells", sal_group({31}, {0.0f}, {30.0f}), "Dataset \"Cells\" holds 1 cells where the boundary string has 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeriesModel t;
    BoundaryState& b = t.m.bnd;
    // The first string is complete, so the reader has to get past it and the message must name the
    // second group, not merely the first of the kind.
    t.write("S/Q1", sal_group({1, 11}, {0.0f}, {10.0f}));
    t.write("S/Q2", c.second);
    b.lqbc = true;
    b.nqstr = 2;
    t.add(b.qbc, "S/Q1", {1, 11});
    // The model's string has two cells in every case; the "short Cells" group holds just one,
    // which is the mismatch that case reports.
    t.add(b.qbc, "S/Q2", {31, 32});
    const RunStop stop = test::expect_stop([&] { SAL_BND_READ(t.m); });
    EXPECT_NE(stop.status(), 0);
    EXPECT_EQ(stop.file(), t.m.run.paramsfile);
    const std::string text = " ERROR: Salinity must be specified at all flux boundary conditions\n        " + c.reason +
                             "\n        in group \"S/Q2\" of the model parameters file " + t.m.run.paramsfile + "\n";
    // Whole-text equality: nothing else may be printed before the stop. The prompt line goes to
    // the console alone, so the diagnostics text ends one line earlier.
    EXPECT_EQ(t.console(), text + " Press <RETURN> to continue\n");
    EXPECT_EQ(t.diag(), text);
  }
}

TEST(SalinityInit, ConstantFillsGhostCellsToo) {
  SalChannel t(5, 3, 10.0f, 2.0f, 1.0f, 0.0f);
  t.m.sal.salic = 12.5f;
  SAL_INIT(t.m);
  // The field is sized with the ghost cells, which are numbered after the active ones, from ncells
  // + 1 to ncellsD.
  ASSERT_EQ(t.m.sal.sal.size(), t.m.grid.ncellsD);
  for (int c = 1; c <= t.m.grid.ncellsD; ++c) {
    EXPECT_EQ(t.m.sal.sal(c), 12.5f);
    EXPECT_EQ(t.m.sal.sal1(c), 12.5f);
  }
}

// The coefficient reset of the fill on its own: the geometric weight dsdn on every
// face of every active cell, empty sources; ghost rows and unused slots untouched.
TEST(SalinityInit, CoefficientResetOfTheFill) {
  SalChannel t(5, 3, 10.0f, 2.0f, 1.0f, 0.0f);
  Model& m = t.m;
  const GridState& g = m.grid;
  // The value 9 marks entries the reset did not write; any slot still holding it afterwards was
  // left alone.
  m.flow.acoef.fill(9.0f);
  m.flow.su.fill(9.0f);
  m.flow.sp.fill(9.0f);
  SAL_IC_COEFF(m);
  for (int c = 1; c <= g.ncellsD; ++c) {
    const bool active = c <= g.ncells;
    EXPECT_EQ(m.flow.su(c), active ? 0.0f : 9.0f) << c;
    EXPECT_EQ(m.flow.sp(c), active ? 0.0f : 9.0f) << c;
    for (int k = 1; k <= kMaxFaces; ++k)
      EXPECT_EQ(m.flow.acoef(c, k), active && k <= g.ncface(c) ? g.dsdn(c, k) : 9.0f) << c << " " << k;
  }
  // Shows that the weights compared above are not simply zeros.
  EXPECT_GT(g.dsdn(1, 1), 0.0f);
}

TEST(SalinityInit, DatasetGivesGhostCellsTheirCellsValues) {
  SalChannel t(4, 2, 10.0f, 2.0f, 1.0f, 0.0f);
  Model& m = t.m;
  const std::string file = t.dir.file("ic.h5");
  std::vector<float> v;
  // Each of the 4 × 2 cells gets its own number as salinity, so a value found in a ghost cell
  // tells which cell it was copied from.
  for (int c = 1; c <= 8; ++c) v.push_back(static_cast<float>(c));
  test::write_scalar_dataset(file, "Datasets/Salinity", {0.0}, {v});
  m.sal.salictype = kSalicDataset;
  m.sal.salicfile = file;
  m.sal.salicpath = "Datasets/Salinity";
  SAL_INIT(m);
  const GridState& g = m.grid;
  for (int c = 1; c <= g.ncells; ++c) {
    EXPECT_EQ(m.sal.sal(c), static_cast<float>(c));
    for (int k = 1; k <= g.ncface(c); ++k) {
      // A neighbour number above ncells means that face borders a ghost cell.
      if (g.cell2cell(c, k) > g.ncells) {
        EXPECT_EQ(m.sal.sal(g.cell2cell(c, k)), static_cast<float>(c));
      }
    }
  }
  EXPECT_EQ(m.sal.sal1(3), 3.0f);

  // The second model reads the same existing file, so the stop comes from the dataset path and not
  // from a missing file.
  SalChannel bad(4, 2, 10.0f, 2.0f, 1.0f, 0.0f);
  bad.m.sal.salictype = kSalicDataset;
  bad.m.sal.salicfile = file;
  bad.m.sal.salicpath = "Datasets/Nothing";
  const RunStop stop = test::expect_stop([&] { SAL_INIT(bad.m); });
  EXPECT_NE(stop.status(), 0);
  const std::string text = " Check path for salinity initial concentration dataset\n   File: " + file +
                           "\n   Path: Datasets/Nothing\n";
  EXPECT_NE(bad.console().find(text + " Press <RETURN> to continue\n"), std::string::npos) << bad.console();
  EXPECT_NE(bad.diag().find(text), std::string::npos);
}

// A closed wet channel of 20 cells of 10 m, points in its end cells.
struct PointsModel : SalChannel {
  PointsModel() : SalChannel(20, 1, 10.0f, 2.0f, 1.0f, 0.0f) {
    m.sal.salictype = kSalicPoints;
    m.sal.salscatfile = dir.file("points.txt");
  }
  void points(const std::string& lines) { test::write_text(m.sal.salscatfile, "x y salinity\n" + lines); }
};

TEST(SalinityInit, PointsInTheEndCellsFillTheChannelLinearly) {
  PointsModel t;
  // One point is separated by blanks and the other by commas; both forms must be read.
  t.points("5 5 10\n195.0, 5.0, 30\n");
  SAL_INIT(t.m);
  // With the end cells held at 10 and 30, the fill is linear over the 19 steps between cell
  // centres: cell 2 gets 10 + 20 / 19, about 11.05.
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR(t.m.sal.sal(i), 10.0f + 20.0f * (i - 1) / 19.0f, 1e-3f) << "cell " << i;
  EXPECT_EQ(t.m.sal.nsalpts, 2);
  // Column 4 of salpts holds the number of the cell in which the point was located.
  EXPECT_EQ(t.m.sal.salpts(2, 4), 20.0f);
  // The located cells, then the fill's header.
  const std::string out = t.console();
  // Each located point prints three fields of 12 characters and a line end, 37 characters in all,
  // so two points take the first 74.
  EXPECT_EQ(out.substr(0, 2 * 37), "           1           1           1\n          20          20           1\n")
      << out;
  EXPECT_NE(out.find(" Salinity Initial Condition\n           itersal  ResidueSal\n"), std::string::npos);
}

TEST(SalinityInit, PointRules) {
  {
    PointsModel t;  // on the edge of cells 1 and 2: cell 1; two in cell 20: the later
    // x = 10 is the edge shared by cells 1 and 2, while 191 and 195 both lie in cell 20, which
    // spans 190 to 200.
    t.points("10 5 10\n191 5 50\n195 5 30\n");
    SAL_INIT(t.m);
    EXPECT_EQ(t.m.sal.salpts(1, 4), 1.0f);
    EXPECT_NEAR(t.m.sal.sal(1), 10.0f, 1e-4f);
    EXPECT_NEAR(t.m.sal.sal(20), 30.0f, 1e-4f);
  }
  {
    PointsModel t;  // 1500 points: the first 1000, with a warning
    std::string lines;
    // The x values cycle through the 20 cell centres, 5 to 195, with one salinity throughout, so
    // no point falls outside the grid and repeated points in a cell agree.
    for (int p = 0; p < 1500; ++p) lines += std::to_string(5 + (p % 20) * 10) + " 5 20\n";
    t.points(lines);
    SAL_INIT(t.m);
    EXPECT_EQ(t.m.sal.nsalpts, 1000);
    const std::string w = " WARNING: The salinity measurement-point file " + t.m.sal.salscatfile +
                          " holds more than 1000 points; the first 1000 are used\n";
    EXPECT_NE(t.console().find(w), std::string::npos);
    EXPECT_NE(t.diag().find(w), std::string::npos);
  }
}

TEST(SalinityInit, PointFileFaultsStop) {
  struct Case {
    const char* lines;  // nullptr: no file
    std::string message;
  };
  // The "@" stands for the point file's path, which is known only once the case's model exists. An
  // empty string still writes the header, so it tests a file without points, unlike nullptr, which
  // writes no file.
  const Case cases[] = {
      {"5 5 10\n500 5 30\n", "Measurement point outside of grid"},
      {"", "ERROR: The salinity measurement-point file @ holds no point"},
      {"5 5 10\n7 x 3\n", "ERROR: Line 3 of the salinity measurement-point file @ does not hold x, y and salinity"},
      {nullptr, "ERROR: Salinity initial condition scatter set: \n @\n  not found \n   Check HOV-Flow card: "
                "SALINITY_IC_ASCII"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PointsModel t;
    if (c.lines != nullptr) t.points(c.lines);
    std::string message = c.message;
    // Replaces one "@", which is enough because no message holds more; the first message has none
    // and stays as it is.
    if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, t.m.sal.salscatfile);
    const RunStop stop = test::expect_stop([&] { SAL_INIT(t.m); });
    EXPECT_NE(stop.status(), 0);
    EXPECT_EQ(stop.file(), t.m.sal.salscatfile);
    EXPECT_NE(t.console().find(" " + message + "\n Press <RETURN> to continue\n"), std::string::npos) << t.console();
    EXPECT_NE(t.diag().find(" " + message + "\n"), std::string::npos) << t.diag();
  }
}

}  // namespace
}  // namespace hov
