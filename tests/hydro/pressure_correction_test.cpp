// The pressure correction, flux and velocity correction and momentum boundaries
// through the real flow step on closed basins.
#include <gtest/gtest.h>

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

// A closed basin whose level is tilted 0.1 m over its length along x, bed at −5 m,
// momentum without advection and diffusion (scheme NONE) and without friction: each
// step the pressure correction must close continuity to the solver's tolerance while
// the tilt drives water toward the low end; no water enters or leaves.
TEST(PressureCorrection, ClosedBasinWithATiltedLevelConservesWater) {
  struct Case {
    const char* name;
    std::vector<test::Rect> cells;
    double length;
  };
  const Case cases[] = {{"6 x 3 cells of 10 m", test::cartesian_cells(6, 3, 10.0), 60.0},
                        {"refined patch", test::refined_patch(true), 120.0}};
  for (const Case& cs : cases) {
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

}  // namespace
}  // namespace hov
