/*
 * The debug output writes the model's current fields as datasets with the suffix _Debug, one step
 * at the run's clock, apart from the regular solution datasets. It is reached here in three ways:
 * by a direct call, through the solver's hook when a solve meets a NaN, and from the divergence
 * stop of the flow step. Flow, wave and wind rows go to the solution file and sediment rows to the
 * sediment file, with the wave, wind and sediment rows depending on switches in the model. The
 * tests therefore fill the fields and set switches, clock and hook first, then look in the files
 * for which datasets exist and at which times. The cell dataset writers and the phi dump are
 * checked on their own.
 */
#include "output/debug_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "hydro/solver_dispatch.h"
#include "hydro/step_recovery.h"
#include "output/dataset_writers.h"
#include "output_fixture.h"
#include "platform/threads.h"
#include "support/cell_grid.h"
#include "support/expect_stop.h"
#include "support/h5_inspect.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

using test::field;
using test::OutputFixture;

// Rows 1 to 8 of the debug output: written whatever runs.
const char* const kFlowRows[] = {
    "Depth_Debug",          "Water_Elevation_Debug", "Current_Velocity_Debug", "Current_Magnitude_Debug",
    "Eddy_Viscosity_Debug", "Vx_Norm_Res_Debug",     "Vy_Norm_Res_Debug",      "Pres_Norm_Res_Debug"};

// A missing file counts as a missing dataset and is answered before any attempt to open it. Asking
// for Values means that a bare group of the same name is not enough.
bool has(const std::string& file, const std::string& dataset) {
  if (!std::filesystem::exists(file)) return false;
  test::RawH5File raw(file);
  return test::h5_exists(raw.id(), "Simulation/" + dataset + "/Values");
}

// Comparing this list with a single time checks two things at once: that there is exactly one
// step, and that it lies at the right clock.
std::vector<double> times(const std::string& file, const std::string& dataset) {
  test::RawH5File raw(file);
  return test::h5_read_doubles(raw.id(), "Simulation/" + dataset + "/Times");
}

// Every flow field of the fixture's 12 cells.
void flow_fields(Model& m) {
  FlowState& f = m.flow;
  for (auto* a : {&f.zb, &f.eta, &f.u, &f.v, &f.uv, &f.vis, &f.resnu, &f.resnv, &f.resnp}) *a = field(1.0f, 1.0f);
}

// A NaN in the U equation: the solver reports it and calls the debug output
// through its hook; the debug datasets get one step at the clock, and the
// solution dataset already in the file gains none.
TEST(DebugOutput, NanInTheUSolveWritesOneDebugStepAndNoSolutionStep) {
  threads::set_count(1);
  OutputFixture f;
  Model& m = f.m;
  test::make_cartesian_grid(m, 4, 3);
  // The grid has just been replaced, so the fixture's record table no longer fits it. Here record
  // r is cell r, with no empty records; entry 0 is unused.
  m.grid.grid2cell.assign(13, 0, 0);
  for (int r = 1; r <= 12; ++r) m.grid.grid2cell(r) = r;
  const int nd = m.grid.ncellsD;
  FlowState& fl = m.flow;
  for (auto* a : {&fl.zb, &fl.eta, &fl.u, &fl.v, &fl.uv, &fl.vis}) a->assign(nd, 0.5f);
  for (int i = 1; i <= 12; ++i)
    for (int k = 1; k <= 4; ++k) fl.acoef(i, k) = 1.0f;
  m.flow.nsolv = static_cast<MatrixSolver>(1);  // Gauss-Seidel
  m.flow.itlim0 = {20, 5, 5, 3, 2};
  // The solver state has its own copy of the iteration limits, so this line has to follow the one
  // that sets them in the flow state.
  m.solver.itlim = m.flow.itlim0;
  // The solvers do not call the output layer directly; this pointer is their way to it.
  m.solver.DEBUG_OUTPUT = &DEBUG_OUTPUT;
  m.run.timehrs = 1.5;
  // Two regular datasets get a step at 1.0 before the clock's 1.5. If the debug output wrote to
  // them by mistake, a second time would appear in the checks below.
  WRITE_SCALAR_DSET(m, m.run.solfile, "Simulation/", "Water_Elevation", fl.eta, "m", 1.0, kWetCells);
  WRITE_SCALAR_DSET(m, m.run.solfile, "Simulation/", "Vx_Norm_Res", fl.resnu, "none", 1.0, kWetCells);

  // One bad value, in cell 6, is enough to set off the debug output.
  fl.su(6) = std::numeric_limits<float>::quiet_NaN();
  Array1<float> u(nd, 0.0f);
  SOLVER(m, u, 2);
  // The failed solve returns to its caller instead of ending the run, and leaves isolvstat at 0.
  EXPECT_EQ(m.solver.isolvstat, 0);
  for (const char* d : kFlowRows) EXPECT_EQ(times(m.run.solfile, d), (std::vector<double>{1.5})) << d;
  EXPECT_EQ(times(m.run.solfile, "Water_Elevation"), (std::vector<double>{1.0}));
  EXPECT_EQ(times(m.run.solfile, "Vx_Norm_Res"), (std::vector<double>{1.0}));
  // Neither waves nor wind are switched on in this model, so their rows must be absent and not
  // merely empty.
  EXPECT_FALSE(has(m.run.solfile, "Wave_Height_Debug"));
  EXPECT_FALSE(has(m.run.solfile, "Wind_Stress_Debug"));
  test::RawH5File raw(m.run.solfile);
  // Depth is -zb; the residuals are written as they are, NaN included.
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Depth_Debug/Values")[0], -0.5);
}

