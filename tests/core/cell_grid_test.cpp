// The test grid builders: the Cartesian shortcut builds the grid of the general builder.
#include "support/cell_grid.h"

#include <gtest/gtest.h>

#include "model.h"

namespace hov {
namespace {

TEST(CellGrid, CartesianShortcutGivesTheGridOfTheGeneralBuilder) {
  Model a, b;
  test::build_grid(a, test::cartesian_cells(4, 3, 10.0));
  test::build_cartesian_grid(b, 4, 3, 10.0);
  const GridState& ga = a.grid;
  const GridState& gb = b.grid;
  // The counts must agree before the loops start, since they index both grids by the first one's
  // sizes; the face count below is asserted for the same reason.
  ASSERT_EQ(ga.ncells, gb.ncells);
  ASSERT_EQ(ga.ncellsD, gb.ncellsD);
  for (int i = 1; i <= ga.ncellsD; ++i) {
    // Compared without tolerance: both builders must arrive at identical numbers.
    EXPECT_EQ(ga.x(i), gb.x(i)) << i;
    EXPECT_EQ(ga.y(i), gb.y(i)) << i;
    ASSERT_EQ(ga.ncface(i), gb.ncface(i)) << i;
    for (int k = 1; k <= ga.ncface(i); ++k) {
      EXPECT_EQ(ga.cell2cell(i, k), gb.cell2cell(i, k)) << i << " " << k;
      EXPECT_EQ(ga.idirface(i, k), gb.idirface(i, k)) << i << " " << k;
      // Ghost cells are numbered above ncells; for them only position and adjacency are compared,
      // not the weights.
      if (i > ga.ncells) continue;
      EXPECT_EQ(ga.fintp(i, k), gb.fintp(i, k)) << i << " " << k;
      EXPECT_EQ(ga.dsdn(i, k), gb.dsdn(i, k)) << i << " " << k;
    }
  }
}

}  // namespace
}  // namespace hov
