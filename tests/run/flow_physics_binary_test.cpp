// The flow model end to end: the hov binary on projects whose answers are known
// from theory, generated in temporary folders, standard input closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "support/nested_grid.h"
#include "support/grid_files.h"
#include "support/met_files.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

constexpr double kNull = -999.0;

using Project = test::RunProject;

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using test::column;
using test::strip;

// --- Lake at rest: a bowl whose shores are dry, on both grid kinds ---------------

// Bed from 5 m below the datum in the middle to 1 m above it at both ends, so
// dry cells are numbered both below and above their wet neighbours.
double bowl(double x) { return 5.0 - 6.0 * std::abs(x - 300.0) / 275.0; }

void expect_lake_at_rest(Project& p) {
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto eta = p.solution("Water_Elevation");
  const auto vel = p.solution("Current_Velocity");
  ASSERT_GE(eta.times.size(), 2u);
  ASSERT_EQ(vel.times.size(), eta.times.size());
  const std::vector<double>& first = eta.values.front();
  int dry = 0, wet = 0;
  for (double e : first) (e == kNull ? dry : wet)++;
  EXPECT_GT(dry, 0);
  EXPECT_GT(wet, 0);
  for (std::size_t t = 0; t < eta.times.size(); ++t) {
    for (std::size_t k = 0; k < first.size(); ++k) {
      EXPECT_EQ(eta.values[t][k] == kNull, first[k] == kNull) << "cell " << k + 1 << " changed state at "
                                                                 << eta.times[t] << " h";
      if (first[k] != kNull) {
        EXPECT_NEAR(eta.values[t][k], 0.0, 1e-6) << "cell " << k + 1;
      }
    }
    for (double u : vel.values[t]) {
      if (u != kNull) {
        EXPECT_LT(std::abs(u), 1e-5) << "at " << eta.times[t] << " h";
      }
    }
  }
}

const std::vector<std::string> kLakeCards{"HYDRO_TIMESTEP 60.0", "DURATION_RUN 3.3333334", "WATER_PONDING ON",
                                          "MANNINGS_N_CONSTANT 0.025", "TIME_LIST_1 1 0.0 3.3333334 0.5",
                                          "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"};

TEST(FlowPhysics, LakeAtRestOnACartesianGrid) {
  Project p;
  test::write_cartesian_project(p.proj, "run", strip(12, 3, 50.0, 50.0, bowl), kLakeCards);
  expect_lake_at_rest(p);
}

TEST(FlowPhysics, LakeAtRestOnATelescopingGrid) {
  Project p;
  // 6 x 3 cells of 100 m, the middle two columns split into 50 m cells.
  const auto records =
      test::nested_records({6, 3, 100.0, 3, 4, 1, 3}, [](double x, double, double) { return bowl(x); });
  test::write_telescoping_project(p.proj, "run", records, with({"TELESCOPING run.tel"}, kLakeCards));
  expect_lake_at_rest(p);
}

// --- Manning normal depth ---------------------------------------------------------

// A 5 km channel of bed slope 1e-4 and n 0.025, 1 m2/s per metre of width
// upstream and the normal-depth level downstream: h = (q n / sqrt(S))^(3/5).
constexpr double kSlope = 1e-4, kManning = 0.025, kUnitFlow = 1.0, kLength = 5000.0, kWidth = 300.0;
const double kNormalDepth = std::pow(kUnitFlow * kManning / std::sqrt(kSlope), 0.6);  // 1.733 m

// Bed depth (positive down) so that the normal-depth surface lies at the datum
// at the downstream (east) end.
double channel_depth(double x) { return kNormalDepth - kSlope * (kLength - x); }

// A flux string's series is the discharge per cell of the string.
std::vector<float> per_cell(int ncells) {
  const float q = static_cast<float>(kUnitFlow * kWidth / ncells);
  return {q, q};
}

std::vector<std::string> manning_cards() {
  return {"HYDRO_TIMESTEP 60.0",
          "DURATION_RUN 12.0",
          "DURATION_RAMP 0.05",
          "MANNINGS_N_CONSTANT 0.025",
          "EDDY_VISCOSITY_CONSTANT 0.1",
          "QDRIVER_CELLSTRING run_mp.h5 River",
          "HDRIVER_CELLSTRING run_mp.h5 Sea",
          "TIME_LIST_1 1 12.0 12.0 1.0",
          "WSE_OUT_TIMES_LIST 1",
          "VEL_OUT_TIMES_LIST 1",
          "SIMULATION_LABEL Run"};
}

