#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "hydro/eddy_viscosity.h"
#include "hydro_fixtures.h"

namespace hov {
namespace {

using test::HydroModel;

// A telescoping patch with shear, a dry corner, shore cells and (with waves) wave
// fields; model `turbul`.
void sheared_patch(Model& m, int turbul, bool waves) {
  test::build_grid(m, test::refined_patch(true));
  FlowState& f = m.flow;
  const GridState& g = m.grid;
  f.turbul = turbul;
  f.cvisarea = g.areamean * f.cvishor * f.cvishor;
  f.cvisarea2 = f.cvisarea * f.cvisarea;
  for (int c = 1; c <= g.ncellsD; ++c) {
    const float x = g.x(c), y = g.y(c);
    f.h(c) = 1.0f + 0.02f * x;
    f.dux(c) = 0.001f * y;
    f.duy(c) = 0.002f * x;
    f.dvx(c) = -0.001f * x;
    f.dvy(c) = 0.0005f * y;
    f.ustar(c) = 0.02f + 0.0001f * x;
    f.cfrict(c) = 0.003f;
    f.uv(c) = 0.5f;
    f.drydist(c) = 0.5f * x;
    f.idry(c) = x + y < 35.0f ? 0 : 1;
  }
  for (int c = 1; c <= g.ncells; ++c) {
    int dry = 0;
    for (int k = 1; k <= g.ncface(c); ++k) dry += f.idry(g.cell2cell(c, k)) == 0;
    m.hydro.ishore(c) = f.idry(c) == 1 && dry >= 2 ? 1 : 0;
  }
  m.run.irunmode = RunMode::flow_alone;
  if (waves) {
    m.run.irunmode = RunMode::flow_with_waves;
    m.steer.waveh.assign(g.ncellsD, 1.0f);
    m.steer.waveob.assign(g.ncellsD, 0.3f);
    m.steer.wavediss.assign(g.ncellsD, 50.0f);
  }
}

TEST(EddyViscosity, SameWithOneAndFourThreadsForEveryModel) {
  for (bool waves : {false, true}) {
    for (int model = 0; model <= 5; ++model) {
      Array1<float> vis[2];
      Array2<float> visk[2];
      for (int run = 0; run < 2; ++run) {
        HydroModel t;
        threads::set_count(run == 0 ? 1 : 4);
        sheared_patch(t.m, model, waves);
        EDDYVIS(t.m);
        vis[run] = t.m.flow.vis;
        visk[run] = t.m.flow.visk;
        threads::set_count(1);
      }
      EXPECT_EQ(vis[0].storage(), vis[1].storage()) << "model " << model << " waves " << waves;
      EXPECT_EQ(std::memcmp(visk[0].data(), visk[1].data(), sizeof(float) * visk[0].size()), 0) << "model " << model;
    }
  }
}

TEST(EddyViscosity, ConstantModelEverywhere) {
  HydroModel t;
  sheared_patch(t.m, 0, true);
  t.m.flow.visconst = 0.7f;
  EDDYVIS(t.m);
  for (float v : t.m.flow.vis.storage()) EXPECT_EQ(v, 0.7f);
  const GridState& g = t.m.grid;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) EXPECT_EQ(t.m.flow.visk(c, k), 0.7f);
}

TEST(EddyViscosity, ModelValuesAwayFromDryLand) {
  HydroModel t;
  Model& m = t.m;
  sheared_patch(m, 5, false);
  FlowState& f = m.flow;
  f.idry.fill(1);
  m.hydro.ishore.fill(0);
  const int c = test::cell_at(m, 50, 90);  // interior, regular
  for (int model = 1; model <= 5; ++model) {
    f.turbul = model;
    EDDYVIS(m);
    const float h = f.h(c), bot = f.cvisbot * f.ustar(c) * h;
    const float s2 = 2 * f.dux(c) * f.dux(c) + 2 * f.dvy(c) * f.dvy(c) + std::pow(f.duy(c) + f.dvx(c), 2.0f);
    const float l = f.vonkarman * std::min(f.drydist(c), f.cvishor * h);
    const float want[6] = {0.0f,
                           f.cvisbot * 0.003f * 0.5f * h + f.visconst,
                           bot + f.visconst,
                           std::sqrt(bot * bot + f.cvisarea2 * s2) + f.visconst,
                           std::sqrt(bot * bot + l * l * l * l * s2) + f.visconst,
                           bot + f.visconst + f.cvisarea * std::sqrt(s2)};
    EXPECT_NEAR(f.vis(c), std::min(want[model], f.vismax), 1e-5f * want[model]) << "model " << model;
  }
  // The upper limit.
  f.turbul = 2;
  f.ustar.fill(1000.0f);
  EDDYVIS(m);
  EXPECT_EQ(f.vis(c), f.vismax);
}

// A wet cell next to a dry or a ghost cell takes visconst plus the mean excess of its
// neighbours on the far side; a dry cell takes what its highest-numbered wet neighbour
// computes for the face between them.
TEST(EddyViscosity, DryNeighbourPass) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(4, 5, 10.0));  // the middle row: cells 9..12
  FlowState& f = m.flow;
  f.turbul = 2;
  f.visconst = 0.01f;
  f.h.fill(1.0f);
  for (int c = 1; c <= 20; ++c) f.ustar(c) = 0.1f * c;
  f.idry(9) = 0;
  EDDYVIS(m);
  const auto formula = [&](int c) { return f.cvisbot * 0.1f * c + 0.01f; };
  EXPECT_FLOAT_EQ(f.vis(10), formula(11));  // dry to the west: from cell 11 to the east
  EXPECT_FLOAT_EQ(f.vis(9), formula(17));   // from cell 13, north of 9: its own far side
  // Cell 12 borders a ghost cell to the east: it takes cell 11's value, and so does the ghost.
  EXPECT_FLOAT_EQ(f.vis(12), formula(11));
  EXPECT_FLOAT_EQ(f.vis(m.grid.cell2cell(12, 2)), formula(11));
}

}  // namespace
}  // namespace hov
