// Run mode 4 fed from the wave data file that run mode 1 writes, against run mode 3
// with the same waves held fixed, on one plane beach (tests/support/coupled_beach.h):
// the hov binary, standard input closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/coupled_beach.h"
#include "support/grid_files.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

constexpr double kNull = -999.0;

// A swell of Hs 1 m, Tp 8 s arriving 20 degrees oblique on a beach of slope 1:50 from
// 3 m depth; the flow grid lies along the beach, turned `angle` degrees in the world,
// and the wave grid is the flow grid itself, so that the wave data file holds the flow
// grid's records in their order. The wave model writes its breaking dissipation (ibk 2)
// and, in run mode 3, its waves are held fixed: it sees no currents (icur 0) and the
// still water level unshifted by set-up (method 2: the offshore boundary's level, 0), so
// every wave run gives run mode 1's waves. One hour, output every quarter of an hour.
test::CoupledBeach beach(double angle) {
  test::CoupledBeach b;
  b.shore_normal = angle;
  b.anglefl = angle;
  b.wave_grid_is_flow_grid = true;
  b.wave_dir = b.wind_dir = angle + 20.0;
  b.spectrum.hs = 1.0;
  b.spectrum.tp = 8.0;
  b.h0 = 3.0;
  b.slope = 0.02;
  b.nx = 40, b.ny = 5, b.dx = 5.0, b.dy = 20.0;
  b.icur = 0;
  b.ibk = 2;
  b.wave_level_method = 2;
  b.duration = 1.0;
  b.interval = 0.25;
  b.output = 0.25;
  return b;
}

// The wave datasets of run mode 4 and the datasets of the wave data file they are
// copied from, each value times `factor`: all as they stand but the breaking
// dissipation, which the wave data file holds negative in m3/s3 and run mode 4 takes in
// W/m2 (times -1025 kg/m3, the density of sea water).
struct Copied {
  const char* card;
  const char* path;  // in the flow grid file
  const char* wave;  // in the wave data file
  bool vector;
  float factor = 1.0f;
};
constexpr Copied kCopied[] = {
    {"WAVE_HEIGHT_DATASET", "Waves/Height", "Height", false},
    {"WAVE_PERIOD_DATASET", "Waves/Period", "Period", false},
    {"WAVE_DIRECTION_DATASET", "Waves/Direction", "Direction", false},
    {"WAVE_DISS_DATASET", "Waves/Dissipation", "Breaking-Dissipation", false, -1025.0f},
    {"WAVE_RSTRESS_DATASET", "Waves/Stress", "RadStress", true},
};

std::string tail(const std::string& s) { return s.substr(s.size() > 3000 ? s.size() - 3000 : 0); }

// Run mode 1 on the beach's wave files, then run mode 4 on its flow grid with the wave
// data file's datasets copied unchanged into the grid file.
void run_mode_4(const std::string& dir, const test::CoupledBeach& steered) {
  test::CoupledBeach b = steered;
  b.steered = false;
  for (const Copied& c : kCopied) b.cards.push_back(std::string(c.card) + " beach_grid.h5 " + c.path);
  test::write_coupled_beach(dir, b);
  const auto waves = test::run_hov({"waves.sim"}, dir, std::nullopt, 600);
  ASSERT_EQ(waves.exit_status, 0) << tail(waves.out) << waves.err;
  for (const Copied& c : kCopied) {
    const auto s = test::read_solution(dir + "/waves_out.h5", "/Dataset", c.wave);
    ASSERT_FALSE(s.empty()) << c.wave;
    std::vector<std::vector<float>> steps;
    for (const auto& v : s.values) {
      steps.emplace_back();
      for (const double x : v) steps.back().push_back(static_cast<float>(x) * c.factor);
    }
    if (c.vector) {
      test::write_vector_dataset(dir + "/beach_grid.h5", c.path, s.times, steps);
    } else {
      test::write_scalar_dataset(dir + "/beach_grid.h5", c.path, s.times, steps);
    }
  }
  const auto flow = test::run_hov({"beach.hvcards"}, dir, std::nullopt, 600);
  ASSERT_EQ(flow.exit_status, 0) << tail(flow.out) << flow.err;
  ASSERT_NE(test::read_text(dir + "/HOV_DIAG.txt").find("Wave Height Dataset:"), std::string::npos);
}

