// A Model with captured console for the hydro tests; the grids come from
// support/cell_grid.h.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "platform/threads.h"
#include "support/cell_grid.h"
#include "support/temp_dir.h"

namespace hov::test {

// A fresh Model whose console writes to `out` and whose diagnostics file lies in a
// temporary folder; kernels run on one thread unless a test sets another count.
struct HydroModel {
  std::istringstream in;
  std::ostringstream out;
  TempDir dir;
  Model m;
  HydroModel() {
    threads::set_count(1);
    m.io.con = Console(in, out);
    m.io.diag.set_path(dir.file("HOV_DIAG.txt"));
    m.io.diag.create();
  }
  std::string console() const { return out.str(); }
  std::string diag() const { return read_text(m.io.diag.path()); }
};

}  // namespace hov::test
