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
// 2Kt (within 3 %) over 100 steps of 100 s, and its salt stays (1e-5), for HYBRID,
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
        {"HYDRO_TIMESTEP 100.0", "DURATION_RUN 2.7777778", "DURATION_RAMP 0.0", "WATER_PONDING ON",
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

}  // namespace
}  // namespace hov