// Run mode 3 with the wave model in line.
void run_mode_3(const std::string& dir, const test::CoupledBeach& b) {
  test::write_coupled_beach(dir, b);
  const auto r = test::run_hov({"beach.hvcards"}, dir, std::nullopt, 600);
  ASSERT_EQ(r.exit_status, 0) << tail(r.out) << r.err;
}

// The cross-shore profile at the end of a run: the mean over the inner rows of the
// longshore current (the flow grid's y component) and of the water level, column by
// column from offshore, up to the first column with a dry cell.
struct Profile {
  std::vector<double> v, eta;
};
Profile profile(const std::string& dir, const test::CoupledBeach& b) {
  const auto vel = test::read_solution(dir + "/beach_sol.h5", "/Beach", "Current_Velocity");
  const auto eta = test::read_solution(dir + "/beach_sol.h5", "/Beach", "Water_Elevation");
  Profile p;
  if (vel.empty() || eta.empty()) return p;
  for (int i = 1; i <= b.nx; ++i) {
    double sv = 0.0, se = 0.0;
    bool dry = false;
    for (int j = 2; j <= b.ny - 1; ++j) {
      const auto k = static_cast<std::size_t>((j - 1) * b.nx + i - 1);
      dry = dry || eta.values.back()[k] == kNull;
      sv += vel.values.back()[2 * k + 1];
      se += eta.values.back()[k];
    }
    if (dry) break;
    p.v.push_back(sv / (b.ny - 2));
    p.eta.push_back(se / (b.ny - 2));
  }
  return p;
}

// The wave data file holds the direction from the world's x axis and the stress vector
// in world axes; run mode 4 turns both into the flow grid's axes, so that it gives run
// mode 3's longshore current and set-up whether the flow grid is turned or not.
TEST(WaveDatasetBeach, RunModeFourFedByRunModeOneAgreesWithRunModeThreeOnATurnedGrid) {
  for (const double angle : {0.0, 30.0}) {
    SCOPED_TRACE("flow grid turned " + std::to_string(angle) + " degrees");
    const test::CoupledBeach b = beach(angle);
    test::TempDir three, four;
    ASSERT_NO_FATAL_FAILURE(run_mode_3(three.path(), b));
    ASSERT_NO_FATAL_FAILURE(run_mode_4(four.path(), b));
    const Profile p3 = profile(three.path(), b), p4 = profile(four.path(), b);
    std::string table = "i: v run mode 3, 4; eta run mode 3, 4\n";
    for (std::size_t i = 0; i < std::min(p3.v.size(), p4.v.size()); ++i)
      table += std::to_string(i + 1) + ": " + std::to_string(p3.v[i]) + " " + std::to_string(p4.v[i]) + "  " +
               std::to_string(p3.eta[i]) + " " + std::to_string(p4.eta[i]) + "\n";
    SCOPED_TRACE(table);
    const std::size_t wet = std::min(p3.v.size(), p4.v.size());
    ASSERT_GT(wet, 20u);
    // The peak of the longshore current, and the set-up at the last column wet in both.
    const double peak3 = *std::max_element(p3.v.begin(), p3.v.begin() + static_cast<std::ptrdiff_t>(wet));
    const double peak4 = *std::max_element(p4.v.begin(), p4.v.begin() + static_cast<std::ptrdiff_t>(wet));
    const double setup3 = p3.eta[wet - 1], setup4 = p4.eta[wet - 1];
    EXPECT_GT(peak3, 0.02);
    EXPECT_GT(setup3, 0.01);
    EXPECT_NEAR(peak4, peak3, 0.05 * peak3);
    EXPECT_NEAR(setup4, setup3, 0.05 * setup3);
  }
}