TEST(DebugOutput, SedimentRowsGoToTheSedimentFile) {
  struct Case {
    bool singlesize;
    int ibedcomp;
    std::vector<std::string> percentiles;
  };
  // A single-size bed gets no percentiles. With several sizes, ibedcomp picks the pair written
  // beside D50: 2 gives D16 and D84, 6 gives D35 and D90.
  for (const Case& c : {Case{true, 1, {}}, Case{false, 2, {"D50_Debug", "D16_Debug", "D84_Debug"}},
                        Case{false, 6, {"D50_Debug", "D35_Debug", "D90_Debug"}}}) {
    SCOPED_TRACE(c.ibedcomp);
    OutputFixture f;
    Model& m = f.m;
    flow_fields(m);
    SedimentState& s = m.sed;
    s.lsediment = true;
    s.singlesize = c.singlesize;
    s.ibedcomp = c.ibedcomp;
    for (auto* a : {&s.Ct, &s.Ctstar, &s.qtx, &s.qty, &s.d50}) *a = field(0.001f, 0.0f);
    s.pbk.assign(12, 1, 1, 1.0f);  // one class of 0.1..0.4 mm for the percentiles
    s.dlim.assign(2, 0.0f);
    s.dlim(1) = 1e-4f;
    s.dlim(2) = 4e-4f;
    s.dlimlog.assign(2, 0.0f);
    // The logarithms are held beside the limits and have to match them: about -9.21 for 1e-4 and
    // -7.82 for 4e-4.
    for (int k = 1; k <= 2; ++k) s.dlimlog(k) = std::log(s.dlim(k));
    m.out.outgroup(kSedGroup).file = "bay_sed.h5";  // inactive group: in the card folder all the same
    DEBUG_OUTPUT(m);
    const std::string sed = f.file("bay_sed.h5");
    for (const char* d : {"Concentration_Debug", "Capacity_Debug", "Total_Sediment_Transport_Debug"})
      EXPECT_TRUE(has(sed, d)) << d;
    for (const char* d : {"Concentration", "Capacity", "Total_Sediment_Transport"}) EXPECT_FALSE(has(sed, d)) << d;
    for (const char* d : {"D50_Debug", "D16_Debug", "D84_Debug", "D35_Debug", "D90_Debug"}) {
      // All five percentile names are tried in every case, so a dataset too many fails the test
      // just as one too few does.
      const bool want = std::find(c.percentiles.begin(), c.percentiles.end(), d) != c.percentiles.end();
      EXPECT_EQ(has(sed, d), want) << d;
    }
    // The flow rows of the same call go to the solution file; the sediment rows must not be
    // repeated there.
    EXPECT_FALSE(has(m.run.solfile, "Concentration_Debug"));
  }
}

TEST(DebugOutput, WaveAndWindRows) {
  OutputFixture f;
  Model& m = f.m;
  flow_fields(m);
  // This switch and lwindcurve below bring in the wave and wind rows, so the arrays behind them
  // are filled before the call.
  m.run.waveon = true;
  WaveForcing& wf = m.flow.waves;
  for (auto* a : {&wf.waveh, &wf.wavet, &wf.wunitx, &wf.wunity}) *a = field(1.0f, 0.0f);
  // Components 3 and 4 make the magnitude checked below exactly 5.
  wf.wavestrx = field(3.0f, 0.0f);
  wf.wavestry = field(4.0f, 0.0f);
  m.wind.lwindcurve = true;
  m.wind.tauwindx = field(0.1f, 0.0f);
  m.wind.tauwindy = field(0.2f, 0.0f);
  DEBUG_OUTPUT(m);
  for (const char* d : {"Wave_Height_Debug", "Wave_Period_Debug", "Wave_Height_Vec_Debug", "Wave_Rad_Stress_Debug",
                        "Wave_Rad_Str_Mag_Debug", "Wind_Stress_Debug"})
    EXPECT_TRUE(has(m.run.solfile, d)) << d;
  test::RawH5File raw(m.run.solfile);
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Wave_Rad_Str_Mag_Debug/Values")[0], 5.0);
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Wave_Rad_Str_Mag_Debug/Values")[5], -999.0);  // dry
}

