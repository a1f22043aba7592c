// Salinity carried by the real flow step: the hov binary on generated projects,
// standard input closed, the salinity and water level read back from the solution file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "support/grid_files.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

constexpr double kNull = -999.0;

// A project "proj/run.hvcards" with its parameters file "run_mp.h5".
struct SalProject : test::RunProject {
  std::string params = proj + "/run_mp.h5";
  test::RunResult hov() { return RunProject::hov(120); }
};

// A string group with its salinity series.
test::CellStringGroup salty(test::CellStringGroup g, const std::vector<float>& times, const std::vector<float>& sal) {
  g.datasets.push_back({"Sal_Times", times});
  g.datasets.push_back({"Salinity", sal});
  return g;
}

// --- 30 ppt everywhere under tide and river ---------------------------------------------

// An estuary 12 x 3 cells of 100 m, 5 m deep: an M2 tide of 0.3 m on the west column, a
// river of 1 m3/s per cell entering through the east column, 30 ppt at the start and on
// both series. After 1000 steps of 36 s the salinity is 30 everywhere, for every
// advection scheme the card accepts and every matrix solver.
// (The card refuses the scheme QUADRATIC; the in-process step test covers its code.)
class SalinityFlowUniform : public ::testing::TestWithParam<const char*> {};

TEST_P(SalinityFlowUniform, StaysUnderTideAndRiverWithEverySolver) {
  const char* scheme = GetParam();
  const auto c = test::strip(12, 3, 100.0, 100.0, [](double) { return 5.0; });
  for (const char* solver : {"GAUSS-SEIDEL", "GAUSS-SEIDEL-SOR", "BICGSTAB", "GMRES", "HYBRID"}) {
    SCOPED_TRACE(std::string("solver ") + solver);
    SalProject p;
    test::write_cartesian_project(
        p.proj, "run", c,
        {"HYDRO_TIMESTEP 36.0", "DURATION_RUN 10.0", "DURATION_RAMP 1.0", "STARTING_JDATE 10032",
         "MANNINGS_N_CONSTANT 0.025", "TURBULENCE_MODEL CONSTANT", "EDDY_VISCOSITY_CONSTANT 1.0",
         std::string("ADVECTION_SCHEME ") + scheme, std::string("MATRIX_SOLVER ") + solver,
         "PARAMS_FILE run_mp.h5", "TIDAL_CELLSTRING run_mp.h5 Sea", "TIDAL_CONSTITUENTS_BEGIN",
         "TIDAL_CONSTITUENT_M2 0.3 0.0", "TIDAL_CONSTITUENTS_END", "QDRIVER_CELLSTRING run_mp.h5 River",
         "CALC_SALINITY ON", "SALINITY_IC 30.0", "TIME_LIST_1 1 10.0 10.0 1.0", "SALT_OUT_TIMES_LIST 1",
         "SIMULATION_LABEL Run"});
    test::write_cell_string(p.params, "Sea", salty(test::cells_only(test::column(c, 1)), {0.0f}, {30.0f}));
    test::write_cell_string(
        p.params, "River",
        salty(test::flux_string(test::column(c, 12), {0.0f, 100.0f}, {-1.0f, -1.0f}), {0.0f, 100.0f}, {30.0f, 30.0f}));
    const auto r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    const auto sal = p.solution("Salinity");
    ASSERT_FALSE(sal.empty());
    EXPECT_NEAR(sal.times.back(), 10.0, 1e-6);
    ASSERT_EQ(sal.values.back().size(), 36u);
    for (double s : sal.values.back()) EXPECT_NEAR(s, 30.0, 1e-4);
  }
}
INSTANTIATE_TEST_SUITE_P(Scheme, SalinityFlowUniform,
                         ::testing::Values("NONE", "HYBRID", "EXPONENTIAL", "HLPA", "LINEAR"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });


// --- Diffusion in a closed basin --------------------------------------------------------

