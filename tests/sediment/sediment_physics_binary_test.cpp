// The sediment model end to end: the hov binary on generated projects whose
// answers are known, standard input closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/grid_fixtures.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/solution_files.h"

namespace hov {
namespace {

// A 3 km channel of bed slope 1e-4, 30 x 3 cells of 100 m, n 0.025, 1 m2/s per
// metre of width from the west and the normal-depth level (1.733 m) in the
// east: uniform flow of 0.577 m/s. Clear water enters; the load adapts to the
// capacity over L = 200 m with no diffusion and btk 1, so that in steady state
//   C(i) = (C(i-1) + (dx/L) C*(i))/(1 + dx/L), C(0) = 0, C* the written
//   capacity,
// which for a uniform C* is C*(1 - (1 + dx/L)^-i). The run of 3 h meets it
// within 2e-4 (the test allows 2 %).
constexpr int kNi = 30, kNj = 3;
constexpr double kSlope = 1e-4, kLength = 3000.0, kWidth = 300.0,
                 kNormalDepth = 1.7329, kL = 200.0;

double depth(double x) { return kNormalDepth - kSlope * (kLength - x); }

void write_channel(test::RunProject &p, int threads) {
  const auto c = test::strip(kNi, kNj, kLength / kNi, kWidth / kNj, depth);
  const std::vector<std::string> cards{
      "HYDRO_TIMESTEP 60.0",
      "DURATION_RUN 3.0",
      "DURATION_RAMP 0.05",
      "MANNINGS_N_CONSTANT 0.025",
      "EDDY_VISCOSITY_CONSTANT 0.1",
      "PARAMS_FILE run_mp.h5",
      "QDRIVER_CELLSTRING run_mp.h5 River",
      "HDRIVER_CELLSTRING run_mp.h5 Sea",
      "NUM_THREADS " + std::to_string(threads),
      "TIME_LIST_1 1 3.0 3.0 1.0",
      "SED_OUT_TIMES_LIST 1",
      "MORPH_OUT_TIMES_LIST 1",
      "SIMULATION_LABEL Run",
      "CALC_SEDIMENT_TRANSPORT ON",
      "CONSTANT_GRAIN_SIZE 0.2",
      "SEDIMENT_INFLOW_BC CLEAR_WATER",
      "SEDIMENT_CONSTANT_MIX_COEFF 0.0",
      "ADAPTATION_METHOD_TOTAL CONSTANT_LENGTH",
      "ADAPTATION_LENGTH_TOTAL 200.0",
      "TOTAL_LOAD_CORR_FACTOR_CONSTANT 1.0",
      "MORPH_ACCEL_FACTOR 0.01"};
  test::write_cartesian_project(p.proj, "run", c, cards);
  const float q = static_cast<float>(kWidth / kNj);
  test::write_cell_string(
      p.proj + "/run_mp.h5", "River",
      test::flux_string(test::column(c, 1), {0, 100}, {q, q}));
  test::write_cell_string(
      p.proj + "/run_mp.h5", "Sea",
      test::level_string(test::column(c, kNi), {0, 100}, {0, 0}));
}

struct ChannelResult {
  std::vector<double> conc, cap, dz;
};

ChannelResult run_channel(int threads) {
  test::RunProject p;
  write_channel(p, threads);
  const auto r = p.hov();
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  ChannelResult c;
  const auto conc = p.solution("Concentration"), cap = p.solution("Capacity"),
             dz = p.solution("Morphology_Change");
  if (conc.empty() || cap.empty() || dz.empty()) {
    ADD_FAILURE() << "missing datasets\n" << p.diag();
    return c;
  }
  c.conc = conc.values.back();
  c.cap = cap.values.back();
  c.dz = dz.values.back();
  return c;
}

TEST(SedimentPhysics, ClearWaterAdaptsToCapacityAlongAChannelAtNormalDepth) {
  const ChannelResult one = run_channel(1);
  ASSERT_EQ(one.conc.size(), static_cast<std::size_t>(kNi * kNj));
  const double r = (kLength / kNi) / kL; // dx/L = 0.5
  // The middle row (records kNi+1 .. 2 kNi), from the inlet downstream.
  double expected = 0.0;
  int checked = 0;
  for (int i = 1; i <= kNi - 5; ++i) {
    const std::size_t k = static_cast<std::size_t>(kNi + i - 1);
    const double cstar = one.cap[k];
    ASSERT_GT(cstar, 0.0);
    expected = (expected + r * cstar) / (1.0 + r);
    EXPECT_NEAR(one.conc[k], expected, 0.02 * expected)
        << "cell " << i << " of the middle row";
    ++checked;
  }
  EXPECT_GT(checked, 20);
  for (double d : one.dz)
    EXPECT_LT(std::abs(d), 1e-3); // the bed stayed within 1 mm
  // The same run on 8 threads.
  const ChannelResult eight = run_channel(8);
  ASSERT_EQ(eight.conc.size(), one.conc.size());
  for (std::size_t k = 0; k < one.conc.size(); ++k)
    EXPECT_NEAR(eight.conc[k], one.conc[k],
                1e-5 * std::max(std::abs(one.conc[k]), 1e-12))
        << k;
}

} // namespace
} // namespace hov
