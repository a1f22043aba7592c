// The sediment cell strings: flux-card strings in a side file, boundary strings
// with sediment series, the faces towards the ghost cells, and the stops.
#include "sediment/sediment_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hydro_cards.h"
#include "model.h"
#include "sediment/sediment_cards.h"
#include "support/expect_stop.h"
#include "support/params_files.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

using test::CellStringGroup;

// A 5 x 4 grid (cell (i, j) = 5 (j - 1) + i; slots 1 north, 2 east, 3 south, 4
// west; a ghost behind every outer face), the card folder the test's own.
struct StringRun : test::TestModel {
  StringRun() {
    HYDRO_DEFAULTS(m);
    SED_DEFAULTS(m);
    test::make_cartesian_grid(m, 5, 4);
    m.run.flowpath = dir.path() + "/";
    m.run.paramsfile = dir.file("bay_mp.h5");
    m.sed.nsed = 1;
  }
  std::string side() const { return dir.file("side.h5"); }
  // A sediment group: the cells, the times and either "Sediment" or one series per class.
  static CellStringGroup group(const std::vector<int>& cells, const std::vector<float>& times, int classes = 0) {
    CellStringGroup g;
    g.cells = cells;
    g.datasets.push_back({"Sed_Times", times});
    if (classes == 0) g.datasets.push_back({"Sediment", std::vector<float>(times.size(), 0.5f)});
    for (int k = 1; k <= classes; ++k)
      g.datasets.push_back({"Sediment_" + std::to_string(k), std::vector<float>(times.size(), 0.1f * k)});
    return g;
  }
  void card_string(const std::string& path) {
    m.sed.sedfluxfile = "side.h5";  // as named on the card: no folder
    m.sed.sedfluxpath.push_back(path);
    ++m.sed.nsedfluxstr;
  }
};

Array1<int> cells_of(const std::vector<int>& v) {
  Array1<int> a(static_cast<std::ptrdiff_t>(v.size()));
  for (std::size_t j = 0; j < v.size(); ++j) a(static_cast<std::ptrdiff_t>(j) + 1) = v[j];
  return a;
}

std::vector<int> values(const Array1<int>& a) { return {a.begin(), a.end()}; }

