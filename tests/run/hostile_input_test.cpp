// End-to-end runs of the hov binary on input that cannot work: values, names,
// grids and files a user may hand it. Every run must end in bounded time with a
// message naming what is wrong and a non-zero exit status (or a warning, where
// the value is odd but usable), and no input file may change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/checksums.h"
#include "support/file_lock.h"
#include "support/grid_files.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

namespace fs = std::filesystem;
using test::lock_file;
using test::read_text;
using test::write_text;

// A run folder with the project folder "proj" below it. The project "bay" is a
// Cartesian channel of 4 x 3 cells; its card file holds, by line: 1 a remark,
// 2 BATHYMETRY_DATASET, 3 GRID_CELL_TYPES, 4 HYDRO_TIMESTEP 60, 5 DURATION_RUN 1,
// 6 MANNINGS_N_CONSTANT 0.03, then the extra cards from line 7.
struct Project {
  // Declared before proj because the initialiser of proj uses it.
  test::TempDir dir;
  std::string proj = dir.path() + "/proj";
  Project() { fs::create_directory(proj); }

  void project(const std::vector<std::string>& extra, const test::CartesianLayout& c = test::channel(4, 3, 10.0)) {
    std::vector<std::string> cards = test::basic_cards();
    cards.push_back("MANNINGS_N_CONSTANT 0.03");
    cards.insert(cards.end(), extra.begin(), extra.end());
    test::write_cartesian_project(proj, "bay", c, cards);
  }
  // Runs hov on the project with standard input closed; a hang is killed.
  test::RunResult hov(const std::vector<std::string>& args = {"proj/bay.hvcards"}) {
    // Runs in the folder above the project, which is why messages name files as proj/... when the
    // card file is given that way.
    return test::run_hov(args, dir.path(), std::nullopt, 60);
  }
  std::string diag() const { return read_text(proj + "/HOV_DIAG.txt"); }
  std::string file(const std::string& name) const { return proj + "/" + name; }
};

// Where a stop's message must appear: start-up stops come before the
// diagnostics file is named, so they reach the console only.
enum class Seen { console, both };

// One case of input that must be refused. The function make builds the project, and message is
// searched as a part of the output, so it may give just the telling part of a longer line. Most
// cases leave seen at its default, both.
struct Refusal {
  std::string name;
  std::function<void(Project&)> make;
  std::string message;
  Seen seen = Seen::both;
};

// Runs each case: the run ends by itself with a non-zero status, the message
// on the console (and in the diagnostics file), no end of simulation, and every
// file of the project as it was.
void expect_refused(const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Project run;
    c.make(run);
    // Taken after the case has prepared its files, so faulty inputs are covered too. The run may
    // add files, such as its diagnostics, without failing the comparison below.
    const auto before = test::checksums(run.proj);
    const auto r = run.hov();
    // A run that hangs is killed and shows up here as a signal, so this check is what holds the
    // run to a bounded time.
    EXPECT_EQ(r.signal, 0) << "the run did not end by itself";
    EXPECT_NE(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out << r.err;
    // For a console case the diagnostics are not looked at, since the file may not exist or may be
    // the input under test.
    if (c.seen == Seen::both) {
      EXPECT_NE(run.diag().find(c.message), std::string::npos) << run.diag();
    }
    EXPECT_EQ(r.out.find("START OF SIMULATION"), std::string::npos);
    test::expect_unchanged(before, run.proj);
  }
}

// Builds the make function of a case that differs only in its cards. The list is captured by value
// because the function runs later, when the argument is gone.
std::function<void(Project&)> cards(std::vector<std::string> extra) {
  return [extra](Project& run) { run.project(extra); };
}

// The blanks at both ends let it stand between the line number and the rest of a message.
const std::string kCards = " of proj/bay.hvcards ";

