/*
 * Builds grids from Cartesian records in memory and from telescoping text files, and checks them
 * against values worked out by hand. Both builders must follow the same scheme: active cells are
 * numbered from 1 in record order, and each open face leads to a ghost cell numbered from ncells +
 * 1 to ncellsD that takes size and depth from its owner. Input that describes no valid grid must
 * end in a stop whose text, file and record are compared. Many of these stops must also leave the
 * arrays unallocated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "core/cartesian_grid.h"
#include "core/flow_arrays.h"
#include "core/telescoping_grid.h"
#include "grid_fixtures_core.h"
#include "model.h"

namespace hov {
namespace {

using test::CartesianLayout;
using test::TelRecord;
using test::TestModel;

// ALLOC_FLOW_ARRAYS takes its extents from ncellsD, which must therefore be set before the call.
// Indices start at 1, and the start values cover ghost cells as well as active ones.
TEST(FlowArrays, StartValuesAndExtents) {
  Model m;
  m.grid.ncellsD = 7;
  ALLOC_FLOW_ARRAYS(m);
  EXPECT_EQ(m.grid.ncface.size(), 7);
  EXPECT_EQ(m.grid.cell2cell.extent(1), 7);
  // Six face slots per cell: four sides, of which at most two may be split into two faces.
  EXPECT_EQ(m.grid.cell2cell.extent(2), 6);
  EXPECT_EQ(m.grid.ijfacex.extent(2), 4);
  EXPECT_EQ(m.grid.ijfacey.extent(2), 4);
  EXPECT_EQ(m.flow.acoef.extent(2), 6);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(m.flow.idry(i), 1);
    EXPECT_EQ(m.flow.idry1(i), 1);
    EXPECT_EQ(m.flow.icellmask(i), 1);
    EXPECT_EQ(m.flow.ifluxcell(i), 0);
    EXPECT_FLOAT_EQ(m.flow.drydist(i), 1e8f);
    EXPECT_FLOAT_EQ(m.flow.z0(i), 1e-5f);
    EXPECT_EQ(m.flow.u(i), 0.0f);
    EXPECT_EQ(m.grid.x(i), 0.0f);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_FLOAT_EQ(m.flow.cwall(i, k), 0.0002f);
      EXPECT_EQ(m.grid.cell2cell(i, k), 0);
      EXPECT_EQ(m.flow.cdflux(i, k), 0.0f);
    }
  }
  Model empty;
  // A negative cell count must give empty arrays and not turn into a huge extent.
  empty.grid.ncellsD = -3;
  ALLOC_FLOW_ARRAYS(empty);
  EXPECT_TRUE(empty.flow.u.empty());
  EXPECT_TRUE(empty.grid.cell2cell.empty());
}

// The active cell and face that own each ghost cell.
std::vector<std::pair<int, int>> ghost_owners(const GridState& g) {
  // Entry 0 and the entries of active cells keep {0, 0}. A ghost that no active cell refers to
  // keeps it too, which is how the tests find an orphan.
  std::vector<std::pair<int, int>> owner(static_cast<std::size_t>(g.ncellsD + 1), {0, 0});
  for (int n = 1; n <= g.ncells; ++n)
    for (int k = 1; k <= g.ncface(n); ++k)
      if (g.cell2cell(n, k) > g.ncells) owner[static_cast<std::size_t>(g.cell2cell(n, k))] = {n, k};
  return owner;
}

// Uses different widths and heights for every column and row, so that swapped axes or a wrong
// neighbour's size cannot pass unnoticed. Active cells are checked first, then ghosts through the
// cells that own them.
TEST(CartesianGrid, NumbersCellsAndGhostsOfANonUniformGrid) {
  TestModel t;
  Model& m = t.m;
  const CartesianLayout c = test::nonuniform_5x4();
  build_cartesian_grid(m, test::cart_records(c));
  const GridState& g = m.grid;

  // 20 records, 3 inactive; 22 open sides counted by hand row by row (7, 5, 4, 6).
  EXPECT_EQ(g.ncellsfull, 20);
  EXPECT_EQ(g.ncoordi, 5);
  EXPECT_EQ(g.ncoordj, 4);
  EXPECT_EQ(g.ncells, 17);
  // The first row gives 7 ghosts: record 2 is open to the south and west, record 3 to the south
  // and north, record 4 to the south, record 5 to the south and east.
  EXPECT_EQ(g.ncellsD, 17 + 22);
  EXPECT_EQ(m.flow.u.size(), g.ncellsD);

  for (int k = 1; k <= 20; ++k) {
    if (!c.active(k)) {
      // Inactive records map to 0, so a lookup can tell them from a cell number.
      EXPECT_EQ(g.grid2cell(k), 0) << k;
      continue;
    }
    const int n = g.grid2cell(k);
    ASSERT_GT(n, 0);
    EXPECT_EQ(g.mapid(n), k);
    // Records run along the columns first: record 14 gives i = 13 % 5 + 1 = 4 and j = 13 / 5 + 1 =
    // 3.
    const int i = (k - 1) % 5 + 1, j = (k - 1) / 5 + 1;
    // Note the crossing: jcell holds the column and icell the row.
    EXPECT_EQ(g.jcell(n), i);
    EXPECT_EQ(g.icell(n), j);
    // The width is the difference of the edges, cast to float once. The centre is then worked out
    // in float from the cast edge, and the exact comparisons below depend on that order of
    // rounding.
    const float dx = static_cast<float>(c.coordi[i - 1] - c.west(i));
    const float dy = static_cast<float>(c.coordj[j - 1] - c.south(j));
    EXPECT_EQ(g.dx(n), dx);
    EXPECT_EQ(g.dy(n), dy);
    EXPECT_EQ(g.x(n), static_cast<float>(c.coordi[i - 1]) - dx / 2);
    EXPECT_EQ(g.y(n), static_cast<float>(c.coordj[j - 1]) - dy / 2);
    // Depth counts downward and zb upward, so the sign changes: record 14 has depth 2.4 and zb
    // -2.4.
    EXPECT_EQ(m.flow.zb(n), -static_cast<float>(c.depth[k - 1]));
    EXPECT_EQ(m.flow.cmann(n), static_cast<float>(c.fric[k - 1]));
    // On a Cartesian grid face number and direction are the same: 1 north, 2 east, 3 south, 4
    // west.
    EXPECT_EQ(g.ncface(n), 4);
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(g.idirface(n, f), f);
  }
  // Cells in record order: cell 1 is record 2, cell 5 is record 6.
  EXPECT_EQ(g.mapid(1), 2);
  EXPECT_EQ(g.mapid(5), 6);
  // Centres: record (4,3) has dx 8, dy 4, x 20 - 4, y 9 - 2.
  EXPECT_EQ(g.x(g.grid2cell(14)), 16.0f);
  EXPECT_EQ(g.y(g.grid2cell(14)), 7.0f);
  // Neighbours: record 7 (2,2) has north 12, east inactive (ghost), south 2, west 6.
  const int c7 = g.grid2cell(7);
  EXPECT_EQ(g.cell2cell(c7, 1), g.grid2cell(12));
  // Record 8 to the east is inactive, so the link goes to a ghost and not to 0.
  EXPECT_GT(g.cell2cell(c7, 2), g.ncells);
  EXPECT_EQ(g.cell2cell(c7, 3), g.grid2cell(2));
  EXPECT_EQ(g.cell2cell(c7, 4), g.grid2cell(6));

  // Ghosts: the first belong to cell 1 (record 2), south then west.
  EXPECT_EQ(g.cell2cell(1, 3), 18);
  EXPECT_EQ(g.cell2cell(1, 4), 19);
  EXPECT_EQ(g.cell2cell(2, 1), 20);  // record 3: north toward the inactive record 8
  EXPECT_EQ(g.cell2cell(2, 3), 21);
  // Inverts the links from cells to ghosts, so that each ghost below can be compared with the one
  // cell it belongs to.
  const auto owner = ghost_owners(g);
  for (int gh = g.ncells + 1; gh <= g.ncellsD; ++gh) {
    const auto [n, f] = owner[static_cast<std::size_t>(gh)];
    ASSERT_GT(n, 0) << "ghost " << gh << " has no cell";
    if (gh > g.ncells + 1) {
      // Pairs compare by cell and then by face, so this requires ghosts to be numbered in that
      // order. Being strict, it also rules out two ghosts with the same owner and face.
      EXPECT_LT(owner[static_cast<std::size_t>(gh - 1)], owner[static_cast<std::size_t>(gh)]);
    }
    // A ghost looks back at its owner through the opposite face: one made on a north face has its
    // only link in face 3.
    const int opp = FaceDirTable::iopposite(f);
    EXPECT_EQ(g.ncface(gh), 4);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(g.cell2cell(gh, k), k == opp ? n : 0);
      EXPECT_EQ(g.idirface(gh, k), 0);
    }
    // No record stands behind a ghost, hence 0.
    EXPECT_EQ(g.mapid(gh), 0);
    EXPECT_EQ(g.dx(gh), g.dx(n));
    EXPECT_EQ(g.dy(gh), g.dy(n));
    EXPECT_EQ(m.flow.zb(gh), m.flow.zb(n));
    EXPECT_EQ(m.flow.cmann(gh), m.flow.cmann(n));
    // Sign times normal gives the outward direction of the face. The ghost's centre lies one full
    // cell away: cell 1 is centred at (5, 1) with height 2, so its south ghost is at (5, -1).
    const float sx = FaceDirTable::sign(f) * FaceDirTable::xnormal(f);
    const float sy = FaceDirTable::sign(f) * FaceDirTable::ynormal(f);
    EXPECT_EQ(g.x(gh), g.x(n) + sx * g.dx(n));
    EXPECT_EQ(g.y(gh), g.y(n) + sy * g.dy(n));
  }
  EXPECT_EQ(g.anglefl, m.flow.gridangle);
}

// With no inactive records just the outer boundary is open: 3 columns give 6 sides and 2 rows give
// 4, so 6 cells need 10 ghosts.
TEST(CartesianGrid, AllActiveGridGetsGhostsOnEveryOutsideSide) {
  TestModel t;
  CartesianLayout c;
  c.coordi = {1, 2, 3};
  c.coordj = {1, 2};
  c.celltype.assign(6, 1);
  c.depth.assign(6, 2.0);
  build_cartesian_grid(t.m, test::cart_records(c));
  EXPECT_EQ(t.m.grid.ncells, 6);
  EXPECT_EQ(t.m.grid.ncellsD, 6 + 2 * 3 + 2 * 2);
  // The south-west corner cell: south ghost first, then west.
  EXPECT_EQ(t.m.grid.cell2cell(1, 3), 7);
  EXPECT_EQ(t.m.grid.cell2cell(1, 4), 8);
  // Without a friction dataset cmann stays 0.
  EXPECT_EQ(t.m.flow.cmann(1), 0.0f);
}

// Tries one cell type too few and one too many, 19 and 21 for 20 cells; accepting either would
// misplace records or run past the list.
TEST(CartesianGrid, ShapeMismatchStopsBeforeAllocation) {
  for (const int extra : {-1, 1}) {
    TestModel t;
    t.m.run.gridfile = "bay_grid.h5";
    CartesianLayout c = test::uniform_5x4(10);
    CartGridRecords r = test::cart_records(c);
    // Only this list changes length; the other records still fit the 5 x 4 shape.
    r.celltype.assign(20 + extra, 1);
    const RunStop s = test::expect_stop([&] { build_cartesian_grid(t.m, r); });
    EXPECT_NE(s.status(), 0);
    const std::string expected =
        " MAPPING ERROR: Grid structure is not understood by this code\n Grid file bay_grid.h5: "
        "\"CellTypes\" holds " +
        std::to_string(20 + extra) + " values, \"CoordsI\" and \"CoordsJ\" describe 5 x 4 cells\n";
    EXPECT_EQ(t.out.str(), expected);
    EXPECT_EQ(t.diag(), expected);
    // The check must come before ALLOC_FLOW_ARRAYS, so a stopped run leaves no half-built grid.
    EXPECT_TRUE(t.m.grid.cell2cell.empty());
    EXPECT_TRUE(t.m.flow.u.empty());
  }
}

TEST(CartesianGrid, IsolatedCellStopsWithColumnAndRow) {
  TestModel t;
  t.m.run.gridfile = "bay_grid.h5";
  CartesianLayout c = test::uniform_5x4(10);
  // Record (4,3) alone: its four neighbours inactive or outside.
  c.celltype.assign(20, 0);
  // These two border each other and so are valid, which means that the stop must pass over them
  // and name column 4, row 3.
  c.celltype[c.record(1, 1) - 1] = 1;
  c.celltype[c.record(1, 2) - 1] = 1;
  c.celltype[c.record(4, 3) - 1] = 1;
  const RunStop s = test::expect_stop([&] { build_cartesian_grid(t.m, test::cart_records(c)); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(s.file(), "bay_grid.h5");
  EXPECT_EQ(t.out.str(),
            "ERROR: Invalid ocean cell at i=     4 j=     3\n"
            " Press <RETURN> to continue...\n");
  // The prompt to press RETURN belongs to the console only; the diagnostic text ends with the
  // error line.
  EXPECT_EQ(t.diag(), "ERROR: Invalid ocean cell at i=     4 j=     3\n");
}

// Such a grid has no isolated cell to report, so it needs its own check on the count of active
// cells.
TEST(CartesianGrid, GridWithoutActiveCellsStops) {
  TestModel t;
  t.m.run.gridfile = "empty_grid.h5";
  CartesianLayout c = test::uniform_5x4(10);
  c.celltype.assign(20, 0);
  const RunStop s = test::expect_stop([&] { build_cartesian_grid(t.m, test::cart_records(c)); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(t.out.str(), " ERROR: The grid in empty_grid.h5 has no active cells\n");
  EXPECT_EQ(t.diag(), t.out.str());
}

// Writes a uniform layout as telescoping records and requires the same cells, ghosts and depths as
// the Cartesian builder. This ties the two builders' numbering together.
TEST(TelescopingGrid, UniformFileGivesTheCartesianCells) {
  TestModel cart, tel;
  const CartesianLayout c = test::uniform_5x4(10);
  build_cartesian_grid(cart.m, test::cart_records(c));
  tel.m.run.telfile = tel.dir.file("bay.tel");
  test::write_tel_file(tel.m.run.telfile, test::tel_from_cartesian(c));
  READ_TELGRID(tel.m);

  const GridState& a = cart.m.grid;
  const GridState& b = tel.m.grid;
  ASSERT_EQ(b.ncellsfull, a.ncellsfull);
  ASSERT_EQ(b.ncells, a.ncells);
  ASSERT_EQ(b.ncellsD, a.ncellsD);
  for (int k = 0; k <= a.ncellsfull; ++k) EXPECT_EQ(b.grid2cell(k), a.grid2cell(k));
  // Exact comparison works here because a spacing of 10 puts the centres on whole numbers.
  for (int n = 1; n <= a.ncellsD; ++n) {
    EXPECT_EQ(b.mapid(n), a.mapid(n));
    EXPECT_EQ(b.x(n), a.x(n)) << n;
    EXPECT_EQ(b.y(n), a.y(n)) << n;
    EXPECT_EQ(b.dx(n), a.dx(n));
    EXPECT_EQ(b.dy(n), a.dy(n));
    EXPECT_EQ(tel.m.flow.zb(n), cart.m.flow.zb(n));
    // Asserted first because the loop below uses one face count for both grids.
    ASSERT_EQ(b.ncface(n), a.ncface(n));
    // Compared as sets, so the two builders may list a cell's faces in different orders as long as
    // each direction leads to the same neighbour.
    std::set<std::pair<int, int>> na, nb;  // (direction, neighbour)
    for (int k = 1; k <= a.ncface(n); ++k) {
      na.insert({a.idirface(n, k), a.cell2cell(n, k)});
      nb.insert({b.idirface(n, k), b.cell2cell(n, k)});
    }
    EXPECT_EQ(na, nb) << "cell " << n;
  }
  // No rows or columns on a telescoping grid.
  EXPECT_EQ(b.icell(1), 0);
  EXPECT_EQ(b.ncoordi, 0);
}

// Checks sides split between two finer cells. Such a cell has more than four faces, so the
// direction of a face must be taken from idirface and not from its number.
TEST(TelescopingGrid, RefinementGivesTwoFacesOnOneSideAndHalfSizeGhosts) {
  TestModel t;
  test::read_tel(t, test::refined_2to1());
  const GridState& g = t.m.grid;
  EXPECT_EQ(g.ncells, 9);
  EXPECT_EQ(g.grid2cell(6), 0);
  // Only active records take numbers: record 6 is skipped, so record 7 becomes cell 6 and record
  // 10 becomes cell 9.
  EXPECT_EQ(g.grid2cell(7), 6);
  EXPECT_EQ(g.mapid(9), 10);

  // Cell 1 (20 x 20): two north faces toward records 3 and 4, then east, south, west.
  ASSERT_EQ(g.ncface(1), 5);
  // The split north side takes faces 1 and 2 and moves the others up by one.
  const int dirs1[] = {1, 1, 2, 3, 4};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(g.idirface(1, k), dirs1[k - 1]) << k;
  EXPECT_EQ(g.cell2cell(1, 1), g.grid2cell(3));
  EXPECT_EQ(g.cell2cell(1, 2), g.grid2cell(4));
  EXPECT_EQ(g.cell2cell(1, 3), 2);

  // Cell 2: north slots (active record 5, inactive record 6): the active face and a
  // half-size ghost in the east half at x + dx/4, y + 3dy/4.
  ASSERT_EQ(g.ncface(2), 5);
  EXPECT_EQ(g.cell2cell(2, 1), g.grid2cell(5));
  const int half = g.cell2cell(2, 2);
  EXPECT_GT(half, g.ncells);
  EXPECT_EQ(g.idirface(2, 2), 1);
  // Cell 2 is centred at (30, 10) and measures 20 x 20, which gives 30 + 20/4 = 35 and 10 + 3 *
  // 20/4 = 25.
  EXPECT_EQ(g.x(half), 35.0f);
  EXPECT_EQ(g.y(half), 25.0f);
  EXPECT_EQ(g.dx(half), 10.0f);
  EXPECT_EQ(g.dy(half), 10.0f);
  // The way back is through the ghost's south face, although the ghost covers only half of the
  // owner's side.
  EXPECT_EQ(g.cell2cell(half, 3), 2);
  // Its east side is open: a full-size ghost.
  const int east = g.cell2cell(2, 3);
  // An open side that is not split gets one ghost a full width away, at 30 + 20 = 50.
  EXPECT_EQ(g.x(east), 50.0f);
  EXPECT_EQ(g.y(east), 10.0f);
  EXPECT_EQ(g.dx(east), 20.0f);
}

// Makes a half-size ghost in each of the eight slots in turn. Width and height of the cell differ,
// so an exchange of dx and dy in the placing of ghosts would show.
TEST(TelescopingGrid, HalfSizeGhostCentresBySlot) {
  // Centres of the half-size ghost made in each slot, in units of dx and dy.
  const double cx[] = {-0.25, 0.25, 0.75, 0.75, 0.25, -0.25, -0.75, -0.75};
  // Slots go clockwise from the west half of the north side. Slot 3 is the north half of the east
  // side, so its ghost lies at 100 + 0.75 * 40 = 130 and 50 + 0.25 * 20 = 55.
  const double cy[] = {0.75, 0.75, 0.25, -0.25, -0.75, -0.75, -0.25, 0.25};
  for (int s = 1; s <= 8; ++s) {
    // Record 1: 40 x 20 at (100, 50); slot s names the inactive record 2, the
    // other slot of its side the active record 3, which names record 1 back.
    const int other = s % 2 == 1 ? s + 1 : s - 1;
    TelRecord big, hole, fine;
    big.id = 1;
    big.x = 100;
    big.y = 50;
    big.dx = 40;
    big.dy = 20;
    big.depth = 3;
    // Slots are numbered from 1, the array from 0.
    big.slot[static_cast<std::size_t>(s - 1)] = 2;
    big.slot[static_cast<std::size_t>(other - 1)] = 3;
    hole.id = 2;
    hole.dx = hole.dy = 10;
    // This depth marks the record as inactive. Its centre and slots are left unset, and the file
    // must still be accepted.
    hole.depth = -999;
    // The active half-size neighbour lies on the other half of the side.
    fine = hole;
    fine.id = 3;
    fine.x = 100 + cx[other - 1] * 40;
    fine.y = 50 + cy[other - 1] * 20;
    fine.dx = 20;
    fine.dy = 10;
    fine.depth = 3;
    // Two slots make a side: slots 1 and 2 give 1 (north), slots 7 and 8 give 4 (west).
    const int side = (s + 1) / 2;
    // Takes the first slot of the opposite side. For a north slot the opposite is side 3, so the
    // index is 2 * (3 - 1) = 4, which is slot 5. Without this link back the reader would stop.
    fine.slot[static_cast<std::size_t>(2 * (FaceDirTable::iopposite(side) - 1))] = 1;
    TestModel t;
    test::read_tel(t, {big, hole, fine});
    const GridState& g = t.m.grid;
    ASSERT_EQ(g.ncells, 2);
    // The side has two faces, one toward active cell 2 and one toward the ghost; a number above 2
    // picks the ghost.
    int ghost = 0;
    for (int k = 1; k <= g.ncface(1); ++k)
      if (g.cell2cell(1, k) > 2 && g.idirface(1, k) == side) ghost = g.cell2cell(1, k);
    ASSERT_GT(ghost, 0) << "slot " << s;
    EXPECT_FLOAT_EQ(g.x(ghost), static_cast<float>(100 + cx[s - 1] * 40)) << "slot " << s;
    EXPECT_FLOAT_EQ(g.y(ghost), static_cast<float>(50 + cy[s - 1] * 20)) << "slot " << s;
    EXPECT_EQ(g.dx(ghost), 20.0f);
    EXPECT_EQ(g.dy(ghost), 10.0f);
    EXPECT_EQ(g.cell2cell(ghost, FaceDirTable::iopposite(side)), 1);
    // The ghost takes its depth from the owner and not from the -999 of the inactive record.
    EXPECT_EQ(t.m.flow.zb(ghost), -3.0f);
  }
}

// Guards the search for isolated cells: it must look at every face of a cell. Looking at the first
// four alone would find only ghosts here and stop a valid grid.
TEST(TelescopingGrid, CellWhoseOnlyActiveNeighbourIsItsFifthFaceIsKept) {
  TestModel t;
  test::read_tel(t, test::fifth_face_only());
  const GridState& g = t.m.grid;
  ASSERT_EQ(g.ncells, 2);
  ASSERT_EQ(g.ncface(1), 5);
  for (int k = 1; k <= 4; ++k) EXPECT_GT(g.cell2cell(1, k), g.ncells);
  EXPECT_EQ(g.cell2cell(1, 5), 2);
  // Face 5 is the second half of the west side, so its direction is 4 although its number is not.
  EXPECT_EQ(g.idirface(1, 5), 4);
}

TEST(TelescopingGrid, ReadsCommasBlankLinesAndIgnoresExtraItems) {
  TestModel t;
  t.m.run.telfile = t.dir.file("hand.tel");
  // Neighbour slots count records by their position in the file. The ids 7 and -3 therefore play
  // no part in linking: the 2 in the first record means the second one. Items after the record
  // count and after the depth are skipped.
  test::write_text(t.m.run.telfile,
                   "two cells written by hand\n"
                   "  1.0, 2.0, 0.0, 2   trailing words\n"
                   "7, 5.0, 5.0, 10.0, 10.0, 0, 0, 2, 0, 0, 0, 0, 0, 1.5, 99, 98\n"
                   "\n"
                   "-3 15 5 10 10  0 0 0 0 0 0 0 1  2.5\n");
  READ_TELGRID(t.m);
  const GridState& g = t.m.grid;
  ASSERT_EQ(g.ncells, 2);
  // Each of the two cells is open on three sides, which gives 6 ghosts.
  EXPECT_EQ(g.ncellsD, 2 + 6);
  EXPECT_EQ(t.m.flow.zb(1), -1.5f);
  EXPECT_EQ(t.m.flow.zb(2), -2.5f);
  EXPECT_EQ(g.x(2), 15.0f);
  EXPECT_EQ(g.cell2cell(1, 2), 2);
  EXPECT_EQ(g.cell2cell(2, 4), 1);
}

// Goes from a bad count through bad items to slots that describe no possible grid. Each stop must
// give the line of the file and a detail precise enough to find the fault by hand.
TEST(TelescopingGrid, UnreadableFilesStopNamingFileAndRecord) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file at all
    // Counted from 1 with the two head lines included, so record r stands on line r + 2.
    long line;
    std::string detail;
  };
  // The head promises three records, and r1 to r3 form a valid row of cells centred at x = 5, 15
  // and 25. Most cases replace or drop one of them.
  const std::string head = "header\n0 0 0 3\n";
  const std::string r1 = "1 5 5 10 10 0 0 2 0 0 0 0 0 4\n";
  const std::string r2 = "2 15 5 10 10 0 0 3 0 0 0 1 0 4\n";
  const std::string r3 = "3 25 5 10 10 0 0 0 0 0 0 2 0 4\n";
  // In the case with seven faces three sides name two neighbours and the fourth is open: 2 + 2 + 2
  // + 1 = 7, more than the six face slots of a cell. A depth of 1e999 overflows a double and
  // counts as an unreadable item.
  const Case cases[] = {
      {"no count", "header\n0 0 0\n", 2,
       "Line 2 must hold three numbers and then the number of cell records (0 or more)"},
      {"negative count", "header\n0 0 0 -4\n", 2,
       "Line 2 must hold three numbers and then the number of cell records (0 or more)"},
      {"short", head + r1 + r2, 4, "The file ends after 2 of 3 cell records"},
      {"bad item", head + r1 + "2 15 5 10 ten 0 0 3 0 0 0 1 0 4\n" + r3, 4,
       "Record 2 (line 4) cannot be read: it needs an id, x, y, dx, dy, eight neighbour slots and the depth"},
      {"missing depth", head + r1 + r2 + "3 25 5 10 10 0 0 0 0 0 0 2 0\n", 5,
       "Record 3 (line 5) cannot be read: it needs an id, x, y, dx, dy, eight neighbour slots and the depth"},
      {"slot beyond N", head + r1 + "2 15 5 10 10 0 0 4 0 0 0 1 0 4\n" + r3, 4,
       "Record 2 (line 4): neighbour slot 3 holds 4; it must be 0 or a record number 1 to 3"},
      {"negative slot", head + r1 + r2 + "3 25 5 10 10 0 0 0 0 -99 0 2 0 4\n", 5,
       "Record 3 (line 5): neighbour slot 5 holds -99; it must be 0 or a record number 1 to 3"},
      {"seven faces",
       "header\n0 0 0 3\n1 5 5 10 10 2 3 2 3 2 3 0 0 4\n2 0 0 1 1 0 0 0 0 0 0 0 1 4\n"
       "3 0 0 1 1 0 0 0 0 0 0 0 1 4\n",
       3, "Record 1 (line 3): the cell would have 7 faces; at most two of its sides may have two neighbours"},
      // Neighbour slots that describe no grid.
      {"self", head + "1 5 5 10 10 0 0 1 0 0 0 0 0 4\n" + r2 + r3, 3,
       "Record 1 (line 3): neighbour slot 3 names the record itself"},
      {"one neighbour in both slots of a side", head + "1 5 5 10 10 0 0 2 2 0 0 0 0 4\n" + r2 + r3, 3,
       "Record 1 (line 3): neighbour slots 3 and 4 (its east side) both name record 2"},
      {"east neighbour in a north slot", head + "1 5 5 10 10 2 0 0 0 0 0 0 0 4\n" + r2 + r3, 3,
       "Record 1 (line 3): record 2 in neighbour slot 1 does not border the north side of the cell (its centre is 15, "
       "5)"},
      {"neighbour that does not name the cell back", head + r1 + "2 15 5 10 10 0 0 3 0 0 0 0 0 4\n" + r3, 3,
       "Record 1 (line 3): record 2 (line 4) is its east neighbour, but does not name record 1 on its west side"},
      {"two records with one centre", head + r1 + r2 + "3 15 5 10 10 0 0 0 0 0 0 2 0 4\n", 5,
       "Record 3 (line 5): its centre 15, 5 is that of record 2 (line 4)"},
      {"zero width", head + r1 + "2 15 5 0 10 0 0 3 0 0 0 1 0 4\n" + r3, 4,
       "Record 2 (line 4): the cell size 0 x 10 must be finite and positive"},
      {"infinite depth", head + r1 + "2 15 5 10 10 0 0 3 0 0 0 1 0 1e999\n" + r3, 4,
       "Record 2 (line 4) cannot be read: it needs an id, x, y, dx, dy, eight neighbour slots and the depth"},
  };
  for (const Case& c : cases) {
    TestModel t;
    t.m.run.telfile = t.dir.file("bad.tel");
    test::write_text(t.m.run.telfile, c.text);
    const RunStop s = test::expect_stop([&] { READ_TELGRID(t.m); });
    EXPECT_NE(s.status(), 0) << c.name;
    EXPECT_EQ(s.file(), t.m.run.telfile) << c.name;
    // The stop's record is a line number here, not the number of the cell record.
    EXPECT_EQ(s.record(), c.line) << c.name;
    const std::string expected = " ERROR reading telescoping file " + t.m.run.telfile + "\n " + c.detail + "\n";
    EXPECT_EQ(t.out.str(), expected) << c.name;
    EXPECT_EQ(t.diag(), expected) << c.name;
    // All these checks must run before the grid arrays are allocated.
    EXPECT_TRUE(t.m.grid.cell2cell.empty()) << c.name;
  }

  // The temporary folder exists but the file is not written, which gives a message of its own
  // without a line.
  TestModel t;
  t.m.run.telfile = t.dir.file("missing.tel");
  const RunStop s = test::expect_stop([&] { READ_TELGRID(t.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(t.out.str(), " ERROR: Could not open telescoping grid file " + t.m.run.telfile + "\n");
  EXPECT_EQ(t.diag(), t.out.str());
}

// Record 3 names no neighbours and is named by none, so only the search for isolated cells can
// reject it.
TEST(TelescopingGrid, IsolatedCellStopsWithRecordAndGlobalCoordinates) {
  TestModel t;
  t.m.run.telfile = t.dir.file("isolated.tel");
  // Angle and origin must be set before reading, because the stop message turns the local centre
  // (30, 10) into 1000 - 10 = 990 and 2000 + 30 = 2030.
  t.m.flow.gridangle = 90.0f;
  t.m.flow.xorigin = 1000.0f;
  t.m.flow.yorigin = 2000.0f;
  test::write_text(t.m.run.telfile,
                   "header\n0 0 0 3\n"
                   "1 5 5 10 10 0 0 2 0 0 0 0 0 4\n"
                   "2 15 5 10 10 0 0 0 0 0 0 1 0 4\n"
                   "3 30 10 10 10 0 0 0 0 0 0 0 0 4\n");
  const RunStop s = test::expect_stop([&] { READ_TELGRID(t.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(s.record(), 5);
  // Turned by 90 degrees: global x = 1000 - y, global y = 2000 + x.
  const std::string lines =
      "ERROR: Invalid ocean cell at id=     3\n"
      "    Coordinates: 990.000  2030.000\n";
  EXPECT_EQ(t.out.str(), lines + " Press <RETURN> to continue...\n");
  // As on the Cartesian grid, the prompt is missing from the diagnostic text.
  EXPECT_EQ(t.diag(), lines);
}

}  // namespace
}  // namespace hov
