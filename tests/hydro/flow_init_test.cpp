/*
 * Checks what FLOW_INIT derives from the settings: friction measures, clock and ramp, start
 * fields, turbulence model, iteration limits, bed-slope factor and thread count. Each test builds
 * a small Cartesian grid, sets a few inputs on the model, calls FLOW_INIT and compares the fields
 * it leaves behind. Models are mostly built afresh, because the call overwrites its own inputs and
 * a second call would start from completed values. The thread count outlives a model, so the test
 * that changes it has to put it back.
 */
#include "hydro/flow_init.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/cartesian_grid.h"
#include "core/face_geometry.h"
#include "core/friction.h"
#include "hydro/face_gradients.h"
#include "model.h"
#include "platform/threads.h"
#include "support/grid_fixtures.h"
#include "support/test_model.h"

namespace hov {
namespace {

using test::TestModel;

// An all-active Cartesian grid of ni x nj cells of 10 m, with its face geometry.
void build_grid(Model& m, int ni, int nj, float depth = 10.0f) {
  test::CartesianLayout c;
  for (int i = 1; i <= ni; ++i) c.coordi.push_back(10.0 * i);
  for (int j = 1; j <= nj; ++j) c.coordj.push_back(10.0 * j);
  // Type 1 throughout makes every cell active, so ni x nj is also ncells.
  c.celltype.assign(static_cast<std::size_t>(ni * nj), 1);
  c.depth.assign(static_cast<std::size_t>(ni * nj), depth);
  build_cartesian_grid(m, test::cart_records(c));
  FACEGEOM_SETUP(m);
  m.run.dtime = 60.0f;
  // Ghost cells get the depth too, because the friction and start-value checks run up to ncellsD.
  for (int i = 1; i <= m.grid.ncellsD; ++i) m.flow.h(i) = depth;
}

TEST(FlowInit, DerivesTheFrictionMeasuresNotGiven) {
  // cd, n = 0.025 and z0 describe the same roughness at a depth of 10 m. Whichever of them a case
  // supplies, FLOW_INIT must therefore arrive at the same three numbers. The z0 of 1e-5 in the
  // other cases is a start value that has to be replaced.
  const float cd = drag_from_manning(0.025f, 10.0f, 9.81f, 1e-15f);
  const float z0 = roughness_from_drag(cd, 10.0f);
  struct Case {
    int type;
    float cfrict, cmann, z0, fricconst;
  };
  const Case cases[] = {
      {1, cd, 0.0f, 1e-5f, 0.0f},      // drag coefficient given
      {2, 0.0f, 0.025f, 1e-5f, 0.0f},  // Manning's n given
      {3, 0.0f, 0.0f, z0, 0.0f},       // roughness height given
      {4, 0.0f, 0.0f, 1e-5f, cd},      // linear constant
  };
  for (const Case& c : cases) {
    TestModel t;
    Model& m = t.m;
    build_grid(m, 3, 2);
    m.flow.ifrictype = static_cast<FrictionType>(c.type);
    m.flow.fricconst = c.fricconst;
    m.flow.cfrict.fill(c.cfrict);
    m.flow.cmann.fill(c.cmann);
    m.flow.z0.fill(c.z0);
    FLOW_INIT(m);
    for (int i = 1; i <= m.grid.ncellsD; ++i) {
      EXPECT_NEAR(m.flow.cfrict(i), cd, 1e-8f) << "type " << c.type;
      EXPECT_NEAR(m.flow.cmann(i), 0.025f, 1e-7f) << "type " << c.type;
      // The tolerance is relative to z0, unlike the absolute ones above.
      EXPECT_NEAR(m.flow.z0(i), z0, 1e-6f * z0) << "type " << c.type;
    }
  }
  // Any other type derives nothing.
  TestModel t;
  build_grid(t.m, 2, 2);
  t.m.flow.ifrictype = FrictionType::none;
  t.m.flow.cmann.fill(0.03f);
  FLOW_INIT(t.m);
  EXPECT_EQ(t.m.flow.cmann(1), 0.03f);
  EXPECT_EQ(t.m.flow.cfrict(1), 0.0f);
  // z0 was not set here, so this is the model's default surviving the call.
  EXPECT_EQ(t.m.flow.z0(1), 1e-5f);
}

TEST(FlowInit, ClockRampCoriolisAndStartValues) {
  TestModel t;
  Model& m = t.m;
  build_grid(m, 3, 2);
  m.flow.stime = 7200.0f;
  m.flow.avglat = 45.0f;
  m.run.rampdur = 0.0f;  // becomes one time step
  // Velocities and pp get nonzero values so that the checks below can tell a reset from a field
  // that was zero anyway; p must survive and be copied to p1.
  m.flow.u.fill(1.0f);
  m.flow.v.fill(2.0f);
  m.flow.p.fill(3.0f);
  m.flow.pp.fill(4.0f);
  m.run.ntime = 9;
  FLOW_INIT(m);
  // One 60 s step is 60/3600 h, about 0.0167 h. The ramp is then a single step long and its factor
  // is already 1 at the start.
  EXPECT_FLOAT_EQ(m.run.rampdur, 60.0f / 3600.0f);
  EXPECT_EQ(m.flow.nramp, 1);
  EXPECT_EQ(m.run.ramp, 1.0f);
  // The clock starts at stime, 7200 s or 2 h, while the step counter goes back from 9 to 0.
  EXPECT_EQ(m.run.timesec, 7200.0);
  EXPECT_EQ(m.run.timehrs, 2.0);
  // Twice the earth's rotation rate times the sine of the latitude; sin 45° is sqrt(0.5), which
  // gives about 1.03e-4 per second.
  EXPECT_NEAR(m.flow.fcoriolis, 2.0 * 7.2722054e-5 * std::sqrt(0.5), 1e-10);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    EXPECT_EQ(m.flow.u(i), 0.0f);
    EXPECT_EQ(m.flow.v1(i), 0.0f);
    EXPECT_EQ(m.flow.pp(i), 0.0f);
    EXPECT_EQ(m.flow.p1(i), 3.0f);
    EXPECT_EQ(m.flow.h1(i), 10.0f);
  }
  ASSERT_EQ(m.flow.us.size(), m.grid.ncellsD);
  EXPECT_EQ(m.flow.vs(m.grid.ncellsD), 0.0f);
  EXPECT_EQ(m.solver.rnorm0(5), 1e10f);
  EXPECT_EQ(m.run.ntime, 0);
  EXPECT_EQ(m.solver.isolvstat, 1);
  // The cell area of 10 x 10 m times 0.2 squared, which is 4.
  EXPECT_FLOAT_EQ(m.flow.cvisarea, 100.0f * 0.2f * 0.2f);
  EXPECT_TRUE(m.flow.frict1.empty());  // no bed-slope card

