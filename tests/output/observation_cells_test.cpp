#include "output/observation_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "platform/format.h"
#include "support/temp_dir.h"
#include "support/test_model.h"

namespace hov {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  return l;
}

// A project "P" on n grid records; record r is cell r except the records listed
// as inactive. u(c) = c / 100, v = 2u, eta = -u, h = 2.
struct ObsFixture : test::TestModel {
  explicit ObsFixture(int n = 12, std::vector<int> inactive = {}) {
    m.run.flowpath = dir.path() + "/";
    m.run.projname = "P";
    GridState& g = m.grid;
    g.ncellsfull = n;
    g.grid2cell.assign(n + 1, 0, 0);
    int c = 0;
    for (int r = 1; r <= n; ++r)
      if (std::find(inactive.begin(), inactive.end(), r) == inactive.end()) g.grid2cell(r) = ++c;
    g.ncells = c;
    g.ncellsD = c + 2;
    FlowState& f = m.flow;
    for (auto* a : {&f.u, &f.v, &f.eta, &f.h}) a->assign(g.ncellsD);
    f.idry.assign(g.ncellsD, 1);
    for (int i = 1; i <= g.ncellsD; ++i) {
      f.u(i) = static_cast<float>(i) / 100.0f;
      f.v(i) = 2.0f * f.u(i);
      f.eta(i) = -f.u(i);
      f.h(i) = 2.0f;
    }
  }
  // Activates group k with the ids and the increment (s).
  void group(int k, const std::vector<int>& ids, float increment, std::vector<std::string> vars) {
    ObsCellGroup& g = m.out.obsgroup(k);
    g.active = true;
    g.name = std::vector<std::string>{"Time_Series", "Flow_Rate", "Transport", "Bed_Composition"}[k - 1];
    g.varnames = std::move(vars);
    g.increment = increment;
    g.ncells = static_cast<int>(ids.size());
    g.cells.assign(g.ncells);
    for (int n = 1; n <= g.ncells; ++n) g.cells(n) = ids[static_cast<std::size_t>(n - 1)];
    m.out.lobscells = true;
  }
  void at(double sec) {
    m.run.timesec = sec;
    m.run.timehrs = sec / 3600.0;
  }
  std::string text(const std::string& var) { return test::read_text(dir.file("P_" + var + ".txt")); }
  bool exists(const std::string& var) { return std::filesystem::exists(dir.file("P_" + var + ".txt")); }
};

// 300 cells: header and data continue after 255 ids and values.
TEST(ObservationCells, ThreeHundredCellsContinueTheirLines) {
  ObsFixture f(300);
  std::vector<int> ids;
  for (int r = 1; r <= 300; ++r) ids.push_back(r);
  f.group(1, ids, 3600.0f, {"u", "v", "eta"});
  OBS_FILES_SETUP(f.m);
  EXPECT_EQ(f.m.out.obsgroup(1).units, (std::vector<int>{51, 52, 53}));
  f.at(0.0);
  WRITE_OBS_CELLS(f.m);
  const auto l = lines_of(f.text("u"));
  ASSERT_EQ(l.size(), 4u);
  std::string h1 = "% time(hrs)", h2 = "% time(hrs)";
  for (int r = 1; r <= 255; ++r) h1 += fw::I(r, 9);
  for (int r = 256; r <= 300; ++r) h2 += fw::I(r, 9);
  EXPECT_EQ(l[0], h1);
  EXPECT_EQ(l[1], h2);
  EXPECT_EQ(l[2].size(), 11u + 255u * 10u);
  EXPECT_EQ(l[2].substr(0, 31), "     0.0000    0.0100    0.0200");
  EXPECT_EQ(l[3].size(), 45u * 10u);
  EXPECT_EQ(l[3].substr(0, 20), "    2.5600    2.5700");  // cells 256, 257
  EXPECT_EQ(lines_of(f.text("eta"))[2].substr(0, 21), "     0.0000   -0.0100");
}

// Lines at the multiples of the increment within 0.5 s: with 60 s steps every
// hour; with 700 s steps only where a step ends on an hour (25200 s).
TEST(ObservationCells, IncrementAgainstTheTimeStep) {
  for (auto [dt, want] : {std::pair{60.0, std::vector<std::string>{"0.0000", "1.0000", "2.0000", "3.0000", "4.0000",
                                                                   "5.0000", "6.0000", "7.0000", "8.0000"}},
                          std::pair{700.0, std::vector<std::string>{"0.0000", "7.0000"}}}) {
    SCOPED_TRACE(dt);
    ObsFixture f;
    f.group(2, {3}, 3600.0f, {"Qx", "Qy"});
    OBS_FILES_SETUP(f.m);
    for (double t = 0.0; t <= 8.0 * 3600.0 + 1.0; t += dt) {
      f.at(t);
      WRITE_OBS_CELLS(f.m);
    }
    const auto l = lines_of(f.text("Qx"));
    ASSERT_EQ(l.size(), want.size() + 1);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(l[i + 1], "     " + want[i] + "    0.0600");  // h u
    EXPECT_EQ(lines_of(f.text("Qy"))[1], "     0.0000    0.1200");
  }
}

