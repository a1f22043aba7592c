// The wave grid: size, widths, depths and the first water level.
#include "wave/depth_grid.h"

#include <gtest/gtest.h>

#include "platform/records.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;
using test::write_text;

// Reads a depth file (and optionally a level file named eta.in in the folder).
struct DepthRun {
  // Holds the temporary folder, the wave state and the captured output. References such as
  // r.f.m.wave are valid only while the DepthRun lives.
  WaveFixture f;
  explicit DepthRun(const std::string& dep, const std::string& eta = {}, int iwet = 0, bool steered = false)
      : f(steered) {
    // The file has to be complete before the reader is opened on it below, and the grid is read
    // within this constructor, so a test only inspects results.
    write_text(f.dir.file("case.dep"), dep);
    // The level file is named even when eta is empty. Such a run has a name set but no file
    // written under it.
    f.m.wave.names.etafile = f.dir.file("eta.in");
    if (!eta.empty()) write_text(f.dir.file("eta.in"), eta);
    f.m.wave.iwet = iwet;
    RecordReader in(f.dir.file("case.dep"));
    WAVE_DEPTH_GRID(f.m, in);
  }
};

TEST(WaveDepthGrid, RowsTopFirstClipsAndStatistics) {
  // Row j = 2 first; the first column as read gives dmax1 and dmin1 before clipping.
  DepthRun r("3 2 20\n-35 0.005 4\n2 1.5\n7\n", {}, 1);
  const WaveState& w = r.f.m.wave;
  EXPECT_EQ(w.ni, 3);
  EXPECT_EQ(w.nj, 2);
  EXPECT_FLOAT_EQ(w.depw(1, 2), -10.0f);  // clipped to -20, then land with iwet 1
  EXPECT_FLOAT_EQ(w.depw(2, 2), -10.0f);  // iwet 1: shallower than 0.01 m is land
  EXPECT_FLOAT_EQ(w.depw(3, 2), 4.0f);
  // Row j = 1 is spread over two records, "2 1.5" and "7": a row goes on into the next record
  // until it has ni values.
  EXPECT_FLOAT_EQ(w.depw(1, 1), 2.0f);
  EXPECT_FLOAT_EQ(w.depw(3, 1), 7.0f);
  EXPECT_FLOAT_EQ(w.depin(1, 2), -10.0f);
  EXPECT_FLOAT_EQ(w.depin(2, 2), -10.0f);
  EXPECT_FLOAT_EQ(w.dmax1, 2.0f);
  EXPECT_FLOAT_EQ(w.dmin1, -35.0f);
  EXPECT_FLOAT_EQ(w.dmax, 7.0f);
  // The grid-wide minimum is taken after clipping and the land value: the -35 counts as -10 here,
  // while dmin1 above still has it as read.
  EXPECT_FLOAT_EQ(w.dmin, -10.0f);
  EXPECT_FLOAT_EQ(w.hcalm, 0.05f);
  // The factor applies to 2.0, the greatest depth of the first column, not to the grid's greatest
  // depth of 7.
  EXPECT_FLOAT_EQ(w.hbmax, 0.78f * 2.0f);
  EXPECT_EQ(w.depw.extent(1), 3);
  EXPECT_EQ(w.depw.extent(2), 2);
}

TEST(WaveDepthGrid, ShallowGridCalmThreshold) {
  DepthRun r("3 1 5\n1 0.005 -35\n");
  EXPECT_FLOAT_EQ(r.f.m.wave.hcalm, 0.001f);
  EXPECT_FLOAT_EQ(r.f.m.wave.depw(2, 1), 0.005f);  // iwet 0 keeps shallow cells
  // With iwet 0 the clipped value stays: -35 ends at -20 here, where iwet 1 in the test above
  // turns it into -10.
  EXPECT_FLOAT_EQ(r.f.m.wave.depw(3, 1), -20.0f);
  EXPECT_FLOAT_EQ(r.f.m.wave.depin(3, 1), -20.0f);
  EXPECT_FLOAT_EQ(r.f.m.wave.dmin, -20.0f);
}

