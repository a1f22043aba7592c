// A Model for the output tests: console and diagnostics file captured, a
// project "bay" in a temporary folder, and a 4 x 3 grid of 12 records of which
// records 2 and 7 hold no cell (10 active cells), cell 5 dry.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model.h"
#include "output/output_cards.h"
#include "support/temp_dir.h"

namespace hov::test {

struct OutputFixture {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Model m;

  OutputFixture() {
    m.io.con = Console(in, out);
    m.io.diag.set_path(dir.file("HOV_DIAG.txt"));
    m.run.flowpath = dir.path() + "/";
    m.run.projname = "bay";
    m.run.solfile = m.run.flowpath + "bay_sol.h5";
    m.flow.reftime = 2455228.75;
    OUTPUT_DEFAULTS(m);
    GridState& g = m.grid;
    g.ncellsfull = 12;
    g.ncells = 10;
    g.ncellsD = 12;  // two ghost cells
    g.grid2cell.assign(13, 0, 0);
    int c = 0;
    for (int r = 1; r <= 12; ++r)
      if (r != 2 && r != 7) g.grid2cell(r) = ++c;
    g.x.assign(12);
    g.y.assign(12);
    for (int k = 1; k <= 12; ++k) {
      g.x(k) = 10.0f * static_cast<float>(k);
      g.y(k) = 5.0f;
    }
    m.flow.idry.assign(12, 1);
    m.flow.idry(5) = 0;
  }
  std::string file(const std::string& name) const { return dir.file(name); }
  std::string diag() const { return read_text(dir.file("HOV_DIAG.txt")); }
};

// A per-cell field of the fixture's 12 cells: value(k) = a + b k.
inline Array1<float> field(float a, float b) {
  Array1<float> f(12);
  for (int k = 1; k <= 12; ++k) f(k) = a + b * static_cast<float>(k);
  return f;
}

}  // namespace hov::test
