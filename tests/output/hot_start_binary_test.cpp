// A run interrupted by a hot-start write and continued from it: the
// uninterrupted run's output times, once each, in order.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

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
// and currents every half hour on one thread.
struct Channel {
  test::TempDir dir;
  std::string proj = dir.path() + "/proj";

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
                                   "TIDAL_CONSTITUENTS_END",
                                   "TIME_LIST_1 1 0 12 0.5",
                                   "WSE_OUT_TIMES_LIST 1",
                                   "VEL_OUT_TIMES_LIST 1"};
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

TEST(HotStartRun, ContinuedRunHoldsEveryTimeOnceAndTheInterruptedRunEqualsTheUninterruptedOne) {
  Channel a;
  a.cards({"DURATION_RUN 12.0"});
  a.boundaries();
  const auto ra = a.hov();
  ASSERT_EQ(ra.exit_status, 0) << ra.out << ra.err;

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

}  // namespace
}  // namespace hov
