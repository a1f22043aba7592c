// Models for the steering's tests: a small Cartesian flow grid with its flow
// fields and the wave forcing fields, or a project-like Model whose grid comes from
// a grid file (for the dataset reads).
#pragma once

#include "core/wave_levels.h"
#include "model.h"
#include "steering/steering_setup.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov::test {

// An nx x ny grid of d-metre cells, every cell (ghosts included) wet at depth 5 m
// with the bed at -5 m, no current, ramp 1, run mode 4; the wave forcing fields
// allocated with the steering's arrays of them, as the start-up does.
struct SteeringGrid : TestModel {
  explicit SteeringGrid(int nx = 4, int ny = 3, float d = 10.0f) {
    make_cartesian_grid(m, nx, ny, d, d);
    const int nd = m.grid.ncellsD;
    FlowState& f = m.flow;
    f.zb.assign(nd, -5.0f);
    f.h.assign(nd, 5.0f);
    for (Array1<float>* a : {&f.u, &f.v, &f.us, &f.vs}) a->assign(nd, 0.0f);
    m.run.irunmode = RunMode::flow_with_wave_datasets;
    m.run.ramp = 1.0f;
    wave_forcing_allocate(m);
    ALLOC_WAVE_FORCING(m);
  }
};

}  // namespace hov::test