TEST(HostileInput, CardValuesThatCannotWorkAreRefusedNamingCardLineAndFile) {
  const std::string v = "ERROR: The value of card ";
  expect_refused({
      // Runs that would never end.
      {"tiny time step", cards({"HYDRO_TIMESTEP 1e-30"}),
       v + "HYDRO_TIMESTEP on line 7" + kCards + "is too small for the run: DURATION_RUN 1 h would take 3.6e+33 steps, more than the step counter holds "
           "(2147483646)"},
      {"infinite duration", cards({"DURATION_RUN 1e999"}),
       "ERROR: Could not read the value(s) of card DURATION_RUN on line 7 of proj/bay.hvcards"},
      {"duration whose end time overflows", cards({"DURATION_RUN 1e38"}),
       v + "DURATION_RUN on line 7" + kCards + "is too large: the end time does not fit a 32-bit real"},
      {"spin-up that overflows the step counter", cards({"SPIN_UP_ITERATIONS 2147483647"}),
       v + "SPIN_UP_ITERATIONS on line 7" + kCards + "is too large"},
      {"ramp beyond any step count", cards({"DURATION_RAMP 1e34"}),
       v + "DURATION_RAMP on line 7" + kCards + "is too long for the time step"},
      // Values only a positive number (or a range) makes work.
      {"zero duration", cards({"DURATION_RUN 0"}), v + "DURATION_RUN on line 7" + kCards + "must be positive (it is 0)"},
      {"negative ramp", cards({"DURATION_RAMP -0.5"}),
       v + "DURATION_RAMP on line 7" + kCards + "must not be negative (it is -0.5)"},
      {"zero density", cards({"WATER_DENSITY 0"}), v + "WATER_DENSITY on line 7" + kCards + "must be positive (it is 0)"},
      {"negative Manning's n", cards({"MANNINGS_N_CONSTANT -0.02"}),
       v + "MANNINGS_N_CONSTANT on line 7" + kCards + "must not be negative (it is -0.02)"},
      {"negative roughness", cards({"ROUGHNESS_HEIGHT_CONSTANT -1"}),
       v + "ROUGHNESS_HEIGHT_CONSTANT on line 7" + kCards + "must not be negative (it is -1)"},
      {"latitude beyond the pole", cards({"AVERAGE_LATITUDE 91"}),
       v + "AVERAGE_LATITUDE on line 7" + kCards + "must lie within -90 to 90 degrees (it is 91)"},
      {"no pressure iterations", cards({"PRESSURE_ITERATIONS 0"}),
       v + "PRESSURE_ITERATIONS on line 7" + kCards + "must be 1 or more (it is 0)"},
      {"negative velocity iterations", cards({"VELOCITY_ITERATIONS -3"}),
       v + "VELOCITY_ITERATIONS on line 7" + kCards + "must be 1 or more (it is -3)"},
      {"no outer iterations", cards({"HYDRO_MAX_ITER 0"}),
       v + "HYDRO_MAX_ITER on line 7" + kCards + "must be 1 or more (it is 0)"},
      {"zero velocity relaxation", cards({"VELOCITY_RELAXATION 0"}),
       v + "VELOCITY_RELAXATION on line 7" + kCards + "must lie above 0 and at most 1 (it is 0)"},
      {"over-relaxed velocity", cards({"VELOCITY_RELAXATION 1.5"}),
       v + "VELOCITY_RELAXATION on line 7" + kCards + "must lie above 0 and at most 1 (it is 1.5)"},
      {"diverging SOR factor", cards({"SOR_CONSTANT 2"}),
       v + "SOR_CONSTANT on line 7" + kCards + "must lie between 0 and 2 (it is 2)"},
      // Hot-start output at a time that never comes.
      {"negative hot-start time", cards({"HOT_START_TIME -2"}),
       v + "HOT_START_TIME on line 7" + kCards + "must not be negative (it is -2)"},
      // Steering cards, read at start-up.
      {"negative steering interval", cards({"STEERING_INTERVAL -1"}),
       v + "STEERING_INTERVAL on line 7" + kCards + "must be positive (it is -1)", Seen::console},
      // Cards whose value no run can use (the sediment cards need no transport to be read).
      {"negative morphological factor", cards({"MORPH_ACCEL_FACTOR -20"}),
       v + "MORPH_ACCEL_FACTOR on line 7" + kCards + "must not be negative (it is -20)"},
      {"tidal amplitude beyond any tide",
       cards({"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 1e308 0", "TIDAL_CONSTITUENTS_END"}),
       v + "TIDAL_CONSTITUENT_M2 on line 8" + kCards + "is beyond any tidal amplitude: 1e+308 m (at most 100 m)"},
      // The solution datasets' group.
      {"empty simulation label", cards({"SIMULATION_LABEL \"  \""}),
       v + "SIMULATION_LABEL on line 7" + kCards + "is empty: it names the group of the solution datasets"},
      {"simulation label that nests groups", cards({"SIMULATION_LABEL run/one"}),
       v + "SIMULATION_LABEL on line 7" + kCards + "holds a \"/\" (it is run/one): it names one group of the "
           "solution datasets"},
      // Lines that are not what they seem.
      {"quote that is not closed", cards({"SIMULATION_LABEL \"Bay run"}),
       v + "SIMULATION_LABEL on line 7" + kCards + "opens a quote that is not closed"},
      {"constituent block without its end",
       cards({"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.5 0", "! the block ends here", "DURATION_RAMP 0"}),
       "ERROR: The tidal constituent block that begins on line 7 of proj/bay.hvcards has no TIDAL_CONSTITUENTS_END: "
       "line 10 holds card DURATION_RAMP"},
      {"water-level method 7",
       [](Project& run) {
         // The sim file has to exist, or the run would stop because of the missing file before it
         // looked at the water-level method.
         write_text(run.file("waves.sim"), "wave simulation\n");
         run.project({"HOV-WAVE_SIM_FILE waves.sim", "FLOW-TO-WAVE_WATER_LEVEL 7"});
       },
       v + "FLOW-TO-WAVE_WATER_LEVEL on line 8" + kCards + "must be 1, 2 or 3 (it is 7)", Seen::console},
  });
}

