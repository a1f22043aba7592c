// End-to-end runs of the hov binary through the flow start-up, standard input closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model.h"
#include "support/checksums.h"
#include "support/grid_files.h"
#include "support/h5_inspect.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

using test::read_text;
using test::run_hov;
using test::TempDir;

// A run folder with the project folder "proj" below it.
struct ProjectRun {
  // Must be declared before proj, whose initialiser calls dir.path(); members are initialised in
  // the order of declaration.
  TempDir dir;
  std::string proj = dir.path() + "/proj";
  ProjectRun() { std::filesystem::create_directory(proj); }
  // The program is started in the folder above the project, with the card file given as a relative
  // path. This is why the expected messages name files as proj/..., and nullopt is what leaves
  // standard input closed.
  test::RunResult hov(int timeout = 120) { return run_hov({"proj/bay.hvcards"}, dir.path(), std::nullopt, timeout); }
  std::string diag() const { return read_text(proj + "/HOV_DIAG.txt"); }
};

// Takes the first list by value, so the caller's list stays as it was. The order matters: the
// cards of b come after those of a, and where a card occurs twice the later one counts.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The positions of the texts in s, in order; -1 for a text that is missing.
void expect_in_order(const std::string& s, const std::vector<std::string>& texts) {
  // The search goes on behind the end of the match before, so two texts cannot share characters
  // and a text listed twice has to occur twice. The function returns void because ASSERT_NE needs
  // that; a failed assertion leaves this helper, not the test that called it.
  std::size_t from = 0;
  for (const auto& t : texts) {
    const std::size_t p = s.find(t, from);
    ASSERT_NE(p, std::string::npos) << "missing (or out of order): " << t << "\n" << s;
    from = p + t.size();
  }
}

// The signal is checked apart from the status, so a run that crashed or was killed for hanging is
// told from one that stopped with an error.
void expect_normal_end(const test::RunResult& r) {
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
}

TEST(FlowStartup, CartesianProjectRunsToItsEndTime) {
  ProjectRun run;
  test::write_cartesian_project(run.proj, "bay", test::channel(6, 4, 25.0),
                                with(test::basic_cards(), {"MANNINGS_N_CONSTANT 0.03"}));
  // Taken before the run and compared after it, to show that the run left its input files as they
  // were.
  const auto inputs = test::checksums(run.proj);
  const auto r = run.hov();
  expect_normal_end(r);
  test::expect_unchanged(inputs, run.proj);
  // 24 cells, 2 x 6 + 2 x 4 ghost cells.
  expect_in_order(run.diag(),
                  {" HOV-Flow Card File:  bay.hvcards", "Grid File:           proj/bay_grid.h5",
                   "  Total cells:         44\n", "  Active cells:        24\n", "  Telescoping:     OFF\n",
                   "Mannings N:       0.030 \n", "  START OF SIMULATION ", "  END OF SIMULATION ", "  - CPU time: "});
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
}

TEST(FlowStartup, TelescopingProjectRunsToItsEndTime) {
  ProjectRun run;
  // The basic cards already hold a duration of 1 h; the 0.5 added behind them is the one used and
  // shortens the run. That repeat gives a warning, so this test makes no claim about warnings,
  // unlike the Cartesian one.
  test::write_telescoping_project(run.proj, "bay", test::refined_2to1(),
                                  with(test::basic_cards(), {"DURATION_RUN 0.5", "MANNINGS_N_CONSTANT 0.03"}));
  const auto inputs = test::checksums(run.proj);
  const auto r = run.hov();
  expect_normal_end(r);
  test::expect_unchanged(inputs, run.proj);
  // 9 active cells and 14 ghost cells; the 5 cells along the refinement are joint.
  expect_in_order(run.diag(), {" HOV-Flow Card File:  bay.hvcards", "  Total cells:         23\n",
                               "  Active cells:         9\n", "  Telescoping:     ON\n", "  Regular cells:       4\n",
                               "  Joint cells:         5\n", "  START OF SIMULATION ", "  END OF SIMULATION "});
}

