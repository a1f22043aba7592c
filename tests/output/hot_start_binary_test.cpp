// A run interrupted by a hot-start write and continued from it: the
// uninterrupted run's output times, once each, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "datafile/xmdf.h"
#include "support/checksums.h"
#include "support/h5_inspect.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

// A tidal channel of 6 x 4 cells of 25 m: a water level rising 0.2 m at the
// west end, an M2 tide at the east end; 60 s steps, no spin-up, the ramp over by
// 5 h (a hot start inside the ramp ramps again from its own levels); water level
// and currents every half hour (unless `output` says otherwise) on one thread.
struct Channel {
  test::TempDir dir;
  std::string proj = dir.path() + "/proj";
  std::vector<std::string> output{"TIME_LIST_1 1 0 12 0.5", "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1"};

  Channel() { std::filesystem::create_directory(proj); }

  void cards(const std::vector<std::string>& extra) {
    std::vector<std::string> lines{"HYDRO_TIMESTEP 60.0",
                                   "DURATION_RAMP 0.2083333",  // days: 5 h, over before the hot start
                                   "NUM_THREADS 1",
                                   "MANNINGS_N_CONSTANT 0.03",
                                   "STARTING_JDATE 10032",
                                   "HDRIVER_CELLSTRING bay_mp.h5 Boundary/West",
                                   "TIDAL_CELLSTRING bay_mp.h5 Boundary/East",
                                   "TIDAL_CONSTITUENTS_BEGIN",
                                   "TIDAL_CONSTITUENT_M2 0.5 30",
                                   "TIDAL_CONSTITUENTS_END"};
    lines.insert(lines.end(), output.begin(), output.end());
    lines.insert(lines.end(), extra.begin(), extra.end());
    test::write_cartesian_project(proj, "bay", test::channel(6, 4, 25.0), lines);
  }
  void boundaries() {
    test::write_cell_string(proj + "/bay_mp.h5", "Boundary/West",
                            test::level_string({1, 7, 13, 19}, {0, 12}, {0, 0.2f}));
    test::write_cell_string(proj + "/bay_mp.h5", "Boundary/East", test::cells_only({6, 12, 18, 24}));
  }
  test::RunResult hov() { return test::run_hov({"proj/bay.hvcards"}, dir.path(), std::nullopt, 300); }
  std::string sol() const { return proj + "/bay_sol.h5"; }
};

struct Stored {
  std::vector<double> times, values;
};
Stored stored(const std::string& file, const std::string& dataset) {
  test::RawH5File f(file);
  if (!f.ok()) return {};
  return {test::h5_read_doubles(f.id(), dataset + "/Times"), test::h5_read_doubles(f.id(), dataset + "/Values")};
}

// Runs the channel with the cards; it must end normally.
void run_channel(Channel& c, const std::vector<std::string>& cards) {
  c.cards(cards);
  c.boundaries();
  const auto r = c.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
}
// A: the uninterrupted run, 12 h.
void run_uninterrupted(Channel& a) { run_channel(a, {"DURATION_RUN 12.0"}); }
// B: 8 h with a hot-start write at 6 h into "hs.h5".
void run_to_eight_hours(Channel& b) {
  run_channel(b, {"DURATION_RUN 8.0", "HOT_START_TIME 6.0", "HOT_START_OUTPUT_FILE hs.h5"});
}