// The counterpart of the refusals: the whole warning must appear on the console and in the
// diagnostics, and the run still goes to its end with status 0.
TEST(HostileInput, OddButUsableValuesWarnAndTheRunGoesOn) {
  struct Case {
    std::function<void(Project&)> make;
    std::string warning;
  };
  const std::string w = " WARNING: The value of card ";
  const Case cases[] = {
      {cards({"WATER_TEMPERATURE 100"}),
       w + "WATER_TEMPERATURE on line 7" + kCards +
           "lies outside 0 to 40 degrees C (it is 100); the viscosity of water is extrapolated\n"},
      {cards({"DURATION_RAMP 1"}),
       w + "DURATION_RAMP on line 7" + kCards +
           "is longer than the run (1 days against 1 h): the forcing never reaches its full strength\n"},
      {cards({"SPIN_UP_ITERATIONS -2"}), w + "SPIN_UP_ITERATIONS on line 7" + kCards + "is negative; the run has no spin-up steps\n"},
      {cards({"AUTO_HOT_START_INTERVAL 0"}),
       w + "AUTO_HOT_START_INTERVAL on line 7" + kCards + "is 0: no hot start file is written at intervals\n"},
      {cards({"TIME_LIST_1 2 0 1 0.5", " 0.2 1 0"}),
       w + "TIME_LIST_1 on line 8" + kCards +
           "has row 2 (0.2 1 0) whose increment is not positive: the row gives its start time 0.2 h alone\n"},
      // A single-valued card given twice: the later line counts.
      {cards({"GRID_ANGLE 10", "MANNINGS_N_CONSTANT 0.025"}),
       " WARNING: Card MANNINGS_N_CONSTANT on line 8 of proj/bay.hvcards repeats card MANNINGS_N_CONSTANT on line 6; "
       "the later value is used\n"},
      {cards({"ROUGHNESS_HEIGHT_CONSTANT 0.002"}),
       " WARNING: Card ROUGHNESS_HEIGHT_CONSTANT on line 7 of proj/bay.hvcards repeats card MANNINGS_N_CONSTANT on "
       "line 6; the later value is used\n"},
      // A card file that ends without its end line: every card is used.
      {[](Project& run) {
         run.project({"DURATION_RUN 0.5"});
         std::string text = read_text(run.file("bay.hvcards"));
         text.erase(text.find("END_PARAMETERS"));
         write_text(run.file("bay.hvcards"), text);
       },
       " WARNING: The card file proj/bay.hvcards has no END_PARAMETERS line; every card up to the end of the file is "
       "used\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    Project run;
    c.make(run);
    const auto before = test::checksums(run.proj);
    const auto r = run.hov();
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    // Other warnings may come along, for instance about a repeated duration, so the text is
    // searched for and not compared as a whole.
    EXPECT_NE(r.out.find(c.warning), std::string::npos) << r.out;
    EXPECT_NE(run.diag().find(c.warning), std::string::npos) << run.diag();
    EXPECT_NE(r.out.find("  END OF SIMULATION "), std::string::npos);
    test::expect_unchanged(before, run.proj);
  }
  // The later of the two friction cards is the one used.
  Project run;
  run.project({"MANNINGS_N_CONSTANT 0.025"});
  EXPECT_EQ(run.hov().exit_status, 0);
  EXPECT_NE(run.diag().find("Mannings N:       0.025 \n"), std::string::npos) << run.diag();
}

// Coupling with the wave model is checked at start-up, before the diagnostics file is named, hence
// the console alone. The interval card couples the models by itself, so without a sim file it has
// to be refused rather than ignored.
TEST(HostileInput, CoupledStartNeedsItsSimFile) {
  expect_refused({
      {"interval without a sim file", cards({"STEERING_INTERVAL 1"}),
       "ERROR: The value of card STEERING_INTERVAL on line 7 of proj/bay.hvcards couples the wave model, but no "
       "HOV-Wave Sim File is named",
       Seen::console},
      {"sim file that does not exist", cards({"HOV-WAVE_SIM_FILE missing.sim"}),
       "ERROR: The value of card HOV-WAVE_SIM_FILE on line 7 of proj/bay.hvcards names a HOV-Wave Sim File that does "
       "not exist: proj/missing.sim",
       Seen::console},
      {"sim file that is a folder",
       [](Project& run) {
         // A folder passes a plain test for existence, so it needs a check and a message of its
         // own.
         fs::create_directory(run.file("waves.sim"));
         run.project({"HOV-WAVE_SIM_FILE waves.sim"});
       },
       "names a folder, not a HOV-Wave Sim File: proj/waves.sim", Seen::console},
  });
}

// Opening the diagnostics file for writing would empty it. The run must therefore compare it with
// its inputs first, and by the file itself rather than by name. The comparison of checksums in
// expect_refused shows that the input survived.
TEST(HostileInput, TheDiagnosticsFileIsNeverWrittenOverAnInput) {
  const std::string is_input = "ERROR: The diagnostics file proj/HOV_DIAG.txt is the input file ";
  expect_refused({
      {"grid file named HOV_DIAG.txt",
       [](Project& run) {
         run.project({"GRID_FILE HOV_DIAG.txt"});
         // The project is written with the usual grid name and the file renamed afterwards, so
         // that it matches the card.
         fs::rename(run.file("bay_grid.h5"), run.file("HOV_DIAG.txt"));
       },
       is_input + "proj/HOV_DIAG.txt of this run; it is not overwritten", Seen::console},
      {"telescoping file named HOV_DIAG.txt",
       [](Project& run) {
         test::write_tel_file(run.file("HOV_DIAG.txt"), test::tel_from_cartesian(test::channel(4, 3, 10.0)));
         // Needs the telescoping card instead of a grid file, so the card file is written directly
         // and not by project().
         test::write_card_file(run.proj, "bay", {"TELESCOPING HOV_DIAG.txt", "HYDRO_TIMESTEP 60", "DURATION_RUN 1"});
       },
       is_input + "proj/HOV_DIAG.txt of this run", Seen::console},
      {"link to the card file",
       [](Project& run) {
         run.project({});
         // The target of a symbolic link is taken relative to the folder of the link, so the bare
         // name points to the card file beside it. The message must name that card file, not the
         // link.
         fs::create_symlink("bay.hvcards", run.file("HOV_DIAG.txt"));
       },
       is_input + "proj/bay.hvcards of this run", Seen::console},
      {"second name of the grid file",
       [](Project& run) {
         run.project({});
         // With a hard link both names are equal and neither path leads to the other; only the
         // identity of the file on disk shows that they are one.
         fs::create_hard_link(run.file("bay_grid.h5"), run.file("HOV_DIAG.txt"));
       },
       is_input + "proj/bay_grid.h5 of this run", Seen::console},
  });
}

TEST(HostileInput, DiagnosticsThatCannotBeWrittenAreNoSilentSuccess) {
  expect_refused({
      {"diagnostics file that is a folder",
       [](Project& run) {
         run.project({});
         // A folder in the place of the file makes opening it fail, and the message must pass on
         // the system's reason.
         fs::create_directory(run.file("HOV_DIAG.txt"));
       },
       "ERROR: Could not write the diagnostics file proj/HOV_DIAG.txt: Is a directory", Seen::console},
  });

  // A device that takes no bytes: the run goes to its end and then says that
  // its diagnostics are lost.
  {
    Project run;
    run.project({"DURATION_RUN 0.1"});
    // /dev/full can be opened, but writing to it fails with "No space left on device". The fault
    // therefore shows only when text is written out, not at the start as in the case above.
    fs::create_symlink("/dev/full", run.file("HOV_DIAG.txt"));
    const auto before = test::checksums(run.proj);
    const auto r = run.hov();
    EXPECT_EQ(r.signal, 0);
    // The simulation itself succeeds, yet the status must tell a calling script that the
    // diagnostics are missing.
    EXPECT_NE(r.exit_status, 0);
    EXPECT_NE(r.out.find(" ERROR: The diagnostics file proj/HOV_DIAG.txt could not be written: No space left on device\n"),
              std::string::npos)
        << r.out;
    test::expect_unchanged(before, run.proj);
  }

}

TEST(HostileInput, DiagnosticsFileThatCannotBeChangedStopsTheRun) {
  Project run;
  run.project({});
  // The file must exist before it can be locked against writing.
  write_text(run.file("HOV_DIAG.txt"), "an earlier run's diagnostics\n");
  // Some users and file systems offer no way to lock a file, and then the test is skipped instead
  // of failing.
  if (!lock_file(run.file("HOV_DIAG.txt"), true)) GTEST_SKIP() << "no way to keep this user from writing a file";
  const auto r = run.hov();
  // Unlocked right after the run and before the checks, so the file does not stay locked whatever
  // they find.
  lock_file(run.file("HOV_DIAG.txt"), false);
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.exit_status, 0);
  // The message is checked up to the colon only, because the reason the system gives depends on
  // how the file was locked.
  EXPECT_NE(r.out.find(" ERROR: Could not write the diagnostics file proj/HOV_DIAG.txt: "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("START OF SIMULATION"), std::string::npos);
}

TEST(HostileInput, CardFilesThatAreNotTextOrAreFolders) {
  expect_refused({
      {"NUL bytes in a line",
       [](Project& run) {
         run.project({});
         std::string text = read_text(run.file("bay.hvcards"));
         const std::size_t third = text.find("GRID_CELL_TYPES");
         // Puts the bytes inside the card name, after GRID. The length 3 must be given, since a
         // string made from the literal alone would end at its first NUL and be empty.
         text.insert(third + 4, std::string("\0\0\x01", 3));
         write_text(run.file("bay.hvcards"), text);
       },
       "ERROR: Line 3 of proj/bay.hvcards is not text (it holds a NUL or control byte): this is no card file",
       Seen::console},
      {"folder as the card file", [](Project& run) { fs::create_directory(run.file("bay.hvcards")); },
       "ERROR: proj/bay.hvcards is a folder, not a file", Seen::console},
      {"folder as the grid file",
       [](Project& run) {
         run.project({"GRID_FILE grids"});
         // The card names a folder that really exists, so the message must differ from the one for
         // a missing file. The grid is read after the diagnostics file is named, so this stop
         // reaches both places.
         fs::create_directory(run.file("grids"));
       },
       "ERROR: Grid file proj/grids is a folder, not a file"},
      {"telescoping file that does not exist", cards({"TELESCOPING fine.tel"}),
       "ERROR: The value of card TELESCOPING on line 7 of proj/bay.hvcards names a telescoping grid file that does not "
       "exist: proj/fine.tel"},
  });
}

TEST(HostileInput, ByteOrderMarkBeforeTheFirstCardIsPassedOver) {
  Project run;
  run.project({});
  // The three bytes are the UTF-8 byte order mark. Taken as part of the first word they would make
  // HOV_VERSION an unknown card, which would be reported as not found and leave the version
  // unread.
  write_text(run.file("bay.hvcards"), "\xEF\xBB\xBFHOV_VERSION 5.0\n" + read_text(run.file("bay.hvcards")));
  const auto r = run.hov();
  EXPECT_EQ(r.exit_status, 0) << r.out;
  EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
  EXPECT_NE(run.diag().find("Input Version:      5.00\n"), std::string::npos) << run.diag();
}

TEST(HostileInput, GridFilesThatDescribeNoGridAreRefusedNamingFileDatasetAndRecord) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Turns a small change of the good 4 x 3 channel into the make function of a case. Each run
  // starts from a fresh layout, so the one change is the one fault.
  auto layout = [](const std::function<void(test::CartesianLayout&)>& change) {
    return [change](Project& run) {
      test::CartesianLayout c = test::channel(4, 3, 10.0);
      change(c);
      run.project({}, c);
    };
  };
  const std::string depth = "of the depth dataset \"Grid/Datasets/Depth\" in grid file proj/bay_grid.h5 is ";
  // Records count along the rows of 4 cells: index 4 is record 5, which is column 1 of row 2, and
  // index 11 is record 12, column 4 of row 3. The edges 10, 5, 30, 40 fail at value 2, the first
  // that does not increase.
  expect_refused({
      {"NaN depth", layout([&](test::CartesianLayout& c) { c.depth[4] = nan; }),
       "ERROR: Record 5 (column 1, row 2) " + depth + "nan: the depth of an active cell must be a number"},
      {"infinite depth", layout([&](test::CartesianLayout& c) { c.depth[11] = -inf; }),
       "ERROR: Record 12 (column 4, row 3) " + depth + "-inf: the depth of an active cell must be a number"},
      {"columns that go back", layout([](test::CartesianLayout& c) { c.coordi = {10, 5, 30, 40}; }),
       "ERROR: Value 2 of \"Grid/CoordsI\" in grid file proj/bay_grid.h5 is 5: the column edges must be finite and "
       "increase from 0"},
      {"NaN row edge", layout([&](test::CartesianLayout& c) { c.coordj[0] = nan; }),
       "ERROR: Value 1 of \"Grid/CoordsJ\" in grid file proj/bay_grid.h5 is nan: the row edges must be finite and "
       "increase from 0"},
      {"depth dataset of another grid",
       [](Project& run) {
         // The cards are given in full so that BATHYMETRY_DATASET occurs once and names the wrong
         // dataset.
         test::write_cartesian_project(run.proj, "bay", test::channel(4, 3, 10.0),
                                       {"HYDRO_TIMESTEP 60", "DURATION_RUN 1", "BATHYMETRY_DATASET bay_grid.h5 Grid/Datasets/Big"});
         // Added to the grid file that the call before has made, so this order must stay. It holds
         // 1000 values for a grid of 12 records.
         test::write_scalar_dataset(run.file("bay_grid.h5"), "Grid/Datasets/Big", {0.0},
                                    {std::vector<float>(1000, 3.0f)});
       },
       "ERROR: The depth dataset \"Grid/Datasets/Big\" of proj/bay_grid.h5 holds 1000 values per time step; the grid "
       "has 12 records"},
  });
}

