// Cell numbering common to the Cartesian and the telescoping grid.
//
// A grid reader turns its file into grid records: per record an active flag, the
// cell centre and size, the depth, optionally a friction value, and eight
// neighbour slots, two per side in clockwise order from the north-west:
//   1, 2 north (west half, east half)   3, 4 east (north half, south half)
//   5, 6 south (east half, west half)   7, 8 west (south half, north half)
// A slot holds 0 (none) or a record number; a side with one neighbour names it in
// either slot of its pair. A Cartesian record names its four neighbours in slots
// 1, 3, 5 and 7.
//
// number_cells() then numbers the cells and makes the ghost cells the same way for
// both grid kinds:
// - active cells 1..ncells in ascending record order; grid2cell(mapid(n)) = n;
// - a side without an active neighbour gets one ghost cell of the cell's size,
//   shifted by one cell size across the side; a side with one active and one
//   inactive half-size neighbour keeps the active one and gets a half-size ghost
//   in the inactive one's place;
// - ghost cells ncells+1..ncellsD numbered by active cell, then by slot;
// - the faces of a cell are its non-empty slots in slot order (at most six).
#pragma once

#include <string>

#include "core/grid_state.h"
#include "platform/arrays.h"

namespace hov {

struct Model;

struct GridRecords {
  std::string source;          // the file the records come from, for messages
  Array1<int> active;          // 1 active record, 0 inactive
  Array1<float> x, y, dx, dy;  // cell centre in the local grid frame and cell size, m
  Array1<float> depth;         // m, positive down
  Array1<float> fric;          // friction value per record; empty when the grid has none
  Array2<int> nbrec;           // (records, 8) neighbour slots

  // Creates the arrays for n records: inactive, zero geometry, empty slots.
  explicit GridRecords(int n = 0);
  int count() const { return static_cast<int>(active.size()); }
};

// Marker of a slot that asks for a ghost cell.
inline constexpr int kGhostSlot = -99;

// Slots (a, b) of one side of an active record after the ghost cells are
// planned: a side with no active neighbour becomes (-99, 0), an inactive
// neighbour beside an active one becomes -99, an active neighbour stays.
// Returns the number of ghost cells the side gets (0 or 1).
int plan_side(const Array1<int>& active, int& a, int& b);

// Numbers the cells of the records (see above) and fills m.grid (ncellsfull,
// ncells, ncellsD, grid2cell, mapid, x, y, dx, dy, ncface, cell2cell, idirface,
// anglefl, xoriginfl, yoriginfl) and m.flow (zb = -depth, cmann = friction when
// the records carry one; ghost cells copy zb and cmann of their cell). Calls
// ALLOC_FLOW_ARRAYS once the number of cells is known. Reads m.flow.gridangle,
// xorigin, yorigin. Stops the run when no record is active. The records' slots
// are rewritten on the way.
void number_cells(Model& m, GridRecords& rec);

// The first active cell none of whose faces leads to an active cell; 0 when
// every active cell has an active neighbour.
int first_isolated_cell(const GridState& g);

}  // namespace hov
