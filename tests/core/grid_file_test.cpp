// The Cartesian grid read from its grid file.
#include <gtest/gtest.h>

#include "core/cartesian_grid.h"
#include "grid_fixtures_core.h"
#include "model.h"
#include "support/grid_files.h"
#include "support/h5_inspect.h"

namespace hov {
namespace {

using test::CartesianLayout;
using test::GridFilePaths;
using test::TestModel;

// Points the model's cards at a grid file written by write_grid_file.
void grid_cards(Model& m, const std::string& file, const GridFilePaths& where = {}) {
  // Friction has cards of its own that stay unset here, so a test that wants friction read from a
  // file must set them itself.
  m.run.gridfile = file;
  m.flow.celltypespath = where.celltypes;
  m.flow.bathypath = where.depth;
}

// Builds one layout twice, from records in memory and from a grid file holding the same layout,
// and requires equal results. The in-memory grid is the reference, so a difference points at the
// reading and not at the numbering rules.
TEST(GridFile, GivesTheCellsOfItsRecords) {
  const CartesianLayout c = test::nonuniform_5x4();
  TestModel records, file;
  build_cartesian_grid(records.m, test::cart_records(c));

  grid_cards(file.m, file.dir.file("bay_grid.h5"));
  test::write_grid_file(file.m.run.gridfile, c);
  // The friction cards name a file and a path separately from the grid card; here both lead into
  // the grid file itself.
  file.m.flow.fricfile = file.m.run.gridfile;
  file.m.flow.fricpath = GridFilePaths{}.friction;
  // Counted after the grid file is written and before it is read, so that the later comparison
  // sees just the handles READ_CARTGRID leaves open.
  const test::H5OpenIds before = test::h5_open_ids();
  READ_CARTGRID(file.m);
  EXPECT_EQ(test::h5_open_ids(), before);  // the grid file is closed

  const GridState& a = records.m.grid;
  const GridState& b = file.m.grid;
  // The counts are asserted and not merely expected, because the loops below index both grids up
  // to them.
  ASSERT_EQ(b.ncellsfull, 20);
  ASSERT_EQ(b.ncells, a.ncells);
  ASSERT_EQ(b.ncellsD, a.ncellsD);
  EXPECT_EQ(b.ncoordi, 5);
  EXPECT_EQ(b.ncoordj, 4);
  // Starts at 0 because grid2cell also has an entry for record 0, the value a missing neighbour
  // refers to.
  for (int k = 0; k <= 20; ++k) EXPECT_EQ(b.grid2cell(k), a.grid2cell(k));
  // Runs to ncellsD and not to ncells, so the ghost cells and the values given to them are
  // compared too.
  for (int n = 1; n <= a.ncellsD; ++n) {
    EXPECT_EQ(b.x(n), a.x(n));
    EXPECT_EQ(b.y(n), a.y(n));
    EXPECT_EQ(b.dx(n), a.dx(n));
    EXPECT_EQ(b.dy(n), a.dy(n));
    EXPECT_EQ(file.m.flow.zb(n), records.m.flow.zb(n));
    EXPECT_EQ(file.m.flow.cmann(n), records.m.flow.cmann(n));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(b.cell2cell(n, k), a.cell2cell(n, k));
  }
  EXPECT_EQ(file.out.str(), "");
}

// With lfricconst set, cmann must hold fricconst in active and ghost cells alike. With neither a
// constant nor a friction card it must stay 0, and that is no error.
TEST(GridFile, FrictionIsTheConstantOrNothingWithoutAFrictionCard) {
  CartesianLayout c = test::uniform_5x4(10);
  // The layout then carries no friction values, so a nonzero cmann can come only from the
  // constant.
  c.fric.clear();
  for (const bool constant : {true, false}) {
    TestModel t;
    grid_cards(t.m, t.dir.file("g.h5"));
    test::write_grid_file(t.m.run.gridfile, c);
    t.m.flow.lfricconst = constant;
    t.m.flow.fricconst = 0.03f;
    READ_CARTGRID(t.m);
    for (int n = 1; n <= t.m.grid.ncellsD; ++n) EXPECT_EQ(t.m.flow.cmann(n), constant ? 0.03f : 0.0f);
  }
}

// Repeats the shape check of the in-memory builder on a real file: 21 cell types cannot fill 5 x 4
// = 20 cells. The message must name the file and give both sizes.
TEST(GridFile, ShapeThatDisagreesWithTheCellTypesStopsWithTheMappingError) {
  TestModel t;
  CartesianLayout c = test::uniform_5x4(10);
  c.celltype.push_back(1);  // 21 cell types for 5 x 4 columns and rows
  grid_cards(t.m, t.dir.file("bad_grid.h5"));
  test::write_grid_file(t.m.run.gridfile, c);
  const RunStop s = test::expect_stop([&] { READ_CARTGRID(t.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(s.file(), t.m.run.gridfile);
  const std::string expected =
      " MAPPING ERROR: Grid structure is not understood by this code\n"
      " Grid file " +
      t.m.run.gridfile + ": \"CellTypes\" holds 21 values, \"CoordsI\" and \"CoordsJ\" describe 5 x 4 cells\n";
  EXPECT_EQ(t.out.str(), expected);
  EXPECT_EQ(t.diag(), expected);
  // The flow arrays are still unallocated, so the stop comes before any state is built.
  EXPECT_TRUE(t.m.flow.u.empty());
}

// Starts each case from a good grid file with good cards and lets its setup spoil one thing, so
// the stop can have one cause only. The message, the file named by the stop and the open HDF5
// handles are then checked.
TEST(GridFile, WhatCannotBeReadStopsNamingFileAndPath) {
  struct Case {
    const char* name;
    // Called once the grid file is written and the cards are set; it may change the cards or
    // overwrite the file.
    std::function<void(Model&, const std::string& dir)> setup;
    std::string message;  // with <grid> and <dir> for the grid file and the folder
    std::string file;     // the file the stop names
  };
  const Case cases[] = {
      {"missing file", [](Model& m, const std::string&) { m.run.gridfile += ".gone"; },
       "ERROR: Grid file <grid>.gone does not exist", "<grid>.gone"},
      {"not HDF5", [](Model& m, const std::string&) { test::write_text(m.run.gridfile, "CoordsI 1 2 3\n"); },
       "ERROR: Grid file <grid> is not an HDF5 file", "<grid>"},
      {"no cell-type group", [](Model& m, const std::string&) { m.flow.celltypespath = "Mesh/CellTypes"; },
       "ERROR: Could not open group \"Mesh/\" in grid file <grid>", "<grid>"},
      {"no cell types there", [](Model& m, const std::string&) { m.flow.celltypespath = "Grid/CellTypes"; },
       "ERROR: Could not read dataset \"Grid/CellTypes\" of grid file <grid>", "<grid>"},
      {"no grid group", [](Model& m, const std::string&) { m.flow.bathypath = "Mesh/Datasets/Depth"; },
       "ERROR: Could not open group \"Mesh\" in grid file <grid>", "<grid>"},
      {"no depth dataset", [](Model& m, const std::string&) { m.flow.bathypath = "Grid/Datasets/Elevation"; },
       "ERROR: Could not read time step 1 of the depth dataset \"Grid/Datasets/Elevation\" of grid file <grid>",
       "<grid>"},
      {"no depth card", [](Model& m, const std::string&) { m.flow.bathypath.clear(); },
       "ERROR: The card file has no BATHYMETRY_DATASET card: no depth dataset in grid file <grid>", "<grid>"},
      {"missing friction file",
       [](Model& m, const std::string& dir) {
         // The grid itself is good here, so reading gets as far as friction before it stops.
         m.flow.fricfile = dir + "/n.h5";
         m.flow.fricpath = "Grid/Datasets/Friction";
       },
       "ERROR: Bottom friction file <dir>/n.h5 does not exist", "<dir>/n.h5"},
      {"missing friction dataset",
       [](Model& m, const std::string&) {
         // The file exists and holds friction under another path, so the message must name the
         // dataset and not report a missing file.
         m.flow.fricfile = m.run.gridfile;
         m.flow.fricpath = "Grid/Datasets/Manning";
       },
       "ERROR: Could not read time step 1 of the bottom friction dataset \"Grid/Datasets/Manning\" of <grid>",
       "<grid>"},
  };
  const CartesianLayout c = test::uniform_5x4(10);
  for (const Case& k : cases) {
    TestModel t;
    grid_cards(t.m, t.dir.file("bay_grid.h5"));
    test::write_grid_file(t.m.run.gridfile, c);
    // Copied before setup runs, because the first case appends ".gone" to the card while <grid>
    // must still mean the file that was written.
    const std::string grid = t.m.run.gridfile;
    k.setup(t.m, t.dir.path());
    // Replaces every occurrence of both marks, as the temporary folder is known only at run time:
    // "<grid>.gone" becomes the full path followed by ".gone". Each search starts again from the
    // front, which ends because the inserted paths do not contain the marks.
    const auto fill = [&](std::string s) {
      for (const auto& [key, value] : {std::pair<std::string, std::string>{"<grid>", grid}, {"<dir>", t.dir.path()}})
        for (std::size_t p = s.find(key); p != std::string::npos; p = s.find(key)) s.replace(p, key.size(), value);
      return s;
    };
    const test::H5OpenIds before = test::h5_open_ids();
    const RunStop s = test::expect_stop([&] { READ_CARTGRID(t.m); });
    // A stop part way through reading must also close the file, groups and datasets opened so far.
    EXPECT_EQ(test::h5_open_ids(), before) << k.name;
    EXPECT_NE(s.status(), 0) << k.name;
    EXPECT_EQ(s.file(), fill(k.file)) << k.name;
    EXPECT_EQ(t.out.str(), " " + fill(k.message) + "\n") << k.name;
    EXPECT_EQ(t.diag(), t.out.str()) << k.name;
    // Holds for the friction cases as well, so friction must be read before the flow arrays are
    // allocated.
    EXPECT_TRUE(t.m.flow.u.empty()) << k.name;
  }
}

}  // namespace
}  // namespace hov
