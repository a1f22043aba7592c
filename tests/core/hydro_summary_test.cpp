// The hydrodynamic summary against texts written from its line formats.
#include "core/hydro_summary.h"

#include <gtest/gtest.h>

#include "grid_fixtures_core.h"
#include "model.h"

namespace hov {
namespace {

using test::TestModel;

// Ends every line with a newline, the last one included, as the summary does.
std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}
// Needs s to be no longer than w: the difference is unsigned and would wrap to a huge count.
// Trailing blanks are part of the printed fields, so the expected lines must carry them.
std::string pad(const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' '); }

// A flow-only run on a Cartesian grid with a constant Manning's n.
void plain_run(Model& m) {
  // The base that the other tests change. What is not set here keeps its default and may still be
  // printed, such as the two-level scheme and the exponential advection scheme.
  FlowState& f = m.flow;
  RunState& r = m.run;
  f.inpversion = 4.0f;
  r.paramsfile = "bay_mp.h5";
  f.simlabel = "Bay";
  r.gridfile = "bay_grid.h5";
  f.bathypath = "Grid/Datasets/Depth";
  f.gridangle = 330.0f;
  f.xorigin = 1000.5f;
  f.yorigin = -250.0f;
  f.avglat = 45.0f;
  // Prints as 7.290E-05 with a digit before the point, whereas the viscosity below prints as
  // 0.100E-05; the two fields use different exponent forms.
  f.fcoriolis = 7.29e-5f;
  m.grid.ncellsD = 39;
  m.grid.ncells = 17;
  f.ifrictype = FrictionType::manning;
  f.lfricconst = true;
  f.fricconst = 0.025f;
  f.lbedslope = true;
  f.hmin = 0.05f;
  r.dtime = 60.0f;
  r.durrun = 24.0f;
  r.rampdur = 6.0f;
  f.turbul = 0;
  f.visconst = 1e-6f;
  f.ndsch = 2;
  f.nsolv = MatrixSolver::gmres;
  f.maxit = 21;
  // The first entry is printed as the number of pressure iterations.
  f.itlim0 = {20, 5, 5, 3, 2};
  f.maxthreads = 8;
  f.nthreads = 2;
}

// Compares the whole text, so an extra blank line, a changed field width or a lost trailing blank
// fails the test.
TEST(HydroSummary, FlowOnlyCartesianRun) {
  TestModel t;
  plain_run(t.m);
  HYDRO_SUMMARY(t.m);
  const std::string expected = join({
      "",
      "Input Version:      4.00",
      "Parameters File:   " + pad("bay_mp.h5", 50),
      "Simulation Label:  " + pad("Bay", 50),
      "",
      "Grid File:           " + pad("bay_grid.h5", 50),
      "Depth Dataset:       " + pad("Grid/Datasets/Depth", 50),
      "Grid Parameters",
      "  Orientation:     330.000 deg",
      "  x-Origin:       1000.500 m",
      "  y-Origin:       -250.000 m",
      "  Average Latitude:  45.00 deg",
      "  Coriolis:      7.290E-05 1/s",
      "  Total cells:         39",
      "  Active cells:        17",
      "  Telescoping:     OFF",
      "",
      "Mannings N:       0.025 ",
      "",
      "Wall Friction:             OFF",
      "",
      "Bed Slope Friction Factor:  ON",
      "",
      "Drying Depth:  0.050 m",
      "",
      "Timing",
      "  Hydrodynamic time step:    60.000 sec",
      "       Note: Same time step for sediment, morphology change and salinity",
      "  Implicit Scheme: Two-Level",
      "  Simulation Duration:       24.000 hours",
      "  Ramp Duration:              6.000 hours",
      "",
      "Turbulence Model:    " + pad("CONSTANT", 32),
      " Coefficients",
      "   Constant:                  0.100E-05",
      "",
      "Hydro Numerical Methods",
      "  Solution Scheme:   IMPLICIT",
      "  Advection Scheme:          " + pad("EXPONENTIAL", 32),
      "  Matrix Solver:             " + pad("GMRES", 32),
      "  Maximum Solver Iterations:  21",
      "  Pressure Iterations:        20",
      "  Velocity Iterations:         5",
      "  Maximum Number of Threads    8",
      "  Number of Threads used       2",
  });
  EXPECT_EQ(t.out.str(), expected);
  // The summary goes to the console and to the diagnostic file, and both must receive the same
  // text.
  EXPECT_EQ(t.diag(), expected);
}