TEST(HostileInput, TelescopingFilesThatDescribeNoGridAreRefusedNamingRecordAndLine) {
  // Record 5 is the cell at column 1, row 2 (line 7); its east neighbour is record 6.
  auto tel = [](const std::function<void(std::vector<test::TelRecord>&)>& change) {
    // As with the Cartesian layouts, each case changes one thing in a good set of records, here
    // before the file is written.
    return [change](Project& run) {
      auto records = test::tel_from_cartesian(test::channel(4, 3, 10.0));
      change(records);
      test::write_telescoping_project(run.proj, "bay", records, {"HYDRO_TIMESTEP 60", "DURATION_RUN 1"});
    };
  };
  // The message has two lines; the second starts with a blank and names the record and its line,
  // which is the record number plus 2.
  const std::string head = "ERROR reading telescoping file proj/bay.tel\n ";
  // Record 5 already has record 6 in slot 3, so writing 6 to slot 4 doubles it, and swapping slots
  // 1 and 3 puts this eastern cell on the north side. Record 12 has its centre at 35, 25 and moves
  // onto record 11 when it takes that record's x of 25.
  expect_refused({
      {"cell naming itself", tel([](auto& r) { r[4].slot[2] = 5; }),
       head + "Record 5 (line 7): neighbour slot 3 names the record itself"},
      {"one neighbour in both slots of a side", tel([](auto& r) { r[4].slot[3] = 6; }),
       head + "Record 5 (line 7): neighbour slots 3 and 4 (its east side) both name record 6"},
      {"east neighbour in a north slot", tel([](auto& r) { std::swap(r[4].slot[0], r[4].slot[2]); }),
       head + "Record 5 (line 7): record 6 in neighbour slot 1 does not border the north side of the cell"},
      {"two records with one centre", tel([](auto& r) { r[11].x = r[10].x; }),
       head + "Record 12 (line 14): its centre 25, 25 is that of record 11 (line 13)"},
      {"two records with one id", tel([](auto& r) { r[8].id = 3; }),
       head + "Record 9 (line 11): its id 3 is that of record 3 (line 5)"},
  });
}