// The warning of a grid whose widths cannot be read (<dep>: the depth file).
const std::string kSquareWarning =
    " WARNING: The depth file <dep> gives dy = 999, but its 2 column widths and 3 row widths after the depths could "
    "not be read (record 5): the cells are square, dx = dy = 20 m";

// The fourth number of the header selects the widths: absent gives squares of dx, 10 gives a
// constant dy, and 999 announces ni column widths and nj row widths after the last depth row.
TEST(WaveDepthGrid, CellWidths) {
  struct Case {
    std::string label, dep;
    std::vector<float> dxa, dya;
    std::vector<std::string> console;
  };
  // Widths are taken all or none: in "dy widths missing" the readable 5 and 6 are dropped and both
  // directions fall back to 20. The record in the warning counts the header and three depth rows
  // as 1 to 4, so a width record is the fifth; without widths the last record is 4.
  const Case cases[] = {
      {"square", "2 3 20\n1 1\n1 1\n1 1\n", {20, 20}, {20, 20, 20}, {}},
      {"constant dy", "2 3 20 10\n1 1\n1 1\n1 1\n", {20, 20}, {10, 10, 10}, {"", " Constant dx= 20", " Constant dy= 10"}},
      {"variable", "2 3 20 999\n1 1\n1 1\n1 1\n5 6\n7 8\n9\n", {5, 6}, {7, 8, 9},
       {"", " *** Variable dx and dy arrays ***"}},
      // Widths that cannot be read keep the cells square, with a warning naming the file and record.
      {"dy widths missing", "2 3 20 999\n1 1\n1 1\n1 1\n5 6\n", {20, 20}, {20, 20, 20},
       {"", "*** Incomplete dx & dy arrays ***", "  So switch to square cell grid", kSquareWarning}},
      {"dx widths unreadable", "2 3 20 999\n1 1\n1 1\n1 1\n5 x\n7 8 9\n", {20, 20}, {20, 20, 20},
       {"", "*** Incomplete dx & dy arrays ***", "  So switch to square cell grid", kSquareWarning}},
      {"no widths", "2 3 20 999\n1 1\n1 1\n1 1\n", {20, 20}, {20, 20, 20},
       {"", "*** Incomplete dx & dy arrays ***", "  So switch to square cell grid",
        " WARNING: The depth file <dep> gives dy = 999, but its 2 column widths and 3 row widths after the depths "
        "could not be read (record 4): the cells are square, dx = dy = 20 m"}},
  };
  for (const auto& c : cases) {
    DepthRun r(c.dep);
    const WaveState& w = r.f.m.wave;
    // The grid arrays count from 1 and the expected vectors from 0, hence the shift by one.
    for (int i = 1; i <= 2; ++i) EXPECT_FLOAT_EQ(w.dxa(i), c.dxa[static_cast<std::size_t>(i - 1)]) << c.label;
    for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(w.dya(j), c.dya[static_cast<std::size_t>(j - 1)]) << c.label;
    // The expected lines are copied because the path put in place of <dep> is known only once this
    // run has its folder.
    std::vector<std::string> console = c.console;
    for (std::string& l : console)
      if (const auto at = l.find("<dep>"); at != std::string::npos) l.replace(at, 5, r.f.dir.file("case.dep"));
    // Compares the whole console, so an additional line fails the case too; the square grid must
    // print nothing.
    EXPECT_EQ(r.f.lines(), console) << c.label;
    // Only the cases with a width warning expect four lines; the fourth is that warning, which
    // must reach the diagnostic output as well.
    if (console.size() == 4) {
      EXPECT_NE(r.f.diag().find(console[3]), std::string::npos) << c.label;
    }
  }
}