// Turns on the blocks that the plain run leaves out and forces two fields to overflow. A number
// that does not fit is printed as asterisks over the full width, so the columns after it stay in
// place.
TEST(HydroSummary, SteeredTelescopingRunWithEveryOptionalBlockAndOverflowingFields) {
  TestModel t;
  Model& m = t.m;
  plain_run(m);
  m.run.ldebug = true;
  m.run.ltelgrid = true;
  // On a telescoping grid the summary adds the counts of regular and joint cells.
  m.grid.nregcell = 5;
  m.grid.njointcell = 12;
  // The value needs 11 digits, a point and 3 decimals, 15 characters in a field of 13, so 13
  // asterisks appear.
  m.flow.xorigin = 1.0e10f;  // too wide for F13.3
  m.flow.ifrictype = FrictionType::roughness;
  // Stored in metres but printed in millimetres: 0.002 becomes 2.000 mm.
  m.flow.fricconst = 0.002f;
  m.flow.lbedslope = false;
  m.flow.lwallfric = true;
  // The value 2 selects the three-level scheme.
  m.flow.iimplicit = 2;
  // Adds three tolerance lines, whose 0.010 comes from the defaults.
  m.flow.ladapt = true;
  SummaryObservations obs;  // time series and transport on, flow rate off
  obs.any = true;
  // An increment without a value drops its line, so only the first and third are printed, as 600
  // and 1800 seconds.
  obs.increment = {600.0f, std::nullopt, 1800.0f, std::nullopt};
  m.run.waveon = true;
  m.flow.iwcstress = 1;
  m.flow.iwavflux = 1;
  m.flow.turbul = 3;
  m.flow.nsolv = MatrixSolver::hybrid;
  // Four digits do not fit a field of three, so three asterisks appear.
  m.flow.maxit = 1000;  // too wide for I3
  HYDRO_SUMMARY(m, obs);
  const std::string expected = join({
      "",
      "Debug Mode:        ON",
      "",
      "Input Version:      4.00",
      "Parameters File:   " + pad("bay_mp.h5", 50),
      "Simulation Label:  " + pad("Bay", 50),
      "",
      "Grid File:           " + pad("bay_grid.h5", 50),
      "Depth Dataset:       " + pad("Grid/Datasets/Depth", 50),
      "Grid Parameters",
      "  Orientation:     330.000 deg",
      "  x-Origin:  ************* m",
      "  y-Origin:       -250.000 m",
      "  Average Latitude:  45.00 deg",
      "  Coriolis:      7.290E-05 1/s",
      "  Total cells:         39",
      "  Active cells:        17",
      "  Telescoping:     ON",
      "  Regular cells:       5",
      "  Joint cells:        12",
      "",
      "Roughness Height:  2.000 mm",
      "",
      "Wall Friction:             ON",
      "",
      "Bed Slope Friction Factor:  OFF",
      "",
      "Drying Depth:  0.050 m",
      "",
      "Timing",
      "  Hydrodynamic time step:    60.000 sec",
      "       Note: Same time step for sediment, morphology change and salinity",
      "  Implicit Scheme: Three-Level",
      "  Adaptive Timestep:         ON",
      "   Water level Tolerance: 0.010",
      "   U-velocity Tolerance:  0.010",
      "   V-velocity Tolerance:  0.010",
      "  Simulation Duration:       24.000 hours",
      "  Ramp Duration:              6.000 hours",
      "  Observation Cells",
      "    Time series increment:    600.000 sec",
      "    Transport increment:   1800.000 sec",
      "",
      "Wave-Current Mean Bottom Shear Stress Model: " + pad("W09", 32),
      "  Wave Bottom Friction Coefficient:         0.500",
      "Stokes Velocities:             ON",
      "",
      "Turbulence Model:    " + pad("SUBGRID-WU", 32),
      " Coefficients",
      "   Constant:                  0.100E-05",
      "   Current Bottom Shear:      0.067",
      "   Current Horizontal Shear:  0.200",
      "   Wave Bottom Shear:         0.500",
      "   Wave Breaking:             0.100",
      "",
      "Hydro Numerical Methods",
      "  Solution Scheme:   IMPLICIT",
      "  Advection Scheme:          " + pad("EXPONENTIAL", 32),
      "  Matrix Solver:             " + pad("HYBRID", 32),
      "  SOR Constant:              1.800",
      "  Maximum Solver Iterations: ***",
      "  Pressure Iterations:        20",
      "  Velocity Iterations:         5",
      "  Maximum Number of Threads    8",
      "  Number of Threads used       2",
  });
  EXPECT_EQ(t.out.str(), expected);
  EXPECT_EQ(t.diag(), expected);
}

