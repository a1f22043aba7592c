// Run mode 4 end to end: the hov binary, standard input closed, on a closed basin
// forced by wave datasets stored in its grid file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "support/grid_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/solution_files.h"

namespace hov {
namespace {

constexpr int kNi = 20, kNj = 3;       // cells of 100 m: a basin 2 km long
constexpr double kDx = 100.0, kDepth = 5.0;
constexpr double kStress = 1e-3;       // wave forcing along the basin, m2/s2
constexpr double kAngle = 30.0;        // the flow grid's orientation, degrees
constexpr int kRecords = kNi * kNj;

// The basin with three wave-dataset steps at 0, 1 and 2 h (stored in hours):
// heights 1, 2, 3 m, periods 5, 6, 7 s, directions 10, 70, 130 degrees, dissipation
// 1, 2, 3 and a uniform stress of kStress along the basin (world axes: turned by
// kAngle). A 3-h run with a 1.5-h ramp, 5-min steps and output every half hour, on
// the given number of threads. What a test changes in the datasets:
struct Basin {
  int threads = 2;
  std::vector<std::string> cards{};  // further cards
  std::vector<std::string> omit{};   // wave dataset cards left out
  std::vector<double> hours{0.0, 1.0, 2.0};
  int height_values = kRecords;    // values per step of the height dataset
  // Value `value` in record `record` of step `step` of the dataset at `path` (for the
  // stress, component `comp`, 1 x or 2 y).
  struct Poke {
    std::string path;
    int step, record;
    float value;
    int comp = 1;
  };
  std::vector<Poke> pokes{};
  // Every dataset's null value; the stress marked "LocalCoords" and given along the
  // basin's own axes, as a solution file stores it.
  std::optional<float> nullvalue{};
  bool local = false;
  // The run: time step (s), duration (h) and its output list "first last interval" (h).
  double timestep = 300.0;
  double duration = 3.0;
  std::string outputs = "0.0 3.0 0.5";
  // The height of step t (from 0): height0 + t height_step; the stress of step t:
  // kStress (1 + t stress_step).
  float height0 = 1.0f, height_step = 1.0f;
  float stress_step = 0.0f;
};

void write_project(test::RunProject& p, const Basin& b) {
  const test::CartesianLayout c = test::strip(kNi, kNj, kDx, kDx, [](double) { return kDepth; });
  const std::string wave_cards[] = {"WAVE_HEIGHT_DATASET", "WAVE_PERIOD_DATASET", "WAVE_DIRECTION_DATASET",
                                    "WAVE_DISS_DATASET", "WAVE_RSTRESS_DATASET"};
  const std::string paths[] = {"Waves/Height", "Waves/Period", "Waves/Direction", "Waves/Dissipation",
                               "Waves/Stress"};
  std::vector<std::string> cards{"HYDRO_TIMESTEP " + std::to_string(b.timestep),
                                 "DURATION_RUN " + std::to_string(b.duration),
                                 "DURATION_RAMP 0.0625",
                                 "WATER_PONDING ON",
                                 "MANNINGS_N_CONSTANT 0.025",
                                 "GRID_ANGLE " + std::to_string(360.0 - kAngle),
                                 "NUM_THREADS " + std::to_string(b.threads),
                                 "TIME_LIST_1 1 " + b.outputs,
                                 "WSE_OUT_TIMES_LIST 1",
                                 "VEL_OUT_TIMES_LIST 1",
                                 "WAVE_OUT_TIMES_LIST 1",
                                 "WAVE_DETAILS_OUT_TIMES_LIST 1",
                                 "OUTPUT_WAVE_DETAILS ON",
                                 "SIMULATION_LABEL Run"};
  for (int k = 0; k < 5; ++k)
    if (std::find(b.omit.begin(), b.omit.end(), wave_cards[k]) == b.omit.end())
      cards.push_back(wave_cards[k] + " run_grid.h5 " + paths[k]);
  cards.insert(cards.end(), b.cards.begin(), b.cards.end());
  test::write_cartesian_project(p.proj, "run", c, cards);

  const std::string grid = p.proj + "/run_grid.h5";
  const test::DatasetMarks marks{.nullvalue = b.nullvalue};
  const auto poke = [&](const std::string& path, std::vector<std::vector<float>>& steps, int ncomp) {
    for (const Basin::Poke& k : b.pokes)
      if (k.path == path) steps.at(static_cast<std::size_t>(k.step - 1)).at(
          static_cast<std::size_t>((k.record - 1) * ncomp + (ncomp == 2 ? k.comp - 1 : 0))) = k.value;
  };
  const auto scalar = [&](const std::string& path, float first, float step, int n = kRecords) {
    std::vector<std::vector<float>> steps;
    for (std::size_t t = 0; t < b.hours.size(); ++t)
      steps.emplace_back(static_cast<std::size_t>(n), first + step * static_cast<float>(t));
    poke(path, steps, 1);
    test::write_scalar_dataset(grid, path, b.hours, steps, "Hours", marks);
  };
  scalar("Waves/Height", b.height0, b.height_step, b.height_values);
  scalar("Waves/Period", 5.0f, 1.0f);
  scalar("Waves/Direction", 10.0f, 60.0f);
  scalar("Waves/Dissipation", 1.0f, 1.0f);
  const double a = b.local ? 0.0 : kAngle * std::numbers::pi / 180.0;
  std::vector<std::vector<float>> stress(b.hours.size());
  for (std::size_t t = 0; t < stress.size(); ++t) {
    const double f = kStress * (1.0 + b.stress_step * static_cast<double>(t));
    for (int k = 0; k < kRecords; ++k) {
      stress[t].push_back(static_cast<float>(f * std::cos(a)));
      stress[t].push_back(static_cast<float>(f * std::sin(a)));
    }
  }
  poke("Waves/Stress", stress, 2);
  test::write_vector_dataset(grid, "Waves/Stress", b.hours, stress, "Hours",
                             test::DatasetMarks{.nullvalue = b.nullvalue, .local_coords = b.local});
}

void write_project(test::RunProject& p, int threads, const std::vector<std::string>& more = {}) {
  write_project(p, Basin{.threads = threads, .cards = more});
}

// The output at time t (h) of a series.
const std::vector<double>& at(const test::SolutionSeries& s, double t) {
  for (std::size_t k = 0; k < s.times.size(); ++k)
    if (std::abs(s.times[k] - t) < 1e-4) return s.values[k];
  ADD_FAILURE() << "no output at " << t << " h";
  static const std::vector<double> none(2 * kRecords, 0.0);
  return none;
}

TEST(WaveDatasetRun, ForcesTheFlowAndHoldsTheLastStep) {
  test::RunProject p;
  write_project(p, 2);
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto height = p.solution("Wave_Height");
  const auto vec = p.solution("Wave_Height_Vec");
  const auto period = p.solution("Wave_Period");
  const auto force = p.solution("Wave_Rad_Str");
  const auto eta = p.solution("Water_Elevation");
  const auto vel = p.solution("Current_Velocity");
  ASSERT_FALSE(height.empty() || vec.empty() || period.empty() || force.empty() || eta.empty() || vel.empty());

  const double deg = std::numbers::pi / 180.0;
  // At 0.5 h: halfway between 1 and 2 m, times sqrt(ramp), ramp = 0.5 - 0.5 cos(pi 0.5 / 1.5)
  // = 0.25; the direction halfway between 10 and 70 degrees, 40, in the grid turned by 30;
  // the forcing times the ramp.
  const double ramp = 0.5 - 0.5 * std::cos(std::numbers::pi / 3.0);
  const double h05 = 1.5 * std::sqrt(ramp);
  for (int k = 0; k < kRecords; ++k) {
    const auto i = static_cast<std::size_t>(k);
    EXPECT_NEAR(at(height, 0.5)[i], h05, 1e-5 * h05) << "record " << k + 1;
    EXPECT_NEAR(at(vec, 0.5)[2 * i], h05 * std::cos((40.0 - kAngle) * deg), 1e-5);
    EXPECT_NEAR(at(vec, 0.5)[2 * i + 1], h05 * std::sin((40.0 - kAngle) * deg), 1e-5);
    EXPECT_NEAR(at(period, 0.5)[i], 5.5, 1e-5);
    // The stress dataset's world axes turned into the basin's: all along it.
    EXPECT_NEAR(at(force, 0.5)[2 * i], kStress * ramp, 1e-5 * kStress);
    EXPECT_NEAR(at(force, 0.5)[2 * i + 1], 0.0, 1e-5 * kStress);
    // After the last step (2 h) the forcing holds it: 3 m at 130 degrees, period 7 s.
    for (const double t : {2.0, 2.5, 3.0}) {
      EXPECT_NEAR(at(height, t)[i], 3.0, 1e-5) << t << " h";
      EXPECT_NEAR(at(vec, t)[2 * i], 3.0 * std::cos((130.0 - kAngle) * deg), 1e-5) << t << " h";
      EXPECT_NEAR(at(vec, t)[2 * i + 1], 3.0 * std::sin((130.0 - kAngle) * deg), 1e-5) << t << " h";
      EXPECT_NEAR(at(period, t)[i], 7.0, 1e-5) << t << " h";
      EXPECT_NEAR(at(force, t)[2 * i], kStress, 1e-5 * kStress) << t << " h";
      EXPECT_NEAR(at(force, t)[2 * i + 1], 0.0, 1e-5 * kStress) << t << " h";
    }
  }

  // At rest the surface slope balances the wave forcing of the momentum equation,
  // g h d eta / dx = F: between the end cells' centres eta rises by F (L - dx) / (g h).
  const double rise = kStress * (kNi - 1) * kDx / (9.81 * kDepth);
  const test::CartesianLayout c = test::strip(kNi, kNj, kDx, kDx, [](double) { return kDepth; });
  const std::vector<double>& last = at(eta, 3.0);
  for (int j = 1; j <= kNj; ++j) {
    const double west = last[static_cast<std::size_t>(c.record(1, j) - 1)];
    const double east = last[static_cast<std::size_t>(c.record(kNi, j) - 1)];
    EXPECT_NEAR(east - west, rise, 0.03 * rise) << "row " << j;
  }
  for (double u : at(vel, 3.0)) EXPECT_LT(std::abs(u), 1e-3);

  // The end of the datasets is reported once.
  const std::string end = "The wave datasets end at time step 3 (2 h)";
  const std::string diag = p.diag();
  ASSERT_NE(diag.find(end), std::string::npos) << diag;
  EXPECT_EQ(diag.find(end), diag.rfind(end));
  EXPECT_EQ(diag.find("WARNING"), std::string::npos) << diag;
}

// Constant waves on the sediment cards are set at start-up in every run mode; with
// wave datasets the steering's forcing replaces them, so the waves are the datasets'.
TEST(WaveDatasetRun, DatasetsReplaceConstantWaves) {
  test::RunProject p;
  write_project(p, 2,
                {"CALC_SEDIMENT_TRANSPORT ON", "CONSTANT_GRAIN_SIZE 0.2", "CONSTANT_WAVE_HEIGHT 0.25",
                 "CONSTANT_WAVE_PERIOD 12.0", "CONSTANT_WAVE_DIRECTION 90.0"});
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto height = p.solution("Wave_Height");
  const auto period = p.solution("Wave_Period");
  ASSERT_FALSE(height.empty() || period.empty());
  const double h05 = 1.5 * std::sqrt(0.5 - 0.5 * std::cos(std::numbers::pi / 3.0));
  for (int k = 0; k < kRecords; ++k) {
    const auto i = static_cast<std::size_t>(k);
    EXPECT_NEAR(at(height, 0.5)[i], h05, 1e-5 * h05) << "record " << k + 1;
    EXPECT_NEAR(at(period, 0.5)[i], 5.5, 1e-5) << "record " << k + 1;
    EXPECT_NEAR(at(height, 3.0)[i], 3.0, 1e-5) << "record " << k + 1;
  }
  EXPECT_EQ(p.diag().find("CONSTANT_WAVE"), std::string::npos) << p.diag();
}

TEST(WaveDatasetRun, OneAndEightThreadsGiveTheSameFields) {
  test::RunProject one, eight;
  write_project(one, 1);
  write_project(eight, 8);
  for (test::RunProject* p : {&one, &eight}) {
    const auto r = p->hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  }
  for (const char* name : {"Water_Elevation", "Current_Velocity", "Wave_Height", "Wave_Height_Vec", "Wave_Period",
                           "Wave_Rad_Str", "Wave_Bot_Orb_Vel", "Wave_Length"}) {
    const auto a = one.solution(name), b = eight.solution(name);
    ASSERT_FALSE(a.empty()) << name;
    ASSERT_EQ(a.times, b.times) << name;
    for (std::size_t t = 0; t < a.times.size(); ++t) {
      ASSERT_EQ(a.values[t].size(), b.values[t].size());
      double largest = 0.0;
      for (double v : a.values[t]) largest = std::max(largest, std::abs(v));
      for (std::size_t k = 0; k < a.values[t].size(); ++k)
        EXPECT_NEAR(b.values[t][k], a.values[t][k], 1e-5 * largest) << name << " at " << a.times[t] << " h, " << k;
    }
  }
}

// Datasets every 5 minutes to 2.5 h: at step k (from 0) the height 0.2 + 0.01 k m and the
// forcing kStress (1 + 0.05 k).
Basin five_minute_waves() {
  Basin b;
  b.hours.clear();
  for (int k = 0; k <= 30; ++k) b.hours.push_back(k / 12.0);
  b.height0 = 0.2f;
  b.height_step = 0.01f;
  b.stress_step = 0.05f;
  return b;
}

// The height the datasets give at t hours (the ramp over).
double five_minute_height(double t) { return 0.2 + 0.01 * t * 12.0; }

// A hot start forces the flow with the dataset steps around its clock from its first
// step on: the run hot-started at 2 h ends as the uninterrupted one at every output
// after it, both with the heights of the datasets at that time.
TEST(WaveDatasetRun, AHotStartForcesTheFlowWithTheStepsAroundItsClock) {
  Basin b = five_minute_waves();
  b.timestep = 36.0;
  b.duration = 2.1;
  b.outputs = "2.0 2.1 0.01";
  Basin first = b, second = b;
  first.duration = 2.0;
  first.cards = {"HOT_START_TIME 2.0", "HOT_START_OUTPUT_FILE hs.h5"};
  second.cards = {"INITIAL_CONDITION_FILE hs.h5 Datasets"};

  test::RunProject full, legs;
  write_project(full, b);
  write_project(legs, first);
  for (test::RunProject* p : {&full, &legs}) {
    const auto r = p->hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  }
  write_project(legs, second);
  const auto r = legs.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_EQ(legs.diag().find("WARNING"), std::string::npos) << legs.diag();

  const struct {
    const char* name;
    double tol;
  } fields[] = {{"Wave_Height", 1e-6}, {"Current_Velocity", 1e-5}, {"Wave_Rad_Str", 1e-9}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    const auto a = full.solution(field.name), c = legs.solution(field.name);
    ASSERT_EQ(a.times.size(), 11u);
    ASSERT_EQ(c.times.size(), a.times.size());
    for (std::size_t t = 0; t < a.times.size(); ++t) {
      ASSERT_NEAR(c.times[t], a.times[t], 1e-9);
      ASSERT_EQ(c.values[t].size(), a.values[t].size());
      for (std::size_t k = 0; k < a.values[t].size(); ++k)
        EXPECT_NEAR(c.values[t][k], a.values[t][k], field.tol) << "at " << a.times[t] << " h, value " << k;
    }
  }
  const auto height = legs.solution("Wave_Height");
  for (std::size_t t = 0; t < height.times.size(); ++t)
    for (double h : height.values[t]) EXPECT_NEAR(h, five_minute_height(height.times[t]), 1e-5) << height.times[t];
}

// Dataset steps closer than the flow step: every step forces the flow with the datasets
// at its own time, not one dataset step per flow step behind it.
TEST(WaveDatasetRun, StepsCloserThanTheFlowStepForceAtTheClock) {
  Basin b = five_minute_waves();
  b.timestep = 600.0;
  b.duration = 2.5;
  b.outputs = "1.5 2.5 0.5";  // the ramp (1.5 h) over
  test::RunProject p;
  write_project(p, b);
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto height = p.solution("Wave_Height");
  ASSERT_EQ(height.times.size(), 3u);
  for (std::size_t t = 0; t < height.times.size(); ++t)
    for (double h : height.values[t]) EXPECT_NEAR(h, five_minute_height(height.times[t]), 1e-5) << height.times[t];
  EXPECT_EQ(p.diag().find("WARNING"), std::string::npos) << p.diag();
}

// Wave datasets a run cannot use are refused, naming the grid file, the dataset or card,
// the time step and the record, with a non-zero exit: before the run starts (no
// solution file) where the start-up reads them, at the step that reads them otherwise.
TEST(WaveDatasetRun, DatasetsTheForcingCannotUseAreRefused) {
  struct Case {
    const char* what;
    Basin basin;
    std::vector<std::string> said;  // in the message, beside the grid file's name
    bool at_start = true;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"more height values than cells", {.height_values = 500},
       {"wave height dataset \"Waves/Height\"", "500 values per time step; the grid has 60 cells"}},
      {"fewer height values than cells", {.height_values = 50},
       {"wave height dataset \"Waves/Height\"", "50 values per time step; the grid has 60 cells"}},
      {"a negative height", {.pokes = {{"Waves/Height", 1, 7, -0.5f}}},
       {"Record 7 of time step 1 of the wave height dataset \"Waves/Height\"", "negative wave height (-0.5 m)"}},
      {"a height of 1e30 m", {.pokes = {{"Waves/Height", 2, 60, 1e30f}}},
       {"Record 60 of time step 2 of the wave height dataset \"Waves/Height\"", "1e+30 m"}},
      {"times that go backwards", {.hours = {0.0, 0.5, 0.2, 1.5}},
       {"wave height dataset \"Waves/Height\"", "the times go backwards at time step 3 (0.2 after 0.5 Hours)"}},
      {"no height card", {.omit = {"WAVE_HEIGHT_DATASET"}}, {"no WAVE_HEIGHT_DATASET card"}},
      {"no period card", {.omit = {"WAVE_PERIOD_DATASET"}}, {"no WAVE_PERIOD_DATASET card"}},
      {"no direction card", {.omit = {"WAVE_DIRECTION_DATASET"}}, {"no WAVE_DIRECTION_DATASET card"}},
      {"a height that is no number", {.pokes = {{"Waves/Height", 1, 5, nan}}},
       {"Record 5 of time step 1 of the wave height dataset \"Waves/Height\"", "is not a number"}},
      {"a period that is no number", {.pokes = {{"Waves/Period", 2, 1, nan}}},
       {"Record 1 of time step 2 of the wave period dataset \"Waves/Period\"", "is not a number"}},
      {"a direction that is no number, read in the run", {.pokes = {{"Waves/Direction", 3, 60, nan}}},
       {"Record 60 of time step 3 of the wave direction dataset \"Waves/Direction\"", "is not a number"}, false},
      {"a stress that is no number", {.pokes = {{"Waves/Stress", 1, 3, nan, 2}}},
       {"The y component of record 3 of time step 1 of the wave radiation stress dataset \"Waves/Stress\"",
        "is not a number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RunProject p;
    write_project(p, c.basin);
    const auto r = p.hov();
    EXPECT_NE(r.exit_status, 0);
    EXPECT_EQ(r.signal, 0);
    const std::string diag = p.diag();
    for (const std::string& text : c.said) {
      EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
      EXPECT_NE(diag.find(text), std::string::npos) << diag;
    }
    const bool card = c.said[0].starts_with("no ");
    EXPECT_NE(r.out.find(card ? "run.hvcards" : "run_grid.h5"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("U-momentum"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("divergent"), std::string::npos) << r.out;
    EXPECT_EQ(std::filesystem::exists(p.proj + "/run_sol.h5"), !c.at_start);
  }
}

// Datasets taken from a solution file: the null value -999 at the cells that were dry
// means no waves there (not heights of -999 m), and the stress, marked "LocalCoords",
// lies along the basin's own axes already. A null height alone means no waves too,
// whatever the other datasets hold. Without the stress or the dissipation card
// the run warns, naming the card and the 0 it takes.
TEST(WaveDatasetRun, NullValuesMeanNoWavesAndMissingForcingIsNamed) {
  struct Case {
    const char* what;
    Basin basin;
    const char* warning;  // nullptr: none
  };
  std::vector<Basin::Poke> dry;  // the three cells of column 20 hold the null value
  for (const char* path : {"Waves/Height", "Waves/Period", "Waves/Direction", "Waves/Dissipation", "Waves/Stress"})
    for (int j = 1; j <= kNj; ++j)
      for (int t = 1; t <= 3; ++t)
        for (int comp = 1; comp <= 2; ++comp) dry.push_back({path, t, j * kNi, -999.0f, comp});
  std::vector<Basin::Poke> no_height;  // only the heights of column 20 are null
  for (const Basin::Poke& p : dry)
    if (p.path == "Waves/Height" && p.comp == 1) no_height.push_back(p);
  const Case cases[] = {
      {"from a solution file", {.pokes = dry, .nullvalue = -999.0f, .local = true}, nullptr},
      // No height, no waves: the forcing the other datasets hold there is not taken.
      {"null heights only", {.pokes = no_height, .nullvalue = -999.0f, .local = true}, nullptr},
      {"no stress card", {.omit = {"WAVE_RSTRESS_DATASET"}},
       "WARNING: No WAVE_RSTRESS_DATASET card: the wave forcing of the flow (radiation stress) is 0"},
      {"no dissipation card", {.omit = {"WAVE_DISS_DATASET"}},
       "WARNING: No WAVE_DISS_DATASET card: the wave-breaking dissipation is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RunProject p;
    write_project(p, c.basin);
    const auto r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    const std::string diag = p.diag();
    if (c.warning) {
      EXPECT_NE(diag.find(c.warning), std::string::npos) << diag;
    } else {
      EXPECT_EQ(diag.find("WARNING"), std::string::npos) << diag;
    }
    const auto height = p.solution("Wave_Height");
    const auto vec = p.solution("Wave_Height_Vec");
    const auto force = p.solution("Wave_Rad_Str");
    ASSERT_FALSE(height.empty() || vec.empty() || force.empty());
    const bool omitted = !c.basin.omit.empty() && c.basin.omit[0] == "WAVE_RSTRESS_DATASET";
    for (int k = 1; k <= kRecords; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      const bool none = c.basin.nullvalue && k % kNi == 0;
      for (const double t : {2.0, 3.0}) {  // the ramp is over, the forcing holds the last step
        const double h = none ? 0.0 : 3.0;
        EXPECT_NEAR(at(height, t)[i], h, 1e-5) << "record " << k << " at " << t << " h";
        if (none) {
          EXPECT_EQ(at(vec, t)[2 * i], 0.0);
          EXPECT_EQ(at(vec, t)[2 * i + 1], 0.0);
        }
        EXPECT_NEAR(at(force, t)[2 * i], none || omitted ? 0.0 : kStress, 1e-5 * kStress) << "record " << k;
        EXPECT_NEAR(at(force, t)[2 * i + 1], 0.0, 1e-5 * kStress) << "record " << k;
      }
    }
  }
}

}  // namespace
}  // namespace hov
