// Sediment runs of the hov binary with each capacity formula, the bed-slope
// term and avalanching, with and without constant waves, standard input closed: a river channel of 20 x 3 cells
// at normal depth over sand, its bed changed by the sediment step.
#include <gtest/gtest.h>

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

// A 2 km channel of bed slope 1e-4, 3 cells of 100 m across, n 0.025, 1 m2/s
// per metre of width from the west and the normal-depth level (1.73 m) in the east.
constexpr double kSlope = 1e-4, kLength = 2000.0, kWidth = 300.0, kNormalDepth = 1.7329;

double depth(double x) { return kNormalDepth - kSlope * (kLength - x); }

void write_channel(test::RunProject& p, const std::vector<std::string>& sediment_cards) {
  const int ni = 20, nj = 3;
  const auto c = test::strip(ni, nj, kLength / ni, kWidth / nj, depth);
  std::vector<std::string> cards{"HYDRO_TIMESTEP 60.0",
                                 "DURATION_RUN 2.0",
                                 "DURATION_RAMP 0.05",
                                 "MANNINGS_N_CONSTANT 0.025",
                                 "EDDY_VISCOSITY_CONSTANT 0.1",
                                 "PARAMS_FILE run_mp.h5",
                                 "QDRIVER_CELLSTRING run_mp.h5 River",
                                 "HDRIVER_CELLSTRING run_mp.h5 Sea",
                                 "TIME_LIST_1 1 2.0 2.0 1.0",
                                 "WSE_OUT_TIMES_LIST 1",
                                 "MORPH_OUT_TIMES_LIST 1",
                                 "SIMULATION_LABEL Run",
                                 "CALC_SEDIMENT_TRANSPORT ON",
                                 "CONSTANT_GRAIN_SIZE 0.2",
                                 "MORPH_ACCEL_FACTOR 50"};
  cards.insert(cards.end(), sediment_cards.begin(), sediment_cards.end());
  test::write_cartesian_project(p.proj, "run", c, cards);
  const float q = static_cast<float>(kWidth / nj);  // 1 m2/s per metre of width, per cell of the string
  test::write_cell_string(p.proj + "/run_mp.h5", "River", test::flux_string(test::column(c, 1), {0, 100}, {q, q}));
  test::write_cell_string(p.proj + "/run_mp.h5", "Sea", test::level_string(test::column(c, ni), {0, 100}, {0, 0}));
}

// Constant waves of 0.5 m and 6 s from 30 degrees, with wave-induced transport.
const std::vector<std::string> kWaves{"CONSTANT_WAVE_HEIGHT 0.5", "CONSTANT_WAVE_PERIOD 6.0",
                                      "CONSTANT_WAVE_DIRECTION 30.0", "WAVE_INDUCED_SED_TRANS ON"};

TEST(SedimentFormulaRuns, EveryFormulaRunsToTheEndWithAFiniteBed) {
  struct Case {
    const char* formula;
    bool waves;
  };
  for (const Case c : {Case{"VAN_RIJN", false}, Case{"WATANABE", false}, Case{"SOULSBY", false}, Case{"WU", false},
                       Case{"LUND-BRAX", true}, Case{"VAN_RIJN", true}, Case{"WATANABE", true}, Case{"SOULSBY", true},
                       Case{"WU", true}}) {
    const std::string formula = c.formula;
    SCOPED_TRACE(formula + (c.waves ? " with waves" : ""));
    test::RunProject p;
    std::vector<std::string> cards{"TRANSPORT_FORMULA " + formula, "USE_AVALANCHING ON", "USE_BEDSLOPE ON"};
    if (c.waves) cards.insert(cards.end(), kWaves.begin(), kWaves.end());
    write_channel(p, cards);
    const auto r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(p.diag().find("divergent"), std::string::npos) << p.diag();
    EXPECT_NE(p.diag().find("Transport Capacity Formula: " + formula), std::string::npos) << p.diag();
    const auto dz = p.solution("Morphology_Change");
    ASSERT_FALSE(dz.empty());
    double largest = 0;
    for (double v : dz.values.back()) {
      ASSERT_TRUE(std::isfinite(v));
      largest = std::max(largest, std::abs(v));
    }
    EXPECT_GT(largest, 0.0);  // the bed moved
    EXPECT_LT(largest, 1.0);
  }
}

}  // namespace
}  // namespace hov