// A constant prints one line with its value, while a dataset prints its file and path. The
// constant forms of types 2 and 3 are covered by the two full-text tests above.
TEST(HydroSummary, FrictionLinesByTypeAndAnUnknownTypeGivesNone) {
  struct Case {
    int type;
    bool constant;
    std::vector<std::string> lines;  // between the two empty lines around the friction
  };
  const Case cases[] = {
      {1, true, {"Bed Friction Coeff:   0.003 "}},
      {1, false, {"Bed Friction Coeff File:  " + pad("n.h5", 50), "Bed Friction Coeff Path:  " + pad("F/Cd", 50)}},
      {2, false, {"Mannings N File:  " + pad("n.h5", 50), "Mannings N Path:  " + pad("F/Cd", 50)}},
      {3, false, {"Roughness Height File:  " + pad("n.h5", 50), "Roughness Height Path:  " + pad("F/Cd", 50)}},
      {4, true, {"Linear Bottom Friction Coeff:  0.003 "}},
      {7, true, {}},
  };
  for (const Case& c : cases) {
    TestModel t;
    plain_run(t.m);
    // The cast allows type 7 as well, for which no friction line may appear and the run must go
    // on.
    t.m.flow.ifrictype = static_cast<FrictionType>(c.type);
    t.m.flow.lfricconst = c.constant;
    t.m.flow.fricconst = 0.003f;
    // Set for the constant cases too, where neither name may be printed.
    t.m.flow.fricfile = "n.h5";
    t.m.flow.fricpath = "F/Cd";
    HYDRO_SUMMARY(t.m);
    // Includes the lines before and after the friction block, so a surplus line within it fails
    // the search. For type 7 the two blank lines follow each other directly.
    const std::string around = "  Telescoping:     OFF\n\n" + join(c.lines) + "\nWall Friction:";
    EXPECT_NE(t.out.str().find(around), std::string::npos) << c.type << "\n" << t.out.str();
  }
}

// The error is found while the summary is being printed: the lines before it must already be out,
// and nothing may follow it.
TEST(HydroSummary, LinearFrictionFromADatasetStopsTheRun) {
  TestModel t;
  plain_run(t.m);
  t.m.flow.ifrictype = FrictionType::linear;
  t.m.flow.lfricconst = false;
  const RunStop s = test::expect_stop([&] { HYDRO_SUMMARY(t.m); });
  EXPECT_NE(s.status(), 0);
  const std::string tail = "  Telescoping:     OFF\n\nERROR: Linear bottom friction must be spatially constant\n";
  EXPECT_TRUE(t.out.str().ends_with(tail)) << t.out.str();
  EXPECT_EQ(t.diag(), t.out.str());
}

// Exactly 1.0 second must give no warning, so the limit itself is allowed; 0.5 must give both.
TEST(HydroSummary, TimeStepBelowOneSecondWarnsTwiceAndWaitsEachTime) {
  for (const float dt : {1.0f, 0.5f}) {
    TestModel t;
    plain_run(t.m);
    t.m.run.dtime = dt;
    // Three lines are offered although two warnings are expected, so that reading one line too
    // many would show.
    t.in.str("first\nsecond\nthird\n");
    // Gives the model a console that reads its answers from this input.
    t.m.io.con = Console(t.in, t.out, true);
    HYDRO_SUMMARY(t.m);
    const std::string out = t.out.str();
    // The first warning stands alone between the drying depth and the timing block and has no
    // leading blank. The second has one and interrupts the numerical methods block.
    const std::string first =
        "Drying Depth:  0.050 m\n\nWARNING: Extremely small time step for implicit scheme\n\nTiming\n";
    const std::string second =
        "  Solution Scheme:   IMPLICIT\n\n WARNING: Extremely small time step for implicit scheme\n  Advection";
    // One comparison covers both directions: the text must be present for 0.5 and absent for 1.0.
    EXPECT_EQ(out.find(first) != std::string::npos, dt < 1.0f) << out;
    EXPECT_EQ(out.find(second) != std::string::npos, dt < 1.0f) << out;
    EXPECT_EQ(t.diag(), out);
    // Takes the next unread line to find out how many the summary used: two warnings leave
    // "third", none leaves "first".
    std::string rest;
    std::getline(t.in, rest);
    EXPECT_EQ(rest, dt < 1.0f ? "third" : "first");  // one line read per warning
  }
}

}  // namespace
}  // namespace hov
