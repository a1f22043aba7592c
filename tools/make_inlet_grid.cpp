// Writes the grid file of the example project (examples/inlet_grid.h5): a tidal
// inlet through a barrier island between the sea (south) and a shallow bay
// (north), on a Cartesian grid of 24 x 16 cells refined toward the inlet.
//
//   make_inlet_grid <output file>
//
// The file is written through the project's own data-file library, as the test
// fixtures are; its paths are those of examples/inlet.hvcards.
#include <cstdio>
#include <exception>

#include "support/grid_files.h"

namespace {

// Column widths (west to east) and row heights (south to north), m.
constexpr double kWidths[24] = {150, 140, 120, 100, 90, 80, 70, 60, 50,  45,  40,  40,
                                40,  40,  45,  50,  60, 70, 80, 90, 100, 120, 140, 150};
constexpr double kHeights[16] = {120, 100, 80, 60, 50, 40, 40, 40, 40, 50, 60, 70, 80, 90, 100, 120};
constexpr int kSeaRows = 6;              // rows 1..6: the sea
constexpr int kBarrierRows[2] = {7, 8};  // the barrier island, cut by the inlet
constexpr int kInlet[2] = {11, 14};      // columns of the inlet

bool in_inlet(int i) { return i >= kInlet[0] && i <= kInlet[1]; }

// Depth (m, positive down) of column i, row j; land is 2 m above the datum.
double depth(int i, int j) {
  if (j <= kSeaRows) return 2.0 + 2.0 * (kSeaRows - j);  // 12 m offshore to 2 m at the beach
  if (j == kBarrierRows[0] || j == kBarrierRows[1]) {
    if (!in_inlet(i)) return -2.0;
    return i == kInlet[0] || i == kInlet[1] ? 4.0 : 6.0;  // the inlet channel
  }
  // The bay: the channel runs on for three rows, then a flat of 1.5 m with
  // shallower margins.
  if (j <= 11 && (i == 12 || i == 13)) return 4.0 - 0.75 * (j - 9);
  if (i <= 4 || i >= 21) return 0.8;
  return 1.5;
}

// Cell type: 1 water, 0 land (the barrier island beside the inlet and the
// corners of the bay).
int cell_type(int i, int j) {
  if ((j == kBarrierRows[0] || j == kBarrierRows[1]) && !in_inlet(i)) return 0;
  if (j >= 13 && (i <= 3 || i >= 22)) return 0;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_inlet_grid <output file>\n");
    return 2;
  }
  hov::test::CartesianLayout c;
  double edge = 0.0;
  for (double w : kWidths) c.coordi.push_back(edge += w);
  edge = 0.0;
  for (double h : kHeights) c.coordj.push_back(edge += h);
  for (int j = 1; j <= c.nj(); ++j) {
    for (int i = 1; i <= c.ni(); ++i) {
      c.celltype.push_back(cell_type(i, j));
      c.depth.push_back(depth(i, j));
    }
  }
  hov::test::GridFilePaths where;
  where.grid = "Inlet";
  where.celltypes = "Inlet/PROPERTIES/CellTypes";
  where.depth = "Inlet/Datasets/Depth";
  try {
    hov::test::write_grid_file(argv[1], c, where);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_inlet_grid: %s\n", e.what());
    return 1;
  }
  return 0;
}