// The dataset path: the path argument up to its first blank, "/", the name
// without trailing blanks.
TEST(DebugOutput, CellDatasetPathRule) {
  struct Case {
    const char* path;
    const char* name;
    const char* dataset;
  };
  const Case cases[] = {
      {"Boundaries          ", "Cells   ", "Boundaries/Cells"},
      {"Bound aries", "Cells", "Bound/Cells"},
      {" Boundaries", "Cells", "Cells"},  // no group: the top of the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OutputFixture f;
    // The flag true keeps dry cells, so record 6 holds 1 + 5 = 6 for cell 5. The time comes before
    // the path in this argument list.
    WRITE_CELL_IDSET(f.m, 2.0f, c.path, c.name, true, field(1.0f, 1.0f));
    test::RawH5File raw(f.m.run.solfile);
    const auto v = test::h5_read_doubles(raw.id(), std::string(c.dataset) + "/Values");
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[5], 6.0);  // dry cell kept
    EXPECT_EQ(test::h5_read_doubles(raw.id(), std::string(c.dataset) + "/Times"), (std::vector<double>{2.0}));
  }
  OutputFixture f;
  // With the flag false the dry cell is blanked in both components. Record 6 has them at 10 and
  // 11.
  WRITE_CELL_VECSET(f.m, 2.0f, "Boundaries", "Faces", false, field(1.0f, 0.0f), field(2.0f, 0.0f));
  test::RawH5File raw(f.m.run.solfile);
  const auto v = test::h5_read_doubles(raw.id(), "Boundaries/Faces/Values");
  ASSERT_EQ(v.size(), 24u);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(v[1], 2.0);
  EXPECT_EQ(v[10], -999.0);  // record 6: cell 5 is dry
  EXPECT_EQ(v[11], -999.0);
}

TEST(DebugOutput, PhiDebugStoresNanAsMinus99) {
  OutputFixture f;
  const auto here = std::filesystem::current_path();
  // The phi dump takes no file name and writes last_timestep.h5 to the current folder, so the test
  // moves into the fixture's folder for the call. It moves back before the checks, where a failed
  // ASSERT could leave the test early.
  std::filesystem::current_path(f.dir.path());
  f.m.grid.icell.assign(12, 2);
  f.m.grid.jcell.assign(12, 3);
  Array1<float> phi = field(1.0f, 0.0f);
  phi(1) = std::numeric_limits<float>::quiet_NaN();
  phi(5) = std::numeric_limits<float>::quiet_NaN();  // dry
  WRITE_PHI_DEBUG(f.m, 0.25f, phi, 1);
  std::filesystem::current_path(here);
  // One line for two NaN values: cell 1 is reported with its column and row, while the dry cell 5
  // is passed over.
  EXPECT_EQ(f.out.str(), " Column (i): 2 Row (j): 3\n");
  test::RawH5File raw(f.file("last_timestep.h5"));
  const auto v = test::h5_read_doubles(raw.id(), "Datasets/Simulation/phi/Values");
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0], -99.0);
  EXPECT_EQ(v[2], 1.0);     // record 3: cell 2
  // For a dry cell the blank value wins over the NaN marker, although its phi was NaN too.
  EXPECT_EQ(v[5], -999.0);  // record 6: cell 5, dry
}

// The divergence stop of the flow step writes the debug datasets, then stops
// with a non-zero status without waiting (standard input is not a terminal).
TEST(DebugOutput, DivergenceStopWritesTheDebugStepThenStops) {
  threads::set_count(1);
  test::TestModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(4, 3, 10.0));
  // Nothing has written to this file yet, so the steps found in it at the end come from the debug
  // output alone.
  m.run.solfile = t.dir.file("bay_sol.h5");
  for (Array1<float>* a : {&m.flow.zb, &m.flow.eta, &m.flow.uv, &m.flow.vis, &m.flow.resnu, &m.flow.resnv,
                           &m.flow.resnp, &m.flow.u1, &m.flow.v1, &m.flow.p1, &m.flow.h1})
    a->assign(m.grid.ncellsD, 1.0f);
  m.flow.idry1 = m.flow.idry;
  // The divergence stop uses the same hook as the solvers, so it must be set here although no
  // solve is run.
  m.solver.DEBUG_OUTPUT = &DEBUG_OUTPUT;
  m.run.dtcard = 60.0f;
  // The step is 0.1171875 s and its half 0.05859375 s. Both are exact in binary, so rounding does
  // not blur the halving.
  m.run.dtime = 60.0f / 512.0f;  // halves to 60/1024
  m.run.ntime = 12;
  m.run.timesec = 3600.0 + m.run.dtime;
  const RunStop stop = test::expect_stop([&] { RECALCULATE(m); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_NE(t.console().find(" ERROR: Model is divergent\n"), std::string::npos);
  // Read after the stop and not worked out from the setup: the debug step must carry the clock as
  // the model holds it when the run ends.
  const double t_stop = m.run.timehrs;
  for (const char* d : kFlowRows) EXPECT_EQ(times(m.run.solfile, d), (std::vector<double>{t_stop})) << d;
}

}  // namespace
}  // namespace hov
