/*
 * Brings a Model to the state from which the flow step can run on a closed basin, then advances it
 * and measures its water. Both builders make the grid first and the boundary lists second, and end
 * in the same preparation, which walks the wall list to fill the ghost cells. Stepping needs one
 * of the builders first, because the start fields, wet flags and matrix come from that
 * preparation.
 */
#include "flow_basin.h"

#include <algorithm>

#include "boundary/boundary_cards.h"
#include "boundary/boundary_setup.h"
#include "core/boundary_faces.h"
#include "core/cartesian_grid.h"
#include "core/face_geometry.h"
#include "hydro/flow_init.h"
#include "hydro/flow_step.h"
#include "hydro/solver_calls.h"
#include "hydro/step_recovery.h"
#include "model.h"
#include "support/grid_fixtures.h"

namespace hov::test {

namespace {

// Everything after the grid and the boundary lists.
void prepare_basin(Model& m, const Basin& b) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  m.run.dtime = b.dtime;
  m.run.dtcard = b.dtime;
  // FLOW_INIT turns a zero duration into one time step and starts the ramp factor at 1, so there
  // is no gradual start.
  m.run.rampdur = 0.0f;
  f.lponding = true;
  f.lwallfric = false;
  f.turbul = b.turbul;
  f.visconst = b.visconst;
  f.ndsch = b.ndsch;
  // maxit0 must be set along with maxit: FLOW_INIT keeps a given maxit0, but replaces 0 by a limit
  // chosen from solver and cell count.
  f.maxit0 = f.maxit = 30;
  if (b.manning > 0.0f) {
    f.ifrictype = FrictionType::manning;
    f.cmann.fill(b.manning);
  } else {
    f.ifrictype = FrictionType::none;
  }

  for (int c = 1; c <= g.ncells; ++c) {
    const float zb = static_cast<float>(b.bed(g.x(c), g.y(c)));
    const float eta = static_cast<float>(b.level(g.x(c), g.y(c)));
    f.zb(c) = zb;
    f.p(c) = f.grav * eta;
    f.h(c) = std::max(f.hmin, eta - zb);
    // The comparison is strict, so a cell raised to hmin is dry: level 0 over a bed at 0.2 gives h
    // = hmin and idry = 0, while p still follows the level.
    f.idry(c) = f.h(c) > f.hmin ? 1 : 0;
  }
  const BoundaryState& bs = m.bnd;
  for (int e = 1; e <= bs.nwallbnd; ++e) {
    const int c = bs.iwallbnd_cell(e);
    const int gh = g.cell2cell(c, bs.iwallbnd_face(e));
    f.zb(gh) = f.zb(c);
    f.p(gh) = f.p(c);
    f.h(gh) = f.h(c);
    f.idry(gh) = 0;
  }

  f.nsolv = b.nsolv;
  // Relies on the order of the MatrixSolver enumerators: bicgstab and those after it need the
  // compressed-row matrix.
  if (f.nsolv >= MatrixSolver::bicgstab) {
    CSR_ALLOC(m);
    CSR_BUILD(m);
  }
  FLOW_INIT(m);
  FLOW_START_FIELDS(m);
  // Old and current wet flags start equal, so no cell begins as newly wetted or dried.
  f.idry1 = f.idry;
}

}  // namespace

void build_basin(Model& m, const Basin& b) {
  build_grid(m, b.cells);
  BND_DEFAULTS(m);
  BND_SETUP(m);
  boundary_face_steps(m);
  prepare_basin(m, b);
}

void build_cartesian_basin(Model& m, int nx, int ny, double size, const Basin& b) {
  CartesianLayout c;
  // The coordinates are the far edges of the cells, so the grid starts at 0 and the first centre
  // lies at size/2.
  for (int i = 1; i <= nx; ++i) c.coordi.push_back(size * i);
  for (int j = 1; j <= ny; ++j) c.coordj.push_back(size * j);
  c.celltype.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 1);
  c.depth.assign(c.celltype.size(), 5.0);
  m.run.irunmode = RunMode::flow_alone;
  build_cartesian_grid(m, cart_records(c));
  BND_DEFAULTS(m);
  BND_SETUP(m);
  FACEGEOM_SETUP(m);
  m.flow.us.assign(m.grid.ncellsD, 0.0f);
  m.flow.vs.assign(m.grid.ncellsD, 0.0f);
  prepare_basin(m, b);
}

void flow_step(Model& m) {
  // The clock moves to the end of the step before the solve; hours are derived from the seconds,
  // not summed separately.
  ++m.run.ntime;
  m.run.timesec += m.run.dtime;
  m.run.timehrs = m.run.timesec / 3600.0;
  FLOW_IMP(m);
}

void run_flow_steps(Model& m, int n) {
  for (int s = 1; s <= n; ++s) {
    flow_step(m);
    UPDATE(m);
  }
}

double water_volume(const Model& m) {
  double v = 0.0;
  // Dry cells still hold a depth of hmin, which is left out of the sum.
  for (int c = 1; c <= m.grid.ncells; ++c)
    if (m.flow.idry(c) == 1) v += static_cast<double>(m.grid.area(c)) * m.flow.h(c);
  return v;
}

}  // namespace hov::test
