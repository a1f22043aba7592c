// The hard bottom read from the grid file onto the cells of a 5 x 4 grid.
#include "sediment/hard_bottom.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/hydro_cards.h"
#include "model.h"
#include "sediment/sediment_cards.h"
#include "support/expect_stop.h"
#include "support/grid_files.h"
#include "support/simple_grid.h"
#include "support/temp_dir.h"
#include "support/test_model.h"

namespace hov {
namespace {

// Checks how HARDBOTTOM_READ turns a dataset of depths in the grid file into hard-bottom
// elevations on the cells. A test writes one value per grid record, may change the record-to-cell
// map, and then calls the reader, which fills hardzb and the list idhard with its count nhard. The
// flat bed at -1 m is the ceiling for the result, and -999 marks a place without a hard bottom.
// Messages are compared on the console and in the diagnostics file, and unreadable input has to
// stop the run.
constexpr int kRecords = 20;

struct HardRun : test::TestModel {
  HardRun() {
    HYDRO_DEFAULTS(m);
    SED_DEFAULTS(m);
    test::make_cartesian_grid(m, 5, 4);
    m.grid.grid2cell.assign(kRecords + 1, 0, 0);
    // Records 1 to 20 start out on the cells of the same number; a test that needs another order,
    // or records without a cell, edits this map before reading.
    for (int k = 1; k <= kRecords; ++k) m.grid.grid2cell(k) = k;
    m.flow.zb.assign(m.grid.ncellsD, -1.0f);
    m.run.gridfile = dir.file("bay_grid.h5");
    // Holds the marker beforehand, so a cell that gets no value from the file still reads as
    // having no hard bottom.
    m.sed.hardzb.assign(m.grid.ncellsD, -999.0f);
    m.sed.hardpath = "Grid/Datasets/Hard";
    m.sed.lhardbottom = true;
  }
  void write(const std::vector<float>& values) {
    // One time step at time 0, with the values in record order: values[k] belongs to record k+1.
    test::write_scalar_dataset(m.run.gridfile, "Grid/Datasets/Hard", {0.0}, {values});
  }
  std::string diag() const { return test::read_text(dir.file("HOV_DIAG.txt")); }
};

TEST(HardBottom, NeverAboveTheBed) {
  HardRun run;
  std::vector<float> v(kRecords, -999.0f);
  // The file holds depths, positive downward, and the reader flips the sign: 2.0 becomes the
  // elevation -2.0, below the bed at -1.
  v[1] = 2.0f;     // cell 2: 1 m below the bed
  v[2] = 0.5f;     // cell 3: 1.5 m above it
  v[3] = 0.9995f;  // cell 4: within 0.001 m above it
  v[4] = 5.0f;     // record 5 is no active cell
  // A record mapped to 0 has no cell, so the depth 5.0 of record 5 must turn up nowhere, neither
  // in hardzb nor in nhard.
  run.m.grid.grid2cell(5) = 0;
  run.m.grid.grid2cell(6) = 0;
  run.m.grid.grid2cell(7) = 6;  // record 7 holds cell 6, record 8 cell 5
  run.m.grid.grid2cell(8) = 5;
  v[6] = 3.0f;
  v[7] = 4.0f;
  run.write(v);
  HARDBOTTOM_READ(run.m);
  const auto& s = run.m.sed;
  EXPECT_TRUE(s.lhardbottom);
  ASSERT_EQ(s.nhard, 5);
  // Cell 6 comes before cell 5 because record 7 precedes record 8, so idhard cannot be assumed to
  // be sorted by cell.
  const int cells[] = {2, 3, 4, 6, 5};  // in grid-record order
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(s.idhard(k), cells[k - 1]);
  EXPECT_FLOAT_EQ(s.hardzb(1), -999.0f);
  EXPECT_FLOAT_EQ(s.hardzb(2), -2.0f);
  EXPECT_FLOAT_EQ(s.hardzb(3), -1.0f);
  // The depth 0.9995 gives -0.9995, which is 0.0005 m above the bed: it is lowered to the bed like
  // cell 3, but within the 0.001 m tolerance no warning is written.
  EXPECT_FLOAT_EQ(s.hardzb(4), -1.0f);
  EXPECT_FLOAT_EQ(s.hardzb(6), -3.0f);
  EXPECT_FLOAT_EQ(s.hardzb(5), -4.0f);
  const std::string warning =
      "\n WARNING: Specified hard bottom above bed elevation\n   at cell 3\n"
      "   Hard depth: -0.5000 Water Depth: -1.0000\n   Setting bed elevation as hard bottom.\n";
  EXPECT_EQ(run.out.str(), warning);
  EXPECT_EQ(run.diag(), warning);
}

TEST(HardBottom, NoHardBottomAnywhereSwitchesItOff) {
  HardRun run;
  run.write(std::vector<float>(kRecords, -999.0f));
  HARDBOTTOM_READ(run.m);
  EXPECT_FALSE(run.m.sed.lhardbottom);
  EXPECT_EQ(run.m.sed.nhard, 0);
  // Covers the ghost cells too, as hardzb has ncellsD entries.
  for (float z : run.m.sed.hardzb) EXPECT_FLOAT_EQ(z, -999.0f);
}

TEST(HardBottom, ManyCellsAboveTheBedAreCountedAfterTen) {
  HardRun run;
  run.write(std::vector<float>(kRecords, 0.0f));  // the datum, 1 m above the bed
  HARDBOTTOM_READ(run.m);
  // Cells above the bed stay in the list with the bed as their hard bottom; the limit of ten
  // applies to the messages alone, which leaves 20 - 10 = 10 for the closing count.
  EXPECT_EQ(run.m.sed.nhard, kRecords);
  EXPECT_NE(
      run.out.str().find(" WARNING: Specified hard bottom above bed elevation in 10 more cells; the bed elevation "
                         "is their hard bottom\n"),
      std::string::npos);
  EXPECT_EQ(run.out.str().find("at cell 11\n"), std::string::npos);
}

TEST(HardBottom, UnreadableDatasetsStopNamingFileAndPath) {
  struct Case {
    const char* name;
    std::vector<float> values;
    std::string path, cause;
  };
  const Case cases[] = {
      {"wrong path", std::vector<float>(kRecords, 1.0f), "Grid/Datasets/Rock", "  The dataset path does not exist"},
      {"one value too many", std::vector<float>(kRecords + 1, 1.0f), "Grid/Datasets/Hard",
       "  The dataset holds 21 values per time step, the grid 20 records"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HardRun run;
    run.write(c.values);
    run.m.sed.hardpath = c.path;
    const RunStop stop = test::expect_stop([&] { HARDBOTTOM_READ(run.m); });
    EXPECT_NE(stop.status(), 0);
    // The cause already starts with two blanks, so its line is indented by three. Searching for
    // the block instead of comparing the whole output allows other lines around it.
    const std::string lines = " ERROR: Could not read the hard-bottom dataset\n " + c.cause +
                              "\n        File: " + run.m.run.gridfile + "\n        Path: " + c.path + "\n";
    EXPECT_NE(run.out.str().find(lines), std::string::npos) << run.out.str();
    EXPECT_NE(run.diag().find(lines), std::string::npos) << run.diag();
  }
  HardRun missing;  // no grid file at all
  // Nothing was written here, so the file named in gridfile does not exist; the status is checked
  // but not the wording.
  EXPECT_NE(test::expect_stop([&] { HARDBOTTOM_READ(missing.m); }).status(), 0);
}

}  // namespace
}  // namespace hov