// A hot-start file of run mode 3 read by run mode 4: the forcing of the datasets starts
// at the hot start's clock. Run mode 3 writes its hot-start file at 0.05 h; run mode 4
// continues from it with datasets every 0.01 h whose height is 0.2 + 0.01 k m at step k
// (the offshore cell's Wave_Height then 0.2 + t m at t hours), not from their first
// steps on.
TEST(WaveDatasetBeach, RunModeFourContinuesARunModeThreeHotStartAtItsClock) {
  test::TempDir dir;
  test::CoupledBeach b;
  b.timestep = 12.0;  // 0.01 h in three steps
  b.ramp = 0.001;     // days: over by the hot start
  b.duration = 0.05;
  b.output = 0.01;
  b.cards = {"HOT_START_TIME 0.05", "HOT_START_OUTPUT_FILE hs.h5"};
  ASSERT_NO_FATAL_FAILURE(run_mode_3(dir.path(), b));
  ASSERT_TRUE(std::filesystem::exists(dir.file("hs.h5")));

  // The card file of run mode 4: without the ".sim" file, the steering and hot-start
  // cards, to 0.1 h, from the hot-start file, with the wave dataset cards.
  std::string cards;
  {
    for (const std::string& line : test::text_lines(test::read_text(dir.file("beach.hvcards")))) {
      if (line.starts_with("HOV-WAVE_SIM_FILE") || line.starts_with("STEERING_INTERVAL") ||
          line.starts_with("WAVE_WATER_LEVEL") || line.starts_with("HOT_START"))
        continue;
      if (line.starts_with("DURATION_RUN") || line.starts_with("TIME_LIST_1")) {
        cards += line.starts_with("DURATION_RUN") ? "DURATION_RUN 0.1\n" : "TIME_LIST_1 1 0.0 0.1 0.01\n";
        continue;
      }
      if (line.starts_with("END_PARAMETERS")) {
        cards += "INITIAL_CONDITION_FILE hs.h5 Datasets\n";
        for (const Copied& c : kCopied) cards += std::string(c.card) + " beach_grid.h5 " + c.path + "\n";
      }
      cards += line + "\n";
    }
  }
  test::write_text(dir.file("beach.hvcards"), cards);
  const int records = b.nx * b.ny;
  std::vector<double> times;
  std::vector<std::vector<float>> height, period, direction, diss, stress;
  for (int k = 0; k <= 20; ++k) {
    times.push_back(0.01 * k);
    height.emplace_back(records, 0.2f + 0.01f * static_cast<float>(k));
    period.emplace_back(records, 8.0f);
    direction.emplace_back(records, static_cast<float>(b.wave_dir));
    diss.emplace_back(records, 0.0f);
    stress.emplace_back(2 * records, 0.0f);
  }
  const std::string grid = dir.file("beach_grid.h5");
  test::write_scalar_dataset(grid, "Waves/Height", times, height);
  test::write_scalar_dataset(grid, "Waves/Period", times, period);
  test::write_scalar_dataset(grid, "Waves/Direction", times, direction);
  test::write_scalar_dataset(grid, "Waves/Dissipation", times, diss);
  test::write_vector_dataset(grid, "Waves/Stress", times, stress);
  const auto r = test::run_hov({"beach.hvcards"}, dir.path(), std::nullopt, 600);
  ASSERT_EQ(r.exit_status, 0) << tail(r.out) << r.err;
  ASSERT_NE(test::read_text(dir.file("HOV_DIAG.txt")).find("Wave Height Dataset:"), std::string::npos);

  const auto h = test::read_solution(dir.file("beach_sol.h5"), "/Beach", "Wave_Height");
  int after = 0;
  for (std::size_t t = 0; t < h.times.size(); ++t) {
    if (h.times[t] < 0.055) continue;
    ++after;
    EXPECT_NEAR(h.values[t][0], 0.2 + h.times[t], 1e-5) << "at " << h.times[t] << " h";
  }
  EXPECT_EQ(after, 5);
}

}  // namespace
}  // namespace hov