// Centre and variance along x of a salinity field, and its salt Σ S·h·area: per cell
// x, h and the (equal) cell area.
struct Moments {
  double centre = 0, variance = 0, salt = 0;
};
Moments moments(const std::vector<double>& sal, const std::vector<double>& x, const std::vector<double>& h,
                double area) {
  double s0 = 0, s1 = 0, s2 = 0, salt = 0;
  for (std::size_t k = 0; k < sal.size(); ++k) {
    s0 += sal[k];
    s1 += sal[k] * x[k];
    s2 += sal[k] * x[k] * x[k];
    salt += sal[k] * h[k] * area;
  }
  Moments r;
  r.centre = s1 / s0;
  r.variance = s2 / s0 - r.centre * r.centre;
  r.salt = salt;
  return r;
}

// Per record of a Cartesian layout of equal columns dx: the centre x.
std::vector<double> centres_x(const test::CartesianLayout& c, double dx) {
  std::vector<double> x;
  for (int j = 1; j <= c.nj(); ++j)
    for (int i = 1; i <= c.ni(); ++i) x.push_back((i - 0.5) * dx);
  return x;
}

// A Gaussian in x per record: amplitude a, centre x0, width sigma.
std::vector<float> gaussian(const std::vector<double>& x, double a, double x0, double sigma) {
  std::vector<float> s;
  for (double xi : x) s.push_back(static_cast<float>(a * std::exp(-(xi - x0) * (xi - x0) / (2 * sigma * sigma))));
  return s;
}

// Total depth per record: level + depth (the level of a dry cell is the null value).
std::vector<double> depths(const std::vector<double>& level, const test::CartesianLayout& c) {
  std::vector<double> h;
  for (std::size_t k = 0; k < level.size(); ++k) h.push_back(level[k] == kNull ? 0.0 : level[k] + c.depth[k]);
  return h;
}

// A Gaussian (10 ppt, sigma 50 m) in the middle of a closed basin 2 km long, 5 m deep,
// at rest, started from a salinity dataset: with K = 1 m2/s its variance grows by
// 2Kt (within 3 %) over 50 steps of 200 s, and its salt stays (1e-5), for HYBRID,
// EXPONENTIAL and HLPA.
TEST(SalinityFlow, GaussianInAClosedBasinAtRest) {
  const double dx = 10.0, K = 1.0, depth = 5.0;
  const auto c = test::strip(201, 3, dx, dx, [&](double) { return depth; });
  const auto x = centres_x(c, dx);
  const std::vector<float> start = gaussian(x, 10.0, 1005.0, 50.0);
  for (const char* scheme : {"HYBRID", "EXPONENTIAL", "HLPA"}) {
    SCOPED_TRACE(scheme);
    SalProject p;
    test::write_cartesian_project(
        p.proj, "run", c,
        {"HYDRO_TIMESTEP 200.0", "DURATION_RUN 2.7777778", "DURATION_RAMP 0.0", "WATER_PONDING ON",
         "MANNINGS_N_CONSTANT 0.025", "TURBULENCE_MODEL CONSTANT", "EDDY_VISCOSITY_CONSTANT 1.0",
         std::string("ADVECTION_SCHEME ") + scheme, "CALC_SALINITY ON", "SALINITY_IC_DATASET run_ic.h5 Start/Salinity",
         "TIME_LIST_1 1 2.7777778 2.7777778 1.0", "SALT_OUT_TIMES_LIST 1", "WSE_OUT_TIMES_LIST 1",
         "SIMULATION_LABEL Run"});
    test::write_scalar_dataset(p.proj + "/run_ic.h5", "Start/Salinity", {0.0}, {start});
    const auto r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    const auto sal = p.solution("Salinity");
    const auto eta = p.solution("Water_Elevation");
    ASSERT_FALSE(sal.empty());
    ASSERT_FALSE(eta.empty());
    const std::vector<double> s0(start.begin(), start.end());
    const Moments m0 = moments(s0, x, std::vector<double>(x.size(), depth), dx * dx);
    const Moments m1 = moments(sal.values.back(), x, depths(eta.values.back(), c), dx * dx);
    const double t = 3600.0 * sal.times.back();
    EXPECT_NEAR(t, 10000.0, 1.0);
    EXPECT_NEAR((m1.variance - m0.variance) / (2 * K * t), 1.0, 0.03);
    EXPECT_NEAR(m1.centre, m0.centre, 1e-3 * dx);
    EXPECT_NEAR(m1.salt / m0.salt, 1.0, 1e-5);
  }
}