// The unit test of the fallback seen from outside: the basic cards name no friction, the same two
// lines must reach console and diagnostics, and the settings printed after them must show the
// 0.025 that the fallback chose.
TEST(FlowStartup, WithoutAnyFrictionCardTheRunWarnsAndUsesManning0025) {
  ProjectRun run;
  test::write_cartesian_project(run.proj, "bay", test::channel(4, 3, 10.0), test::basic_cards());
  const auto r = run.hov();
  expect_normal_end(r);
  const std::string warnings =
      " WARNING: Invalid bottom friction input\n Using a constant Manning's N equal to 0.025\n";
  EXPECT_NE(r.out.find(warnings), std::string::npos) << r.out;
  expect_in_order(run.diag(), {warnings, "Mannings N:       0.025 \n"});
}

TEST(FlowStartup, CellLatitudesGiveTheMeanOfTheActiveCellsAndNoneKeepsTheCard) {
  // Record 12 is inactive: its latitude 89 does not count.
  test::CartesianLayout c = test::channel(4, 3, 10.0);
  // Index 11 is record 12, the last of the 4 x 3 cells.
  c.celltype[11] = 0;
  std::vector<float> lats;
  // Gives 30.1, 30.2 and so on to 31.2; the last is then replaced by 89. Were that cell counted,
  // the mean would be (336.7 + 89) / 12 = 35.48, far from the 30.61 expected.
  for (int k = 1; k <= 12; ++k) lats.push_back(30.0f + 0.1f * static_cast<float>(k));
  lats[11] = 89.0f;
  struct Case {
    const char* card;
    const char* line;
  };
  // Records 1..11 with record 1 taking record 2's 30.2: (330 + 6.6 + 0.1) / 11 = 30.609.
  const Case cases[] = {{"CELL_LATITUDES bay_mp.h5 Geo/Lats", "  Average Latitude:  30.61 deg\n"},
                        {"CELL_LATITUDES bay_mp.h5 NONE", "  Average Latitude:  12.50 deg\n"}};
  for (const Case& k : cases) {
    // Each case gets a folder of its own, so the diagnostics read below can only be those of this
    // run.
    ProjectRun run;
    test::write_property_floats(run.proj + "/bay_mp.h5", "Geo", "Lats", lats);
    test::write_cartesian_project(
        run.proj, "bay", c, with(test::basic_cards(), {"MANNINGS_N_CONSTANT 0.03", "AVERAGE_LATITUDE 12.5", k.card}));
    const auto r = run.hov();
    expect_normal_end(r);
    EXPECT_NE(run.diag().find(k.line), std::string::npos) << run.diag();
  }
}