TEST(HotStartRun, ContinuedRunHoldsEveryTimeOnceAndTheInterruptedRunEqualsTheUninterruptedOne) {
  Channel a;
  ASSERT_NO_FATAL_FAILURE(run_uninterrupted(a));

  // B stops at 8 h after a hot start at 6 h; C continues B's project from it.
  Channel b;
  b.cards({"DURATION_RUN 8.0", "HOT_START_TIME 6.0", "HOT_START_OUTPUT_FILE hs.h5"});
  b.boundaries();
  const auto rb = b.hov();
  ASSERT_EQ(rb.exit_status, 0) << rb.out << rb.err;
  EXPECT_NE(rb.out.find(" Writing Hotstart File at: 6.0000 hrs"), std::string::npos) << rb.out;
  b.cards({"DURATION_RUN 12.0", "INITIAL_CONDITION_FILE hs.h5 Datasets"});
  const auto rc = b.hov();
  ASSERT_EQ(rc.exit_status, 0) << rc.out << rc.err;
  EXPECT_NE(rc.out.find("Hot Start Time:        6.000 hours"), std::string::npos) << rc.out;
  EXPECT_NE(rc.out.find("Last Output Time:      8.000 hours"), std::string::npos) << rc.out;
  // A restart from a complete file says nothing of the names the file does not hold.
  EXPECT_EQ(rc.out.find("Invalid dataset path"), std::string::npos) << rc.out;
  EXPECT_EQ(rc.out.find("WARNING"), std::string::npos) << rc.out;

  // C's own times (after 8 h) are compared only in their times: the values of a
  // continued run after its first step are left to the flow step's restart
  // test (the file holds p, u and v alone; the start-up rebuilds the rest).
  for (const char* dataset : {"Simulation/Water_Elevation", "Simulation/Current_Velocity"}) {
    const Stored sa = stored(a.sol(), dataset), sc = stored(b.sol(), dataset);
    ASSERT_EQ(sa.times.size(), 25u) << dataset;
    EXPECT_EQ(sc.times, sa.times) << dataset;  // every time once, in order
    ASSERT_EQ(sc.values.size(), sa.values.size()) << dataset;
    const std::size_t per_step = sa.values.size() / sa.times.size();
    for (std::size_t k = 0; k < sa.values.size(); ++k) {
      const double t = sa.times[k / per_step];
      if (t <= 8.0) {
        EXPECT_EQ(sc.values[k], sa.values[k]) << dataset << " at " << t << " h, value " << k;
      }
    }
  }
}

// Opens a dataset of a data file for a change; the callback gets its id.
void change_dataset(const std::string& file, const std::string& dataset, const std::function<void(hid_t)>& change) {
  hid_t f = -1, g = -1;
  XfStatus err = 0;
  XF_OPEN_FILE(file, false, f, err);
  ASSERT_GE(err, 0) << file;
  XF_OPEN_GROUP(f, dataset, g, err);
  ASSERT_GE(err, 0) << dataset;
  change(g);
  XF_CLOSE_GROUP(g, err);
  XF_CLOSE_FILE(f, err);
}

// A run killed in the middle of its output at 8.5 h leaves Water_Elevation with
// that time and Current_Velocity without it (and, killed in a hot-start write,
// the temporary hot-start file). The restart from the hot start at 6 h writes
// every time of the uninterrupted run once, 8.5 h with its own values.
TEST(HotStartRun, AKillInTheMiddleOfAnOutputLosesNoTimeAtTheRestart) {
  Channel a;
  ASSERT_NO_FATAL_FAILURE(run_uninterrupted(a));
  Channel b;
  ASSERT_NO_FATAL_FAILURE(run_to_eight_hours(b));

  const float junk = 99.0f;  // values no run writes
  change_dataset(b.sol(), "Simulation/Water_Elevation", [&](hid_t id) {
    const std::vector<float> values(24, junk);
    XfStatus err = 0;
    XF_WRITE_SCALAR_TIMESTEP(id, 8.5, 24, values, err);
    EXPECT_GE(err, 0);
  });
  test::write_text(b.proj + "/hs.h5.tmp", "half a hot start file");
  b.cards({"DURATION_RUN 12.0", "INITIAL_CONDITION_FILE hs.h5 Datasets"});
  const auto rc = b.hov();
  ASSERT_EQ(rc.exit_status, 0) << rc.out << rc.err;
  for (const char* text :
       {" WARNING: Removed the temporary hot start file proj/hs.h5.tmp left by a hot-start write that was cut short\n",
        " WARNING: The output datasets do not end at one time (a run stopped while writing its output?).\n"
        "   Every dataset holds each of its output times up to 8.0000 hrs; these datasets hide their later steps, "
        "and this run writes its own output from there:\n"
        "     Simulation/Water_Elevation in proj/bay_sol.h5: 1 step from 8.5000 hrs\n",
        "Last Output Time:      8.000 hours"})
    EXPECT_NE(rc.out.find(text), std::string::npos) << text << "\n" << rc.out;
  EXPECT_FALSE(std::filesystem::exists(b.proj + "/hs.h5.tmp"));
  EXPECT_EQ(rc.out.find("Invalid dataset path"), std::string::npos) << rc.out;

  // The file itself, not only what the library shows: every time once, in
  // order, and the junk step's row written over by the restart's 8.5 h.
  for (const char* dataset : {"Simulation/Water_Elevation", "Simulation/Current_Velocity"}) {
    const Stored sa = stored(a.sol(), dataset), sc = stored(b.sol(), dataset);
    ASSERT_EQ(sa.times.size(), 25u) << dataset;
    EXPECT_EQ(sc.times, sa.times) << dataset;
    EXPECT_EQ(sc.values.size(), sa.values.size()) << dataset;
    for (double v : sc.values) EXPECT_NE(v, junk) << dataset;
  }
}