// A grid without a cell of water (more than 0.01 m, with the first water level of a run
// without the flow model) carries no wave: the run stops naming the file.
TEST(WaveDepthGrid, AGridOfLandAloneStops) {
  struct Case {
    std::string label, dep, eta;
    std::string greatest;
  };
  // The limit is strict: a greatest depth of exactly 0.01 m is still land. In the last case 1 m of
  // depth plus a level of -2 m leaves -1 m, so the message reports the depth after the level is
  // added.
  const Case cases[] = {
      {"every depth negative", "2 2 10\n-1 -2\n-0.5 -3\n", "", "-0.5"},
      {"shallower than the dry depth", "2 2 10\n0.01 0\n0 0\n", "", "0.01"},
      {"dry after the first water level", "2 2 10\n1 1\n1 1\n", "levels\n1\n-2 -2\n-2 -2\n", "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // DepthRun is not used here because it makes the call in its constructor; the fixture has to
    // remain for the checks after the stop.
    WaveFixture f;
    write_text(f.dir.file("case.dep"), c.dep);
    f.m.wave.names.etafile = f.dir.file("eta.in");
    if (!c.eta.empty()) write_text(f.dir.file("eta.in"), c.eta);
    RecordReader in(f.dir.file("case.dep"));
    const RunStop s = test::expect_stop([&] { WAVE_DEPTH_GRID(f.m, in); });
    EXPECT_EQ(s.file(), f.dir.file("case.dep"));
    const std::string message = " ERROR: Every cell of the depth file " + f.dir.file("case.dep") +
                                " is land: the greatest depth is " + c.greatest +
                                " m, and a wave cell needs more than 0.01 m of water, so no wave can cross the grid\n";
    EXPECT_NE(f.console().find(message), std::string::npos) << f.console();
    EXPECT_NE(f.diag().find(message), std::string::npos) << f.diag();
  }
  // One cell of water is enough.
  DepthRun r("2 2 10\n-1 -2\n0.02 -3\n");
  // Reaching this line is the real check: 0.02 m exceeds the limit, so the call returns.
  EXPECT_EQ(r.f.m.wave.ni, 2);
}

TEST(WaveDepthGrid, WaterLevelFillsGapsAndAddsToTheDepth) {
  // Column 1 from j = 4 down: 0.4, 999, 0.2, 999 (row 1 stays missing: 0);
  // column 2: 1.0 at j = 4, 999 at j = 3 and 2 (two in a row: 0), 3.0 at j = 1.
  DepthRun r("2 4 10\n5 5\n5 5\n5 5\n5 5\n", "levels\n1\n0.4 1.0\n999 999\n0.2 -999\n999 3.0\n");
  const WaveState& w = r.f.m.wave;
  EXPECT_TRUE(w.leta);
  EXPECT_FLOAT_EQ(w.wsetup(1, 4), 0.4f);
  // A single missing level takes the mean of its neighbours in the column: (0.4 + 0.2) / 2 = 0.3.
  EXPECT_FLOAT_EQ(w.wsetup(1, 3), 0.3f);
  EXPECT_FLOAT_EQ(w.wsetup(1, 2), 0.2f);
  EXPECT_FLOAT_EQ(w.wsetup(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(w.wsetup(2, 3), 0.0f);
  // The file has -999 here, which counts as missing just as 999 does.
  EXPECT_FLOAT_EQ(w.wsetup(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(w.wsetup(2, 1), 3.0f);
  EXPECT_FLOAT_EQ(w.depw(1, 3), 5.3f);
  // depin keeps the depth without the level, and etain holds the level by itself; only depw is
  // their sum, 5 + 0.3.
  EXPECT_FLOAT_EQ(w.depin(1, 3), 5.0f);
  EXPECT_FLOAT_EQ(w.etain(1, 3), 0.3f);
  EXPECT_FLOAT_EQ(w.depw(2, 1), 8.0f);
  EXPECT_TRUE(w.etaunit != nullptr);
}

TEST(WaveDepthGrid, IncompleteLevelFileGivesLevelZeroAndAWarning) {
  DepthRun r("2 2 10\n5 5\n5 5\n", "levels\n1\n0.5 0.5\n");
  const WaveState& w = r.f.m.wave;
  EXPECT_FALSE(w.leta);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) {
      // The one row that was read, 0.5 at j = 2, is dropped too: an incomplete block is not
      // applied in part.
      EXPECT_EQ(w.wsetup(i, j), 0.0f);
      EXPECT_EQ(w.depw(i, j), 5.0f);
    }
  EXPECT_NE(r.f.console().find("WARNING: The water-level file " + r.f.dir.file("eta.in")), std::string::npos)
      << r.f.console();
}

TEST(WaveDepthGrid, SteeringTakesNoLevelFile) {
  // The level file is complete and readable, so only the steered run can be the reason that it has
  // no effect.
  DepthRun r("2 2 10\n5 5\n5 5\n", "levels\n1\n0.5 0.5\n0.5 0.5\n", 0, /*steered=*/true);
  EXPECT_FALSE(r.f.m.wave.leta);
  EXPECT_EQ(r.f.m.wave.depw(1, 1), 5.0f);
  EXPECT_EQ(r.f.m.wave.etain(1, 1), 0.0f);
}

TEST(WaveDepthGrid, LimitsAndUnreadableInputStop) {
  struct Case {
    std::string label, dep;
    long record;
    std::string message;
  };
  // Records count from 1 with the header as the first. A bad value reports its own record, 3 for
  // "abc"; a file that ends early reports the last record present, 2. Rows come top first, so the
  // second row of a grid with nj = 2 is j = 1.
  const Case cases[] = {
      {"ni 2501", "2501 3 10\n", 1, "and has a limit of NI = 2500, NJ = 2500"},
      {"nj 2501", "3 2501 10\n", 1, "This version of HOV-Wave is statically dimensioned"},
      {"ni 0", "0 3 10\n", 1, "each must be from 1 to 2500"},
      {"header without dx", "3 3\n", 1, "Could not read ni, nj and dx"},
      {"depth row abc", "2 2 10\n1 2\nabc 3\n", 3, "depth row j = 1"},
      {"rows missing", "2 2 10\n1 2\n", 2, "depth row j = 1"},
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps the console of an earlier stop out of the search.
    WaveFixture f;
    write_text(f.dir.file("case.dep"), c.dep);
    RecordReader in(f.dir.file("case.dep"));
    const RunStop s = test::expect_stop([&] { WAVE_DEPTH_GRID(f.m, in); });
    EXPECT_EQ(s.file(), f.dir.file("case.dep")) << c.label;
    EXPECT_EQ(s.record(), c.record) << c.label;
    EXPECT_NE(f.console().find(c.message), std::string::npos) << c.label << "\n" << f.console();
  }
}

TEST(WaveDepthGrid, TheSixLinesOfTheGridLimit) {
  WaveFixture f;
  write_text(f.dir.file("case.dep"), "2501 3 10\n");
  RecordReader in(f.dir.file("case.dep"));
  (void)test::expect_stop([&] { WAVE_DEPTH_GRID(f.m, in); });
  const std::string stars(52, '*');
  const auto l = f.lines();
  // Must stop the test on failure: with fewer than six lines, begin() + 6 below would run past the
  // end.
  ASSERT_GE(l.size(), 6u);
  // Only the first six lines are compared, as more output may follow them. Their order and the
  // trailing blank after "available." count.
  const std::vector<std::string> six(l.begin(), l.begin() + 6);
  EXPECT_EQ(six, (std::vector<std::string>{stars, "This version of HOV-Wave is statically dimensioned",
                                           "and has a limit of NI = 2500, NJ = 2500",
                                           "in the near future a dynamically dimensioned version",
                                           "will become available. ", stars}));
}

}  // namespace
}  // namespace hov
