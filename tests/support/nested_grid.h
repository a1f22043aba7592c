// Telescoping grids with a 2:1 refinement: square coarse cells with a
// rectangle of them split into four, written as ".tel" records.
#pragma once

#include <functional>
#include <vector>

#include "support/grid_fixtures.h"

namespace hov::test {

// nx x ny coarse cells of `coarse` metres (x east, y north, origin at the
// south-west corner); the coarse columns fine_i0..fine_i1 of rows
// fine_j0..fine_j1 are split into four cells of coarse/2.
struct NestedGrid {
  int nx = 0, ny = 0;
  double coarse = 0;
  int fine_i0 = 1, fine_i1 = 0, fine_j0 = 1, fine_j1 = 0;  // an empty box: no refinement
};

// Depth (m, positive down) at a cell centre, and its size; -999 makes it inactive.
using DepthAt = std::function<double(double x, double y, double size)>;

// The records, numbered by rows of centres from the south, then from the west;
// each side names its neighbours clockwise from the north-west (one on a side
// in its first slot, two across a 2:1 joint).
std::vector<TelRecord> nested_records(const NestedGrid& g, const DepthAt& depth);

// The ids of the active records whose centre and size satisfy the test, in id order.
std::vector<int> record_ids(const std::vector<TelRecord>& records,
                            const std::function<bool(const TelRecord&)>& keep);

}  // namespace hov::test