TEST(SedimentStrings, CardStringsComeFirstThenTheBoundaryStringsWithSedimentData) {
  StringRun run;
  auto& m = run.m;
  m.sed.nsed = 12;
  // Card strings in the side file: straight along the south edge, and L-shaped
  // along the north edge and down the east edge.
  test::write_cell_string(run.side(), "Sed/South", StringRun::group({1, 2, 3, 4, 5}, {0.0f, 1.0f, 2.0f}));
  test::write_cell_string(run.side(), "Sed/NorthEast", StringRun::group({18, 19, 20, 15, 10}, {0.0f, 3.0f}, 12));
  run.card_string("Sed/South");
  run.card_string("Sed/NorthEast");
  // Boundary strings in the model parameters file: water level 1 without
  // sediment data, water level 2 (two cells on the west edge), the tidal string
  // (its middle cell has no ghost face) and a flux string.
  test::write_cell_string(m.run.paramsfile, "WL1", test::level_string({16, 17}, {0.0f, 1.0f}, {0.0f, 0.1f}));
  auto wl2 = test::level_string({1, 6}, {0.0f, 1.0f}, {0.0f, 0.1f});
  wl2.datasets.push_back({"Sed_Times", {0.0f, 5.0f}});
  wl2.datasets.push_back({"Sediment", {0.2f, 0.3f}});
  test::write_cell_string(m.run.paramsfile, "WL2", wl2);
  test::write_cell_string(m.run.paramsfile, "Tide", StringRun::group({6, 7, 11}, {0.0f, 1.0f}));
  test::write_cell_string(m.run.paramsfile, "Q1", StringRun::group({16, 17}, {0.0f, 2.0f}));
  auto& b = m.bnd;
  b.lwsebc = true;
  b.nwsestr = 2;
  b.wsestrname = {{"", "WL1", 1}, {"", "WL2", 2}};
  b.wsebc.assign(2);
  b.wsebc(1).cells = cells_of({16, 17});
  b.wsebc(2).cells = cells_of({1, 6});
  b.ltide = true;
  b.tidestrname = {"", "Tide", 3};
  b.itidecell = cells_of({6, 7, 11});
  b.lqbc = true;
  b.nqstr = 1;
  b.qstrname = {{"", "Q1", 4}};
  b.qbc.assign(1);
  b.qbc(1).cells = cells_of({16, 17});

  SED_BC_READ(m);

  const auto& s = m.sed;
  ASSERT_EQ(s.nsedfluxstr, 5);
  EXPECT_EQ(s.nsedsrcstr, 0);
  EXPECT_EQ(s.nsedstr, 5);
  EXPECT_EQ(s.qsedstr.extent(1), 5);
  EXPECT_EQ(s.qsedstr.extent(2), 12);
  const char* paths[] = {"Sed/South", "Sed/NorthEast", "WL2", "Tide", "Q1"};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(s.sedstr(r).path, paths[r - 1]);
    EXPECT_EQ(s.sedstr(r).itime, 1);
  }
  // Series: "Sediment" gives bctype 1 (column 1), the per-class sets bctype 2.
  const SedStr& south = s.sedstr(1);
  EXPECT_EQ(south.bctype, 1);
  EXPECT_EQ(south.ntimes, 3);
  EXPECT_FLOAT_EQ(south.times(3), 2.0f);
  EXPECT_FLOAT_EQ(south.vals(2, 1), 0.5f);
  const SedStr& ne = s.sedstr(2);
  EXPECT_EQ(ne.bctype, 2);
  for (int k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(ne.vals(2, k), 0.1f * k) << k;
  EXPECT_EQ(s.sedstr(3).bctype, 1);
  EXPECT_FLOAT_EQ(s.sedstr(3).vals(2, 1), 0.3f);
  EXPECT_FLOAT_EQ(s.sedstr(3).times(2), 5.0f);
  // Faces: south edge all south (the corner cells copy their neighbours); the L
  // north, north, then east from the corner cell on; the two-cell string its
  // own west faces; the tidal string loses its middle cell.
  EXPECT_EQ(values(south.cells), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(values(south.cellface), (std::vector<int>{3, 3, 3, 3, 3}));
  EXPECT_EQ(values(ne.cellface), (std::vector<int>{1, 1, 2, 2, 2}));
  EXPECT_EQ(values(s.sedstr(3).cellface), (std::vector<int>{4, 4}));
  EXPECT_EQ(values(s.sedstr(4).cells), (std::vector<int>{6, 11}));
  EXPECT_EQ(s.sedstr(4).nscells, 2);
  EXPECT_EQ(values(s.sedstr(4).cellface), (std::vector<int>{4, 4}));
  // Two cells on the north edge: the corner cell's highest ghost face is west.
  EXPECT_EQ(values(s.sedstr(5).cellface), (std::vector<int>{4, 1}));
  const std::string warning =
      " WARNING: Cell 7 of sediment cell string \"Tide\" has no face on the grid boundary; it is left out of the "
      "string\n";
  EXPECT_EQ(run.console(), warning);
  EXPECT_EQ(run.diag(), warning);
  // The side file, found in the card folder, is an input of the run.
  EXPECT_EQ(s.sedstr(1).file, run.side());
  EXPECT_NE(std::find(m.run.inputfiles.begin(), m.run.inputfiles.end(), run.side()), m.run.inputfiles.end());
}

TEST(SedimentStrings, NoStringsLeaveEmptyLists) {
  StringRun run;
  SED_BC_READ(run.m);
  EXPECT_EQ(run.m.sed.nsedfluxstr, 0);
  EXPECT_EQ(run.m.sed.nsedsrcstr, 0);
  EXPECT_EQ(run.m.sed.nsedstr, 0);
  EXPECT_EQ(run.m.sed.qsedstr.extent(1), 0);
  EXPECT_EQ(run.console(), "");
}

TEST(SedimentStrings, SourceStringsAreKeptAndAWarningSaysTheyAreNotApplied) {
  StringRun run;
  auto& m = run.m;
  // A blank file word: the model parameters file.
  test::write_cell_string(m.run.paramsfile, "Src", StringRun::group({7, 8}, {0.0f, 1.0f}));
  m.sed.sedsrcfile = "";
  m.sed.sedsrcpath = {"Src"};
  m.sed.nsedsrcstr = 1;
  SED_BC_READ(m);
  ASSERT_EQ(m.sed.nsedsrcstr, 1);
  EXPECT_EQ(m.sed.srcstr(1).bctype, 3);
  EXPECT_EQ(values(m.sed.srcstr(1).cells), (std::vector<int>{7, 8}));
  EXPECT_TRUE(m.sed.srcstr(1).cellface.empty());
  EXPECT_EQ(m.sed.nsedstr, 1);
  EXPECT_EQ(m.sed.qsedstr.extent(1), 1);
  EXPECT_EQ(run.diag(), " WARNING: 1 sediment source cell string(s) read; the sediment step does not apply sources\n");
}

TEST(SedimentStrings, BadStringsStopNamingFileGroupAndDataset) {
  struct Case {
    const char* name;
    std::string file;  // side file name on the card
    CellStringGroup group;
    int nsed;
    std::vector<std::string> lines;  // expected at the start of the message
  };
  const std::vector<float> t2{0.0f, 1.0f};
  auto short_second = StringRun::group({1, 2}, {0.0f, 1.0f, 2.0f}, 2);
  short_second.datasets.back().second.pop_back();
  auto no_times = StringRun::group({1, 2}, t2);
  no_times.datasets.erase(no_times.datasets.begin());
  const std::vector<Case> cases{
      {"no side file", "none.h5", StringRun::group({1, 2}, t2), 1, {"ERROR: @none.h5 does not exist"}},
      {"no group", "side.h5", {}, 1, {"ERROR: Missing sediment cell-string group", "       File: @side.h5",
                                       "       Group: Sed"}},
      {"no Sed_Times", "side.h5", no_times, 1,
       {"ERROR: The sediment cell-string group has no sediment series", "       File: @side.h5",
        "       Group: Sed", "       Dataset: Sed_Times"}},
      {"one time", "side.h5", StringRun::group({1, 2}, {0.0f}), 1,
       {"ERROR: A sediment series needs at least two times"}},
      {"times not increasing", "side.h5", StringRun::group({1, 2}, {0.0f, 1.0f, 1.0f}), 1,
       {"ERROR: The sediment series times must increase (time 3)"}},
      {"short Sediment_2", "side.h5", short_second, 2,
       {"ERROR: Invalid input format for sediment boundary condition", "       File: @side.h5", "       Group: Sed",
        "       Dataset: Sediment_2"}},
      {"cell 0", "side.h5", StringRun::group({1, 0}, t2), 1,
       {"ERROR: Cell 0 of the sediment cell string is not a model cell 1..20"}},
  };
  for (const Case& c : cases) {
    StringRun run;
    auto& m = run.m;
    m.sed.nsed = c.nsed;
    if (c.name != std::string("no group")) {
      test::write_cell_string(run.side(), "Sed", c.group);
    } else {
      test::write_cell_string(run.side(), "Other", StringRun::group({1, 2}, t2));
    }
    m.sed.sedfluxfile = c.file;
    m.sed.sedfluxpath = {"Sed"};
    m.sed.nsedfluxstr = 1;
    const RunStop stop = test::expect_stop([&] { SED_BC_READ(m); });
    EXPECT_NE(stop.status(), 0) << c.name;
    std::string expected;
    for (std::string line : c.lines) {
      if (auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, run.dir.path() + "/");
      expected += " " + line + "\n";
    }
    EXPECT_EQ(run.diag().substr(0, expected.size()), expected) << c.name;
    EXPECT_EQ(run.console().substr(0, expected.size()), expected) << c.name;
  }
}

TEST(SedimentStrings, AStringWithoutAnyBoundaryFaceStops) {
  StringRun run;
  test::write_cell_string(run.side(), "Inner", StringRun::group({7, 8, 9}, {0.0f, 1.0f}));
  run.card_string("Inner");
  const RunStop stop = test::expect_stop([&] { SED_BC_READ(run.m); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_NE(run.diag().find(" ERROR: No cell of the sediment cell string lies on the grid boundary\n"
                            "        File: " + run.side() + "\n        Group: Inner\n"),
            std::string::npos);
}

}  // namespace
}  // namespace hov