// Runs the project and gives the level and the velocity components of the last output.
void run_to_last_output(Project& p, std::vector<double>& level, std::vector<double>& velocity) {
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto eta = p.solution("Water_Elevation");
  const auto vel = p.solution("Current_Velocity");
  ASSERT_FALSE(eta.empty());
  ASSERT_FALSE(vel.empty());
  level = eta.values.back();
  velocity = vel.values.back();
}

// Depth and speed over the middle of the channel (x in 1..4 km) at the last output.
void expect_normal_flow(Project& p, const std::vector<double>& xs) {
  std::vector<double> level, velocity;
  ASSERT_NO_FATAL_FAILURE(run_to_last_output(p, level, velocity));
  const double speed = kUnitFlow / kNormalDepth;  // 0.577 m/s
  int checked = 0;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    if (xs[k] < 1000.0 || xs[k] > 4000.0) continue;
    const double h = level[k] + channel_depth(xs[k]);
    EXPECT_NEAR(h, kNormalDepth, 0.01 * kNormalDepth) << "cell " << k + 1 << " at x " << xs[k];
    EXPECT_NEAR(velocity[2 * k], speed, 0.01 * speed) << "cell " << k + 1 << " at x " << xs[k];
    EXPECT_LT(std::abs(velocity[2 * k + 1]), 0.01 * speed) << "cell " << k + 1;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(FlowPhysics, ManningNormalDepthOnACartesianGrid) {
  Project p;
  const int ni = 50, nj = 3;
  const auto c = strip(ni, nj, kLength / ni, kWidth / nj, channel_depth);
  test::write_cartesian_project(p.proj, "run", c, with(manning_cards(), {"PARAMS_FILE run_mp.h5"}));
  test::write_cell_string(p.proj + "/run_mp.h5", "River",
                          test::flux_string(column(c, 1), {0, 100}, per_cell(nj)));
  test::write_cell_string(p.proj + "/run_mp.h5", "Sea", test::level_string(column(c, ni), {0, 100}, {0, 0}));
  std::vector<double> xs;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) xs.push_back((i - 0.5) * kLength / ni);
  expect_normal_flow(p, xs);
}

TEST(FlowPhysics, ManningNormalDepthOnATelescopingGrid) {
  Project p;
  // 50 x 3 cells of 100 m; columns 20..30 split across the whole channel.
  const auto records =
      test::nested_records({50, 3, 100.0, 20, 30, 1, 3}, [](double x, double, double) { return channel_depth(x); });
  test::write_telescoping_project(p.proj, "run", records,
                                  with(manning_cards(), {"TELESCOPING run.tel", "PARAMS_FILE run_mp.h5"}));
  const auto west = test::record_ids(records, [](const test::TelRecord& r) { return r.x < 100.0; });
  const auto east = test::record_ids(records, [](const test::TelRecord& r) { return r.x > kLength - 100.0; });
  test::write_cell_string(p.proj + "/run_mp.h5", "River",
                          test::flux_string(west, {0, 100}, per_cell(static_cast<int>(west.size()))));
  test::write_cell_string(p.proj + "/run_mp.h5", "Sea", test::level_string(east, {0, 100}, {0, 0}));
  std::vector<double> xs;
  for (const auto& rec : records) xs.push_back(rec.x);
  expect_normal_flow(p, xs);
}

// --- A standing tide in a closed channel ----------------------------------------