  // A ramp of one hour at a 60 s step: 60 steps, starting at 0.
  TestModel t2;
  build_grid(t2.m, 2, 2);
  t2.m.run.rampdur = 1.0f;
  FLOW_INIT(t2.m);
  EXPECT_EQ(t2.m.flow.nramp, 60);
  EXPECT_EQ(t2.m.run.ramp, 0.0f);
}

TEST(FlowInit, SubgridTurbulenceWithoutHorizontalCoefficientRunsParabolic) {
  // With cvishor at 0, models 3, 4 and 5 all fall back to model 2.
  for (const int model : {3, 4, 5}) {
    TestModel t;
    build_grid(t.m, 2, 2);
    t.m.flow.turbul = model;
    t.m.flow.cvishor = 0.0f;
    FLOW_INIT(t.m);
    EXPECT_EQ(t.m.flow.turbul, 2);
  }
  // With cvishor left at its default, model 5 stays, so it is the zero coefficient and not the
  // model number that triggers the fallback.
  TestModel t;
  build_grid(t.m, 2, 2);
  t.m.flow.turbul = 5;
  FLOW_INIT(t.m);
  EXPECT_EQ(t.m.flow.turbul, 5);
}

TEST(FlowInit, SolverLimitsBySolverAndCellCount) {
  struct Case {
    int nsolv;
    FixedArray1<int, 5> itlim;
    int maxit_small, maxit_25000;
  };
  // Each row gives the solver, its five inner limits, and the outer limit for 9 and for 25000
  // cells. The larger grid adds 5 outer iterations for solvers 1 and 2, and 2 for solvers 3 to 5.
  const Case cases[] = {
      {1, {100, 30, 30, 15, 15}, 30, 35}, {2, {80, 20, 20, 15, 15}, 30, 35}, {3, {15, 5, 5, 5, 5}, 20, 22},
      {4, {20, 5, 5, 3, 2}, 20, 22},      {5, {20, 5, 5, 3, 2}, 20, 22},
  };
  TestModel big;
  build_grid(big.m, 250, 100);
  ASSERT_EQ(big.m.grid.ncells, 25000);
  for (const Case& c : cases) {
    TestModel t;
    build_grid(t.m, 3, 3);
    t.m.flow.nsolv = static_cast<MatrixSolver>(c.nsolv);
    FLOW_INIT(t.m);
    EXPECT_EQ(t.m.solver.itlim, c.itlim) << c.nsolv;
    EXPECT_EQ(t.m.flow.itlim0, c.itlim) << c.nsolv;
    EXPECT_EQ(t.m.flow.maxit, c.maxit_small) << c.nsolv;
    big.m.flow.nsolv = static_cast<MatrixSolver>(c.nsolv);
    // The large model is reused, and nonzero limits count as given. Without clearing them, a later
    // solver would keep the limits completed for the one before it.
    big.m.flow.itlim0 = {};
    big.m.flow.maxit0 = 0;
    FLOW_INIT(big.m);
    EXPECT_EQ(big.m.flow.maxit, c.maxit_25000) << c.nsolv;
  }
  // Iteration cards (which set the flow state's itlim0) keep their values for
  // equations 1-3 and the outer limit; equations 4 and 5 always take the solver's.
  // The solvers' working limits start from the completed flow-state limits.
  TestModel t;
  build_grid(t.m, 3, 3);
  t.m.flow.nsolv = MatrixSolver::gmres;
  // Traced for gmres, whose own limits are 20, 5, 5, 3, 2: the given 50 and 7 stay, the 0 is
  // filled with 5, and both 9s are replaced by 3 and 2. The given outer limit of 12 stays instead
  // of 20.
  t.m.flow.itlim0 = {50, 7, 0, 9, 9};
  t.m.solver.itlim = {1, 1, 1, 1, 1};
  t.m.flow.maxit0 = 12;
  t.m.flow.maxit = 12;
  FLOW_INIT(t.m);
  EXPECT_EQ(t.m.solver.itlim, (FixedArray1<int, 5>{50, 7, 5, 3, 2}));
  EXPECT_EQ(t.m.flow.itlim0, t.m.solver.itlim);
  EXPECT_EQ(t.m.flow.maxit, 12);
}

// The gradient the implicit hydrodynamics gives a four-faced cell with wet
// neighbours: (east - west face value)/dx, (north - south face value)/dy, face
// values interpolated with fintp.
void four_face_gradient(const Model& m, int i, const Array1<float>& phi, float& gx, float& gy) {
  const GridState& g = m.grid;
  // fintp is the neighbour's weight: 0 gives the cell's own value, 1 the neighbour's, and 0.5
  // between values 1 and 3 gives 2. Using k as the side works only for cells with one face per
  // side, numbered north, east, south, west.
  auto face = [&](int k) { return (1.0f - g.fintp(i, k)) * phi(i) + g.fintp(i, k) * phi(g.cell2cell(i, k)); };
  gx = (face(2) - face(4)) / g.dx(i);
  gy = (face(1) - face(3)) / g.dy(i);
}

TEST(FlowInit, BedSlopeFactorOnAPlaneBed) {
  TestModel t;
  Model& m = t.m;
  build_grid(m, 5, 4);
  const float a = 0.03f, b = -0.04f;
  // The plane extends over the ghost cells as well, since the gradient of an edge cell reads them.
  for (int i = 1; i <= m.grid.ncellsD; ++i) m.flow.zb(i) = a * m.grid.x(i) + b * m.grid.y(i);
  Array1<float> frict1;
  bed_slope_factor(m, four_face_gradient, frict1);
  const GridState& g = m.grid;
  ASSERT_EQ(frict1.size(), g.ncellsD);
  for (int i = 1; i <= g.ncells; ++i) {
    // Centres lie at 5, 15, 25 and so on, so this selects x = 15 to 35 and y = 15 to 25, six cells
    // with no ghost neighbour. There the factor is sqrt(1 + 0.0009 + 0.0016), about 1.00125; edge
    // cells are only held to the lower bound of 1.
    const bool inner = g.x(i) > 10.0f && g.x(i) < 40.0f && g.y(i) > 10.0f && g.y(i) < 30.0f;
    if (inner) {
      EXPECT_NEAR(frict1(i), std::sqrt(1.0f + a * a + b * b), 1e-6f) << i;
    }
    EXPECT_GE(frict1(i), 1.0f);
  }
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) EXPECT_EQ(frict1(i), 1.0f);