// Each case writes a project with one thing wrong. The run must end by itself with a non-zero
// status, give the message on the console and in the diagnostics file, and never report the end of
// the simulation.
TEST(FlowStartup, InputThatCannotBeUsedStopsWithItsCauseAndNonZeroStatus) {
  struct Case {
    const char* name;
    std::function<void(const std::string& proj)> write;
    std::string message;
  };
  const std::vector<std::string> cards = with(test::basic_cards(), {"MANNINGS_N_CONSTANT 0.03"});
  test::CartesianLayout wrong_shape = test::channel(4, 3, 10.0);
  // A thirteenth cell type for a grid of 4 x 3 = 12 cells.
  wrong_shape.celltype.push_back(1);
  std::vector<test::TelRecord> bad_slot = test::tel_from_cartesian(test::channel(4, 3, 10.0));
  bad_slot[4].slot[2] = 13;
  test::CartesianLayout with_fric = test::channel(4, 3, 10.0);
  // One value per cell, so the dataset itself is usable and the linear case below is refused for
  // its type alone.
  with_fric.fric.assign(12, 0.02);
  const Case cases[] = {
      {"missing grid file",
       [&](const std::string& p) {
         test::write_cartesian_project(p, "bay", test::channel(4, 3, 10.0), cards);
         // The project is written whole and the grid file removed afterwards, so the missing file
         // is the one fault.
         std::filesystem::remove(p + "/bay_grid.h5");
       },
       " ERROR: Grid file proj/bay_grid.h5 does not exist\n"},
      {"grid file that is not HDF5",
       [&](const std::string& p) {
         test::write_cartesian_project(p, "bay", test::channel(4, 3, 10.0), cards);
         // The file is there but its content is plain text, which has to give a message other than
         // that of a missing file.
         test::write_text(p + "/bay_grid.h5", "not a data file\n");
       },
       " ERROR: Grid file proj/bay_grid.h5 is not an HDF5 file\n"},
      {"shape that disagrees with the cell types",
       [&](const std::string& p) { test::write_cartesian_project(p, "bay", wrong_shape, cards); },
       " MAPPING ERROR: Grid structure is not understood by this code\n"},
      {"telescoping neighbour beyond N",
       [&](const std::string& p) { test::write_telescoping_project(p, "bay", bad_slot, cards); },
       " Record 5 (line 7): neighbour slot 3 holds 13; it must be 0 or a record number 1 to 12\n"},
      {"friction path that does not exist",
       [&](const std::string& p) {
         // The named file is the grid file itself, which opens well; only the path inside it is
         // missing.
         test::write_cartesian_project(p, "bay", test::channel(4, 3, 10.0),
                                       with(test::basic_cards(), {"MANNINGS_N_DATASET bay_grid.h5 Grid/Datasets/N"}));
       },
       " ERROR: Could not read time step 1 of the bottom friction dataset \"Grid/Datasets/N\" of proj/bay_grid.h5\n"},
      {"friction path that does not exist, telescoping grid",
       [&](const std::string& p) {
         // The dataset is good but lies at F/Manning while the card asks for F/N. Here the
         // friction comes from a file of its own, because a telescoping grid is not read from
         // bay_grid.h5.
         test::write_scalar_dataset(p + "/fric.h5", "F/Manning", {0.0}, {std::vector<float>(12, 0.02f)});
         test::write_telescoping_project(p, "bay", test::tel_from_cartesian(test::channel(4, 3, 10.0)),
                                         with(test::basic_cards(), {"MANNINGS_N_DATASET fric.h5 F/N"}));
       },
       " ERROR: Could not read time step 1 of the bottom friction dataset \"F/N\" of proj/fric.h5\n"},
      {"linear friction given as a dataset",
       [&](const std::string& p) {
         // The dataset card and the coefficient card are both given. Type 4 is the linear law,
         // which takes one constant for the whole grid, so the two together are refused.
         test::write_cartesian_project(
             p, "bay", with_fric,
             with(test::basic_cards(),
                  {"MANNINGS_N_DATASET bay_grid.h5 Grid/Datasets/Friction", "BED_FRICTION_COEF 4"}));
       },
       "\nERROR: Linear bottom friction must be spatially constant\n"},
      {"no time step",
       [&](const std::string& p) {
         // The basic cards are left out on purpose, as they bring the HYDRO_TIMESTEP card with
         // them.
         test::write_cartesian_project(p, "bay", test::channel(4, 3, 10.0), {"MANNINGS_N_CONSTANT 0.03"});
       },
       " ERROR: No time step: the card file proj/bay.hvcards has no HYDRO_TIMESTEP card\n"},
  };
  for (const Case& c : cases) {
    ProjectRun run;
    c.write(run.proj);
    const auto r = run.hov(60);
    EXPECT_EQ(r.signal, 0) << c.name;
    EXPECT_NE(r.exit_status, 0) << c.name;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.out << r.err;
    EXPECT_NE(run.diag().find(c.message), std::string::npos) << c.name << "\n" << run.diag();
    EXPECT_EQ(r.out.find("END OF SIMULATION"), std::string::npos) << c.name;
  }
}

TEST(FlowStartup, ColdStartDeletesTheOldSolutionFile) {
  ProjectRun run;
  test::write_cartesian_project(run.proj, "bay", test::channel(4, 3, 10.0),
                                with(test::basic_cards(), {"MANNINGS_N_CONSTANT 0.03"}));
  // Plain text under the name of the solution file: deleting old output must not depend on being
  // able to read it.
  test::write_text(run.proj + "/bay_sol.h5", "an earlier run's solution\n");
  const auto r = run.hov();
  expect_normal_end(r);
  EXPECT_FALSE(std::filesystem::exists(run.proj + "/bay_sol.h5"));
  EXPECT_TRUE(std::filesystem::exists(run.proj + "/bay_grid.h5"));
  // The order counts here: the old file is gone before the simulation starts, not when the first
  // output is written.
  expect_in_order(run.diag(), {" Deleted old output file proj/bay_sol.h5\n", "  START OF SIMULATION "});
}