TEST(FlowPhysics, StandingTideInAClosedChannel) {
  // Depth 10 m; the closed (east) wall lies one eighth of the M2 wavelength from
  // the centre of the tidal cells: amplitude there 0.5 / cos(kL) = 0.707 m.
  const double g = 9.81, depth = 10.0, period = 12.4206012 * 3600.0;
  const double omega = 2.0 * std::numbers::pi / period;
  const double wavelength = std::sqrt(g * depth) * period;
  const int ni = 50, nj = 3;
  const double dx = wavelength / 8.0 / (ni - 0.5);
  Project p;
  const auto c = strip(ni, nj, dx, 500.0, [&](double) { return depth; });
  test::write_cartesian_project(p.proj, "run", c,
                                {"HYDRO_TIMESTEP 120.0", "DURATION_RUN 72.0", "DURATION_RAMP 1.0",
                                 "STARTING_JDATE 10032", "MANNINGS_N_CONSTANT 0.01", "PARAMS_FILE run_mp.h5",
                                 "TIDAL_CELLSTRING run_mp.h5 Sea", "TIDAL_CONSTITUENTS_BEGIN",
                                 "TIDAL_CONSTITUENT_M2 0.5 0.0", "TIDAL_CONSTITUENTS_END",
                                 "TIME_LIST_1 1 48.0 72.0 0.2", "WSE_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
  test::write_cell_string(p.proj + "/run_mp.h5", "Sea", test::cells_only(column(c, 1)));
  const auto r = p.hov(300);
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto eta = p.solution("Water_Elevation");
  ASSERT_GE(eta.times.size(), 100u);
  auto fit_at = [&](int record) {
    std::vector<double> t, v;
    for (std::size_t k = 0; k < eta.times.size(); ++k) {
      t.push_back(eta.times[k] * 3600.0);
      v.push_back(eta.values[k][static_cast<std::size_t>(record - 1)]);
    }
    return test::fit_harmonic(t, v, omega);
  };
  const auto open_end = fit_at(c.record(1, 2));
  const auto closed_end = fit_at(c.record(ni, 2));
  EXPECT_NEAR(open_end.amplitude, 0.5, 0.01);
  EXPECT_NEAR(closed_end.amplitude, 0.5 / std::cos(std::numbers::pi / 4.0), 0.03 * 0.707);
  const double lag = std::remainder(closed_end.phase - open_end.phase, 2.0 * std::numbers::pi);
  EXPECT_LT(std::abs(lag) * 180.0 / std::numbers::pi, 3.0);
}

// --- A closed-basin seiche from an initial-condition file ----------------------------

TEST(FlowPhysics, SeicheInAClosedBasin) {
  // L = 10 km, h = 10 m, level 0.01 cos(pi x / L): the first mode, of period
  // 2L / sqrt(g h) = 2019 s.
  const double g = 9.81, depth = 10.0, length = 10000.0;
  const int ni = 100, nj = 3;
  const double dx = length / ni, dy = 100.0;
  Project p;
  const auto c = strip(ni, nj, dx, dy, [&](double) { return depth; });
  test::write_cartesian_project(p.proj, "run", c,
                                {"HYDRO_TIMESTEP 30.0", "DURATION_RUN 2.25", "DURATION_RAMP 0.0",
                                 "MANNINGS_N_CONSTANT 0.01", "INITIAL_CONDITION_FILE run_ic.h5 Seiche",
                                 "TIME_LIST_1 1 0.0 2.25 0.025", "WSE_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
  std::vector<float> level;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) level.push_back(static_cast<float>(0.01 * std::cos(std::numbers::pi * (i - 0.5) / ni)));
  test::write_scalar_dataset(p.proj + "/run_ic.h5", "Seiche/Water_Elevation", {0.0}, {level});
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto eta = p.solution("Water_Elevation");
  ASSERT_GE(eta.times.size(), 80u);

  // Volume: the level summed over the cells (all of one area) stays where it started.
  const double volume = length * (nj * dy) * depth;
  for (std::size_t t = 0; t < eta.times.size(); ++t) {
    double sum = 0;
    for (double e : eta.values[t]) sum += e * dx * dy;
    EXPECT_LT(std::abs(sum), 1e-5 * volume) << "at " << eta.times[t] << " h";
  }
  // Period from the zero crossings of the level at the west end (linear
  // interpolation between outputs); amplitude from the extremes of each half period.
  const std::size_t west = static_cast<std::size_t>(c.record(1, 2) - 1);
  std::vector<double> crossings, peaks;
  double peak = 0;
  for (std::size_t t = 1; t < eta.times.size(); ++t) {
    const double a = eta.values[t - 1][west], b = eta.values[t][west];
    peak = std::max(peak, std::abs(b));
    if ((a < 0) != (b < 0)) {
      crossings.push_back(3600.0 * (eta.times[t - 1] + (eta.times[t] - eta.times[t - 1]) * a / (a - b)));
      peaks.push_back(peak);
      peak = 0;
    }
  }
  ASSERT_GE(crossings.size(), 6u);
  const double period = 2.0 * (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
  EXPECT_NEAR(period, 2.0 * length / std::sqrt(g * depth), 0.01 * 2019.0);
  for (std::size_t k = 1; k < peaks.size(); ++k) EXPECT_LE(peaks[k], peaks[k - 1] * (1.0 + 1e-6)) << "half period " << k;
  EXPECT_LE(peaks.front(), 0.01 * (1.0 + 1e-3));
}

// --- A run that diverges -------------------------------------------------------------

TEST(FlowPhysics, ADivergentRunStopsWithAnErrorAndNoNaNInItsFiles) {
  // 10^5 m3/s per cell pumped into a small closed basin 1 m deep: no time step
  // down to 1/1024 of the card step converges. The run must stop with the
  // divergence message and a non-zero exit, and what it wrote holds no NaN.
  Project p;
  const int ni = 10, nj = 3;
  const auto c = strip(ni, nj, 10.0, 10.0, [](double) { return 1.0; });
  test::write_cartesian_project(p.proj, "run", c,
                                {"HYDRO_TIMESTEP 60.0", "DURATION_RUN 1.0", "DURATION_RAMP 0.0",
                                 "MANNINGS_N_CONSTANT 0.025", "PARAMS_FILE run_mp.h5",
                                 "QDRIVER_CELLSTRING run_mp.h5 River", "TIME_LIST_1 1 0.0 1.0 0.1",
                                 "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
  test::write_cell_string(p.proj + "/run_mp.h5", "River",
                          test::flux_string(column(c, 1), {0, 100}, {1e5f, 1e5f}));
  const auto r = p.hov();
  EXPECT_NE(r.exit_status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Model is divergent"), std::string::npos) << r.out;
  EXPECT_NE(p.diag().find("Model is divergent"), std::string::npos);
  EXPECT_EQ(r.out.find("END OF SIMULATION"), std::string::npos);
  if (std::filesystem::exists(p.proj + "/run_sol.h5")) {
    for (const char* name : {"Water_Elevation", "Current_Velocity"}) {
      for (const auto& step : p.solution(name).values)
        for (double v : step) EXPECT_TRUE(std::isfinite(v)) << name;
    }
  }
}

// --- Closed basins driven to rest by surface forcing -----------------------------------

// The cards of a 36 h run of a closed basin (120 s steps, forcing ramped over 12 h,
// Manning's n 0.025) with the level and velocity written at its end, and `forcing`.
std::vector<std::string> closed_basin_cards(const std::vector<std::string>& forcing) {
  return with(with({"HYDRO_TIMESTEP 120.0", "DURATION_RUN 36.0", "DURATION_RAMP 0.5", "WATER_PONDING ON",
                    "MANNINGS_N_CONSTANT 0.025"},
                   forcing),
              {"TIME_LIST_1 1 36.0 36.0 1.0", "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
}

TEST(FlowPhysics, WindSetUpInAClosedBasin) {
  // 10 km long, 5 m deep, 3 cells wide, a 20 m/s wind from the west (a curve) ramped
  // over 12 h, 36 h run. At rest the surface slope balances the stress,
  // d eta / dx = tau / (rho g h) = 2.133e-5, with the model's stress
  // tau / rho = rhoratio CD W^2, CD = (0.4 / (14.56 - 2 ln W))^2; the currents die out.
  // The same in the Eulerian and the Lagrangian frame (wind relative to the current).
  const double g = 9.81, depth = 5.0, wind = 20.0;
  const double cd = std::pow(0.4 / (14.56 - 2.0 * std::log(wind)), 2.0);
  const double slope = 0.0012 * cd * wind * wind / (g * depth);
  ASSERT_NEAR(slope, 2.133e-5, 1e-8);
  const int ni = 100, nj = 3;
  const double dx = 100.0;
  for (const char* frame : {"EULERIAN", "LAGRANGIAN"}) {
    Project p;
    const auto c = strip(ni, nj, dx, dx, [&](double) { return depth; });
    test::write_cartesian_project(p.proj, "run", c,
                                  closed_basin_cards({"PARAMS_FILE run_mp.h5", "WIND_INPUT_CURVE CURVE Wind",
                                                      std::string("WIND_REFERENCE_FRAME ") + frame}));
    test::write_property_floats(p.proj + "/run_mp.h5", "Wind", "Times", {0.0f, 100.0f});
    test::write_property_floats(p.proj + "/run_mp.h5", "Wind", "Magnitude", {20.0f, 20.0f});
    test::write_property_floats(p.proj + "/run_mp.h5", "Wind", "Direction", {270.0f, 270.0f});
    std::vector<double> level, velocity;
    ASSERT_NO_FATAL_FAILURE(run_to_last_output(p, level, velocity));
    const double west = level[static_cast<std::size_t>(c.record(1, 2) - 1)];
    const double east = level[static_cast<std::size_t>(c.record(ni, 2) - 1)];
    EXPECT_NEAR(east - west, slope * (ni - 1) * dx, 0.03 * slope * (ni - 1) * dx) << frame;
    for (double u : velocity) EXPECT_LT(std::abs(u), 1e-3) << frame;
  }
}

TEST(FlowPhysics, PressureDropTiltsAClosedBasin) {
  // The basin of the wind case without wind; a single file gives a calm pressure
  // field falling linearly by 10 hPa eastward between the centres of the end cells,
  // ramped in over 12 h (about the grid mean). At rest the surface stands in the
  // inverse barometer: eta(east) - eta(west) = 1000 Pa / (rhow g) = 0.0995 m (rhow
  // 1025 kg/m3), higher under the low; the water only moves, so the mean level stays 0.
  const double g = 9.81, rhow = 1025.0, depth = 5.0, drop = 1000.0;
  const double tilt = drop / (rhow * g);
  ASSERT_NEAR(tilt, 0.0995, 5e-5);
  const int ni = 100, nj = 3;
  const double dx = 100.0;
  const double xw = 0.5 * dx, xe = (ni - 0.5) * dx;  // centres of the end cells
  // Wind grid: 13 columns of 1 km from x = -1 km, 3 rows of 300 m down from y = 450 m,
  // so every cell lies well inside it; the pressure is linear in x, which the
  // bilinear interpolation reproduces at every cell.
  const int rows = 3, cols = 13;
  const double x0 = -1000.0, gdx = 1000.0;
  std::vector<std::array<float, 3>> record;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      const double x = x0 + gdx * (j - 1);
      record.push_back({0.0f, 0.0f, static_cast<float>(101000.0 - drop * (x - xw) / (xe - xw))});
    }
  Project p;
  const auto c = strip(ni, nj, dx, dx, [&](double) { return depth; });
  test::write_cartesian_project(p.proj, "run", c,
                                closed_basin_cards({"WIND_PRESSURE_SINGLE_FILE run_met.dat",
                                                    "WIND_PRESSURE_GRID_PARAM 3 13 450.0 -1000.0 300.0 1000.0",
                                                    "WIND_PRESSURE_TIME_INCREMENT 43200.0"}));
  // Four equal records, 12 h apart (the first at 12 h): the field holds over the run.
  test::write_met_single(p.proj + "/run_met.dat", {record, record, record, record});
  std::vector<double> level, velocity;
  ASSERT_NO_FATAL_FAILURE(run_to_last_output(p, level, velocity));
  double mean = 0.0;
  for (double e : level) mean += e / static_cast<double>(level.size());
  for (int j = 1; j <= nj; ++j) {
    const double west = level[static_cast<std::size_t>(c.record(1, j) - 1)];
    const double east = level[static_cast<std::size_t>(c.record(ni, j) - 1)];
    EXPECT_NEAR(east - west, tilt, 0.03 * tilt) << "row " << j;
  }
  EXPECT_NEAR(mean, 0.0, 1e-5);
  for (double u : velocity) EXPECT_LT(std::abs(u), 1e-3);
}

}  // namespace
}  // namespace hov
