// Closed basins for runs of the real flow step on in-memory grids (tests and the
// outer-iteration benchmark).
#pragma once

#include <functional>
#include <vector>

#include "core/hydro_settings.h"
#include "support/cell_grid.h"

namespace hov {
struct Model;
}

namespace hov::test {

struct Basin {
  std::vector<Rect> cells;                      // the grid (build_grid)
  std::function<double(double, double)> bed;    // zb(x, y), m (positive up)
  std::function<double(double, double)> level;  // start water level eta(x, y), m
  float dtime = 5.0f;                           // time step, s
  float manning = 0.0f;                         // Manning's n; 0: no bottom friction
  float visconst = 1e-3f;                       // constant eddy viscosity, m2/s
  int turbul = 0;                               // eddy-viscosity model (0 CONSTANT)
  int ndsch = 0;                                // advection scheme (0 NONE)
  MatrixSolver nsolv = MatrixSolver::gmres;     // matrix solver
};

// The basin in m: build_grid; every ghost face a wall (BND_SETUP with no strings);
// zb from `bed`, p = grav·level, h = max(hmin, level − zb), idry = 1 where h > hmin
// in the active cells and 0 in the wall ghosts, which copy zb, p and h of their cell;
// water ponding on, the eddy-viscosity model (constant by default), the advection scheme and matrix solver
// (with its compressed-row matrix), maxit 30; then FLOW_INIT and the start-up face values, bed shear, eddy viscosity and face fluxes.
void build_basin(Model& m, const Basin& b);

// The same basin on a Cartesian grid of nx × ny cells of `size` m built through the
// model's Cartesian grid set-up, which scales to large grids (b.cells is not used).
void build_cartesian_basin(Model& m, int nx, int ny, double size, const Basin& b);

// The clock of the next time step and FLOW_IMP (the end-of-step UPDATE not yet).
void flow_step(Model& m);
// n time steps of the flow: flow_step and UPDATE.
void run_flow_steps(Model& m, int n);

// Volume of water in the wet active cells, Σ area·h, in 64 bits.
double water_volume(const Model& m);

}  // namespace hov::test