// The settings blocks must follow one another as wind, salinity, roller, statistics and hot start,
// whatever the order of the cards. The texts carry their line breaks and blanks, so a change in
// the layout of the printout fails as well.
TEST(FlowStartup, TopicSettingsArePrintedInTheStartUpOrder) {
  ProjectRun run;
  test::write_cartesian_project(
      run.proj, "bay", test::channel(4, 3, 10.0),
      with(test::basic_cards(), {"MANNINGS_N_CONSTANT 0.03", "WIND_INPUT_CURVE CURVE Wind/Curve", "CALC_SALINITY ON",
                                 "SALINITY_IC 12", "CALC_ROLLER ON", "FLOW_STATISTICS 0 1", "HOT_START_TIME 0.5"}));
  // The wind curve of three points in the model parameters file.
  for (const auto& [name, values] : {std::pair<const char*, std::vector<float>>{"Times", {0, 1, 2}},
                                     {"Magnitude", {5, 10, 5}}, {"Direction", {0, 90, 180}}})
    test::write_property_floats(run.proj + "/bay_mp.h5", "Wind/Curve", name, values);
  const auto r = run.hov();
  expect_normal_end(r);
  // None of the cards used here, nor the wind curve, may be reported as not found.
  EXPECT_EQ(r.out.find(" not found"), std::string::npos) << r.out;
  expect_in_order(run.diag(), {"\nWind Forcing:           ON\nWind Curve:,  Wind/Curve\n  Length of Wind Data:        3\n",
                               "\nSalinity Transport:     ON\n  Initial Salinity:             12.000\n",
                               "\nRoller Model:           ON\n", "\nFlow Statistics:        ON\n",
                               "\nCold Start\n  Writing Hot Start File\n    Hot Start Output Time:     0.50\n"
                               "    Hot Start File: " +
                                   run.dir.path() + "/Hot_Start.h5\n",
                               "  START OF SIMULATION ", "  END OF SIMULATION "});
}

// Stops that come from the set-up of single topics. The second case names the grid file as
// hot-start output: it has to be refused before anything is written, since the file would
// otherwise be lost.
TEST(FlowStartup, TopicInputThatCannotBeUsedStopsWithNonZeroStatus) {
  struct Case {
    std::vector<std::string> cards;
    std::string message;
  };
  const Case cases[] = {
      {{"OCEANWEATHER_WIND_FILE storm.win"}, " Wind file: proj/storm.win not found\n"},  // the wind set-up finds it first
      {{"HOT_START_OUTPUT_FILE bay_grid.h5", "AUTO_HOT_START_INTERVAL 0.5"},
       " ERROR: The hot-start output file proj/bay_grid.h5 is an input of this run; it is not overwritten\n"},
  };
  for (const Case& c : cases) {
    ProjectRun run;
    test::write_cartesian_project(run.proj, "bay", test::channel(4, 3, 10.0),
                                  with(with(test::basic_cards(), {"MANNINGS_N_CONSTANT 0.03"}), c.cards));
    const auto r = run.hov(60);
    EXPECT_EQ(r.signal, 0) << c.message;
    EXPECT_NE(r.exit_status, 0) << c.message;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out << r.err;
    EXPECT_NE(run.diag().find(c.message), std::string::npos) << run.diag();
    // Stricter than looking for the end of the simulation: these stops must come before it starts.
    EXPECT_EQ(r.out.find("START OF SIMULATION"), std::string::npos);
  }
}