// The same Gaussian under the first seiche mode of the basin (0.05 m, period 574 s),
// started from an initial-condition file: the salt stays within 1e-4 at every output.
TEST(SalinityFlow, GaussianUnderASeiche) {
  const double dx = 10.0, depth = 5.0, length = 2010.0;
  const auto c = test::strip(201, 3, dx, dx, [&](double) { return depth; });
  const auto x = centres_x(c, dx);
  const std::vector<float> start = gaussian(x, 10.0, 1005.0, 50.0);
  std::vector<float> level, current;
  for (double xi : x) {
    level.push_back(static_cast<float>(0.05 * std::cos(std::numbers::pi * xi / length)));
    current.insert(current.end(), {0.0f, 0.0f});
  }
  for (const char* scheme : {"EXPONENTIAL", "HLPA"}) {
    SCOPED_TRACE(scheme);
    SalProject p;
    test::write_cartesian_project(
        p.proj, "run", c,
        {"HYDRO_TIMESTEP 10.0", "DURATION_RUN 0.3333333", "DURATION_RAMP 0.0", "MANNINGS_N_CONSTANT 0.01",
         "TURBULENCE_MODEL CONSTANT", "EDDY_VISCOSITY_CONSTANT 1.0", std::string("ADVECTION_SCHEME ") + scheme,
         "INITIAL_CONDITION_FILE run_ic.h5 Seiche", "CALC_SALINITY ON", "TIME_LIST_1 1 0.0 0.3333333 0.0166667",
         "SALT_OUT_TIMES_LIST 1", "WSE_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
    test::write_scalar_dataset(p.proj + "/run_ic.h5", "Seiche/Water_Elevation", {0.0}, {level});
    test::write_vector_dataset(p.proj + "/run_ic.h5", "Seiche/Current_Velocity", {0.0}, {current});
    test::write_scalar_dataset(p.proj + "/run_ic.h5", "Seiche/Salinity", {0.0}, {start});
    const auto r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    const auto sal = p.solution("Salinity");
    const auto eta = p.solution("Water_Elevation");
    ASSERT_GE(sal.times.size(), 10u);
    ASSERT_EQ(eta.times.size(), sal.times.size());
    std::vector<double> h0;
    for (std::size_t k = 0; k < x.size(); ++k) h0.push_back(level[k] + depth);
    const double salt0 = moments(std::vector<double>(start.begin(), start.end()), x, h0, dx * dx).salt;
    double swing = 0;  // the level at the west end moves: the seiche is there
    for (std::size_t t = 0; t < sal.times.size(); ++t) {
      const Moments mt = moments(sal.values[t], x, depths(eta.values[t], c), dx * dx);
      EXPECT_NEAR(mt.salt / salt0, 1.0, 1e-4) << "at " << sal.times[t] << " h";
      swing = std::max(swing, std::abs(eta.values[t][0] - level[0]));
    }
    EXPECT_GT(swing, 0.05);
  }
}


// --- Carried by a current ----------------------------------------------------------------

// A channel 300 x 3 cells of 10 m, 2 m deep, with a current U = 0.1 m/s from the start (an
// initial-condition file with the current, a river of U·h·dx per cell in the west, the
// level held at 0 in the east) and K = 10 m2/s: a cell Peclet number U dx/K of 0.1, and
// U² dt = 0.125 < 0.02 K. A Gaussian (30 ppt, sigma 100 m) carried for 150 steps of
// 12.5 s: its centre moves U t (1 %), its variance grows by 2Kt with HYBRID and by
// 2(K + U dx/2)t with EXPONENTIAL (2 %), and its salt stays (1e-5).
TEST(SalinityFlow, GaussianCarriedByAChannelCurrent) {
  struct Case {
    const char* scheme;
    double kextra;  // numerical diffusivity of the scheme, in units of U dx/2
  };
  const int ni = 300;
  const double dx = 10.0, depth = 2.0, U = 0.1, K = 10.0, dt = 12.5;
  const auto c = test::strip(ni, 3, dx, dx, [&](double) { return depth; });
  const auto x = centres_x(c, dx);
  const std::vector<float> start = gaussian(x, 30.0, 1000.0, 100.0);
  std::vector<float> level(x.size(), 0.0f), current;
  for (std::size_t k = 0; k < x.size(); ++k) current.insert(current.end(), {static_cast<float>(U), 0.0f});
  const float q = static_cast<float>(U * depth * dx);
  for (const Case cs : {Case{"HYBRID", 0.0}, Case{"EXPONENTIAL", 1.0}}) {
    SCOPED_TRACE(cs.scheme);
    SalProject p;
    test::write_cartesian_project(
        p.proj, "run", c,
        {"HYDRO_TIMESTEP 12.5", "DURATION_RUN 0.5208333", "DURATION_RAMP 0.0", "MANNINGS_N_CONSTANT 0.01",
         "TURBULENCE_MODEL CONSTANT", "EDDY_VISCOSITY_CONSTANT 10.0", std::string("ADVECTION_SCHEME ") + cs.scheme,
         "INITIAL_CONDITION_FILE run_ic.h5 Start", "PARAMS_FILE run_mp.h5", "QDRIVER_CELLSTRING run_mp.h5 River",
         "HDRIVER_CELLSTRING run_mp.h5 Sea", "CALC_SALINITY ON", "TIME_LIST_1 1 0.0 0.5208333 0.0520833",
         "SALT_OUT_TIMES_LIST 1", "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
    test::write_scalar_dataset(p.proj + "/run_ic.h5", "Start/Water_Elevation", {0.0}, {level});
    test::write_vector_dataset(p.proj + "/run_ic.h5", "Start/Current_Velocity", {0.0}, {current});
    test::write_scalar_dataset(p.proj + "/run_ic.h5", "Start/Salinity", {0.0}, {start});
    test::write_cell_string(p.params, "River",
                            salty(test::flux_string(test::column(c, 1), {0.0f, 100.0f}, {q, q}), {0.0f}, {0.0f}));
    test::write_cell_string(p.params, "Sea",
                            salty(test::level_string(test::column(c, ni), {0.0f, 100.0f}, {0.0f, 0.0f}), {0.0f}, {0.0f}));
    const auto r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    const auto sal = p.solution("Salinity");
    const auto eta = p.solution("Water_Elevation");
    const auto vel = p.solution("Current_Velocity");
    ASSERT_FALSE(sal.empty());
    ASSERT_FALSE(eta.empty());
    ASSERT_FALSE(vel.empty());
    const double time = 3600.0 * sal.times.back();
    EXPECT_NEAR(time, 150 * dt, 1.0);
    // The current the pulse rode: the mean over the cells it passes and over the run
    // (trapezoids between the outputs); the flow adjusts to the boundaries by about 1 %.
    ASSERT_EQ(vel.times.size(), 11u);
    auto mean_u = [&](std::size_t t) {
      double sum = 0;
      int n = 0;
      for (std::size_t k = 0; k < x.size(); ++k)
        if (x[k] > 800.0 && x[k] < 1400.0) {
          sum += vel.values[t][2 * k];
          ++n;
        }
      return sum / n;
    };
    double u = 0;
    for (std::size_t t = 1; t < vel.times.size(); ++t)
      u += 0.5 * (mean_u(t - 1) + mean_u(t)) * (vel.times[t] - vel.times[t - 1]);
    u /= vel.times.back() - vel.times.front();
    EXPECT_NEAR(u, U, 0.01 * U);
    const Moments m0 = moments(std::vector<double>(start.begin(), start.end()), x,
                               std::vector<double>(x.size(), depth), dx * dx);
    const Moments m1 = moments(sal.values.back(), x, depths(eta.values.back(), c), dx * dx);
    EXPECT_NEAR((m1.centre - m0.centre) / (u * time), 1.0, 0.01);
    EXPECT_NEAR((m1.variance - m0.variance) / (2.0 * (K + cs.kextra * u * dx / 2.0) * time), 1.0, 0.02);
    EXPECT_NEAR(m1.salt / m0.salt, 1.0, 1e-5);
  }
}

// A 0/30 front in the same channel (60 x 3 cells, U = 0.5 m/s from the start), fresh river
// water behind it, 30 ppt on the sea string ahead: at cell Peclet numbers of 0.5 and 5
// (K = 10 and 1 m2/s) no value leaves 0..30 by more than 1e-3 ppt at any output, with
// HYBRID, EXPONENTIAL and HLPA, and the front has moved with the current.
TEST(SalinityFlow, FrontStaysWithinItsRange) {
  const int ni = 60;
  const double dx = 10.0, depth = 2.0, U = 0.5;
  const auto c = test::strip(ni, 3, dx, dx, [&](double) { return depth; });
  const auto x = centres_x(c, dx);
  std::vector<float> start, level(x.size(), 0.0f), current;
  for (double xi : x) {
    start.push_back(xi < 150.0 ? 0.0f : 30.0f);
    current.insert(current.end(), {static_cast<float>(U), 0.0f});
  }
  const float q = static_cast<float>(U * depth * dx);
  for (const char* K : {"10.0", "1.0"}) {
    for (const char* scheme : {"HYBRID", "EXPONENTIAL", "HLPA"}) {
      SCOPED_TRACE(std::string("K ") + K + ", " + scheme);
      SalProject p;
      test::write_cartesian_project(
          p.proj, "run", c,
          {"HYDRO_TIMESTEP 5.0", "DURATION_RUN 0.1388889", "DURATION_RAMP 0.0", "MANNINGS_N_CONSTANT 0.01",
           "TURBULENCE_MODEL CONSTANT", std::string("EDDY_VISCOSITY_CONSTANT ") + K,
           std::string("ADVECTION_SCHEME ") + scheme, "INITIAL_CONDITION_FILE run_ic.h5 Start",
           "PARAMS_FILE run_mp.h5", "QDRIVER_CELLSTRING run_mp.h5 River", "HDRIVER_CELLSTRING run_mp.h5 Sea",
           "CALC_SALINITY ON", "TIME_LIST_1 1 0.0 0.1388889 0.0138889", "SALT_OUT_TIMES_LIST 1",
           "VEL_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
      test::write_scalar_dataset(p.proj + "/run_ic.h5", "Start/Water_Elevation", {0.0}, {level});
      test::write_vector_dataset(p.proj + "/run_ic.h5", "Start/Current_Velocity", {0.0}, {current});
      test::write_scalar_dataset(p.proj + "/run_ic.h5", "Start/Salinity", {0.0}, {start});
      test::write_cell_string(p.params, "River",
                              salty(test::flux_string(test::column(c, 1), {0.0f, 100.0f}, {q, q}), {0.0f}, {0.0f}));
      test::write_cell_string(
          p.params, "Sea",
          salty(test::level_string(test::column(c, ni), {0.0f, 100.0f}, {0.0f, 0.0f}), {0.0f}, {30.0f}));
      const auto r = p.hov();
      ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
      const auto sal = p.solution("Salinity");
      ASSERT_GE(sal.times.size(), 10u);
      for (std::size_t t = 0; t < sal.times.size(); ++t) {
        const auto [lo, hi] = std::minmax_element(sal.values[t].begin(), sal.values[t].end());
        EXPECT_GE(*lo, -1e-3) << "at " << sal.times[t] << " h";
        EXPECT_LE(*hi, 30.0 + 1e-3) << "at " << sal.times[t] << " h";
      }
      // The 15 ppt contour of the middle row moves from 150 m with the current, about
      // 250 m in 500 s: with the mean current over the run and the cells it passes.
      const auto vel = p.solution("Current_Velocity");
      ASSERT_EQ(vel.times.size(), sal.times.size());
      auto mean_u = [&](std::size_t t) {
        double sum = 0;
        for (int i = 15; i <= 40; ++i) sum += vel.values[t][2 * static_cast<std::size_t>(c.record(i, 2) - 1)];
        return sum / 26.0;
      };
      double moved = 0;
      for (std::size_t t = 1; t < vel.times.size(); ++t)
        moved += 0.5 * (mean_u(t - 1) + mean_u(t)) * (vel.times[t] - vel.times[t - 1]) * 3600.0;
      const auto& last = sal.values.back();
      auto at = [&](int i) { return last[static_cast<std::size_t>(c.record(i, 2) - 1)]; };
      double x15 = 0;
      for (int i = 2; i <= ni && x15 == 0; ++i)
        if (at(i - 1) < 15.0 && at(i) >= 15.0) x15 = (i - 1.5 + (15.0 - at(i - 1)) / (at(i) - at(i - 1))) * dx;
      EXPECT_NEAR(x15, 150.0 + moved, dx);
    }
  }
}

// --- A tidal boundary turning from ebb to flood ---------------------------------------------

// The estuary of the uniform case, fresh at the start, 30 ppt on the tidal string,
// fresh river water. On the ebb the sea-side cells let water out and their ghosts take
// their own salinity: nothing salty comes in, the sea-side salinity does not rise. On
// the flood the ghosts take the string's 30 ppt and salt comes in. No value leaves 0..30.
TEST(SalinityFlow, TidalBoundaryFromEbbToFlood) {
  const auto c = test::strip(12, 3, 100.0, 100.0, [](double) { return 5.0; });
  SalProject p;
  test::write_cartesian_project(
      p.proj, "run", c,
      {"HYDRO_TIMESTEP 60.0", "DURATION_RUN 20.0", "DURATION_RAMP 1.0", "STARTING_JDATE 10032",
       "MANNINGS_N_CONSTANT 0.025", "TURBULENCE_MODEL CONSTANT", "EDDY_VISCOSITY_CONSTANT 1.0", "PARAMS_FILE run_mp.h5",
       "TIDAL_CELLSTRING run_mp.h5 Sea", "TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.3 0.0",
       "TIDAL_CONSTITUENTS_END", "QDRIVER_CELLSTRING run_mp.h5 River", "CALC_SALINITY ON", "SALINITY_IC 0.0",
       "TIME_LIST_1 1 0.25 20.0 0.25", "SALT_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1", "SIMULATION_LABEL Run"});
  test::write_cell_string(p.params, "Sea", salty(test::cells_only(test::column(c, 1)), {0.0f}, {30.0f}));
  test::write_cell_string(
      p.params, "River",
      salty(test::flux_string(test::column(c, 12), {0.0f, 100.0f}, {-1.0f, -1.0f}), {0.0f, 100.0f}, {0.0f, 0.0f}));
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto sal = p.solution("Salinity");
  const auto vel = p.solution("Current_Velocity");
  ASSERT_EQ(sal.times.size(), 80u);
  ASSERT_EQ(vel.times.size(), 80u);
  const std::size_t sea = static_cast<std::size_t>(c.record(1, 2) - 1);
  for (std::size_t t = 0; t < sal.times.size(); ++t) {
    const auto [lo, hi] = std::minmax_element(sal.values[t].begin(), sal.values[t].end());
    EXPECT_GE(*lo, -1e-3) << "at " << sal.times[t] << " h";
    EXPECT_LE(*hi, 30.0 + 1e-3) << "at " << sal.times[t] << " h";
  }
  // The first whole ebb (outflow through the west face: u < 0) after the ramp, then the
  // flood that follows it.
  auto u = [&](std::size_t t) { return vel.values[t][2 * sea]; };
  std::size_t t = 0;
  while (t < sal.times.size() && (sal.times[t] < 1.0 || u(t) < 0.0)) ++t;  // past any first partial ebb
  while (t < sal.times.size() && u(t) >= 0.0) ++t;
  ASSERT_LT(t, sal.times.size()) << "no ebb";
  int ebb = 0;
  for (; t < sal.times.size() && u(t) < 0.0; ++t, ++ebb) {
    if (ebb > 0) {
      EXPECT_LE(sal.values[t][sea], sal.values[t - 1][sea] + 1e-4) << "ebb at " << sal.times[t] << " h";
    }
  }
  ASSERT_LT(t, sal.times.size()) << "no flood";
  EXPECT_GE(ebb, 8);
  const double at_turn = sal.values[t][sea];
  double most = at_turn;
  for (; t < sal.times.size() && u(t) >= 0.0; ++t) most = std::max(most, sal.values[t][sea]);
  EXPECT_GT(most - at_turn, 1.0);
}

}  // namespace
}  // namespace hov