// Water level every half hour, currents every hour. B, run to 8.5 h, ends
// cleanly with water levels to 8.5 h and currents to 8 h: its restart warns of
// nothing and hides nothing. Cut in the middle of an output at 9 h (the water
// level and the current magnitude written, the current velocity not), the
// restart hides that time's steps alone, keeps the half-hour step before it
// and writes 9 h again. Either way the file ends with every time of the
// uninterrupted run once.
TEST(HotStartRun, GroupsOnTheirOwnListsAreWrittenAgainOnlyWhereAStopCutThem) {
  const std::vector<std::string> output{"TIME_LIST_1 1 0 12 0.5", "TIME_LIST_2 1 0 12 1.0", "WSE_OUT_TIMES_LIST 1",
                                        "VEL_OUT_TIMES_LIST 2"};
  Channel a;
  a.output = output;
  ASSERT_NO_FATAL_FAILURE(run_channel(a, {"DURATION_RUN 12.0"}));
  Channel b;
  b.output = output;
  ASSERT_NO_FATAL_FAILURE(run_channel(b, {"DURATION_RUN 8.5", "HOT_START_TIME 6.0", "HOT_START_OUTPUT_FILE hs.h5"}));

  const float junk = 99.0f;  // values no run writes
  struct Case {
    const char* what;
    std::vector<const char*> cut;  // datasets given a junk step at 9 h
    std::string warning;           // empty: no warning at all
  };
  const Case cases[] = {
      {"ended cleanly", {}, ""},
      {"cut at 9 h",
       {"Simulation/Water_Elevation", "Simulation/Current_Magnitude"},
       " WARNING: The output datasets do not end at one time (a run stopped while writing its output?).\n"
       "   Every dataset holds each of its output times up to 8.5000 hrs; these datasets hide their later steps, "
       "and this run writes its own output from there:\n"
       "     Simulation/Current_Magnitude in proj/bay_sol.h5: 1 step from 9.0000 hrs\n"
       "     Simulation/Water_Elevation in proj/bay_sol.h5: 1 step from 9.0000 hrs\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Channel r;
    r.output = output;
    std::filesystem::copy(b.proj, r.proj, std::filesystem::copy_options::recursive);
    for (const char* dataset : c.cut)
      change_dataset(r.sol(), dataset, [&](hid_t id) {
        XfStatus err = 0;
        XF_WRITE_SCALAR_TIMESTEP(id, 9.0, 24, std::vector<float>(24, junk), err);
        EXPECT_GE(err, 0);
      });
    r.cards({"DURATION_RUN 12.0", "INITIAL_CONDITION_FILE hs.h5 Datasets"});
    const auto rr = r.hov();
    ASSERT_EQ(rr.exit_status, 0) << rr.out << rr.err;
    EXPECT_NE(rr.out.find("Last Output Time:      8.500 hours"), std::string::npos) << rr.out;
    if (c.warning.empty()) {
      EXPECT_EQ(rr.out.find("WARNING"), std::string::npos) << rr.out;
    } else {
      EXPECT_NE(rr.out.find(c.warning), std::string::npos) << rr.out;
    }
    for (const char* dataset :
         {"Simulation/Water_Elevation", "Simulation/Current_Magnitude", "Simulation/Current_Velocity"}) {
      const Stored sa = stored(a.sol(), dataset), sr = stored(r.sol(), dataset);
      ASSERT_EQ(sa.times.size(), std::string(dataset).ends_with("Water_Elevation") ? 25u : 13u) << dataset;
      EXPECT_EQ(sr.times, sa.times) << dataset;  // every time once, in order: nothing left hidden
      ASSERT_EQ(sr.values.size(), sa.values.size()) << dataset;
      const std::size_t per_step = sa.values.size() / sa.times.size();
      for (std::size_t k = 0; k < sa.values.size(); ++k) {
        EXPECT_NE(sr.values[k], junk) << dataset << " value " << k;
        if (sa.times[k / per_step] <= 8.5) {
          EXPECT_EQ(sr.values[k], sa.values[k]) << dataset << " value " << k;
        }
      }
    }
  }
}

// Restarts from files that cannot give what a hot start needs stop before the
// run starts, naming the file and what is wrong, with a non-zero status, and
// change no file.
TEST(HotStartRun, FilesThatCannotServeAHotStartStopItNamingFileAndCause) {
  Channel b;
  ASSERT_NO_FATAL_FAILURE(run_to_eight_hours(b));
  struct Case {
    const char* what;
    std::function<void(const std::string& proj)> damage;
    std::string message;
  };
  const Case cases[] = {
      {"solution file left empty by a kill",
       [](const std::string& p) { std::filesystem::resize_file(p + "/bay_sol.h5", 0); },
       "ERROR: The solution file proj/bay_sol.h5 is empty (0 bytes); a hot start adds its output to it"},
      {"truncated hot-start file",
       [](const std::string& p) {
         std::filesystem::resize_file(p + "/hs.h5", std::filesystem::file_size(p + "/hs.h5") / 2);
       },
       "ERROR: The initial-condition file proj/hs.h5 is truncated: it holds "},
      {"level not a number in the hot-start file",
       [](const std::string& p) {
         change_dataset(p + "/hs.h5", "Datasets/Water_Pressure", [](hid_t id) {
           const int record[] = {5};
           const float nan[] = {std::numeric_limits<float>::quiet_NaN()};
           XfStatus err = 0;
           XF_CHANGE_SCALAR_VALUES_TIMESTEP(id, 1, 1, record, nan, err);
           EXPECT_GE(err, 0);
         });
       },
       "ERROR: Dataset Datasets/Water_Pressure of the initial-condition file proj/hs.h5 holds a value that is not "
       "finite (nan) at record 5 of its last time step"},
      {"hot-start file of another grid",
       [](const std::string& p) {
         std::filesystem::remove(p + "/hs.h5");
         hid_t f = -1, g = -1;
         XfStatus err = 0;
         XF_CREATE_FILE(p + "/hs.h5", true, f, err);
         XF_CREATE_SCALAR_DATASET(f, "Datasets/Water_Pressure", "m^2/s^2", "Hours", -1, g, err);
         XF_WRITE_SCALAR_TIMESTEP(g, 6.0, 20, std::vector<float>(20, 1.0f), err);
         XF_CLOSE_GROUP(g, err);
         XF_CLOSE_FILE(f, err);
       },
       "ERROR: Dataset Datasets/Water_Pressure of the initial-condition file proj/hs.h5 holds 20 values per time "
       "step, but the grid has 24 cells"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Channel r;
    std::filesystem::copy(b.proj, r.proj, std::filesystem::copy_options::recursive);
    std::filesystem::remove(r.proj + "/HOV_DIAG.txt");  // B's; this run writes its own
    r.cards({"DURATION_RUN 12.0", "INITIAL_CONDITION_FILE hs.h5 Datasets"});
    c.damage(r.proj);
    const auto before = test::checksums(r.proj);
    const auto rr = r.hov();
    EXPECT_EQ(rr.signal, 0);
    EXPECT_NE(rr.exit_status, 0) << rr.out << rr.err;
    EXPECT_NE(rr.out.find(c.message), std::string::npos) << rr.out;
    EXPECT_NE(test::read_text(r.proj + "/HOV_DIAG.txt").find(c.message), std::string::npos);
    EXPECT_EQ(rr.out.find("missing"), std::string::npos) << rr.out;
    EXPECT_EQ(rr.out.find("START OF SIMULATION"), std::string::npos) << rr.out;
    test::expect_unchanged(before, r.proj);
  }
}


// A run with nothing to run: a hot start at or past DURATION_RUN (the run ends there;
// at exactly the end as well, where it would make no step and write nothing), or a
// card file without DURATION_RUN (the card word in lower case draws "not found", and
// the run would end at 0 h). Each stops before its first step with exit status 1,
// naming DURATION_RUN, its value or that the card file has none, and the start and
// its time, and changes no file: the hot start does not hide the water level that a
// stopped output left at 2.5 h without its currents, as a run would.
TEST(HotStartRun, ARunWithNothingToRunStopsNamingDurationRunAndTheStart) {
  Channel b;
  ASSERT_NO_FATAL_FAILURE(run_channel(b, {"DURATION_RUN 2.0", "HOT_START_TIME 1.5", "HOT_START_OUTPUT_FILE hs.h5"}));
  change_dataset(b.sol(), "Simulation/Water_Elevation", [&](hid_t id) {
    XfStatus err = 0;
    XF_WRITE_SCALAR_TIMESTEP(id, 2.5, 24, std::vector<float>(24, 0.0f), err);
    EXPECT_GE(err, 0);
  });
  const std::string hot = "INITIAL_CONDITION_FILE hs.h5 Datasets";
  const std::string rule = "; DURATION_RUN is the model time at which the run ends, counted from the start of the "
                           "simulation (a hot start runs only the hours left), so it must lie after the start time\n";
  const std::string none = "; DURATION_RUN gives the model time at which the run ends, in hours (card words are "
                           "case-sensitive: a word written otherwise draws \"not found\")\n";
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::string message;  // after "ERROR: ", the line of DURATION_RUN in place of "<line>"
  };
  const Case cases[] = {
      {"hot start past the end", {"DURATION_RUN 1.0", hot},
       "The value of card DURATION_RUN on line <line> of proj/bay.hvcards leaves nothing to run: the run ends at 1 "
       "h, and the hot start from proj/hs.h5 starts at 1.5 h" + rule},
      {"hot start at the end", {"DURATION_RUN 1.5", hot},
       "The value of card DURATION_RUN on line <line> of proj/bay.hvcards leaves nothing to run: the run ends at "
       "1.5 h, and the hot start from proj/hs.h5 starts at 1.5 h" + rule},
      {"no DURATION_RUN, cold start", {"duration_run 3.0"},
       "Nothing to run: the card file proj/bay.hvcards has no DURATION_RUN card, so the run ends at 0 h, and the "
       "cold start starts at 0 h" + none},
      {"no DURATION_RUN, hot start", {"duration_run 3.0", hot},
       "Nothing to run: the card file proj/bay.hvcards has no DURATION_RUN card, so the run ends at 0 h, and the "
       "hot start from proj/hs.h5 starts at 1.5 h" + none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Channel r;
    std::filesystem::copy(b.proj, r.proj, std::filesystem::copy_options::recursive);
    std::filesystem::remove(r.proj + "/HOV_DIAG.txt");  // B's; this run writes its own
    r.cards(c.cards);
    std::string message = " ERROR: " + c.message;
    if (const auto at = message.find("<line>"); at != std::string::npos) {
      const std::vector<std::string> lines = test::text_lines(test::read_text(r.proj + "/bay.hvcards"));
      const auto card = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("DURATION_RUN");
      });
      ASSERT_NE(card, lines.end());
      message.replace(at, 6, std::to_string(card - lines.begin() + 1));
    }
    const auto before = test::checksums(r.proj);
    const auto rr = r.hov();
    EXPECT_EQ(rr.signal, 0);
    EXPECT_EQ(rr.exit_status, 1) << rr.out << rr.err;
    EXPECT_NE(rr.out.find(message), std::string::npos) << message << "\n" << rr.out;
    EXPECT_NE(test::read_text(r.proj + "/HOV_DIAG.txt").find(message), std::string::npos);
    if (c.cards.front().starts_with("duration_run")) {
      EXPECT_NE(rr.out.find(" duration_run                       not found\n"), std::string::npos) << rr.out;
    }
    EXPECT_EQ(rr.out.find("START OF SIMULATION"), std::string::npos) << rr.out;
    EXPECT_EQ(rr.out.find("hide"), std::string::npos) << rr.out;
    test::expect_unchanged(before, r.proj);
  }
}

}  // namespace
}  // namespace hov
