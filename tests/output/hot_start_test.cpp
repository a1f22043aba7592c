// The hot-start file writer and the initial-condition reader.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/dataset_readers.h"
#include "core/wave_levels.h"
#include "datafile/xmdf.h"
#include "model.h"
#include "output/dataset_writers.h"
#include "output/hot_start.h"
#include "output/hot_start_fixture.h"
#include "output/output_steps.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sediment/grain_sizes.h"
#include "steering/steering_setup.h"
#include "support/expect_stop.h"
#include "support/grid_files.h"

namespace hov {
namespace {

using test::HotStartModel;

// Sets a state worth saving: distinct p, u, v, zb per cell, two dry cells that
// still hold velocities, salinity.
void running_state(HotStartModel& t) {
  FlowState& f = t.m.flow;
  t.fill(f.p, 9.81f, 0.125f);
  t.fill(f.u, -0.5f, 0.0625f);
  t.fill(f.v, 0.25f, -0.03125f);
  t.fill(f.zb, -2.0f, 0.01f);
  f.idry(3) = 0;
  f.idry(7) = 0;
  t.fill(t.m.sal.sal, 30.0f, 0.5f);
}

// The datasets one write puts in the file, in the order written.
std::vector<std::string> write_once(HotStartModel& t, double hours) {
  std::vector<std::string> order;
  t.m.out.hotstart_dataset_written = [&](const std::string& name) { order.push_back(name); };
  t.m.out.lhotstart = t.m.out.lhstime = true;
  t.m.out.hstime = static_cast<float>(hours);
  t.m.out.hsclock = hours - 0.1;
  t.m.run.timehrs = hours;
  t.m.run.timesec = hours * 3600.0;
  WRITE_HOTSTART(t.m);
  t.m.out.hotstart_dataset_written = nullptr;
  return order;
}

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Puts an output group on a list from `first` to `last` hours every `step`
// hours, writing into the solution file, as the output set-up leaves it.
void output_list(HotStartModel& t, int group, double first, double last, double step) {
  OutputGroup& g = t.m.out.outgroup(group);
  g.active = true;
  g.times.assign(0);
  for (double h = first; h <= last + 1e-9; h += step) g.times.push_back(h);
  g.ntimes = static_cast<int>(g.times.size());
}

TEST(HotStartWriter, FlowOnlyFileHoldsPressureAndVelocityAndReadsBackBitEqual) {
  HotStartModel w;
  running_state(w);
  const auto order = write_once(w, 6.0);
  EXPECT_EQ(order, (std::vector<std::string>{"Water_Pressure", "Current_Velocity"}));
  EXPECT_EQ(test::group_members(w.m.out.hsfile, "Datasets"),
            (std::vector<std::string>{"Current_Velocity", "Water_Pressure"}));
  EXPECT_FALSE(file_exists(w.m.out.hsfile + ".tmp"));
  EXPECT_NE(w.console().find(" Writing Hotstart File at: 6.0000 hrs to " + w.m.out.hsfile + "\n"), std::string::npos)
      << w.console();

  HotStartModel r;
  r.m.out.icfile = w.m.out.hsfile;
  r.m.out.coldstart = false;
  READ_HOTSTART(r.m);
  EXPECT_EQ(r.m.run.timehrs, 6.0);
  EXPECT_EQ(r.m.run.timesec, 21600.0);
  for (int i = 1; i <= r.m.grid.ncells; ++i) {  // dry cells 3 and 7 included
    EXPECT_TRUE(same_bits(r.m.flow.p(i), w.m.flow.p(i))) << i;
    EXPECT_TRUE(same_bits(r.m.flow.u(i), w.m.flow.u(i))) << i;
    EXPECT_TRUE(same_bits(r.m.flow.v(i), w.m.flow.v(i))) << i;
    EXPECT_FLOAT_EQ(r.m.flow.eta(i), w.m.flow.p(i) / 9.81f) << i;
  }
  const std::string c = r.console();
  EXPECT_NE(c.find("   Read water pressure: Datasets/Water_Pressure\n"
                   "   Water level calculated from water pressure\n"
                   "   Read current velocity level: Datasets/Current_Velocity\n"),
            std::string::npos)
      << c;
  EXPECT_NE(c.find("   Solution file is missing.\n   Will create new solution file.\n"), std::string::npos);
  EXPECT_NE(c.find("   Hot Start Time:        6.000 hours\n   Last Output Time:     -1.000 hours\n"
                   " *** Hot Start Initialization Complete ***\n"),
            std::string::npos)
      << c;
  EXPECT_NE(r.diag().find(" *** Reading Hot Start File ***"), std::string::npos);
  // The names a hot-start file does not hold (Water_Elevation, eta) are passed over without a word.
  EXPECT_EQ(c.find("Invalid dataset path"), std::string::npos) << c;
  EXPECT_EQ(c.find("WARNING"), std::string::npos) << c;
}

TEST(HotStartWriter, SedimentAndSalinityDatasetsInTheirOrder) {
  {
    HotStartModel t;
    t.sediment(1, 1);
    t.m.sal.lsalinity = true;
    EXPECT_EQ(write_once(t, 1.0), (std::vector<std::string>{"Water_Pressure", "Current_Velocity", "Depth",
                                                             "Concentration", "Total_Load_Correction", "Salinity"}));
  }
  {
    HotStartModel t;  // a constant total-load correction: no factors
    t.sediment(1, 1);
    t.m.sed.ibtk = 0;
    EXPECT_EQ(write_once(t, 1.0),
              (std::vector<std::string>{"Water_Pressure", "Current_Velocity", "Depth", "Concentration"}));
  }
  HotStartModel t;
  t.sediment(3, 2);
  EXPECT_EQ(write_once(t, 1.0),
            (std::vector<std::string>{"Water_Pressure", "Current_Velocity", "Depth", "Concentration_1",
                                      "Concentration_2", "Concentration_3", "Total_Load_Correction_1",
                                      "Total_Load_Correction_2", "Total_Load_Correction_3", "Thickness (1)",
                                      "Fraction_1 (1)", "Fraction_2 (1)", "Fraction_3 (1)", "Thickness (2)",
                                      "Fraction_1 (2)", "Fraction_2 (2)", "Fraction_3 (2)"}));
}

// The hours at which a run of steps of dt seconds from `start` to `end` hours writes.
std::vector<double> writes(HotStartModel& t, double dt, double start, double end) {
  std::vector<double> at;
  t.m.out.hotstart_dataset_written = [&](const std::string& name) {
    if (name == "Water_Pressure") at.push_back(t.m.run.timehrs);
  };
  t.m.flow.stime = static_cast<float>(start * 3600.0);
  for (double s = start * 3600.0 + dt; s <= end * 3600.0 + 1e-6; s += dt) {
    t.m.run.timesec = s;
    t.m.run.timehrs = s / 3600.0;
    WRITE_HOTSTART(t.m);
  }
  return at;
}

TEST(HotStartWriter, DueAtTheStepThatReachesTheTimeOrTheNextMultiple) {
  struct Case {
    const char* what;
    bool time;
    float hstime;
    bool interval;
    float hsinterval;
    double dt, start, end;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"time 6, 60 s", true, 6.0f, false, 0.0f, 60.0, 0.0, 7.0, {6.0}},
      {"time 6, 700 s", true, 6.0f, false, 0.0f, 700.0, 0.0, 7.0, {21700.0 / 3600.0}},
      {"interval 2, 60 s", false, 0.0f, true, 2.0f, 60.0, 0.0, 6.0, {2.0, 4.0, 6.0}},
      {"interval 2, 700 s", false, 0.0f, true, 2.0f, 700.0, 0.0, 6.1,
       {7700.0 / 3600.0, 14700.0 / 3600.0, 21700.0 / 3600.0}},
      {"time 4 and interval 2", true, 4.0f, true, 2.0f, 60.0, 0.0, 5.0, {2.0, 4.0}},
      {"interval 0", false, 0.0f, true, 0.0f, 60.0, 0.0, 3.0, {}},
      {"hot-started at 6 h, time 6", true, 6.0f, false, 0.0f, 60.0, 6.0, 7.0, {}},
  };
  for (const Case& c : cases) {
    HotStartModel t;
    t.m.out.lhotstart = true;
    t.m.out.lhstime = c.time;
    t.m.out.hstime = c.hstime;
    t.m.out.lhsinterval = c.interval;
    t.m.out.hsinterval = c.hsinterval;
    const auto at = writes(t, c.dt, c.start, c.end);
    ASSERT_EQ(at.size(), c.expected.size()) << c.what;
    for (std::size_t k = 0; k < at.size(); ++k) EXPECT_NEAR(at[k], c.expected[k], 1e-9) << c.what;
    if (!at.empty()) {  // the file holds the last write alone
      EXPECT_EQ(test::dataset_times(t.m.out.hsfile, "Datasets/Water_Pressure"), std::vector<double>{at.back()})
          << c.what;
    } else {
      EXPECT_FALSE(file_exists(t.m.out.hsfile)) << c.what;
    }
  }
}

TEST(HotStartWriter, AFailedWriteKeepsThePreviousFileAndStops) {
  HotStartModel t;
  running_state(t);
  t.m.out.lhotstart = t.m.out.lhsinterval = true;
  t.m.out.hsinterval = 2.0f;
  ASSERT_EQ(writes(t, 600.0, 0.0, 2.0).size(), 1u);
  const std::vector<float> p2(t.m.flow.p.begin(), t.m.flow.p.end());
  t.fill(t.m.flow.p, 100.0f, 1.0f);  // the state of the second write differs

  // The second write fails after its first dataset.
  t.m.out.hotstart_dataset_written = [&](const std::string& name) {
    if (name == "Water_Pressure") fatal(t.m.io, "ERROR: injected write failure", t.m.out.hsfile + ".tmp");
  };
  t.m.run.timesec = 4.0 * 3600.0;
  t.m.run.timehrs = 4.0;
  const RunStop stop = test::expect_stop([&] { WRITE_HOTSTART(t.m); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_FALSE(file_exists(t.m.out.hsfile + ".tmp"));
  EXPECT_NE(t.diag().find("\nERROR: The hot start file " + t.m.out.hsfile +
                          " was not written; it keeps its previous state"),
            std::string::npos)
      << t.diag();

  // The file is the first write, complete.
  EXPECT_EQ(test::group_members(t.m.out.hsfile, "Datasets"),
            (std::vector<std::string>{"Current_Velocity", "Water_Pressure"}));
  EXPECT_EQ(test::dataset_times(t.m.out.hsfile, "Datasets/Current_Velocity"), std::vector<double>{2.0});
  HotStartModel r;
  r.m.out.icfile = t.m.out.hsfile;
  READ_HOTSTART(r.m);
  EXPECT_EQ(r.m.run.timehrs, 2.0);
  for (int i = 1; i <= r.m.grid.ncells; ++i) EXPECT_EQ(r.m.flow.p(i), p2[static_cast<std::size_t>(i - 1)]) << i;
}

TEST(HotStartWriter, AFileOfAnotherKindIsNeverReplaced) {
  HotStartModel t;
  test::write_text(t.m.out.hsfile, "not a data file\n");
  const RunStop stop = test::expect_stop([&] { write_once(t, 1.0); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_EQ(test::read_text(t.m.out.hsfile), "not a data file\n");
  EXPECT_NE(t.diag().find("ERROR: The hot start file " + t.m.out.hsfile), std::string::npos) << t.diag();
}

// Writes <label>/Water_Elevation and <label>/Current_Velocity of a solution file
// at the given hours, cells 3 and 7 dry (null in the file).
void solution_file(HotStartModel& t, const std::string& file, const std::string& label,
                   const std::vector<double>& hours) {
  FlowState& f = t.m.flow;
  f.idry(3) = 0;
  f.idry(7) = 0;
  for (double h : hours) {
    t.fill(f.eta, static_cast<float>(h), 0.01f);
    t.fill(f.u, static_cast<float>(h) / 10.0f, 0.001f);
    t.fill(f.v, -static_cast<float>(h) / 10.0f, 0.001f);
    WRITE_SCALAR_DSET(t.m, file, label + "/", "Water_Elevation", f.eta, "m", h, kWetCells);
    WRITE_VECTOR_DSET(t.m, file, label + "/", "Current_Velocity", f.u, f.v, "m/s", h, kWetCells);
  }
}

TEST(InitialCondition, SolutionFileGivesItsLastStepAndKeepsCellsItDidNotHold) {
  HotStartModel w;
  const std::string file = w.dir.file("earlier_sol.h5");
  solution_file(w, file, "Earlier", {1.0, 2.0});

  HotStartModel r;
  r.m.out.icfile = file;
  r.m.out.icpath = "Earlier";
  r.m.flow.eta.fill(0.5f);  // the start-up values
  r.m.flow.p.fill(0.5f * 9.81f);
  r.m.flow.u.fill(0.3f);
  READ_HOTSTART(r.m);
  EXPECT_EQ(r.m.run.timehrs, 2.0);
  for (int i : {1, 2, 4, 12}) {
    EXPECT_FLOAT_EQ(r.m.flow.eta(i), 2.0f + 0.01f * static_cast<float>(i)) << i;
    EXPECT_FLOAT_EQ(r.m.flow.p(i), 9.81f * r.m.flow.eta(i)) << i;
    EXPECT_FLOAT_EQ(r.m.flow.u(i), 0.2f + 0.001f * static_cast<float>(i)) << i;
  }
  for (int i : {3, 7}) {  // -999 in the file: not read
    EXPECT_EQ(r.m.flow.eta(i), 0.5f) << i;
    EXPECT_EQ(r.m.flow.p(i), 0.5f * 9.81f) << i;
    EXPECT_EQ(r.m.flow.u(i), 0.3f) << i;
  }
  EXPECT_NE(r.console().find("   Read water level: Earlier/Water_Elevation\n"
                             "   Found multiple time steps in: " +
                             file + "\n   Using last time step.\n"),
            std::string::npos)
      << r.console();
}

TEST(InitialCondition, RootDatasetsServeWithABlankGroupPath) {
  HotStartModel w;
  const std::string file = w.dir.file("root.h5");
  w.fill(w.m.flow.eta, 0.2f, 0.0f);
  w.fill(w.m.flow.u, 0.4f, 0.0f);
  w.fill(w.m.flow.v, -0.1f, 0.0f);
  WRITE_SCALAR_DSET(w.m, file, "", "eta", w.m.flow.eta, "m", 3.0, kAllCells);
  WRITE_SCALAR_DSET(w.m, file, "", "u", w.m.flow.u, "m/s", 3.0, kAllCells);
  WRITE_SCALAR_DSET(w.m, file, "", "v", w.m.flow.v, "m/s", 3.0, kAllCells);

  HotStartModel r;
  r.m.out.icfile = file;
  r.m.out.icpath = " ";
  READ_HOTSTART(r.m);
  EXPECT_FLOAT_EQ(r.m.flow.p(5), 0.2f * 9.81f);
  EXPECT_FLOAT_EQ(r.m.flow.u(5), 0.4f);
  EXPECT_FLOAT_EQ(r.m.flow.v(5), -0.1f);
  EXPECT_EQ(r.m.run.timehrs, 3.0);
  EXPECT_NE(r.console().find("   Read water level: /eta\n"), std::string::npos) << r.console();
  EXPECT_NE(r.console().find("   Read current velocity level: /v\n"), std::string::npos) << r.console();

  EXPECT_EQ(r.console().find("Invalid dataset path"), std::string::npos) << r.console();
}

// A file that cannot give the state a hot start asks for stops the run, naming
// the file and what is wrong, with a non-zero status: never a start from still
// water under the name of a hot start.
TEST(InitialCondition, AFileThatCannotGiveTheStateStopsNamingFileAndCause) {
  struct Case {
    const char* what;
    std::function<void(HotStartModel& w, const std::string& file)> make;  // writes the file
    std::string message;  // <f> stands for the file
    int ni = 4;           // the reading run's grid: ni x 3 cells
  };
  // A hot-start file of the 4 x 3 grid at 1 h, whose pressure or velocity
  // holds a value that is not finite at cell 5.
  const auto hot_start = [](float p5, float u5) {
    return [p5, u5](HotStartModel& w, const std::string& file) {
      running_state(w);
      w.m.flow.p(5) = p5;
      w.m.flow.u(5) = u5;
      write_once(w, 1.0);
      std::filesystem::rename(w.m.out.hsfile, file);
    };
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"empty file", [](HotStartModel&, const std::string& f) { test::write_text(f, ""); },
       "ERROR: The initial-condition file <f> is empty (0 bytes)"},
      {"text file", [](HotStartModel&, const std::string& f) { test::write_text(f, "eta 0.5\n"); },
       "ERROR: The initial-condition file <f> is not an HDF5 file"},
      {"truncated file",
       [&](HotStartModel& w, const std::string& f) {
         hot_start(1.0f, 0.0f)(w, f);
         std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
       },
       "ERROR: The initial-condition file <f> is truncated: it holds "},
      {"no water level and no group",
       [](HotStartModel& w, const std::string& f) {
         WRITE_SCALAR_DSET(w.m, f, "Other/", "Depth", w.m.flow.zb, "m", 0.0, kAllCells);
       },
       "ERROR: The initial-condition file <f> holds no initial water level: it has no group \"Datasets\" (nor a "
       "dataset /eta)"},
      {"currents alone",
       [](HotStartModel& w, const std::string& f) {
         WRITE_VECTOR_DSET(w.m, f, "Datasets/", "Current_Velocity", w.m.flow.u, w.m.flow.v, "m/s", 1.0, kAllCells);
       },
       "ERROR: The initial-condition file <f> holds no initial water level: none of the datasets "
       "Datasets/Water_Elevation, /eta and Datasets/Water_Pressure is there"},
      {"dataset without a step",
       [](HotStartModel&, const std::string& f) {
         hid_t file = -1, dset = -1;
         XfStatus err = 0;
         XF_CREATE_FILE(f, true, file, err);
         XF_CREATE_SCALAR_DATASET(file, "Datasets/Water_Pressure", "m^2/s^2", "Hours", -1, dset, err);
         XF_CLOSE_GROUP(dset, err);
         XF_CLOSE_FILE(file, err);
       },
       "ERROR: Dataset Datasets/Water_Pressure of the initial-condition file <f> holds no time step"},
      {"another grid", hot_start(1.0f, 0.0f),
       "ERROR: Dataset Datasets/Water_Pressure of the initial-condition file <f> holds 12 values per time step, but "
       "the grid has 15 cells",
       5},
      {"level not a number", hot_start(nan, 0.0f),
       "ERROR: Dataset Datasets/Water_Pressure of the initial-condition file <f> holds a value that is not finite "
       "(nan) at record 5 of its last time step"},
      {"infinite current", hot_start(1.0f, inf),
       "ERROR: Dataset Datasets/Current_Velocity of the initial-condition file <f> holds a value that is not "
       "finite (inf) at record 5 of its last time step"},
  };
  for (const Case& c : cases) {
    HotStartModel w;
    const std::string file = w.dir.file("ic.h5");
    c.make(w, file);
    HotStartModel r(c.ni, 3);
    r.m.out.icfile = file;
    r.m.out.coldstart = false;
    const RunStop stop = test::expect_stop([&] { READ_HOTSTART(r.m); });
    EXPECT_NE(stop.status(), 0) << c.what;
    EXPECT_EQ(stop.file(), file) << c.what;
    std::string message = c.message;
    message.replace(message.find("<f>"), 3, file);
    EXPECT_NE(r.console().find(message), std::string::npos) << c.what << "\n" << r.console();
    EXPECT_NE(r.diag().find(message), std::string::npos) << c.what;
    EXPECT_EQ(r.console().find("Hot Start Initialization Complete"), std::string::npos) << c.what;
  }
}

TEST(InitialCondition, MissingFileStopsWithoutWaiting) {
  HotStartModel t;
  t.m.out.icfile = t.dir.file("nowhere.h5");
  const RunStop stop = test::expect_stop([&] { READ_HOTSTART(t.m); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_NE(t.console().find("\nERROR: Unable to find Hot Start File: " + t.m.out.icfile + "\nPress <RETURN> to continue"),
            std::string::npos)
      << t.console();
  EXPECT_NE(t.diag().find("ERROR: Unable to find Hot Start File: " + t.m.out.icfile), std::string::npos);
}

TEST(InitialCondition, ClockFromTheCardOrTheLastOutputTime) {
  struct Case {
    double ictime;
    double clock;
    bool warned;
  };
  for (const Case c : {Case{0.0, 8.0, true}, Case{5.0, 5.0, false}}) {
    HotStartModel t;
    solution_file(t, t.m.run.solfile, "Simulation", {4.0, 8.0});  // this run's own output up to 8 h
    // Statistics and debug datasets follow no output list: their times do not count.
    WRITE_SCALAR_DSET(t.m, t.m.run.solfile, "Simulation/Stats/", "Max_WSE", t.m.flow.eta, "m", 2.0, kAllCells);
    WRITE_SCALAR_DSET(t.m, t.m.run.solfile, "Simulation/", "eta_Debug", t.m.flow.eta, "m", 1.0, kAllCells);
    HotStartModel w;
    write_once(w, 3.0);
    t.m.out.icfile = w.m.out.hsfile;
    t.m.out.ictime = c.ictime;
    READ_HOTSTART(t.m);
    EXPECT_EQ(t.m.out.hottime, 8.0);
    EXPECT_EQ(t.m.run.timehrs, c.clock);
    EXPECT_EQ(t.m.run.timesec, c.clock * 3600.0);
    const std::string warning =
        " WARNING: Time set to zero in Initial Conditions File.\n"
        "   Use the INITIAL_CONDITION_TIME card to set the starting time or\n"
        "   change the times in the Initial Condition File and restart.\n"
        "   Using last output time as hot start time...\n";
    EXPECT_EQ(t.console().find(warning) != std::string::npos, c.warned) << t.console();
    EXPECT_FALSE(t.m.run.timehrs > t.m.out.hottime);  // nothing written until the clock passes 8 h
  }
}

TEST(InitialCondition, RestartAtATimeNotExactIn32BitsWritesNoTimeTwice) {
  // 6.1 h narrowed to 32 bits lies below 6.1 h: the output gate would let the
  // restart write 6.1 h again.
  ASSERT_LT(static_cast<double>(static_cast<float>(6.1)), 6.1);
  HotStartModel t;
  solution_file(t, t.m.run.solfile, "Simulation", {6.0, 6.1});
  HotStartModel w;
  write_once(w, 6.1);
  t.m.out.icfile = w.m.out.hsfile;
  READ_HOTSTART(t.m);
  EXPECT_EQ(t.m.run.timehrs, 6.1);
  EXPECT_EQ(t.m.out.hottime, 6.1);
  EXPECT_FALSE(t.m.run.timehrs > t.m.out.hottime);
}

TEST(InitialCondition, TwoSegmentsGetTheirOwnMeans) {
  HotStartModel w;
  running_state(w);
  write_once(w, 1.0);
  HotStartModel r;
  BoundaryState& b = r.m.bnd;
  b.nwsebnd = 2;
  b.iwsebnd_ptr.assign(3, 0, 0);
  b.iwsebnd_ptr(1) = 2;
  b.iwsebnd_ptr(2) = 3;
  b.iwsebnd_cell = Array1<int>(3);
  b.iwsebnd_cell(1) = 1;
  b.iwsebnd_cell(2) = 5;
  b.iwsebnd_cell(3) = 4;
  for (Array1<float>* a : {&b.wsebnd0, &b.ubnd0, &b.vbnd0}) a->assign(2);
  r.m.out.icfile = w.m.out.hsfile;
  READ_HOTSTART(r.m);
  const FlowState& f = r.m.flow;
  EXPECT_FLOAT_EQ(b.wsebnd0(1), (f.eta(1) + f.eta(5)) / 2.0f);
  EXPECT_FLOAT_EQ(b.ubnd0(1), (f.u(1) + f.u(5)) / 2.0f);
  EXPECT_FLOAT_EQ(b.vbnd0(2), f.v(4));
  EXPECT_FLOAT_EQ(b.wsebnd0(2), f.eta(4));
}

// A 3-class, 2-layer bed with surface fractions 0.2, 0.3, 0.5 and under-layer
// fractions 0.6, 0.3, 0.1, layers 0.01 and 0.4 m thick, concentrations per class.
void layered_bed(HotStartModel& t) {
  t.sediment(3, 2);
  SedimentState& s = t.m.sed;
  const float top[] = {0.2f, 0.3f, 0.5f}, under[] = {0.6f, 0.3f, 0.1f};
  for (int i = 1; i <= t.m.grid.ncellsD; ++i) {
    for (int k = 1; k <= 3; ++k) {
      s.pbk(i, k, 1) = top[k - 1];
      s.pbk(i, k, 2) = under[k - 1];
      s.Ctk(i, k) = 0.01f * static_cast<float>(k) + 0.001f * static_cast<float>(i);
    }
    s.db(i, 1) = 0.01f;
    s.db(i, 2) = 0.4f;
  }
}

// A fresh 3-class, 2-layer Model reading the file.
void read_layered(HotStartModel& r, const std::string& file) {
  r.sediment(3, 2);
  r.m.sed.dbmax = 0.5f;
  r.m.sed.dbmix = 0.02f;
  r.m.out.icfile = file;
  READ_HOTSTART(r.m);
}

TEST(InitialCondition, ThreeClassesTwoLayersRoundTrip) {
  HotStartModel w;
  running_state(w);
  layered_bed(w);
  write_once(w, 1.0);
  for (int j = 1; j <= 4; ++j) w.m.sed.dlimlog(j) = std::log(w.m.sed.dlim(j));
  SEDPERCENT(w.m);  // the percentiles of the surface layer written

  HotStartModel r;
  read_layered(r, w.m.out.hsfile);
  const SedimentState& s = r.m.sed;
  for (int i = 1; i <= r.m.grid.ncells; ++i) {
    EXPECT_EQ(r.m.flow.zb(i), w.m.flow.zb(i)) << i;
    EXPECT_EQ(s.zb1(i), w.m.flow.zb(i)) << i;
    for (int l = 1; l <= 2; ++l) {
      EXPECT_EQ(s.db(i, l), w.m.sed.db(i, l)) << i;
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.pbk(i, k, l), w.m.sed.pbk(i, k, l)) << i;
    }
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(s.Ctk(i, k), w.m.sed.Ctk(i, k)) << i;
      EXPECT_EQ(s.Ctk1(i, k), s.Ctk(i, k)) << i;
      EXPECT_EQ(s.pbk1(i, k), s.pbk(i, k, 1)) << i;
    }
    EXPECT_FLOAT_EQ(s.d50(i), w.m.sed.d50(i)) << i;
  }
  EXPECT_FALSE(r.m.out.lceqstart);
}

TEST(InitialCondition, MissingLayerThicknessGivesTheStatedLayering) {
  HotStartModel w;
  layered_bed(w);
  write_once(w, 1.0);
  test::remove_object(w.m.out.hsfile, "Datasets/Thickness (1)");
  HotStartModel r;
  read_layered(r, w.m.out.hsfile);
  for (int i = 1; i <= r.m.grid.ncellsD; ++i) {
    EXPECT_FLOAT_EQ(r.m.sed.db(i, 1), 0.02f) << i;
    EXPECT_FLOAT_EQ(r.m.sed.db(i, 2), 0.48f) << i;  // though "Thickness (2)" is in the file
  }
  EXPECT_NE(r.diag().find(" WARNING: Unable to find initial bed layer thickness\n"), std::string::npos);
}

TEST(InitialCondition, TotalConcentrationIsSplitBySurfaceFractions) {
  HotStartModel w;
  layered_bed(w);
  write_once(w, 1.0);
  w.fill(w.m.flow.h, 1.0f, 0.5f);  // the total concentration, per cell
  WRITE_SCALAR_DSET(w.m, w.m.out.hsfile, "Datasets/", "Concentration", w.m.flow.h, "kg/m^3", 1.0, kAllCells);
  HotStartModel r;
  read_layered(r, w.m.out.hsfile);
  const float top[] = {0.2f, 0.3f, 0.5f};
  for (int i = 1; i <= r.m.grid.ncells; ++i)
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(r.m.sed.Ctk(i, k), top[k - 1] * w.m.flow.h(i)) << i << " " << k;
  EXPECT_NE(r.console().find("   Read sediment concentration: Datasets/Concentration\n"), std::string::npos);
}

TEST(InitialCondition, MissingClassConcentrationStartsAtEquilibrium) {
  HotStartModel w;
  layered_bed(w);
  write_once(w, 1.0);
  test::remove_object(w.m.out.hsfile, "Datasets/Concentration_2");
  HotStartModel r;
  read_layered(r, w.m.out.hsfile);
  EXPECT_TRUE(r.m.out.lceqstart);
  EXPECT_EQ(r.m.sed.Ctk(4, 1), w.m.sed.Ctk(4, 1));  // class 1 as read
  EXPECT_NE(r.diag().find(" WARNING: Unable to find initial sediment concentrations\n"
                          "    Setting initial sediment concentrations to equilibrium concentration\n"),
            std::string::npos);

  // The equilibrium start: every class at its surface fraction of the capacity
  // (prescribed here: no formula runs).
  SedimentState& s = r.m.sed;
  s.isedform = 0;
  s.diam.assign(3, 0.0f);  // the hiding factors of the three classes are formed first
  for (int k = 1; k <= 3; ++k) s.diam(k) = 1e-4f * static_cast<float>(k);
  s.varsigma.assign(r.m.grid.ncellsD, 3, 1.0f);
  for (int i = 1; i <= r.m.grid.ncellsD; ++i)
    for (int k = 1; k <= 3; ++k) s.CtstarP(i, k) = 2.0f * static_cast<float>(k);
  HOTSTART_EQUILIBRIUM(r.m);
  const float top[] = {0.2f, 0.3f, 0.5f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(s.Ctk(6, k), top[k - 1] * 2.0f * static_cast<float>(k)) << k;
    EXPECT_EQ(s.Ctk1(6, k), s.Ctk(6, k));
  }
}

TEST(InitialCondition, SingleClassRestoresBedAndConcentration) {
  HotStartModel w;
  running_state(w);
  w.sediment(1, 1);
  w.fill(w.m.flow.h, 0.05f, 0.001f);
  for (int i = 1; i <= w.m.grid.ncellsD; ++i) w.m.sed.Ctk(i, 1) = w.m.flow.h(i);
  write_once(w, 1.0);
  HotStartModel r;
  r.sediment(1, 1);
  const float ghost_bed = r.m.flow.zb(r.m.grid.ncells + 1);
  r.m.out.icfile = w.m.out.hsfile;
  READ_HOTSTART(r.m);
  for (int i = 1; i <= r.m.grid.ncells; ++i) {
    EXPECT_EQ(r.m.flow.zb(i), w.m.flow.zb(i));
    EXPECT_EQ(r.m.sed.zb1(i), w.m.flow.zb(i));
    EXPECT_EQ(r.m.sed.Ctk(i, 1), w.m.sed.Ctk(i, 1));
    // The first step's storage term starts from the concentrations read.
    EXPECT_EQ(r.m.sed.Ctk1(i, 1), w.m.sed.Ctk(i, 1));
  }
  EXPECT_EQ(r.m.flow.zb(r.m.grid.ncells + 1), ghost_bed);  // no record: no sign change
}

// A run stopped while writing its output at 4 h left Water_Elevation with that
// time and Current_Velocity without it. The restart takes the last time both
// hold, hides the later step with the trailing-step operation, says so naming
// the dataset, and its writes of that time take the hidden step's place. Steps
// before the restart's own start time stay: it cannot write them again.
TEST(InitialCondition, OutputCutShortIsWrittenAgainFromTheLastTimeEveryDatasetHolds) {
  struct Case {
    const char* what;
    std::vector<double> wse, vel;  // stored hours
    double start;                  // hot-start time, h
    double hottime;
    std::size_t wse_kept;  // visible steps of Water_Elevation after the start-up
  };
  const Case cases[] = {
      {"hot start before the cut", {1, 2, 3, 4}, {1, 2, 3}, 2.0, 3.0, 3},
      {"hot start at the cut", {1, 2, 3, 4}, {1, 2, 3}, 4.0, 3.0, 3},
      {"steps before the start stay", {1, 2, 3, 4, 5}, {1, 2, 3}, 5.0, 3.0, 4},
      {"nothing cut", {1, 2, 3, 4}, {1, 2, 3, 4}, 2.0, 4.0, 4},
  };
  for (const Case& c : cases) {
    HotStartModel t;
    const std::string sol = t.m.run.solfile, wse = "Simulation/Water_Elevation", vel = "Simulation/Current_Velocity";
    for (double h : c.wse)
      WRITE_SCALAR_DSET(t.m, sol, "Simulation/", "Water_Elevation", t.m.flow.eta, "m", h, kAllCells);
    for (double h : c.vel)
      WRITE_VECTOR_DSET(t.m, sol, "Simulation/", "Current_Velocity", t.m.flow.u, t.m.flow.v, "m/s", h, kAllCells);
    HotStartModel w;
    write_once(w, c.start);
    t.m.out.icfile = w.m.out.hsfile;
    output_list(t, kWseGroup, 0.0, 10.0, 1.0);
    output_list(t, kVelGroup, 0.0, 10.0, 1.0);
    READ_HOTSTART(t.m);
    EXPECT_EQ(t.m.out.hottime, c.hottime) << c.what;
    EXPECT_EQ(t.m.run.timehrs, c.start) << c.what;
    std::vector<double> kept(c.wse.begin(), c.wse.begin() + static_cast<std::ptrdiff_t>(c.wse_kept));
    EXPECT_EQ(test::visible_times(sol, wse), kept) << c.what;
    EXPECT_EQ(test::visible_times(sol, vel), c.vel) << c.what;
    const std::string warning =
        " WARNING: The output datasets do not end at one time (a run stopped while writing its output?).\n"
        "   Every dataset holds each of its output times up to " + fw::F(c.hottime, 0, 4) +
        " hrs; these datasets hide their later steps, and this run writes its own output from there:\n"
        "     Simulation/Water_Elevation in " + sol + ": 1 step from " + fw::F(c.wse.back(), 0, 4) + " hrs\n";
    if (c.wse_kept < c.wse.size()) {
      EXPECT_NE(t.console().find(warning), std::string::npos) << c.what << "\n" << t.console();
      EXPECT_NE(t.diag().find(warning), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(t.console().find("WARNING"), std::string::npos) << c.what << "\n" << t.console();
    }

    // The run's next write of each dataset: the later hours once each, the new values in the hidden step's place.
    t.m.flow.eta.fill(7.5f);
    for (double h = c.hottime + 1.0; h <= c.wse.back() + 1.0; h += 1.0) {
      if (h < c.start) continue;
      WRITE_SCALAR_DSET(t.m, sol, "Simulation/", "Water_Elevation", t.m.flow.eta, "m", h, kAllCells);
      WRITE_VECTOR_DSET(t.m, sol, "Simulation/", "Current_Velocity", t.m.flow.u, t.m.flow.v, "m/s", h, kAllCells);
    }
    const std::vector<double> times = test::visible_times(sol, wse);
    ASSERT_FALSE(times.empty()) << c.what;
    for (std::size_t k = 1; k < times.size(); ++k) EXPECT_LT(times[k - 1], times[k]) << c.what;
    EXPECT_EQ(times.back(), c.wse.back() + 1.0) << c.what;
    if (c.start <= c.hottime + 1.0) {
      EXPECT_EQ(test::visible_times(sol, vel), times) << c.what;
    }
    // The first step written again lies in the row after the steps kept, with its new values.
    Array1<float> row(t.m.grid.ncellsD, 0.0f);
    int ierr = 0;
    float at = 0.0f;
    READ_SCALAR_DSET_STEP(t.m, sol, wse, static_cast<int>(c.wse_kept) + 1, row, at, ierr);
    ASSERT_GE(ierr, 0) << c.what;
    EXPECT_EQ(row(5), 7.5f) << c.what;
    EXPECT_EQ(at, static_cast<float>(times[c.wse_kept])) << c.what;
  }
}

// Output groups on their own lists: a dataset is behind only when it lacks a
// time of its own group's list up to the latest time any dataset holds. Only
// then are later steps hidden (those after the last time up to which every
// dataset holds its times) and a warning given. A dataset that this run does
// not write is never behind, but its steps after that time are hidden too; a
// name no output group writes is taken to be due whenever another dataset
// holds a time.
TEST(InitialCondition, EachDatasetIsBehindOnlyOnItsOwnGroupsList) {
  struct Dataset {
    const char* name;
    std::vector<double> stored, visible;  // hours before and after the start-up
  };
  struct Case {
    const char* what;
    double wse_step, vel_step;  // hours between the groups' output times; 0: the group is off
    std::vector<Dataset> datasets;
    double hottime;
    std::vector<std::string> hidden;  // the warning's dataset lines, <f> the solution file
  };
  const std::vector<double> half{6, 6.5, 7, 7.5, 8, 8.5}, hours{6, 7, 8};
  const Case cases[] = {
      {"run ended cleanly, water level every half hour",
       0.5,
       1.0,
       {{"Water_Elevation", half, half}, {"Current_Velocity", hours, hours}},
       8.5,
       {}},
      {"cut at 9 h, a time of both lists",
       0.5,
       1.0,
       {{"Water_Elevation", {6, 6.5, 7, 7.5, 8, 8.5, 9}, half},
        {"Current_Magnitude", {6, 7, 8, 9}, hours},
        {"Current_Velocity", hours, hours}},
       8.5,
       {"Simulation/Current_Magnitude in <f>: 1 step from 9.0000 hrs",
        "Simulation/Water_Elevation in <f>: 1 step from 9.0000 hrs"}},
      {"cut at 8.5 h, a time of the half-hour list alone",
       0.5,
       1.0,
       {{"Water_Elevation", half, {6, 6.5, 7, 7.5, 8}},
        {"Pres_Norm_Res", {6, 6.5, 7, 7.5, 8}, {6, 6.5, 7, 7.5, 8}},
        {"Current_Velocity", hours, hours}},
       8.0,
       {"Simulation/Water_Elevation in <f>: 1 step from 8.5000 hrs"}},
      {"currents not written by this run",
       1.0,
       0.0,
       {{"Water_Elevation", hours, hours}, {"Current_Velocity", {6, 7}, {6, 7}}},
       8.0,
       {}},
      {"currents not written by this run, cut at 9 h",
       1.0,
       0.0,
       {{"Water_Elevation", hours, hours}, {"Current_Velocity", {6, 7, 8, 9}, hours}},
       8.0,
       {"Simulation/Current_Velocity in <f>: 1 step from 9.0000 hrs, not written by this run"}},
      {"a name no group writes",
       1.0,
       1.0,
       {{"Water_Elevation", hours, {6, 7}}, {"Current_Velocity", hours, {6, 7}}, {"Old_Output", {6, 7}, {6, 7}}},
       7.0,
       {"Simulation/Current_Velocity in <f>: 1 step from 8.0000 hrs",
        "Simulation/Water_Elevation in <f>: 1 step from 8.0000 hrs"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HotStartModel t;
    const std::string sol = t.m.run.solfile;
    for (const Dataset& d : c.datasets)
      for (double h : d.stored) WRITE_SCALAR_DSET(t.m, sol, "Simulation/", d.name, t.m.flow.eta, "m", h, kAllCells);
    output_list(t, kWseGroup, 0.0, 12.0, c.wse_step);
    if (c.vel_step > 0.0) output_list(t, kVelGroup, 0.0, 12.0, c.vel_step);
    HotStartModel w;
    write_once(w, 6.0);
    t.m.out.icfile = w.m.out.hsfile;
    READ_HOTSTART(t.m);
    EXPECT_EQ(t.m.out.hottime, c.hottime);
    EXPECT_EQ(t.m.run.timehrs, 6.0);
    for (const Dataset& d : c.datasets)
      EXPECT_EQ(test::visible_times(sol, std::string("Simulation/") + d.name), d.visible) << d.name;
    if (c.hidden.empty()) {
      EXPECT_EQ(t.console().find("WARNING"), std::string::npos) << t.console();
      continue;
    }
    std::string warning =
        " WARNING: The output datasets do not end at one time (a run stopped while writing its output?).\n"
        "   Every dataset holds each of its output times up to " + fw::F(c.hottime, 0, 4) +
        " hrs; these datasets hide their later steps, and this run writes its own output from there:\n";
    for (std::string line : c.hidden) warning += "     " + line.replace(line.find("<f>"), 3, sol) + "\n";
    EXPECT_NE(t.console().find(warning), std::string::npos) << t.console();
    EXPECT_NE(t.diag().find(warning), std::string::npos);
  }
}

// One of the run's own output files that exists but cannot be read, or belongs
// to another grid, stops a hot start naming it and the cause, never calling it
// missing: the run would add its output to that file.
TEST(InitialCondition, AnOutputFileThatCannotTakeTheRunsOutputStopsTheHotStart) {
  struct Case {
    const char* what;
    std::function<void(HotStartModel& t, const std::string& sol)> make;
    std::string message;  // <f> stands for the file
  };
  const Case cases[] = {
      {"empty solution file", [](HotStartModel&, const std::string& f) { test::write_text(f, ""); },
       "ERROR: The solution file <f> is empty (0 bytes); a hot start adds its output to it"},
      {"truncated solution file",
       [](HotStartModel& t, const std::string& f) {
         solution_file(t, f, "Simulation", {1.0, 2.0});
         std::filesystem::resize_file(f, std::filesystem::file_size(f) * 3 / 4);
       },
       "ERROR: The solution file <f> is truncated: it holds "},
      {"solution file of another grid",
       [](HotStartModel&, const std::string& f) {
         HotStartModel other(5, 3);
         solution_file(other, f, "Simulation", {1.0, 2.0});
       },
       "ERROR: Dataset Simulation/Current_Velocity of the solution file <f> holds 15 values per time step, but the "
       "grid has 12 cells: the file belongs to another grid, and a hot start cannot add its output to it"},
  };
  for (const Case& c : cases) {
    HotStartModel t;
    c.make(t, t.m.run.solfile);
    HotStartModel w;
    write_once(w, 1.0);
    t.m.out.icfile = w.m.out.hsfile;
    const RunStop stop = test::expect_stop([&] { READ_HOTSTART(t.m); });
    EXPECT_NE(stop.status(), 0) << c.what;
    std::string message = c.message;
    message.replace(message.find("<f>"), 3, t.m.run.solfile);
    EXPECT_NE(t.console().find(message), std::string::npos) << c.what << "\n" << t.console();
    EXPECT_NE(t.diag().find(message), std::string::npos) << c.what;
    EXPECT_EQ(t.console().find("missing"), std::string::npos) << c.what;
  }
}

// A run stopped during a hot-start write leaves "<hsfile>.tmp"; the next start
// removes it and says so, and never removes one that is an input of the run.
TEST(HotStartWriter, ATemporaryFileLeftByACutWriteIsRemovedAtTheNextStart) {
  HotStartModel t;
  const std::string temp = t.m.out.hsfile + ".tmp";
  test::write_text(temp, "half a hot start file");
  remove_hot_start_leftover(t.m);
  EXPECT_FALSE(file_exists(temp));
  const std::string warning =
      " WARNING: Removed the temporary hot start file " + temp + " left by a hot-start write that was cut short\n";
  EXPECT_NE(t.console().find(warning), std::string::npos) << t.console();
  EXPECT_NE(t.diag().find(warning), std::string::npos);

  HotStartModel hot;  // at a hot start also the one beside the initial-condition file
  hot.m.out.coldstart = false;
  hot.m.out.icfile = hot.dir.file("earlier_hs.h5");
  test::write_text(hot.m.out.icfile + ".tmp", "half a hot start file");
  remove_hot_start_leftover(hot.m);
  EXPECT_FALSE(file_exists(hot.m.out.icfile + ".tmp"));
  EXPECT_NE(hot.console().find(" WARNING: Removed the temporary hot start file " + hot.m.out.icfile + ".tmp"),
            std::string::npos)
      << hot.console();

  HotStartModel quiet;  // nothing left: nothing said
  remove_hot_start_leftover(quiet.m);
  EXPECT_EQ(quiet.console(), "");

  HotStartModel input;  // the temporary name is the run's initial condition
  const std::string kept = input.m.out.hsfile + ".tmp";
  test::write_text(kept, "an input");
  input.m.out.icfile = kept;
  input.m.out.coldstart = false;
  remove_hot_start_leftover(input.m);
  EXPECT_EQ(test::read_text(kept), "an input");
  EXPECT_NE(input.console().find(" WARNING: The temporary hot start file " + kept +
                                 " is an input of this run; it is not removed\n"),
            std::string::npos)
      << input.console();
}

// A run with the wave model in line whose state is worth saving: the wave forcing's two
// levels (distinct values per field, level and cell) at 1 h and 2 h after 3 wave runs,
// the roller energy and the wave model's depths on a wave grid of 3 x 2 nodes, and one
// sediment class with its concentration profile.
void steered_state(HotStartModel& t) {
  running_state(t);
  Model& m = t.m;
  m.run.irunmode = RunMode::flow_with_waves;
  m.run.waveon = true;
  wave_forcing_allocate(m);
  ALLOC_WAVE_FORCING(m);
  SteeringState& s = m.steer;
  WaveForcing& wf = m.flow.waves;
  float a = 1.0f;
  for (Array1<float>* f : {&wf.waveh1, &wf.wavet1, &wf.wavestrx1, &wf.wavestry1, &wf.wunitx1, &wf.wunity1, &wf.wbrk1,
                           &wf.wavediss1, &wf.waveh2, &wf.wavet2, &wf.wavestrx2, &wf.wavestry2, &wf.wunitx2, &wf.wunity2,
                           &wf.wbrk2, &wf.wavediss2})
    t.fill(*f, a += 1.0f, 0.03125f);
  wf.tswave1 = 3600.0;
  wf.tswave2 = 7200.0;
  s.ncycle = 3;
  t.sediment(1, 1);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    m.sed.Ctk(i, 1) = 0.01f * static_cast<float>(i);
    m.sed.btk(i, 1) = 0.5f + 0.01f * static_cast<float>(i);
    s.wetwav(i) = static_cast<float>(i % 2);
  }
  s.calcroller = true;
  s.niw = 3;
  s.njw = 2;
  s.rollwav.assign(3, 2, 0.0f);
  m.wave.depin.assign(3, 2, 0.0f);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      s.rollwav(i, j) = static_cast<float>(10 * i + j);
      m.wave.depin(i, j) = static_cast<float>(i + 0.5 * j);
    }
}

// A hot start of a run with the wave model in line saves what its continuation needs:
// both wave levels, each at its own time, with the exact times and the count of wave
// runs as properties; the cells wet since the last wave run, the roller energy and the
// wave model's depths on the wave grid; the concentration profile's correction factors.
// Read back, the levels and their times go straight into the wave forcing (allocated
// before, as the start-up does), the count and the wave-grid state wait for the
// steering start, the clock is the one written to the bit, and the first step's
// storage term starts from the concentrations and correction factors read.
TEST(HotStartWriter, ARunWithTheWaveModelInLineSavesItsWaveStateAndReadsItBack) {
  HotStartModel w;
  steered_state(w);
  // 0.55 h: 1980 s, which the hours 0.55 do not give back exactly.
  ASSERT_NE(1980.0 / 3600.0 * 3600.0, 1980.0);
  w.m.out.lhotstart = w.m.out.lhstime = true;
  w.m.out.hstime = 0.55f;
  w.m.out.hsclock = 0.5;
  w.m.run.timesec = 1980.0;
  w.m.run.timehrs = 1980.0 / 3600.0;
  std::vector<std::string> order;
  w.m.out.hotstart_dataset_written = [&](const std::string& name) { order.push_back(name); };
  WRITE_HOTSTART(w.m);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "Water_Pressure", "Current_Velocity", "Depth", "Concentration", "Total_Load_Correction",
                       "Wave_Height (1)", "Wave_Period (1)", "Wave_Rad_Str (1)", "Wave_Direction (1)",
                       "Wave_Breaking (1)", "Wave_Dissipation (1)", "Wave_Height (2)", "Wave_Period (2)",
                       "Wave_Rad_Str (2)", "Wave_Direction (2)", "Wave_Breaking (2)", "Wave_Dissipation (2)",
                       "Wet_Since_Wave_Run", "Roller_Energy (wave grid)", "Depth (wave grid)"}));
  EXPECT_EQ(test::dataset_times(w.m.out.hsfile, "Datasets/Wave_Height (1)"), std::vector<double>{1.0});
  EXPECT_EQ(test::dataset_times(w.m.out.hsfile, "Datasets/Wave_Rad_Str (2)"), std::vector<double>{2.0});

  HotStartModel r;
  r.m.run.irunmode = RunMode::flow_with_waves;
  r.m.run.waveon = true;
  r.m.steer.calcroller = true;
  r.sediment(1, 1);
  r.m.out.icfile = w.m.out.hsfile;
  r.m.out.coldstart = false;
  wave_forcing_allocate(r.m);
  READ_HOTSTART(r.m);
  EXPECT_EQ(r.m.run.timesec, 1980.0);
  const HotStartWaves& hw = r.m.out.hotwaves;
  ASSERT_TRUE(hw.levels) << r.console();
  EXPECT_EQ(hw.ncycle, 3);
  const SteeringState& s = w.m.steer;
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    const WaveLevel read = wave_level(r.m, k), written = wave_level(w.m, k);
    EXPECT_EQ(read.time, k == 1 ? 3600.0 : 7200.0);
    for (std::size_t f = 0; f < 8; ++f) {
      const Array1<float>& a = *read.fields()[f];
      const Array1<float>& b = *written.fields()[f];
      ASSERT_EQ(a.size(), r.m.grid.ncellsD);
      for (int i = 1; i <= r.m.grid.ncells; ++i) EXPECT_EQ(a(i), b(i)) << "field " << f << ", cell " << i;
    }
  }
  for (int i = 1; i <= r.m.grid.ncells; ++i) {
    EXPECT_EQ(hw.wetwav(i), s.wetwav(i)) << i;
    EXPECT_EQ(r.m.sed.Ctk1(i, 1), w.m.sed.Ctk(i, 1)) << i;
    EXPECT_EQ(r.m.sed.btk1(i, 1), w.m.sed.btk(i, 1)) << i;
  }
  EXPECT_TRUE(hw.wet);
  ASSERT_TRUE(hw.rollwav.read && hw.depin.read);
  EXPECT_EQ(hw.rollwav.values, (std::vector<float>{11, 21, 31, 12, 22, 32}));
  EXPECT_EQ(hw.depin.values, (std::vector<float>{1.5f, 2.5f, 3.5f, 2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(r.console().find("WARNING"), std::string::npos) << r.console();
  EXPECT_NE(r.console().find("   Read wave forcing levels at 1.0000 and 2.0000 hrs after 3 wave runs\n"),
            std::string::npos)
      << r.console();
}

// A hot-start file without the wave state (of an older version, or written in run mode
// 2) still starts a run with the wave model in line, with a warning naming what it
// lacks; so does a start at another time than the file was written at, whose wave state
// is not the start's. Either way the wave model runs afresh.
TEST(InitialCondition, AFileWithoutTheWaveStateStartsTheWaveModelAfreshWithAWarning) {
  HotStartModel flow;  // written by a run without waves
  running_state(flow);
  flow.m.run.waveon = false;
  write_once(flow, 2.0);
  HotStartModel steered;
  steered_state(steered);
  write_once(steered, 2.0);
  // A file that lost one dataset of level 1 and the count of wave runs.
  HotStartModel partial;
  std::filesystem::copy_file(steered.m.out.hsfile, partial.m.out.hsfile);
  {
    const test::RawH5File h5(partial.m.out.hsfile, test::RawH5File::read_write);
    ASSERT_TRUE(h5.ok());
    ASSERT_GE(H5Ldelete(h5.id(), "Datasets/Wave_Period (1)", H5P_DEFAULT), 0);
    ASSERT_GE(H5Ldelete(h5.id(), "Datasets/Wave_Height (2)/PROPERTIES/Wave_Runs", H5P_DEFAULT), 0);
  }
  struct Case {
    const char* what;
    std::string file;
    double ictime;  // INITIAL_CONDITION_TIME, h; negative: none
    std::string warning;
  };
  const Case cases[] = {
      {"no wave state", flow.m.out.hsfile, -999.0,
       "   model in line: it holds none of the datasets Wave_Height, Wave_Period, Wave_Rad_Str,\n"
       "   Wave_Direction, Wave_Breaking and Wave_Dissipation of the wave levels (1) and (2).\n"},
      {"part of it", partial.m.out.hsfile, -999.0,
       "   model in line; it lacks:\n"
       "     Datasets/Wave_Period (1)\n"
       "     Datasets/Wave_Height (2)/PROPERTIES/Wave_Runs\n"},
      {"another time", steered.m.out.hsfile, 3.0,
       " WARNING: The hot start time 3.0000 hrs is not the time 2.0000 hrs of the wave state in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HotStartModel r;
    r.m.run.irunmode = RunMode::flow_with_waves;
    r.m.run.waveon = true;
    r.m.out.icfile = c.file;
    r.m.out.coldstart = false;
    r.m.out.ictime = c.ictime;
    wave_forcing_allocate(r.m);
    READ_HOTSTART(r.m);
    EXPECT_FALSE(r.m.out.hotwaves.levels);
    // Nothing of the file's levels stays: both at the start values of the forcing.
    for (int k = 1; k <= 2; ++k) {
      const WaveLevel level = wave_level(r.m, k);
      EXPECT_EQ(level.time, 0.0) << k;
      for (const Array1<float>* a : level.fields()) {
        const float start = a == &level.wavet ? 1.0f : 0.0f;
        for (int i = 1; i <= r.m.grid.ncellsD; ++i) ASSERT_EQ((*a)(i), start) << "level " << k << ", cell " << i;
      }
    }
    EXPECT_NE(r.console().find(c.warning), std::string::npos) << r.console();
    EXPECT_NE(r.diag().find(c.warning), std::string::npos) << r.diag();
    if (c.ictime < 0.0) {
      EXPECT_NE(r.console().find(" WARNING: The hot start file " + c.file + " holds no complete wave state of a run "
                                 "with the wave\n"),
                std::string::npos)
          << r.console();
      EXPECT_NE(r.console().find("   The wave model runs afresh at the hot start time: the wave forcing does not "
                                 "continue\n   that of the run that wrote the file.\n"),
                std::string::npos)
          << r.console();
    }
  }
}

// A run that does not continue the waves of the run that wrote the hot-start file
// (the file's wave state unused in run modes 2 and 4; the wave model run afresh in run
// mode 3) does not continue that run as it was: the steps its output files hold after
// the hot start time are not its own. Every dataset hides them (those this run does not
// write too) with a warning naming each, and the run writes its own output from its
// start on; in run modes 2 and 4 so do the wave runs after the hot start time in the
// wave data file of the run that wrote the file, which the file names (from its own
// folder): this run makes none. The file's wave state unused draws one warning of its
// own. A run that continues the waves (whose wave model continues the wave data file
// itself), or a run without waves from a file without them, keeps the steps up to the
// last output time, which it would write the same.
TEST(InitialCondition, ARunThatDoesNotContinueTheWavesWritesItsOwnOutputFromItsStart) {
  HotStartModel flow;  // written in run mode 2
  running_state(flow);
  write_once(flow, 2.0);
  HotStartModel steered;  // written in run mode 3, with its wave data file beside the hot-start file
  steered_state(steered);
  steered.m.wave.ixmdf = 1;
  const std::string waves = steered.dir.file("waves_out.h5");
  steered.m.wave.names.xmdfname = waves;
  write_once(steered, 2.0);
  struct Case {
    const char* what;
    RunMode mode;
    const HotStartModel* file;
    std::string unused;  // the warning that the file's wave state is not used; empty: none
    bool own;            // the steps after 2 h are hidden
  };
  const Case cases[] = {
      {"run mode 2, a run-mode-3 file", RunMode::flow_alone, &steered, "run mode 2 does not use it.", true},
      {"run mode 4, a run-mode-3 file", RunMode::flow_with_wave_datasets, &steered, "run mode 4 does not use it.",
       true},
      {"run mode 3, a run-mode-2 file", RunMode::flow_with_waves, &flow, "", true},
      {"run mode 2, a run-mode-2 file", RunMode::flow_alone, &flow, "", false},
      {"run mode 3, a run-mode-3 file", RunMode::flow_with_waves, &steered, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HotStartModel t;
    const std::string sol = t.m.run.solfile;
    // The first run's output: water level, currents and wave heights every hour to 4 h.
    for (double h : {1.0, 2.0, 3.0, 4.0}) {
      WRITE_SCALAR_DSET(t.m, sol, "Simulation/", "Water_Elevation", t.m.flow.eta, "m", h, kAllCells);
      WRITE_VECTOR_DSET(t.m, sol, "Simulation/", "Current_Velocity", t.m.flow.u, t.m.flow.v, "m/s", h, kAllCells);
      WRITE_SCALAR_DSET(t.m, sol, "Simulation/", "Wave_Height", t.m.flow.eta, "m", h, kAllCells);
    }
    output_list(t, kWseGroup, 0.0, 10.0, 1.0);
    output_list(t, kVelGroup, 0.0, 10.0, 1.0);  // the wave group is off: this run does not write Wave_Height
    t.m.run.irunmode = c.mode;
    t.m.run.waveon = c.mode != RunMode::flow_alone;
    t.m.out.icfile = c.file->m.out.hsfile;
    t.m.out.coldstart = false;
    if (c.mode != RunMode::flow_alone) wave_forcing_allocate(t.m);
    // The wave data file of the run that wrote the run-mode-3 file: a wave run every hour to 4 h.
    std::filesystem::remove(waves);
    test::write_scalar_dataset(waves, "Dataset/Height", {0.0, 1.0, 2.0, 3.0, 4.0},
                               std::vector<std::vector<float>>(5, std::vector<float>(6, 1.0f)));
    const bool hides_waves = c.own && c.file == &steered;
    READ_HOTSTART(t.m);
    const std::vector<double> runs = hides_waves ? std::vector<double>{0, 1, 2} : std::vector<double>{0, 1, 2, 3, 4};
    EXPECT_EQ(test::visible_times(waves, "Dataset/Height"), runs);
    EXPECT_EQ(t.m.run.timehrs, 2.0);
    EXPECT_EQ(t.m.out.hottime, c.own ? 2.0 : 4.0);
    const std::vector<double> visible = c.own ? std::vector<double>{1.0, 2.0} : std::vector<double>{1, 2, 3, 4};
    for (const char* d : {"Simulation/Water_Elevation", "Simulation/Current_Velocity", "Simulation/Wave_Height"})
      EXPECT_EQ(test::visible_times(sol, d), visible) << d;

    const std::string unused = " WARNING: The hot start file " + t.m.out.icfile +
                               " holds the wave state of a run with the wave model in line;\n   " + c.unused + "\n";
    const std::size_t at = t.console().find(unused);
    if (c.unused.empty()) {
      EXPECT_EQ(t.console().find("does not use it"), std::string::npos) << t.console();
    } else {
      EXPECT_NE(at, std::string::npos) << t.console();
      EXPECT_EQ(t.console().find(unused, at + 1), std::string::npos) << "warned twice\n" << t.console();
      EXPECT_NE(t.diag().find(unused), std::string::npos) << t.diag();
    }
    const std::string hidden =
        " WARNING: This run does not continue the waves of the run it restarts from, so the output steps after\n"
        "   the hot start time 2.0000 hrs are not its own; these datasets hide them, and this run writes its own "
        "output from there:\n"
        "     Simulation/Current_Velocity in " + sol + ": 2 steps from 3.0000 hrs\n"
        "     Simulation/Water_Elevation in " + sol + ": 2 steps from 3.0000 hrs\n"
        "     Simulation/Wave_Height in " + sol + ": 2 steps from 3.0000 hrs, not written by this run\n" +
        (hides_waves ? "     Dataset/Height in " + waves + ": 2 steps from 3.0000 hrs, not written by this run\n"
                     : std::string());
    if (c.own) {
      EXPECT_NE(t.console().find(hidden), std::string::npos) << t.console();
      EXPECT_NE(t.diag().find(hidden), std::string::npos) << t.diag();
    } else {
      EXPECT_EQ(t.console().find("hide"), std::string::npos) << t.console();
    }
  }
}

}  // namespace
}  // namespace hov
