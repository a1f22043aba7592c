// Grids built in memory from rectangles through the grid set-up of the model
// (cell numbering with ghost cells, face geometry), for kernel tests and benchmarks.
#pragma once

#include <functional>
#include <vector>

#include "platform/arrays.h"

namespace hov {
struct Model;
}

namespace hov::test {

// An axis-parallel cell (m): west, south, east, north edges.
struct Rect {
  double x0, y0, x1, y1;
};

// Builds the grid of the cells (one grid record each, in the given order, every
// one active): neighbour slots from the shared edges, then the cell numbering with
// its ghost cells and FACEGEOM_SETUP; us and vs zero.
void build_grid(Model& m, const std::vector<Rect>& cells);

// nx × ny square cells of the given size, rows from the south, x fastest.
std::vector<Rect> cartesian_cells(int nx, int ny, double size);

// The grid of cartesian_cells(nx, ny, size) built as build_grid builds it, with the
// neighbour slots set from the rows and columns (for grids too large for the
// general search: benchmarks of 10^6 cells).
void build_cartesian_grid(Model& m, int nx, int ny, double size);

// A 2:1 telescoping patch: 6 × 6 cells of 20 m (0..120 m) whose middle 2 × 2 cells
// (40..80 m) are each split into 2 × 2 cells of 10 m. The refinement step lies
// inside the patch, so the cells along it have no ghost neighbour. With
// coarse_first the 32 coarse records come first (the coarse cells own the faces of
// the step), else the 16 fine ones.
std::vector<Rect> refined_patch(bool coarse_first);

// Fills phi (ncellsD) with f at every cell centre, ghost cells included.
void fill_field(const Model& m, Array1<float>& phi, const std::function<double(double, double)>& f);

// Centre of face k of active cell c: the centre of the shorter of the two cell sides,
// on the line between the two cells.
void face_centre(const Model& m, int c, int k, double& x, double& y);

// The cell of the record whose centre is (x, y).
int cell_at(const Model& m, double x, double y);

}  // namespace hov::test
