/*
 * Tests how the card file, one keyword with its values per line, is turned into the settings of a
 * Model. A CardRun holds a fresh model and a folder of its own; a test hands it card text, lets
 * the real reader run over it, then checks the model's variables, the console text and the
 * diagnostics text. Refused input leaves the reader as a RunStop exception, while lesser problems
 * draw a warning and the reading goes on. The messages are compared word for word in several
 * places, so a change of wording, of line counting or of message order shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "model.h"
#include "platform/threads.h"
#include "run/card_dispatcher.h"
#include "card_run.h"

namespace hov {
namespace {

using test::CardRun;
using test::not_found;

using Check = std::function<void(const Model&, const std::string& folder)>;
// One row of the table below: card text, the check of the model it must produce, and whether
// reading it must warn. The check also gets the run's folder, because a bare file name on a card
// is expected back with that folder in front.
struct CardCase {
  std::string cards;
  Check check;
  bool warns = false;  // an option word in no table, or a setting given twice
};

// Each row is read on its own, so a row with two cards is there to show how the later one acts on
// what the earlier one set. Several rows pin limits rather than plain copies: a smoothing count of
// 25 becomes 10 and -3 becomes 0, and an EXPLICIT_ORDER of 5 becomes 2 and 0 becomes 1.
TEST(HydroCards, EveryCardAndAliasSetsItsVariables) {
  const int threads_before = threads::max_threads();
  threads::set_count(2);  // the thread cards read what the run time offers
  // The switch cards do not all compare their word alike, and the rows hold them to it.
  // ADAPTIVE_TIMESTEP takes ON but neither on nor ONE; STOKES_DRIFT and STOKES_VELOCITY also take
  // ONE and ONLY; ROLLER_FLUX ONE turns off the flux that STOKES_DRIFT ON had set. The grid angle
  // is stored as 360 minus the card's value, so 30 gives 330 and 0 gives 360, not 0.
  const CardCase cases[] = {
      // Files, grid and label.
      {"HOV_VERSION 4.5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.inpversion, 4.5f); }},
      {"GRID_MODIFICATION_NUMBER 7", [](const Model& m, auto&) { EXPECT_EQ(m.flow.igridmod, 7); }},
      {"GRID_FILE other_grid.h5", [](const Model& m, auto& f) { EXPECT_EQ(m.run.gridfile, f + "other_grid.h5"); }},
      {"GRID_FILE C:\\data\\g.h5", [](const Model& m, auto&) { EXPECT_EQ(m.run.gridfile, "C:\\data\\g.h5"); }},
      {"GRID_FILE sub/g.h5", [](const Model& m, auto&) { EXPECT_EQ(m.run.gridfile, "sub/g.h5"); }},
      {"PARAMS_FILE 'my params.h5'", [](const Model& m, auto& f) { EXPECT_EQ(m.run.paramsfile, f + "my params.h5"); }},
      {"BATHYMETRY_DATASET bay_grid.h5 \"Grid/Depth Data\"",
       [](const Model& m, auto&) { EXPECT_EQ(m.flow.bathypath, "Grid/Depth Data"); }},
      {"GRID_CELL_TYPES Grid/CellTypes", [](const Model& m, auto&) { EXPECT_EQ(m.flow.celltypespath, "Grid/CellTypes"); }},
      {"CELL_LATITUDES bay_mp.h5 PROPERTIES/Lats", [](const Model& m, auto&) { EXPECT_EQ(m.flow.latpath, "PROPERTIES/Lats"); }},
      {"CELL_LONGITUDES bay_mp.h5 PROPERTIES/Lons", [](const Model& m, auto&) { EXPECT_EQ(m.flow.lonpath, "PROPERTIES/Lons"); }},
      {"SIMULATION_LABEL 'Bay run, 2 weeks'", [](const Model& m, auto&) { EXPECT_EQ(m.flow.simlabel, "Bay run, 2 weeks"); }},
      {"GRID_ANGLE 30", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.gridangle, 330.0f); }},
      {"GRID_ANGLE 0", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.gridangle, 360.0f); }},
      {"GRID_ORIGIN_X 1000.5\nGRID_ORIGIN_Y -20",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.flow.xorigin, 1000.5f);
         EXPECT_FLOAT_EQ(m.flow.yorigin, -20.0f);
       }},
      {"AVERAGE_LATITUDE 35.2", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.avglat, 35.2f); }},

      // Time and run length.
      {"HYDRO_TIMESTEP 600",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.run.dtime, 600.0f);
         // The time step is kept twice, and the card has to set both copies.
         EXPECT_FLOAT_EQ(m.run.dtcard, 600.0f);
       }},
      {"DURATION_RUN 24",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.run.durrun, 24.0f);
         // The card's hours stay as they are in durrun, while stimet holds the same length in
         // seconds: 24 * 3600 = 86400.
         EXPECT_FLOAT_EQ(m.run.stimet, 86400.0f);
       }},
      {"DURATION_RAMP 0.5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.run.rampdur, 12.0f); }},
      {"SPIN_UP_ITERATIONS 5", [](const Model& m, auto&) { EXPECT_EQ(m.run.nspinup, 5); }},
      {"SPINUP_ITERATIONS 6", [](const Model& m, auto&) { EXPECT_EQ(m.run.nspinup, 6); }},
      {"ADAPTIVE_TIMESTEP ON", [](const Model& m, auto&) { EXPECT_TRUE(m.flow.ladapt); }},
      {"ADAPTIVE_TIMESTEP on", [](const Model& m, auto&) { EXPECT_FALSE(m.flow.ladapt); }},
      {"ADAPTIVE_TIMESTEP ONE", [](const Model& m, auto&) { EXPECT_FALSE(m.flow.ladapt); }},

      // Water, drying and walls.
      {"WATER_DENSITY 1000", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.rhow, 1000.0f); }},
      {"WATER_TEMPERATURE 20",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.flow.watertemp, 20.0f);
         // The viscosity follows from the temperature on the card, so it is compared within 1e-10,
         // about one part in ten thousand of the value, rather than to the last float digits.
         EXPECT_NEAR(m.flow.viskin, 0.9994e-6f, 1e-10f);
       }},
      {"DRYING_DEPTH 0.05", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.hmin, 0.05f); }},
      {"WATER_PONDING ON", [](const Model& m, auto&) { EXPECT_TRUE(m.flow.lponding); }},
      {"ONE_CELL_WIDE_CHANNELS ON", [](const Model& m, auto&) { EXPECT_TRUE(m.flow.lonecell); }},
      {"ONE_CELL_WIDE_CHANNELS YES", [](const Model& m, auto&) { EXPECT_FALSE(m.flow.lonecell); }},
      {"USE_WALL_FRICTION_TERMS ON", [](const Model& m, auto&) { EXPECT_TRUE(m.flow.lwallfric); }},
      {"USE_WALL_FRICTION_TERMS ON\nUSE_WALL_FRICTION_TERMS OFF",
       [](const Model& m, auto&) { EXPECT_FALSE(m.flow.lwallfric); }, true},  // the card given twice warns

      // Bottom friction.
      {"BOTTOM_FRICTION_COEF_DATASET fric.h5 Datasets/Cd",
       [](const Model& m, auto& f) {
         // A bare file name gets the run's folder in front; the dataset path inside the file is
         // stored as written.
         EXPECT_EQ(m.flow.fricfile, f + "fric.h5");
         EXPECT_EQ(m.flow.fricpath, "Datasets/Cd");
         EXPECT_EQ(m.flow.ifrictype, FrictionType::drag);
         EXPECT_FALSE(m.flow.lfricconst);
       }},
      {"MANNINGS_N_CONSTANT 0.03\nBOTTOM_FRICTION_DATASET /data/f.h5 Cd",
       [](const Model& m, auto&) {
         // A name that already holds a directory is kept as it stands, without the run's folder.
         EXPECT_EQ(m.flow.fricfile, "/data/f.h5");
         EXPECT_EQ(m.flow.ifrictype, FrictionType::drag);
         // The constant card before it had chosen Manning and a constant value; the dataset card
         // must undo both, or the run would go on with 0.03 instead of the file. Replacing the
         // earlier friction setting is also why this row expects a warning.
         EXPECT_FALSE(m.flow.lfricconst);
       }, true},
      {"MANNINGS_N_DATASET bay_grid.h5 Datasets/n",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.flow.fricpath, "Datasets/n");
         EXPECT_EQ(m.flow.ifrictype, FrictionType::manning);
       }},
      {"ROUGHNESS_HEIGHT_DATASET r.h5 z0", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::roughness); }},
      {"ROUGHNESS_DATASET r.h5 z0", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::roughness); }},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.0025",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.flow.fricconst, 0.0025f);
         EXPECT_EQ(m.flow.ifrictype, FrictionType::drag);
         EXPECT_TRUE(m.flow.lfricconst);
       }},
      {"BOTTOM_FRICTION_CONSTANT 0.003", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::drag); }},
      {"MANNINGS_N_CONSTANT 0.025",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.flow.fricconst, 0.025f);
         EXPECT_EQ(m.flow.ifrictype, FrictionType::manning);
         EXPECT_TRUE(m.flow.lfricconst);
       }},
      {"ROUGHNESS_HEIGHT_CONSTANT 0.002", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::roughness); }},
      {"ROUGHNESS_CONSTANT 0.002", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::roughness); }},
      {"LINEAR_BOTTOM_FRICTION_COEF_CONSTANT 0.001",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.flow.fricconst, 0.001f);
         EXPECT_EQ(m.flow.ifrictype, FrictionType::linear);
         EXPECT_TRUE(m.flow.lfricconst);
       }},
      {"LINEAR_FRICTION_COEF_CONSTANT 0.001", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::linear); }},
      {"MANNINGS_N_CONSTANT 0.03\nBED_FRICTION_COEF 3",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.flow.ifrictype, FrictionType::roughness);
         // BED_FRICTION_COEF changes only the kind of friction, here 3 for roughness. The flag set
         // by the Manning constant card must survive it, and no warning is expected.
         EXPECT_TRUE(m.flow.lfricconst);
       }},
      {"BOTTOM_FRICTION_INPUT MANNING_COEF", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::manning); }},
      {"BOTTOM_FRICTION_INPUT ROUGHNESS_HEIGHT", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::roughness); }},
      {"BOTTOM_FRICTION_INPUT DRAG", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ifrictype, FrictionType::none); }, true},
      {"BED_SLOPE_FRICTION_FACTOR ON", [](const Model& m, auto&) { EXPECT_TRUE(m.flow.lbedslope); }},

      // Eddy viscosity and the advection and mixing switches.
      {"USE_ADVECTION_TERMS OFF", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ndsch, 0); }},
      {"USE_ADVECTION_TERMS ON", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ndsch, 2); }},
      {"ADVECTION_SCHEME NONE\nUSE_ADVECTION_TERMS ON", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ndsch, 0); }},
      {"USE_MIXING_TERMS OFF", [](const Model& m, auto&) { EXPECT_EQ(m.flow.turbul, 0); }},
      {"USE_MIXING_TERMS off", [](const Model& m, auto&) { EXPECT_EQ(m.flow.turbul, 5); }},
      {"TURBULENCE_MODEL FALCONER", [](const Model& m, auto&) { EXPECT_EQ(m.flow.turbul, 1); }},
      {"TURBULENCE_MODEL CONSTANT", [](const Model& m, auto&) { EXPECT_EQ(m.flow.turbul, 0); }},
      {"TURBULENCE_MODEL MIXING-LENGTH", [](const Model& m, auto&) { EXPECT_EQ(m.flow.turbul, 4); }},
      {"EDDY_VISCOSITY_CONSTANT 1e-5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.visconst, 1e-5f); }},
      {"EDDY_VISCOSITY_BOTTOM 0.1", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.cvisbot, 0.1f); }},
      {"EDDY_VISCOSITY_HORIZ 0.3", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.cvishor, 0.3f); }},
      {"EDDY_VISCOSITY_HORIZONTAL 0.4", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.cvishor, 0.4f); }},
      {"EDDY_VISCOSITY_WAVE 0.6", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.cviswav, 0.6f); }},
      {"EDDY_VISCOSITY_BREAKING 0.2", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.cvisbrk, 0.2f); }},
      {"VISCOSITY_COEF_WAVE_BREAKING 0.3, 0.4",
       [](const Model& m, auto&) {
         // The two values may be parted by a comma, as here, or by a blank, as in the next row;
         // the first goes to the wave coefficient and the second to the breaking one.
         EXPECT_FLOAT_EQ(m.flow.cviswav, 0.3f);
         EXPECT_FLOAT_EQ(m.flow.cvisbrk, 0.4f);
       }},
      {"EDDY_VISCOSITY_RADIATION 0.7 0.8",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.flow.cviswav, 0.7f);
         EXPECT_FLOAT_EQ(m.flow.cvisbrk, 0.8f);
       }},
      {"EDDY_VISCOSITY_MAX_LIMIT 5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.vismax, 5.0f); }},

      // Waves and currents.
      {"WAVE_BOTTOM_FRICTION_COEF 0.6", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.cwfric, 0.6f); }},
      {"WAVE_BOTTOM_FRICTION_COEFFICIENT 0.7", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.cwfric, 0.7f); }},
      {"WAVE-CURRENT_MEAN_STRESS DATA13", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwcstress, 3); }},
      {"WAVE_CURRENT_MEAN_STRESS F84", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwcstress, 5); }},
      {"WAVE_BREAKING_SMOOTHING_ITERATIONS 25", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsmoothbrk, 10); }},
      {"WAVE_BREAKING_SMOOTHING_ITERATIONS -3", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsmoothbrk, 0); }},
      {"WAVE_STRESSES_SMOOTHING_ITERATIONS 4", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsmoothstr, 4); }},
      {"WAVE_PERIOD_SMOOTHING_ITERATIONS 11", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsmoothper, 10); }},
      {"WAVE_MASS_FLUX ON", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwavflux, 1); }},
      {"STOKES_DRIFT ONE", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwavflux, 1); }},
      {"STOKES_VELOCITY ONLY", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwavflux, 1); }},
      {"STOKES_VELOCITIES on", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwavflux, 0); }},
      {"ROLLER_FLUX ON\nUSE_STOKES_VELOCITIES OFF", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwavflux, 0); }},
      {"ROLLER_FLUX ON", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwavflux, 1); }},
      {"STOKES_DRIFT ON\nROLLER_FLUX ONE", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iwavflux, 0); }},

      // Numerical scheme, solver and iterations.
      {"ADVECTION_SCHEME NONE", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ndsch, 0); }},
      {"ADVECTION_SCHEME HLPA", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ndsch, 3); }},
      {"ADVECTION_SCHEME HYBRID", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ndsch, 1); }},
      {"ADVECTION_SCHEME hlpa", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ndsch, 2); }, true},
      {"IMPLICIT_SCHEME THREE-LEVEL", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iimplicit, 2); }},
      {"IMPLICIT_SCHEME THREE-LEVEL\nIMPLICIT_SCHEME TWO-LEVEL", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iimplicit, 1); },
       true},
      {"SOLUTION_SCHEME IMPLICIT", [](const Model& m, auto&) { EXPECT_FALSE(m.flow.lexplicit); }},
      {"RIEMANN_SOLVER HLLC", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iriemann, 3); }},
      {"SLOPE_LIMITER DOUBLE_MINMOD", [](const Model& m, auto&) { EXPECT_EQ(m.flow.ilimiter, 6); }},
      {"EXPLICIT_ORDER 5", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iexplorder, 2); }},
      {"EXPLICIT_ORDER 0", [](const Model& m, auto&) { EXPECT_EQ(m.flow.iexplorder, 1); }},
      {"MATRIX_SOLVER GAUSS-SEIDEL-SOR", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsolv, MatrixSolver::gauss_seidel_sor); }},
      {"MATRIX_SOLVER HYBRID", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsolv, MatrixSolver::hybrid); }},
      {"SOLVER_TYPE BICGSTAB", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsolv, MatrixSolver::bicgstab); }},
      {"MATRIX_SOLVER gmres", [](const Model& m, auto&) { EXPECT_EQ(m.flow.nsolv, MatrixSolver::gmres); }, true},
      {"SUCCESSIVE_OVER_RELAXATION_CONSTANT 1.5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.wsor, 1.5f); }},
      {"SOR_CONSTANT 1.2", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.flow.wsor, 1.2f); }},
      {"VELOCITY_RELAXATION 0.5",
       [](const Model& m, auto&) {
         // The card's 0.5 goes to entries 2 and 3 only. Entries 1 and 4 are checked as well, so
         // that a card writing over the whole array would fail.
         EXPECT_EQ(m.flow.relax(1), 1.0f);
         EXPECT_EQ(m.flow.relax(2), 0.5f);
         EXPECT_EQ(m.flow.relax(3), 0.5f);
         EXPECT_EQ(m.flow.relax(4), 0.8f);
       }},
      {"HYDRO_MAX_ITER 12",
       [](const Model& m, auto&) {
         // Both the working limit and maxit0 must take the value; the alias rows that follow check
         // maxit0 alone.
         EXPECT_EQ(m.flow.maxit, 12);
         EXPECT_EQ(m.flow.maxit0, 12);
       }},
      {"HYDRO_MAX_ITERATIONS 13", [](const Model& m, auto&) { EXPECT_EQ(m.flow.maxit0, 13); }},
      {"SOLVER_MAX_ITER 14", [](const Model& m, auto&) { EXPECT_EQ(m.flow.maxit0, 14); }},
      {"PRESSURE_ITERATIONS 9\nVELOCITY_ITERATIONS 7",
       [](const Model& m, auto&) {
         // The pressure count fills entry 1 and the one velocity count fills entries 2 and 3,
         // giving 9, 7, 7; the last two entries stay 0.
         EXPECT_EQ(m.flow.itlim0, (FixedArray1<int, 5>{9, 7, 7, 0, 0}));
         EXPECT_EQ(m.solver.itlim, (FixedArray1<int, 5>{}));  // the flow start-up hands them to the solvers
       }},
      {"OPENMP_THREADS 8",
       [](const Model& m, auto&) {
         // The 8 threads asked for are cut to the 2 that set_count offered at the top of the test.
         // Without that call the result would depend on the machine.
         EXPECT_EQ(m.flow.nthreads, 2);
         EXPECT_EQ(m.flow.maxthreads, 2);
       }},
      {"NUM_THREADS 1",
       [](const Model& m, auto&) {
         // A request below the offer is kept, and maxthreads still reports the 2 on offer.
         EXPECT_EQ(m.flow.nthreads, 1);
         EXPECT_EQ(m.flow.maxthreads, 2);
       }},
      {"OPENMP_THREADS 0",
       [](const Model& m, auto&) {
         // A count of 0 is stored unchanged in nthreads, but maxthreads comes down to 1, not to 0
         // and not to the 2 on offer.
         EXPECT_EQ(m.flow.nthreads, 0);
         EXPECT_EQ(m.flow.maxthreads, 1);
       }},
      {"MAKE_FLOW_1D 1", [](const Model& m, auto&) { EXPECT_EQ(m.flow.imake1d, 1); }},

      // Accepted without effect.
      {"2D_MODE\nAVERAGE_LONGITUDE -75\nHORIZONTAL_PROJECTION x\nVERTICAL_PROJECTION y\n"
       "PRESSURE_MAX_RESIDUAL 1\nPRESSURE_MIN_RESIDUAL 1\nPRESSURE_TARGET_RESIDUAL 1\n"
       "VELOCITY_MAX_RESIDUAL 1\nVELOCITY_MIN_RESIDUAL 1\nVELOCITY_TARGET_RESIDUAL 1",
       [](const Model& m, auto&) { EXPECT_EQ(m.run.iline, 11); }},  // END_PARAMETERS is word 11
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    // A new run for each row, so that no setting or message of one row can reach the next.
    CardRun run;
    // Reading ends at the first END_PARAMETERS line. A file read to its end without one draws a
    // warning, which would upset the check on warnings below.
    run.read(c.cards + "\nEND_PARAMETERS\n");
    c.check(run.m, run.folder);
    // Needed beside the row's own check: a misspelt card would leave the default in place, and a
    // row that expects a value equal to the default would still pass.
    EXPECT_EQ(run.out.str().find("not found"), std::string::npos) << run.out.str();
    // Compared both ways, so a warning that is missing fails the row just as an unexpected one
    // does.
    EXPECT_EQ(run.out.str().find("WARNING") != std::string::npos, c.warns) << run.out.str();
  }
  // The thread count belongs to the whole process, so it is put back for the tests that run after
  // this one.
  threads::set_count(threads_before);
}

// The defaults are looked up through the model's own name tables where it has them, which ties
// each default to its word. Reordering a table without moving the default index along with it
// fails here.
TEST(HydroCards, DefaultsWithAnEmptyCardFile) {
  CardRun run;
  run.read("END_PARAMETERS\n");
  const auto& f = run.m.flow;
  EXPECT_EQ(f.advname[f.ndsch], "EXPONENTIAL");
  EXPECT_EQ(f.solvername[static_cast<std::size_t>(f.nsolv)], "GMRES");
  EXPECT_EQ(f.turbname[f.turbul], "SUBGRID");
  EXPECT_EQ(f.wcstressname[f.iwcstress], "W09");
  EXPECT_EQ(f.iimplicit, 1);
  EXPECT_FLOAT_EQ(f.hmin, 0.02f);
  EXPECT_EQ(f.simlabel, "Simulation");
  EXPECT_EQ(f.relax(1), 1.0f);
  EXPECT_EQ(f.nthreads, 1);
  // This is one turn in 24 hours, 2 * pi / 86400, and not the slightly larger rate of 7.2921e-5
  // that goes with the sidereal day.
  EXPECT_FLOAT_EQ(f.earthrot, 7.2722054e-5f);
  EXPECT_FALSE(f.lstartdate);
  EXPECT_EQ(f.jhour0, 0);
  // A card file that sets nothing must also say nothing.
  EXPECT_EQ(run.out.str(), "");
}

// The date and the hour come from separate cards, so the result may not depend on which is read
// first. In the third text the hour card follows a date that is later replaced, and the hour must
// then apply to the new date, with nothing left of 99001.
TEST(HydroCards, StartDateInEitherCardOrder) {
  for (const char* cards : {"STARTING_JDATE 10032\nSTARTING_JDATE_HOUR 6.7\n",
                            "STARTING_JDATE_HOUR 6.7\nSTARTING_JDATE 10032\n",
                            "STARTING_JDATE 99001\nSTARTING_JDATE_HOUR 6.7\nSTARTING_JDATE 10032\n"}) {
    SCOPED_TRACE(cards);
    CardRun run;
    run.read(cards);
    const auto& f = run.m.flow;
    // 10032 reads as year 10 and day 032: 2010, and day 32 is one past the 31 days of January, so
    // 1 February.
    EXPECT_EQ(f.iyr, 2010);
    EXPECT_EQ(f.imonth, 2);
    EXPECT_EQ(f.iday, 1);
    // The hour is cut to a whole number, not rounded: 6.7 gives 6.
    EXPECT_EQ(f.ihour, 6);
    // A Julian date changes at noon, so midnight of 1 February 2010 is 2455228.5; the six whole
    // hours add 6 / 24 = 0.25. The dropped 0.7 hour must not appear here either.
    EXPECT_DOUBLE_EQ(f.reftime, 2455228.75);
    // Whole hours, consistent with the start of the year on the next line: 31 days * 24 + 6 = 750,
    // and 964296 + 750 = 965046.
    EXPECT_EQ(f.jhour0, 965046);
    EXPECT_EQ(f.jhouryear, 964296);
  }
  CardRun run;  // without the hour card: hour 0
  run.read("STARTING_JDATE 12060\n");
  EXPECT_EQ(run.m.flow.iyr, 2012);
  EXPECT_EQ(run.m.flow.imonth, 2);
  // Day 60 of a leap year is 31 + 29, the last day of February; in a common year it would be 1
  // March.
  EXPECT_EQ(run.m.flow.iday, 29);
  EXPECT_EQ(run.m.flow.ihour, 0);
  EXPECT_DOUBLE_EQ(run.m.flow.reftime, 2455986.5);
}

TEST(HydroCards, RefusedValuesStopTheRunNamingCardAndLine) {
  // The message is a part of the expected text, not the whole of it. The two TELESCOPING rows use
  // this to check two parts of the same message.
  struct Case {
    std::string cards, message;
  };
  const Case cases[] = {
      {"GRID_ANGLE 30\nADVECTION_SCHEME QUADRATIC", "card ADVECTION_SCHEME on line 2 of"},
      {"DRYING_DEPTH 0", "The drying depth must be positive: card DRYING_DEPTH on line 1 of"},
      {"DRYING_DEPTH -0.1", "card DRYING_DEPTH on line 1"},
      {"BED_FRICTION_COEF 5", "The friction input type must be 1 to 4: card BED_FRICTION_COEF on line 1"},
      {"BED_FRICTION_COEF 0", "card BED_FRICTION_COEF on line 1"},
      {"HYDRO_TIMESTEP 0", "card HYDRO_TIMESTEP on line 1"},
      {"! remark\n\nGRID_ANGLE thirty", "Could not read the value(s) of card GRID_ANGLE on line 3 of"},
      {"GRID_ANGLE\n30", "Could not read the value(s) of card GRID_ANGLE on line 1 of"},  // values on its own line
      {"VISCOSITY_COEF_WAVE_BREAKING 0.3", "card VISCOSITY_COEF_WAVE_BREAKING on line 1"},
      {"OPENMP_THREADS 2.5", "card OPENMP_THREADS on line 1"},
      {"STARTING_JDATE 10366", "Day 366 of the start date lies outside 1..365 of the year 2010"},
      {"STARTING_JDATE 12000", "card STARTING_JDATE on line 1"},
      {"STARTING_JDATE 2010032", "Start date 2010032 is not of the form YYDDD"},
      {"STARTING_JDATE_HOUR 6", "STARTING_JDATE_HOUR is given without STARTING_JDATE"},
      // A telescoping grid the card names must be there (else the Cartesian grid would run instead).
      {"TELESCOPING none.tel", "The value of card TELESCOPING on line 1 of"},
      {"TELESCOPING none.tel", "names a telescoping grid file that does not exist: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    try {
      run.read(c.cards);
      // Reached only when the reading came back normally. The failure is recorded without leaving
      // the loop, so the remaining rows still run.
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      // The status must differ from 0, so that a refused card file is not taken for a normal end
      // of the run.
      EXPECT_NE(s.status(), 0);
    }
    EXPECT_NE(run.out.str().find(" ERROR: "), std::string::npos) << run.out.str();
    EXPECT_NE(run.out.str().find(c.message), std::string::npos) << run.out.str();
    // The same message must reach the diagnostics as well as the console.
    EXPECT_NE(run.diag().find(c.message), std::string::npos) << run.diag();
    EXPECT_EQ(run.m.run.cards, nullptr);  // the card file is closed
  }
  // The counterpart of the refused 10366: 2012 has 366 days, so day 366 is valid and is 31
  // December.
  CardRun leap;
  leap.read("STARTING_JDATE 12366\n");
  EXPECT_EQ(leap.m.flow.imonth, 12);
  EXPECT_EQ(leap.m.flow.iday, 31);
}

// The first card picks BICGSTAB because GMRES is the default: had the unknown word reset the
// solver instead of leaving it alone, the result would be GMRES and the test would fail.
TEST(HydroCards, UnknownOptionWordWarnsAndKeepsTheSetting) {
  CardRun run;
  run.read("MATRIX_SOLVER BICGSTAB\nMATRIX_SOLVER gmres\n");
  EXPECT_EQ(run.m.flow.nsolv, MatrixSolver::bicgstab);
  const std::string line = " WARNING: Card MATRIX_SOLVER on line 2 of " + run.folder +
                           "bay.hvcards repeats card MATRIX_SOLVER on line 1; the later value is used\n"
                           " WARNING: Unknown word gmres ignored, the setting is unchanged: card MATRIX_SOLVER on line 2 of " +
                           run.folder + "bay.hvcards\n";
  EXPECT_EQ(run.out.str(), line);
  EXPECT_EQ(run.diag(), line);
}

// Unlike the other warnings tested here, this one leaves the diagnostics empty, so the two texts
// are checked apart.
TEST(HydroCards, ExplicitSolutionSchemeWarnsOnTheConsoleOnly) {
  CardRun run;
  run.read("SOLUTION_SCHEME EXPLICIT\n");
  EXPECT_EQ(run.out.str(), " WARNING: Invalid solution scheme\n     Inline code is only implicit\n");
  EXPECT_EQ(run.diag(), "");
}

// One file mixes the line forms the reader must tell apart: remarks with ! and #, empty and blank
// lines, a remark after a value, a quoted name, a lower-case word, a list that runs over two
// lines, and cards after the end line.
TEST(CardDispatcher, ReadsTheFileAsItsLinesSay) {
  CardRun run;
  std::string cards =
      "! a remark\n"
      "#GRID_ANGLE 10\n"
      "\n"
      "   \n"
      "GRID_ANGLE 30   ! a remark after the value\n"
      "grid_angle 45\n"
      "DRYING_DEPTH 0.1\n"
      "STEERING_INTERVAL 3\n"
      "FLOW-TO-WAVE_WATER_LEVEL 2\n"
      "WAVE_SIM_FILE bay.sim\n"
      "GRID_FILE \"my grid file.h5\"\n"
      "DRYING_DEPTH 0.2\n"
      "!END_PARAMETERS\n"
      "LINEAR_BOTTOM_FRICTION_COEF_CONSTANT 0.004\n"
      "SUCCESSIVE_OVER_RELAXATION_CONSTANT 1.4\n"
      "TIME_LIST_1 2 0 12 6\n"
      "   12 24 3\n"
      "END_PARAMETERS_X\n"
      "GRID_ANGLE 90\n"
      "NOT_A_CARD 1\n";
  run.read(cards);
  const Model& m = run.m;
  // 360 - 30. The other angles must all be passed over: 10 is behind a #, 45 follows a lower-case
  // word, and 90 stands after the end line. They would have given 350, 315 and 270.
  EXPECT_FLOAT_EQ(m.flow.gridangle, 330.0f);
  EXPECT_FLOAT_EQ(m.flow.hmin, 0.2f);  // the later card wins
  EXPECT_EQ(m.run.gridfile, run.folder + "my grid file.h5");
  // This card and the next stand after !END_PARAMETERS, so their values also show that an end line
  // turned into a remark does not end the reading.
  EXPECT_EQ(m.flow.ifrictype, FrictionType::linear);
  EXPECT_FLOAT_EQ(m.flow.fricconst, 0.004f);
  EXPECT_FLOAT_EQ(m.flow.wsor, 1.4f);
  const OutputTimeList& l = m.out.timelist(1);
  // The 2 announces two rows of start, end and step. 0 to 12 by 6 gives 0, 6, 12, and 12 to 24 by
  // 3 gives 12, 15, 18, 21, 24; the shared 12 is kept once.
  EXPECT_EQ(std::vector<double>(l.times.begin(), l.times.end()), (std::vector<double>{0, 6, 12, 15, 18, 21, 24}));
  EXPECT_EQ(m.out.timelist(2).count, 0);
  EXPECT_EQ(m.run.iline, 15);  // card words to END_PARAMETERS_X: remarks count, blank and row lines do not
  // Messages come in file order. NOT_A_CARD is missing from them because END_PARAMETERS_X already
  // ended the reading. The line numbers 7 and 12 count blank lines too, unlike iline above.
  const std::string expected =
      not_found("grid_angle") + not_found("WAVE_SIM_FILE") + " WARNING: Card DRYING_DEPTH on line 12 of " +
      run.folder + "bay.hvcards repeats card DRYING_DEPTH on line 7; the later value is used\n";
  EXPECT_EQ(run.out.str(), expected);
  EXPECT_EQ(run.diag(), expected);
  EXPECT_EQ(m.run.cards, nullptr);
}

TEST(CardDispatcher, DerivedNamesAndTheTelescopingGrid) {
  CardRun run;
  // An empty file is enough, as only its existence is tested here.
  test::write_text(run.dir.file("bay.tel"), "");
  // The text is empty and no end line is supplied, so the file names below come from the project
  // name alone and the warning about the missing end line can be checked.
  run.read_as_is("");  // no END_PARAMETERS, no card
  const RunState& r = run.m.run;
  const std::string fp = run.folder + "bay";
  EXPECT_EQ(r.cardfile, fp + ".hvcards");
  EXPECT_EQ(r.gridfile, fp + "_grid.h5");
  EXPECT_EQ(r.paramsfile, fp + "_mp.h5");
  EXPECT_EQ(r.solfile, fp + "_sol.h5");
  EXPECT_EQ(r.telfile, fp + ".tel");
  EXPECT_EQ(r.hisfile, fp + ".his");
  EXPECT_EQ(r.datfile, fp + ".dat");
  EXPECT_EQ(r.sedfile, fp + "_sed.h5");
  EXPECT_EQ(r.bedfile, fp + "_bed.h5");
  EXPECT_TRUE(r.ltelgrid);  // the project's .tel file exists
  // The file was read to its end, and the user hears that its end line is missing.
  EXPECT_EQ(run.out.str(), " WARNING: The card file " + fp +
                               ".hvcards has no END_PARAMETERS line; every card up to the end of the file is used\n");

  // Here the folder has inlet.tel but no bay.tel, so the telescoping grid can only have been
  // switched on by the card.
  CardRun other;
  test::write_text(other.dir.file("inlet.tel"), "");
  other.read("TELESCOPING inlet.tel\n");
  EXPECT_EQ(other.m.run.telfile, other.folder + "inlet.tel");
  EXPECT_TRUE(other.m.run.ltelgrid);
}

// The two cards that matter stand behind 1500 remarks. Since remarks count as card words, a table
// of fixed size would fill up before reaching them.
TEST(CardDispatcher, NoLimitOnTheNumberOfCards) {
  CardRun run;
  std::string cards;
  for (int i = 0; i < 1500; ++i) cards += "! remark " + std::to_string(i) + "\n";
  cards += "LINEAR_BOTTOM_FRICTION_COEF_CONSTANT 0.004\nGRID_ANGLE 20\n";
  run.read(cards);
  EXPECT_FLOAT_EQ(run.m.flow.gridangle, 340.0f);
  EXPECT_EQ(run.m.flow.ifrictype, FrictionType::linear);
  EXPECT_EQ(run.m.run.iline, 1503);  // 1502 lines, then END_PARAMETERS
}

// READ_CARDS is called directly, without handing the run card text first, so there is no
// bay.hvcards to open.
TEST(CardDispatcher, MissingCardFileStopsTheRun) {
  CardRun run;
  EXPECT_THROW(READ_CARDS(run.m), RunStop);
  EXPECT_NE(run.out.str().find("ERROR: Could not open the card file " + run.folder + "bay.hvcards"), std::string::npos);
}

// The whole list is compared, so adding, renaming or moving a topic has to be matched here.
TEST(CardDispatcher, TopicsInTheirOrder) {
  std::vector<std::string> names;
  for (const auto& t : card_topics()) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"hydrodynamics", "boundary conditions", "hot start", "sediment",
                                             "salinity", "wind", "vegetation", "roller", "output", "statistics"}));
}

}  // namespace
}  // namespace hov
