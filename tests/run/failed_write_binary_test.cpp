// Runs whose writes fail as on a full disk (a limit of file sizes, with SIGXFSZ
// ignored): the run stops with the message naming the file and exit status 1, no
// signal; the hot-start file written last stays whole, and the steps a data file
// holds from before the failure stay readable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "datafile/xmdf.h"
#include "support/coupled_beach.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

// A hot-start file is whole: each of its named datasets holds one step, every
// value a number; the flow's at the time of the write.
void expect_whole_hot_start(const std::string& file, double time, const std::vector<std::string>& others = {}) {
  std::vector<std::pair<std::string, int>> datasets{{"Water_Pressure", 1}, {"Current_Velocity", 2}};
  for (const std::string& o : others) datasets.emplace_back(o, 1);
  for (const auto& [name, ncomp] : datasets) {
    const test::VisibleSteps s = test::read_visible_steps(file, "Datasets/" + name, ncomp);
    ASSERT_TRUE(s.ok) << file << ": Datasets/" << name;
    ASSERT_EQ(s.times.size(), 1u) << name;
    if (ncomp == 2 || name == "Water_Pressure") {
      EXPECT_NEAR(s.times[0], time, 1e-6) << name;
    }
    for (const float v : s.values[0]) {
      ASSERT_TRUE(std::isfinite(v)) << name;
    }
  }
}

// The output times up to the failure, each once and in order, every step readable.
void expect_readable_steps(const std::string& file, const std::string& path, int ncomp, double first, double every,
                           std::size_t at_least) {
  const test::VisibleSteps s = test::read_visible_steps(file, path, ncomp);
  ASSERT_TRUE(s.ok) << file << ": " << path;
  EXPECT_GE(s.times.size(), at_least) << path;
  for (std::size_t k = 0; k < s.times.size(); ++k) EXPECT_NEAR(s.times[k], first + every * k, 1e-4) << path;
}

std::string tail(const test::RunResult& r) {
  return r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0) + r.err;
}

// The run stopped as it should: exit status 1, no signal, the message on the
// console and in the diagnostics file.
void expect_clean_stop(const test::RunResult& r, const std::string& diag, const std::vector<std::string>& lines) {
  EXPECT_EQ(r.signal, 0) << tail(r);
  EXPECT_EQ(r.exit_status, 1) << tail(r);
  for (const std::string& line : lines) {
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << tail(r);
    EXPECT_NE(diag.find(line + "\n"), std::string::npos) << line << "\n" << diag;
  }
}

// A channel of ni x nj cells of 25 m (run mode 2), a water level rising at its west
// end, 60 s steps for `hours`; water level and currents every 3 minutes (with
// `output`), a hot-start file "hs.h5" every 6 minutes.
struct Channel {
  test::TempDir dir;
  std::string proj = dir.path() + "/proj";
  Channel(int ni, int nj, double hours, bool output) {
    std::filesystem::create_directory(proj);
    const test::CartesianLayout grid = test::channel(ni, nj, 25.0);
    std::vector<std::string> cards{
        "HYDRO_TIMESTEP 60.0",        "DURATION_RUN " + std::to_string(hours),      "NUM_THREADS 1",
        "MANNINGS_N_CONSTANT 0.03",   "HDRIVER_CELLSTRING bay_mp.h5 Boundary/West", "AUTO_HOT_START_INTERVAL 0.1",
        "HOT_START_OUTPUT_FILE hs.h5"};
    if (output) cards.insert(cards.end(), {"TIME_LIST_1 1 0 1 0.05", "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1"});
    test::write_cartesian_project(proj, "bay", grid, cards);
    test::write_cell_string(proj + "/bay_mp.h5", "Boundary/West",
                            test::level_string(test::column(grid, 1), {0, 1}, {0, 0.2f}));
  }
  // Adds a card to the card file.
  void add_card(const std::string& card) const {
    std::string text = test::read_text(proj + "/bay.hvcards");
    text.insert(text.find("END_PARAMETERS"), card + "\n");
    test::write_text(proj + "/bay.hvcards", text);
  }
  std::string diag() const { return test::read_text(proj + "/HOV_DIAG.txt"); }
};