TEST(FlowStartup, SolutionOutputAtTheListedTimes) {
  ProjectRun run;
  // The list has one row, from 0 to 1 by 0.5 h, which gives outputs at 0, 0.5 and 1 h. Water level
  // and velocity share the list, but the velocity goes to a file of its own.
  test::write_cartesian_project(
      run.proj, "bay", test::channel(4, 3, 10.0),
      with(test::basic_cards(), {"MANNINGS_N_CONSTANT 0.03", "TIME_LIST_1 1 0 1 0.5", "WSE_OUT_TIMES_LIST 1",
                                 "VEL_OUT_TIMES_LIST 1", "VEL_OUT_FILE bay_vel.h5", "GLOBAL_SUPER_FILES ON"}));
  const auto r = run.hov();
  expect_normal_end(r);
  for (const char* t : {" WRITING GLOBAL OUTPUT -     0.0000 hrs.", " WRITING GLOBAL OUTPUT -     0.5000 hrs.",
                        " WRITING GLOBAL OUTPUT -     1.0000 hrs."})
    EXPECT_NE(r.out.find(t), std::string::npos) << t << r.out;
  {
    // The inner block ends the life of this file object before the velocity file is opened.
    test::RawH5File raw(run.proj + "/bay_sol.h5");
    EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Water_Elevation/Times"),
              (std::vector<double>{0.0, 0.5, 1.0}));
  }
  test::RawH5File vel(run.proj + "/bay_vel.h5");
  // Three times, 12 cells and two components of the velocity.
  EXPECT_EQ(test::h5_dset_info(vel.id(), "Simulation/Current_Velocity/Values").dims,
            (std::vector<hsize_t>{3, 12, 2}));
  const std::string eta = read_text(run.proj + "/bay_eta.dat");
  auto count = [&](const std::string& s) {
    std::size_t n = 0;
    // Moves on by one character after each match, so matches that overlap would be counted too.
    for (std::size_t p = eta.find(s); p != std::string::npos; p = eta.find(s, p + 1)) ++n;
    return n;
  };
  // One TS line per output time, and a single ENDDS however many times were written.
  EXPECT_EQ(count("\nTS 0 "), 3u);
  EXPECT_EQ(count("ENDDS"), 1u);
  // Six is the length of ENDDS with its line break, so the mark must be the very end of the file.
  EXPECT_EQ(eta.size() - eta.rfind("ENDDS\n"), 6u);
  EXPECT_NE(read_text(run.proj + "/bay_sol.sup").find("DATA    \"proj/bay_eta.dat\"\n"), std::string::npos);
  // The line directly below the header starts with point 12, not with point 1.
  EXPECT_NE(read_text(run.proj + "/bay_sol.xy").find("IXY     12\n12 "), std::string::npos);
}

// A list whose last time is the run's duration: in 64 bits (0.3 - 0)/0.1 is
// 2.9999999999999996, yet the run writes its last output at 0.3 h.
TEST(FlowStartup, ListEndingAtTheDurationWritesTheLastOutputThere) {
  ProjectRun run;
  // The cards are listed in full instead of using the basic ones, so the duration is given once.
  // The run has 0.3 * 3600 / 60 = 18 steps and an output every 6 of them. Cutting
  // 2.9999999999999996 down to 2 intervals would lose the output at 0.3 h.
  test::write_cartesian_project(run.proj, "bay", test::channel(4, 3, 10.0),
                                {"HYDRO_TIMESTEP 60.0", "DURATION_RUN 0.3", "MANNINGS_N_CONSTANT 0.03",
                                 "TIME_LIST_1 1 0.0 0.3 0.1", "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1"});
  const auto r = run.hov();
  expect_normal_end(r);
  EXPECT_NE(r.out.find(" WRITING GLOBAL OUTPUT -     0.3000 hrs."), std::string::npos) << r.out;
  test::RawH5File raw(run.proj + "/bay_sol.h5");
  // The times are compared exactly as doubles, so adding up 0.1 three times, which gives
  // 0.30000000000000004, would fail.
  for (const char* dataset : {"Simulation/Water_Elevation/Times", "Simulation/Current_Velocity/Times"})
    EXPECT_EQ(test::h5_read_doubles(raw.id(), dataset), (std::vector<double>{0.0, 0.1, 0.2, 0.3})) << dataset;
}

}  // namespace
}  // namespace hov
