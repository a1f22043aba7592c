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

// A project folder "proj" with card file "run.hvcards", parameters "run_mp.h5" and
// the solution file of label "Run".
struct SalProject {
  test::TempDir dir;
  std::string proj = dir.path() + "/proj";
  std::string params = proj + "/run_mp.h5";
  SalProject() { std::filesystem::create_directory(proj); }
  test::RunResult hov() { return test::run_hov({"proj/run.hvcards"}, dir.path(), std::nullopt, 120); }
  test::SolutionSeries solution(const std::string& name) const {
    return test::read_solution(proj + "/run_sol.h5", "/Run", name);
  }
  std::string diag() const { return test::read_text(proj + "/HOV_DIAG.txt"); }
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

}  // namespace
}  // namespace hov