// The solution file grows past the limit: the run stops at the failed close; the
// hot-start file written before it and the solution steps before it are whole, and
// the run continues from that hot-start file once the disk has room again.
TEST(FailedWrite, AFlowRunStopsCleanlyAndContinuesFromItsLastHotStart) {
  Channel c(40, 20, 1.0, true);
  const test::RunResult r = test::run_hov_with_file_limit({"proj/bay.hvcards"}, c.dir.path(), 150000, 300);
  expect_clean_stop(r, c.diag(), {});
  const std::string message = "ERROR: Could not close the data file after writing dataset Simulation/";
  const std::size_t at = r.out.find(message);
  ASSERT_NE(at, std::string::npos) << tail(r);
  EXPECT_NE(r.out.find("       File: proj/bay_sol.h5\n", at), std::string::npos) << tail(r);
  EXPECT_NE(c.diag().find(message), std::string::npos) << c.diag();

  // The last hot-start write before the failure.
  const std::size_t hs = r.out.rfind(" Writing Hotstart File at: ");
  ASSERT_NE(hs, std::string::npos) << "no hot-start write before the failure\n" << tail(r);
  const double hstime = std::stod(r.out.substr(hs + 27, 10));
  EXPECT_GE(hstime, 0.1) << tail(r);
  expect_whole_hot_start(c.proj + "/hs.h5", hstime);
  EXPECT_FALSE(std::filesystem::exists(c.proj + "/hs.h5.tmp"));
  expect_readable_steps(c.proj + "/bay_sol.h5", "Simulation/Water_Elevation", 1, 0.0, 0.05,
                        static_cast<std::size_t>(hstime / 0.05 + 0.5) + 1);
  expect_readable_steps(c.proj + "/bay_sol.h5", "Simulation/Current_Velocity", 2, 0.0, 0.05,
                        static_cast<std::size_t>(hstime / 0.05 + 0.5) + 1);

  // Room again: the run continues from the hot-start file to its end.
  c.add_card("INITIAL_CONDITION_FILE hs.h5 Datasets");
  c.add_card("HOT_START_OUTPUT_FILE continued.h5");
  const test::RunResult rc = test::run_hov({"proj/bay.hvcards"}, c.dir.path());
  ASSERT_EQ(rc.exit_status, 0) << tail(rc);
  expect_readable_steps(c.proj + "/bay_sol.h5", "Simulation/Water_Elevation", 1, 0.0, 0.05, 21);
  expect_readable_steps(c.proj + "/bay_sol.h5", "Simulation/Current_Velocity", 2, 0.0, 0.05, 21);
}

// The new hot-start file cannot be written: the run stops, and the hot-start file
// of the earlier run is left as it was.
TEST(FailedWrite, AHotStartWriteThatFailsKeepsThePreviousFile) {
  // No solution output: the hot-start file is the largest file the run writes.
  Channel c(100, 40, 0.1, false);
  const test::RunResult first = test::run_hov({"proj/bay.hvcards"}, c.dir.path());
  ASSERT_EQ(first.exit_status, 0) << tail(first);
  const std::string hs = c.proj + "/hs.h5";
  const std::string before = test::read_text(hs);
  ASSERT_GT(before.size(), 40000u);
  std::filesystem::remove(c.proj + "/HOV_DIAG.txt");

  // Every file of the run may grow to half the earlier hot-start file: its first
  // hot-start write fails.
  const test::RunResult r =
      test::run_hov_with_file_limit({"proj/bay.hvcards"}, c.dir.path(), static_cast<long long>(before.size() / 2), 300);
  expect_clean_stop(r, c.diag(), {"ERROR: The hot start file proj/hs.h5 was not written; it keeps its previous state"});
  EXPECT_EQ(test::read_text(hs), before) << "the hot-start file changed";
  expect_whole_hot_start(hs, 0.1);
  EXPECT_FALSE(std::filesystem::exists(hs + ".tmp"));
}

// Run mode 3: the wave data file grows past the limit at a wave run: the run stops
// at the failed close; the hot-start file written before it (with the wave levels)
// and the wave runs before it are whole.
TEST(FailedWrite, ACoupledRunStopsCleanlyAtItsWaveDataFile) {
  test::TempDir dir;
  test::CoupledBeach b;
  b.interval = 0.05;
  b.duration = 0.5;
  b.cards = {"AUTO_HOT_START_INTERVAL 0.05", "HOT_START_OUTPUT_FILE hs.h5"};
  (void)test::write_coupled_beach(dir.path(), b);
  // The hot-start file takes about 220 KB, the wave data file 100 KB more at each wave run.
  const test::RunResult r = test::run_hov_with_file_limit({"beach.hvcards"}, dir.path(), 400000, 600);
  const std::string diag = test::read_text(dir.path() + "/HOV_DIAG.txt");
  expect_clean_stop(r, diag, {" ERROR: Could not close the wave data file waves_out.h5", "       File: waves_out.h5"});

  const std::size_t hs = r.out.rfind(" Writing Hotstart File at: ");
  ASSERT_NE(hs, std::string::npos) << "no hot-start write before the failure\n" << tail(r);
  const double hstime = std::stod(r.out.substr(hs + 27, 10));
  EXPECT_GE(hstime, 0.05) << tail(r);
  expect_whole_hot_start(dir.path() + "/hs.h5", hstime, {"Wave_Height (2)"});
  expect_readable_steps(dir.path() + "/waves_out.h5", "Dataset/Height", 1, 0.0, 0.05,
                        static_cast<std::size_t>(hstime / 0.05 + 0.5) + 1);
}

}  // namespace
}  // namespace hov