TEST(HostileInput, SeriesAndDatasetsThatNoSeaHoldsAreRefusedNamingFileDatasetAndRecord) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A river of two cells (records 4 and 8, the east column) with the given series.
  auto river = [](std::vector<float> times, std::vector<float> flows) {
    // The series are captured by value, as the project is built only when the case runs.
    return [times, flows](Project& run) {
      run.project({"QDRIVER_CELLSTRING bay_mp.h5 River"});
      test::write_cell_string(run.file("bay_mp.h5"), "River", test::flux_string({4, 8}, times, flows));
    };
  };
  // The end of the river messages. The message is broken over two lines, so the line break and the
  // indent belong to the expected text.
  const std::string in_river = "\n        in group \"River\" of the model parameters file proj/bay_mp.h5";
  // Manning's n from a dataset of the grid file, with record 5 replaced.
  auto manning = [](float n5) {
    return [n5](Project& run) {
      run.project({"MANNINGS_N_DATASET bay_grid.h5 Grid/Datasets/N"});
      std::vector<float> n(12, 0.03f);
      n[4] = n5;
      // Written after the project, because it adds a dataset to the grid file the project has
      // made.
      test::write_scalar_dataset(run.file("bay_grid.h5"), "Grid/Datasets/N", {0.0}, {n});
    };
  };
  const std::string friction = "ERROR: Record 5 of the bottom friction dataset \"Grid/Datasets/N\" in proj/bay_grid.h5 is ";
  auto wind = [](float speed) {
    return [speed](Project& run) {
      run.project({"WIND_INPUT_CURVE CURVE Wind"});
      test::write_property_floats(run.file("bay_mp.h5"), "Wind", "Times", {0, 1, 2});
      // Only the second of three points carries the tested speed, so the message has to find the
      // right one and name point 2.
      test::write_property_floats(run.file("bay_mp.h5"), "Wind", "Magnitude", {5, speed, 5});
      test::write_property_floats(run.file("bay_mp.h5"), "Wind", "Direction", {0, 0, 0});
    };
  };
  const std::string wind_curve = "ERROR: The wind curve Wind of card WIND_INPUT_CURVE in proj/bay_mp.h5 has the speed ";
  // The values are of three kinds: not a number, infinite, or finite but far outside the range,
  // such as 1e30. The last kind would pass a check for finite numbers alone, so the message must
  // state the allowed range.
  expect_refused({
      {"river times that go back", river({0, 2, 1}, {1, 1, 1}),
       "ERROR: Value 3 (1 h) does not follow value 2 (2 h): the times must increase in dataset \"Times\"" + in_river},
      {"river time that is infinite", river({0, 1, inf}, {1, 1, 1}),
       "ERROR: Value 3 (inf h) is not a number: dataset \"Times\"" + in_river},
      {"river discharge that is not a number", river({0, 1, 2}, {1, nan, 1}),
       "ERROR: Value 2 (nan m3/s) is not a number: dataset \"Flow\"" + in_river},
      {"river discharge beyond any river", river({0, 1, 2}, {1, 1e30f, 1}),
       "ERROR: Value 2 (1e+30 m3/s) lies beyond any boundary's (at most 1e+07 m3/s either way): dataset \"Flow\"" +
           in_river},
      {"negative Manning's n", manning(-0.03f), friction + "-0.03: a Manning's n lies within 0 to 1"},
      {"Manning's n that is not a number", manning(nan), friction + "nan: a Manning's n lies within 0 to 1"},
      {"wind speed that is not a number", wind(nan),
       wind_curve + "nan m/s in \"Magnitude\" at point 2: a wind speed lies within 0 to 150 m/s"},
      {"wind speed beyond any wind", wind(1e30f),
       wind_curve + "1e+30 m/s in \"Magnitude\" at point 2: a wind speed lies within 0 to 150 m/s"},
      {"air pressure beyond any air",
       [](Project& run) {
         run.project({"ATM_PRESSURE_INPUT_CURVE CURVE air.txt"});
         write_text(run.file("air.txt"), "CURVE 1 3\n0 1010\n1 1e30\n2 1010\n");
       },
       "ERROR: The pressure curve file proj/air.txt of card ATM_PRESSURE_INPUT_CURVE has the pressure 1e+30 hPa (an "
       "air pressure lies within 300 to 1500 hPa) at point 2 on line 3"},
  });
}

