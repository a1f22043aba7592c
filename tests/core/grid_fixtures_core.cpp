/*
 * Supplies the small grids shared by the core tests: one active pattern at two spacings, and a
 * telescoping grid of three records. read_tel passes records through a written file, so the
 * reader's parsing is exercised too.
 */
#include "grid_fixtures_core.h"

#include "core/telescoping_grid.h"
#include "model.h"

namespace hov::test {

void read_tel(TestModel& t, const std::vector<TelRecord>& records) {
  t.m.run.telfile = t.dir.file("grid.tel");
  write_tel_file(t.m.run.telfile, records);
  READ_TELGRID(t.m);
}

namespace {

CartesianLayout pattern_5x4(std::vector<double> coordi, std::vector<double> coordj) {
  CartesianLayout c;
  c.coordi = std::move(coordi);
  c.coordj = std::move(coordj);
  // Rows from the south.
  c.celltype = {0, 1, 1, 1, 1,  //
                1, 1, 0, 1, 1,  //
                1, 1, 1, 1, 1,  //
                1, 1, 1, 1, -1};
  // Each record gets its own values, so a mixed-up index shows: record 20 has depth 3.0 and
  // friction 0.04.
  for (int k = 1; k <= 20; ++k) {
    c.depth.push_back(1.0 + k / 10.0);
    c.fric.push_back(0.02 + k / 1000.0);
  }
  return c;
}

}  // namespace

CartesianLayout nonuniform_5x4() { return pattern_5x4({3, 7, 12, 20, 30}, {2, 5, 9, 14}); }

CartesianLayout uniform_5x4(double h) { return pattern_5x4({h, 2 * h, 3 * h, 4 * h, 5 * h}, {h, 2 * h, 3 * h, 4 * h}); }

std::vector<TelRecord> fifth_face_only() {
  // The eight slots are pairs for north, east, south and west, so record 1 names its western
  // neighbours in slots 7 and 8. The depth of -999 makes record 2 inactive.
  return {
      tel_cell(1, 20, 20, 20, {0, 0, 0, 0, 0, 0, 2, 3}),
      tel_cell(2, 5, 15, 10, {3, 0, 1, 0, 0, 0, 0, 0}, -999.0),
      tel_cell(3, 5, 25, 10, {0, 0, 1, 0, 2, 0, 0, 0}),
  };
}

}  // namespace hov::test
