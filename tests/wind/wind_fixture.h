// A small Cartesian flow grid for the wind tests, with the current at rest, a
// full ramp and the project's folder in a temporary folder.
#pragma once

#include <string>

#include "model.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov::test {

struct WindRun : TestModel {
  std::string folder = dir.path() + "/";

  explicit WindRun(int nx = 4, int ny = 3, float dx = 10.0f, float dy = 10.0f) {
    make_cartesian_grid(m, nx, ny, dx, dy);
    m.flow.u.assign(m.grid.ncellsD, 0.0f);
    m.flow.v.assign(m.grid.ncellsD, 0.0f);
    m.run.flowpath = folder;
    m.run.ramp = 1.0f;
  }
};

}  // namespace hov::test
