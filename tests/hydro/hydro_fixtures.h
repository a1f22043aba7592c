// A Model with captured console for the hydro tests; the grids come from
// support/cell_grid.h.
#pragma once

#include "model.h"
#include "platform/threads.h"
#include "support/cell_grid.h"
#include "support/test_model.h"

namespace hov::test {

// The Model fixture of the tests with kernels on one thread unless a test sets
// another count. The recovery of a failed step (RECALCULATE) finds its transport
// hooks installed, doing nothing: the flow tests run without sediment and salinity.
struct HydroModel : TestModel {
  HydroModel() {
    threads::set_count(1);
    m.hydro.sediment_restore = [](Model&) {};
    m.hydro.salinity_restore = [](Model&) {};
  }

  // Installs a DEBUG_OUTPUT hook that counts its calls in debug_outputs.
  void count_debug_output() {
    debug_outputs = 0;
    m.solver.DEBUG_OUTPUT = [](Model&) { ++debug_outputs; };
  }
  static inline int debug_outputs = 0;
};

}  // namespace hov::test