TEST(ObservationCells, TransportWithSalinityOnlyMakesTheSalinityFileAlone) {
  ObsFixture f;
  f.m.sal.lsalinity = true;
  f.m.sal.sal.assign(14, 35.5f);
  f.group(3, {2}, 600.0f, {"Csus", "qtx", "qty", "sal"});
  OBS_FILES_SETUP(f.m);
  WRITE_OBS_CELLS(f.m);
  for (const char* v : {"Csus", "qtx", "qty"}) EXPECT_FALSE(f.exists(v)) << v;
  EXPECT_EQ(f.text("sal"), "% time(hrs)        2\n     0.0000   35.5000\n");
}

// A hot start adds a header line to the existing file and goes on.
TEST(ObservationCells, HotStartAddsAHeaderAndContinues) {
  ObsFixture f;
  const std::string old = "% time(hrs)        4\n     0.0000    0.0400\n";
  test::write_text(f.dir.file("P_u.txt"), old);
  f.m.out.coldstart = false;
  f.group(1, {4}, 3600.0f, {"u", "v", "eta"});
  OBS_FILES_SETUP(f.m);
  f.at(3600.0);
  WRITE_OBS_CELLS(f.m);
  EXPECT_EQ(f.text("u"), old + "% time(hrs)        4\n     1.0000    0.0400\n");
  EXPECT_EQ(f.text("v"), "% time(hrs)        4\n     1.0000    0.0800\n");  // created
  // A cold start replaces the file.
  ObsFixture g;
  test::write_text(g.dir.file("P_u.txt"), old);
  g.group(1, {4}, 3600.0f, {"u", "v", "eta"});
  OBS_FILES_SETUP(g.m);
  EXPECT_EQ(g.text("u"), "% time(hrs)        4\n");
}

// Ids that are not grid records of active cells are dropped, each with a
// warning naming id and group; a value too wide for F9.4 is asterisks.
TEST(ObservationCells, BadIdsAreDroppedAndWideValuesAreAsterisks) {
  ObsFixture f(12, {7});
  f.group(1, {3, 7, 0, 13, 8}, 3600.0f, {"u", "v", "eta"});
  OBS_FILES_SETUP(f.m);
  for (int id : {7, 0, 13}) {
    const std::string w = " WARNING: Observation cell " + std::to_string(id) +
                          " of Time_Series is not an active cell of the grid; it is ignored\n";
    EXPECT_NE(f.console().find(w), std::string::npos) << id;
    EXPECT_NE(f.diag().find(w), std::string::npos) << id;
  }
  f.m.flow.u(7) = 123456.0f;  // record 8 is cell 7
  WRITE_OBS_CELLS(f.m);
  EXPECT_EQ(f.text("u"), "% time(hrs)        3        8\n     0.0000    0.0300 *********\n");
}

// Three size classes: three bed lines per output time, from the top layer.
// Without sediment the group makes no file and warns once.
TEST(ObservationCells, BedCompositionLinePerClass) {
  ObsFixture f;
  SedimentState& s = f.m.sed;
  s.lsediment = true;
  s.nsed = 3;
  s.pbk.assign(14, 3, 2, 0.0f);
  for (int k = 1; k <= 3; ++k) s.pbk(5, k, 1) = 0.25f * static_cast<float>(k);
  f.group(4, {5}, 60.0f, {"bed"});
  OBS_FILES_SETUP(f.m);
  WRITE_OBS_CELLS(f.m);
  f.at(60.0);
  WRITE_OBS_CELLS(f.m);
  EXPECT_EQ(f.text("bed"),
            "% time(hrs)        5\n"
            "     0.0000    0.2500\n     0.0000    0.5000\n     0.0000    0.7500\n"
            "     0.0167    0.2500\n     0.0167    0.5000\n     0.0167    0.7500\n");

  ObsFixture g;
  g.group(4, {5}, 60.0f, {"bed"});
  OBS_FILES_SETUP(g.m);
  WRITE_OBS_CELLS(g.m);
  EXPECT_FALSE(g.exists("bed"));
  const std::string w = "WARNING: Bed-composition observation cells need sediment transport";
  EXPECT_EQ(g.console().find(w), g.console().rfind(w));
  EXPECT_NE(g.console().find(w), std::string::npos);
}

// The hydrodynamic summary's observation lines: nothing unless a cell was read,
// then the increment of each active group in group order.
TEST(ObservationCells, SummaryShowsTheIncrementsOfTheActiveGroups) {
  struct Case {
    const char* name;
    bool cells_read;
    std::vector<int> active;  // groups on, with increment 100 k s
    std::array<std::optional<float>, 4> increment;
  };
  const Case cases[] = {
      {"none", false, {}, {}},
      {"active groups but no cell read", false, {1, 3}, {}},
      {"time series and transport", true, {1, 3}, {100.0f, std::nullopt, 300.0f, std::nullopt}},
      {"all four", true, {1, 2, 3, 4}, {100.0f, 200.0f, 300.0f, 400.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObsFixture f;
    for (int k = 1; k <= kObsGroups; ++k) f.m.out.obsgroup(k).increment = 100.0f * static_cast<float>(k);
    for (int k : c.active) f.m.out.obsgroup(k).active = true;
    f.m.out.lobscells = c.cells_read;
    const SummaryObservations obs = summary_observations(f.m);
    EXPECT_EQ(obs.any, c.cells_read);
    if (c.cells_read) {
      EXPECT_EQ(obs.increment, c.increment);
    }
  }
}

}  // namespace
}  // namespace hov