// Here the real deletion fails, in contrast to the unit test that passes in a failing one. The
// stop must give the system's reason and leave the old file with its text.
TEST(HostileInput, FailedRemovalOfOldOutputSaysWhy) {
  Project run;
  run.project({});
  write_text(run.file("bay_sol.h5"), "an earlier run's solution\n");
  // A read-only folder would also keep the diagnostics from being made: that
  // file is made beforehand, writable.
  write_text(run.file("HOV_DIAG.txt"), "");
  // Locking is what makes the deletion fail; where it cannot be done, the test has nothing to show
  // and is skipped.
  if (!lock_file(run.file("bay_sol.h5"), true)) GTEST_SKIP() << "no way to keep this user from deleting a file";
  fs::permissions(run.file("HOV_DIAG.txt"), fs::perms::all, fs::perm_options::add);
  const auto r = run.hov();
  lock_file(run.file("bay_sol.h5"), false);
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.exit_status, 0);
  const std::string said = " ERROR: Could not delete the old output file proj/bay_sol.h5: ";
  const std::size_t at = r.out.find(said);
  // An assertion and not an expectation, because the next check uses this position as an index
  // into the output.
  ASSERT_NE(at, std::string::npos) << r.out;
  // The character after the colon and blank: a line break there would mean that the reason was
  // left out.
  EXPECT_NE(r.out[at + said.size()], '\n') << "the cause is missing";
  EXPECT_EQ(read_text(run.file("bay_sol.h5")), "an earlier run's solution\n");
}

}  // namespace
}  // namespace hov