  // The start-up derives frict1 with the implicit hydrodynamics' CELL_GRADIENT.
  m.flow.lbedslope = true;
  FLOW_INIT(m);
  Array1<float> expected;
  bed_slope_factor(m, CELL_GRADIENT, expected);
  ASSERT_EQ(m.flow.frict1.size(), g.ncellsD);
  // Exact equality is right here, because both sides come from the same routine with the same
  // gradient and bed.
  for (int i = 1; i <= g.ncellsD; ++i) EXPECT_EQ(m.flow.frict1(i), expected(i)) << i;
}

TEST(FlowInit, ThreadCountFromTheCards) {
  TestModel t;
  build_grid(t.m, 2, 2);
  t.m.flow.iwcstress = 3;  // a fit with coefficients
  t.m.flow.nthreads = 2;
  FLOW_INIT(t.m);
  EXPECT_EQ(threads::max_threads(), 2);
  // A thread count of 0 leaves the team size alone.
  TestModel t2;
  build_grid(t2.m, 2, 2);
  t2.m.flow.nthreads = 0;
  FLOW_INIT(t2.m);
  // The 2 is left over from the first model, because the count belongs to the process and not to
  // the Model; the reset to 1 below keeps it from reaching later tests.
  EXPECT_EQ(threads::max_threads(), 2);
  threads::set_count(1);
}

}  // namespace
}  // namespace hov
