// The flow-to-wave transfer: currents turned into the wave grid's axes, the water
// level by the three methods, dry and extrapolated nodes, and the moving bed.
#include "steering/flow_to_wave.h"

#include <gtest/gtest.h>

#include <cmath>

#include "steering/flow_to_wave_coefficients.h"
#include "steering_grids.h"

namespace hov {
namespace {

// A flow grid of 4 x 4 cells of 10 m, level 0.3 m, current (0.3, 0.1) m/s, and a wave
// grid whose columns 1-2 lie west of it (x = -40, -30 m), whose others cover it.
struct Transfer : test::SteeringModel {
  explicit Transfer(bool boundary = true) : SteeringModel(4, 4, 10.0) {
    test::place_wave_grid(m, test::widths(7, 10.0f), test::widths(4, 10.0f), {0, 0, 0, 0, -45.0, 0.0}, 4.0f);
    if (boundary) {
      m.bnd.nwsebnd = 1;  // the west column as a water-level boundary
      m.bnd.iwsebnd_ptr.assign(2, 0, 0);
      m.bnd.iwsebnd_ptr(1) = 4;
      m.bnd.iwsebnd_cell.assign(4);
      for (int j = 1; j <= 4; ++j) m.bnd.iwsebnd_cell(j) = (j - 1) * 4 + 1;
    }
    m.steer.iextrapfl = 1;
    m.steer.extrapfl = 40.0f;
    INTPCOEF_FLWAV(m);
    FlowState& f = m.flow;
    for (int c = 1; c <= m.grid.ncellsD; ++c) {
      f.u(c) = 0.3f;
      f.v(c) = 0.1f;
      f.p(c) = 0.3f * f.grav;
    }
    m.steer.tide1 = 0.2f;
    m.steer.tide2 = 0.5f;
  }
};

TEST(FlowToWave, TheThreeWaterLevelMethodsGiveTheStatedLevels) {
  struct Case {
    int method;
    float covered, extrapolated;  // level at a covered node and at an extrapolated one
    const char* lines;
  };
  const Case cases[] = {
      {3, 0.6f, 0.6f, "    wse2=tide2+wse1-tide1\n    tide1= 0.2 tide2= 0.5\n"},
      {2, 0.5f, 0.5f, "    wse2=tide2= 0.5\n"},
      {1, 0.3f, 0.3f, "    wse2=wse1\n"},
  };
  for (const Case& c : cases) {
    Transfer t;
    t.m.run.iwsemeth = c.method;
    FLOW_TO_WAVE(t.m);
    const SteeringState& s = t.m.steer;
    // Node (2, 2) at (-30, 15) is extrapolated from cell 5 (35 m, taper 0.5 + 0.5 cos(35 pi/40)),
    // node (5, 2) at (0, 15) lies on the west edge, node (6, 3) at (10, 25) in a quad.
    ASSERT_EQ(s.iflwav(2, 2, 0), 0);
    ASSERT_EQ(s.iflwav(6, 3, 0), 4);
    EXPECT_FLOAT_EQ(s.etawav(6, 3), c.covered);
    EXPECT_FLOAT_EQ(s.etawav(2, 2), c.extrapolated);
    EXPECT_FLOAT_EQ(t.m.wave.etain(6, 3), c.covered);
    EXPECT_FLOAT_EQ(t.m.wave.etain(2, 2), c.extrapolated);
    const std::string out = t.console();
    EXPECT_NE(out.find(std::string("\n Starting flow-to-wave interpolation\n") + c.lines +
                       " Flow-to-wave interpolation complete\n\n"),
              std::string::npos)
        << out;
    EXPECT_NE(t.diag().find(c.lines), std::string::npos) << t.diag();
  }
}

TEST(FlowToWave, CurrentsAreTurnedIntoTheWaveGridAndTaperedWhenExtrapolated) {
  for (const double turn : {0.0, 90.0}) {
    Transfer t;
    t.m.run.iwsemeth = 1;
    t.m.wave.azimuth = static_cast<float>(-turn);  // the wave grid's axes turned against the flow grid's
    FLOW_TO_WAVE(t.m);
    const SteeringState& s = t.m.steer;
    // anglefl - azimuth = turn: (u, v) stays, or becomes (-v, u) at 90 degrees.
    const float ue = turn == 0.0 ? 0.3f : -0.1f, ve = turn == 0.0 ? 0.1f : 0.3f;
    EXPECT_NEAR(s.uwav(6, 3), ue, 1e-6f);
    EXPECT_NEAR(s.vwav(6, 3), ve, 1e-6f);
    const float w = s.wflwav(2, 2, 1);
    EXPECT_NEAR(w, 0.5 + 0.5 * std::cos(35.0 * M_PI / 40.0), 1e-5);
    EXPECT_NEAR(s.uwav(2, 2), w * ue, 1e-6f);
    EXPECT_NEAR(s.vwav(2, 2), w * ve, 1e-6f);
    EXPECT_EQ(t.m.wave.uin(2, 2), s.uwav(2, 2));
    EXPECT_EQ(t.m.wave.vin(6, 3), s.vwav(6, 3));
    EXPECT_FALSE(t.m.wave.depin_moving);
  }
}

TEST(FlowToWave, DryNodesHandNothingAndTheDryingDepthCountsAsWet) {
  Transfer t;
  t.m.run.iwsemeth = 3;
  WaveState& w = t.m.wave;
  const float hmin = t.m.flow.hmin;
  w.depin(6, 3) = hmin - 0.3f - 1e-4f;  // level 0.3: just below the drying depth
  w.depin(6, 2) = hmin - 0.3f + 1e-4f;  // just above
  w.depin(2, 2) = hmin;                 // no stencil, depth at the drying depth: neither dry nor extrapolated
  FLOW_TO_WAVE(t.m);
  const SteeringState& s = t.m.steer;
  EXPECT_EQ(s.uwav(6, 3), 0.0f);
  EXPECT_EQ(s.vwav(6, 3), 0.0f);
  EXPECT_EQ(s.etawav(6, 3), 0.0f);
  EXPECT_EQ(s.depwav(6, 3), w.depin(6, 3));
  EXPECT_FLOAT_EQ(s.etawav(6, 2), 0.6f);
  EXPECT_NEAR(s.uwav(6, 2), 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(s.etawav(2, 2), 0.3f);  // the shift tide2 - tide1 alone
  EXPECT_EQ(s.uwav(2, 2), 0.0f);
}

// With a moving bed the depths on the wave grid follow -zb, and reach the wave model
// where the stencil's wetted weight exceeds 0.95.
TEST(FlowToWave, AMovingBedReachesTheWaveModelWhereTheStencilIsNearlyAllWet) {
  test::SteeringModel t(4, 4, 10.0);
  // Nodes at x = 10, 20 m and y = 5.8, 7.0 m: in the quads of cells 1 and 2 with ax 0.5 and
  // ay 0.08 and 0.2, so cell 1's dry north neighbour (cell 5) leaves 0.96 and 0.9 of the
  // weight of column 1 wet; column 2 is all wet.
  std::vector<float> dy = {1.6f, 0.8f};
  test::place_wave_grid(t.m, test::widths(2, 10.0f), dy, {0, 0, 0, 0, 5.0, 5.0}, 4.0f);
  INTPCOEF_FLWAV(t.m);
  Model& m = t.m;
  m.sed.lsediment = true;
  m.run.iwsemeth = 1;
  m.sed.zb0.assign(m.grid.ncellsD, 0.0f);
  m.steer.depwav0 = m.wave.depin;
  for (int c = 1; c <= m.grid.ncellsD; ++c) {
    m.flow.zb(c) = -(5.0f + 0.01f * m.grid.x(c));
    m.sed.zb0(c) = -5.0f;
    m.steer.wetwav(c) = c == 5 ? 0.0f : 1.0f;
  }
  FLOW_TO_WAVE(m);
  const SteeringState& s = m.steer;
  for (int i = 1; i <= 2; ++i) {
    const float depth = 5.0f + 0.01f * 10.0f * static_cast<float>(i);
    EXPECT_NEAR(s.covwav(i, 1), i == 1 ? 0.96f : 1.0f, 1e-5f);
    EXPECT_NEAR(s.covwav(i, 2), i == 1 ? 0.90f : 1.0f, 1e-5f);
    EXPECT_NEAR(s.depwav(i, 1), depth, 1e-5f);
    EXPECT_NEAR(s.depwav(i, 2), depth, 1e-5f);
    EXPECT_NEAR(m.wave.depin(i, 1), depth, 1e-5f);
    if (i == 1) {
      EXPECT_EQ(m.wave.depin(i, 2), 4.0f);
    } else {
      EXPECT_NEAR(m.wave.depin(i, 2), depth, 1e-5f);
    }
  }
  EXPECT_TRUE(m.wave.depin_moving);
}

TEST(FlowToWave, AMovingBedLowersExtrapolatedNodesAndNodesWithoutStencilKeepTheirStartDepth) {
  for (const bool boundary : {true, false}) {
    Transfer t(boundary);
    Model& m = t.m;
    m.sed.lsediment = true;
    m.run.iwsemeth = 1;
    m.sed.zb0.assign(m.grid.ncellsD, -5.0f);
    m.steer.depwav0 = m.wave.depin;
    m.steer.depwav0(2, 2) = 4.5f;
    for (int c = 1; c <= m.grid.ncellsD; ++c) {
      m.flow.zb(c) = -5.3f;  // 0.3 m eroded
      m.steer.wetwav(c) = 1.0f;
    }
    FLOW_TO_WAVE(m);
    const SteeringState& s = m.steer;
    const float w = boundary ? s.wflwav(2, 2, 1) : 0.0f;
    EXPECT_NEAR(s.depwav(2, 2), 4.5f + 0.3f * w, 1e-5f);
    EXPECT_EQ(s.covwav(2, 2), 0.0f);
    EXPECT_EQ(m.wave.depin(2, 2), 4.0f);  // an extrapolated node's depth does not reach the wave model
    EXPECT_NEAR(m.wave.depin(6, 3), 5.3f, 1e-5f);
  }
}

// A cross-shore string means the coast goes on unchanged beyond it: a node beside it
// gets its cell's current, level and (with a moving bed) bed as they are, while a node
// offshore of the water-level boundary keeps the taper. A flow grid of 4 x 4 cells of
// 10 m, the west column a water-level boundary, the south row a cross-shore string; wave
// nodes every 10 m from (-35, -15) m, depth 4 m; D = 40 m.
TEST(FlowToWave, ANodeBesideACrossShoreStringTakesItsCellAsItIs) {
  test::SteeringModel t(4, 4, 10.0);
  Model& m = t.m;
  test::place_wave_grid(m, test::widths(7, 10.0f), test::widths(6, 10.0f), {0, 0, 0, 0, -40.0, -20.0}, 4.0f);
  BoundaryState& b = m.bnd;
  b.nwsebnd = 1;
  b.iwsebnd_ptr.assign(2, 0, 0);
  b.iwsebnd_ptr(1) = 4;
  b.iwsebnd_cell.assign(4);
  for (int j = 1; j <= 4; ++j) b.iwsebnd_cell(j) = (j - 1) * 4 + 1;
  b.ncsbnd = 1;
  b.icsbnd_ptr.assign(2, 0, 0);
  b.icsbnd_ptr(1) = 4;
  b.icsbnd_cell.assign(4);
  b.icsbnd_dir.assign(4, 3);  // south faces
  for (int i = 1; i <= 4; ++i) b.icsbnd_cell(i) = i;
  m.steer.iextrapfl = 1;
  m.steer.extrapfl = 40.0f;
  INTPCOEF_FLWAV(m);
  m.run.iwsemeth = 1;
  m.sed.lsediment = true;
  m.sed.zb0.assign(m.grid.ncellsD, -5.0f);
  m.steer.depwav0 = m.wave.depin;
  FlowState& f = m.flow;
  for (int c = 1; c <= m.grid.ncellsD; ++c) {
    f.u(c) = 0.1f + 0.01f * static_cast<float>(c);
    f.v(c) = 0.05f;
    f.p(c) = (0.3f + 0.001f * static_cast<float>(c)) * f.grav;
    f.zb(c) = -(5.0f + 0.01f * m.grid.x(c));  // the bed lowered 0.01 x since the start
    m.steer.wetwav(c) = 1.0f;
  }
  FLOW_TO_WAVE(m);
  const SteeringState& s = m.steer;
  // Node (6, 1) at (15, -15) m lies 20 m south of cell 2, beside the string.
  ASSERT_EQ(s.iflwav(6, 1, 1), 2);
  EXPECT_FLOAT_EQ(s.uwav(6, 1), f.u(2));
  EXPECT_FLOAT_EQ(s.vwav(6, 1), f.v(2));
  EXPECT_FLOAT_EQ(s.etawav(6, 1), f.p(2) / f.grav);
  EXPECT_EQ(s.covwav(6, 1), 1.0f);
  EXPECT_FLOAT_EQ(s.depwav(6, 1), 5.15f);
  EXPECT_FLOAT_EQ(m.wave.depin(6, 1), 5.15f);
  // Node (2, 4) at (-25, 15) m lies 30 m offshore of cell 5, the water-level boundary's.
  ASSERT_EQ(s.iflwav(2, 4, 1), 5);
  const float w = s.wflwav(2, 4, 1);
  EXPECT_NEAR(w, 0.5 + 0.5 * std::cos(30.0 * M_PI / 40.0), 1e-5);
  EXPECT_NEAR(s.uwav(2, 4), w * f.u(5), 1e-6f);
  EXPECT_FLOAT_EQ(s.etawav(2, 4), f.p(5) / f.grav);
  EXPECT_EQ(s.covwav(2, 4), 0.0f);
  EXPECT_EQ(m.wave.depin(2, 4), 4.0f);
}

// The flow-grid smoothing on 3 x 3 cells of 10 m, f = x + 3y at the centres: every cell
// averages itself with its wet active neighbours; a dry cell is smoothed but not used,
// ghost cells are neither used nor changed, and no pass leaves the field as it is.
TEST(SmoothFlowgridVar, AveragesEachCellWithItsWetActiveNeighbours) {
  test::SteeringModel t(3, 3, 10.0);
  Model& m = t.m;
  const GridState& g = m.grid;
  Array1<float> f(g.ncellsD, 0.0f);
  m.flow.idry.assign(g.ncellsD, 1);
  auto at = [&](double x, double y) {
    for (int c = 1; c <= g.ncells; ++c)
      if (std::abs(g.x(c) - x) < 1e-6 && std::abs(g.y(c) - y) < 1e-6) return c;
    ADD_FAILURE() << "no cell at " << x << " " << y;
    return 1;
  };
  auto reset = [&] {
    for (int c = 1; c <= g.ncellsD; ++c) f(c) = c <= g.ncells ? static_cast<float>(g.x(c) + 3.0 * g.y(c)) : 1000.0f;
  };
  for (const int npass : {0, -1}) {
    reset();
    const Array1<float> before = f;
    SMOOTH_FLOWGRID_VAR(m, f, npass);
    for (int c = 1; c <= g.ncellsD; ++c) EXPECT_EQ(f(c), before(c)) << npass;
  }
  reset();
  SMOOTH_FLOWGRID_VAR(m, f, 1);
  EXPECT_FLOAT_EQ(f(at(15, 15)), 60.0f);          // (60 + 50 + 70 + 30 + 90) / 5: linear kept inside
  EXPECT_FLOAT_EQ(f(at(5, 5)), 100.0f / 3.0f);    // (20 + 30 + 50) / 3
  EXPECT_FLOAT_EQ(f(at(25, 25)), 260.0f / 3.0f);  // (100 + 90 + 70) / 3
  for (int c = g.ncells + 1; c <= g.ncellsD; ++c) EXPECT_EQ(f(c), 1000.0f) << c;

  m.flow.idry(at(5, 15)) = 0;  // the west middle cell dry
  reset();
  SMOOTH_FLOWGRID_VAR(m, f, 1);
  EXPECT_FLOAT_EQ(f(at(15, 15)), 62.5f);  // (60 + 70 + 30 + 90) / 4
  EXPECT_FLOAT_EQ(f(at(5, 15)), 52.5f);   // (50 + 20 + 80 + 60) / 4: the dry cell itself counts
  EXPECT_FLOAT_EQ(f(at(5, 5)), 25.0f);    // (20 + 30) / 2

  // Two passes: the second works on the first's values.
  reset();
  Array1<float> once = f;
  SMOOTH_FLOWGRID_VAR(m, once, 1);
  SMOOTH_FLOWGRID_VAR(m, once, 1);
  SMOOTH_FLOWGRID_VAR(m, f, 2);
  for (int c = 1; c <= g.ncellsD; ++c) EXPECT_EQ(f(c), once(c)) << c;
}

}  // namespace
}  // namespace hov
