// The pressure correction, flux and velocity correction and momentum boundaries
// through the real flow step on closed basins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flow_basin.h"
#include "hydro/step_recovery.h"
#include "hydro_fixtures.h"

namespace hov {
namespace {

using test::HydroModel;

// Largest continuity imbalance |Σk sign·cdflux + area·(p − p1)/(grav·dt)| over the wet
// active cells, and the largest storage term |area·(p − p1)/(grav·dt)| it compares with.
void continuity(const Model& m, double& imbalance, double& storage) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  imbalance = storage = 0.0;
  for (int c = 1; c <= g.ncells; ++c) {
    if (f.idry(c) != 1) continue;
    double out = 0.0;
    for (int k = 1; k <= g.ncface(c); ++k) out += FaceDirTable::sign(g.idirface(c, k)) * f.cdflux(c, k);
    const double st = g.area(c) * (static_cast<double>(f.p(c)) - f.p1(c)) / (f.grav * m.run.dtime);
    imbalance = std::max(imbalance, std::abs(out + st));
    storage = std::max(storage, std::abs(st));
  }
}

// Every face between two active cells holds one bit pattern in both slots: the
// outward fluxes seen from its two cells are exact negatives.
bool fluxes_antisymmetric(const Model& m) {
  const GridState& g = m.grid;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb > g.ncells) continue;
      const int kk = g.idjface(c, k);
      const float a = FaceDirTable::sign(g.idirface(c, k)) * m.flow.cdflux(c, k);
      const float b = FaceDirTable::sign(g.idirface(nb, kk)) * m.flow.cdflux(nb, kk);
      if (a != -b) return false;
    }
  return true;
}

// A basin grid of the table tests and its length along x, m.
struct BasinGrid {
  const char* name;
  std::vector<test::Rect> cells;
  double length;
};

// A closed basin whose level is tilted 0.1 m over its length along x, bed at −5 m,
// momentum without advection and diffusion (scheme NONE) and without friction: each
// step the pressure correction must close continuity to the solver's tolerance while
// the tilt drives water toward the low end; no water enters or leaves.
TEST(PressureCorrection, ClosedBasinWithATiltedLevelConservesWater) {
  const BasinGrid cases[] = {{"6 x 3 cells of 10 m", test::cartesian_cells(6, 3, 10.0), 60.0},
                        {"refined patch", test::refined_patch(true), 120.0}};
  for (const BasinGrid& cs : cases) {
    HydroModel t;
    Model& m = t.m;
    test::Basin b;
    b.cells = cs.cells;
    b.bed = [](double, double) { return -5.0; };
    const double L = cs.length;
    b.level = [L](double x, double) { return 0.1 * (x / L - 0.5); };
    test::build_basin(m, b);
    const double v0 = test::water_volume(m);
    const int high = test::cell_at(m, m.grid.x(1), m.grid.y(1));  // a west cell, below the mean
    const float p_start = m.flow.p(high);

    for (int step = 1; step <= 4; ++step) {
      test::flow_step(m);
      SCOPED_TRACE(std::string(cs.name) + ", step " + std::to_string(step));
      double imb, st;
      continuity(m, imb, st);
      EXPECT_GT(st, 0.0);
      EXPECT_LT(imb, 1e-5 * st);
      EXPECT_TRUE(fluxes_antisymmetric(m));
      EXPECT_NEAR(test::water_volume(m), v0, 1e-6 * v0);
      UPDATE(m);
    }
    // The low west end has risen.
    EXPECT_GT(m.flow.p(high), p_start) << cs.name;
    for (int c = 1; c <= m.grid.ncells; ++c) EXPECT_TRUE(std::isfinite(m.flow.u(c)));
  }
}

// A lake at rest with wet and dry beaches: the bed rises from −5 m in the middle to
// +1 m at the west and east ends, the level is 0 everywhere. Through 200 steps of the
// real flow step (HYBRID advection, Manning friction) nothing may move: |u|, |v| below
// 1e-5 m/s, the level of every wet cell stays 0, no cell changes state. The grids
// number dry cells both below (west) and above (east) their wet neighbours.
TEST(PressureCorrection, LakeAtRestWithDryBeachesStaysAtRest) {
  const BasinGrid cases[] = {{"12 x 3 cells of 50 m", test::cartesian_cells(12, 3, 50.0), 600.0},
                        {"refined patch, coarse cells first", test::refined_patch(true), 120.0},
                        {"refined patch, fine cells first", test::refined_patch(false), 120.0}};
  for (const BasinGrid& cs : cases) {
    SCOPED_TRACE(cs.name);
    HydroModel t;
    Model& m = t.m;
    test::Basin b;
    b.cells = cs.cells;
    const double L = cs.length;
    // zb = −5 m at the middle, rising linearly to +1 m at the westmost cell centres.
    double west = L;
    for (const test::Rect& r : cs.cells) west = std::min(west, 0.5 * (r.x0 + r.x1));
    const double reach = 0.5 * L - west;
    b.bed = [L, reach](double x, double) { return -5.0 + 6.0 * std::abs(x - 0.5 * L) / reach; };
    b.level = [](double, double) { return 0.0; };
    b.dtime = 30.0f;
    b.manning = 0.025f;
    b.ndsch = 1;
    test::build_basin(m, b);
    const GridState& g = m.grid;
    const FlowState& f = m.flow;
    const Array1<int> idry0 = f.idry;
    int dry_below = 0, dry_above = 0;  // dry cells numbered below / above a wet neighbour
    for (int c = 1; c <= g.ncells; ++c) {
      if (f.idry(c) == 1) continue;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int nb = g.cell2cell(c, k);
        if (nb > g.ncells || f.idry(nb) != 1) continue;
        (c < nb ? dry_below : dry_above)++;
      }
    }
    ASSERT_GT(dry_below, 0);
    ASSERT_GT(dry_above, 0);

    for (int step = 1; step <= 200; ++step) {
      test::run_flow_steps(m, 1);
      float umax = 0.0f, etamax = 0.0f;
      int changed = 0;
      for (int c = 1; c <= g.ncells; ++c) {
        changed += f.idry(c) != idry0(c);
        umax = std::max({umax, std::abs(f.u(c)), std::abs(f.v(c))});
        if (f.idry(c) == 1) etamax = std::max(etamax, std::abs(f.p(c) / f.grav));
      }
      ASSERT_EQ(changed, 0) << "step " << step;
      ASSERT_LT(umax, 1e-5f) << "step " << step;
      ASSERT_LT(etamax, 1e-6f) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace hov
