// The longshore momentum balance of a coupled beach, end to end: the hov binary runs the
// flow model forced by wave datasets (run mode 4) on a plane beach whose lateral sides
// are cross-shore strings, so the stretch behaves as a piece of a long uniform coast.
// In the steady state no longshore momentum leaves through the sides or the offshore
// boundary and the water level has no longshore slope: the wave forcing summed across
// the profile must reach the bed as the bed shear stress, whatever the wave-current
// friction law, with the wave mass flux off and on. The waves come from datasets, not
// from the wave model in line, so that they are exactly the same along the shore and
// known in closed form (tests/steering/long_coast_binary_test.cpp runs such a coast with
// the wave model in line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "support/grid_files.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/solution_files.h"

namespace hov {
namespace {

constexpr double kNull = -999.0;
constexpr double kG = 9.81, kRhow = 1025.0;  // the run's gravity and water density
constexpr double kDeg = std::numbers::pi / 180.0;

// The beach: 40 x 6 cells of 5 x 20 m, x shoreward, 3 m deep at x = 0, slope 1:50, land
// beyond x = 150 m; the offshore side a water-level string at 0 m, the lateral sides
// cross-shore strings. The waves: a swell of Hs 1 m and 8 s arriving 20 degrees oblique
// (towards +y) at x = 0, shoaling and refracting by linear theory, depth-limited to
// Hs = 0.6 h once they break; the same at every row and time.
constexpr int kNi = 40, kNj = 6;
constexpr double kDx = 5.0, kDy = 20.0, kDepth0 = 3.0, kSlope = 0.02;
constexpr double kHs = 1.0, kPeriod = 8.0, kAngle = 20.0, kBreaker = 0.6;

double still_depth(int i) { return kDepth0 - kSlope * (i - 0.5) * kDx; }

// The wave numbers of linear theory: omega^2 = g k tanh(k h), by Newton's method.
double wave_number(double h) {
  const double omega = 2.0 * std::numbers::pi / kPeriod;
  double k = omega / std::sqrt(kG * h);
  for (int it = 0; it < 50; ++it) {
    const double t = std::tanh(k * h);
    const double f = kG * k * t - omega * omega, df = kG * (t + k * h * (1.0 - t * t));
    k -= f / df;
  }
  return k;
}

// Per column: height, direction (degrees), dissipation (W/m2) and the forcing of the
// radiation-stress gradients over the water density (m2/s2): F = -(1/rhow) dS/dx by
// differences of the face values (the means of the two cells'; 0 at land), so the
// forcing summed across the profile is the offshore cell's Sxy.
struct WaveProfile {
  std::vector<double> height, direction, dissipation, fx, fy;
  double sxy_offshore = 0.0;  // N/m
};

WaveProfile wave_profile() {
  WaveProfile p;
  const double omega = 2.0 * std::numbers::pi / kPeriod;
  std::vector<double> sxx(kNi + 1, 0.0), sxy(kNi + 1, 0.0), flux(kNi + 1, 0.0);
  double snell = 0.0, shoal = 0.0;
  bool broken = false;
  for (int i = 1; i <= kNi; ++i) {
    const double h = still_depth(i);
    double H = 0.0, alpha = 0.0;
    if (h > 0.0) {
      const double k = wave_number(h), c = omega / k;
      const double n = 0.5 * (1.0 + 2.0 * k * h / std::sinh(2.0 * k * h)), cg = n * c;
      if (i == 1) {
        snell = std::sin(kAngle * kDeg) / c;
        shoal = cg * std::cos(kAngle * kDeg);
      }
      alpha = std::asin(snell * c);
      H = kHs * std::sqrt(shoal / (cg * std::cos(alpha)));
      broken = broken || H > kBreaker * h;
      if (broken) H = std::min(H, kBreaker * h);
      const double E = kRhow * kG * H * H / 16.0;  // Hrms^2 = Hs^2 / 2
      sxx[i] = E * (n * (1.0 + std::cos(alpha) * std::cos(alpha)) - 0.5);
      sxy[i] = E * n * std::cos(alpha) * std::sin(alpha);
      flux[i] = E * cg * std::cos(alpha);
    }
    p.height.push_back(H);
    p.direction.push_back(alpha / kDeg);
  }
  p.sxy_offshore = sxy[1];
  const auto face = [](const std::vector<double>& s, int i) {  // east face of column i
    return i < kNi && s[static_cast<std::size_t>(i + 1)] != 0.0 ? 0.5 * (s[i] + s[i + 1]) : 0.0;
  };
  for (int i = 1; i <= kNi; ++i) {
    const auto west = [&](const std::vector<double>& s) { return i == 1 ? s[1] : face(s, i - 1); };
    const bool wet = still_depth(i) > 0.0;
    p.fx.push_back(wet ? -(face(sxx, i) - west(sxx)) / (kDx * kRhow) : 0.0);
    p.fy.push_back(wet ? -(face(sxy, i) - west(sxy)) / (kDx * kRhow) : 0.0);
    p.dissipation.push_back(wet ? std::max(0.0, -(face(flux, i) - west(flux)) / kDx) : 0.0);
  }
  return p;
}

// One run: the wave-current friction law (its option word) and the wave mass flux.
struct Case {
  const char* law;
  bool massflux;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.law << (c.massflux ? " with the wave mass flux" : ""); }

// The project: grid file with the wave datasets (one step at 0 h), parameters file with
// the three strings, card file; kHours with a quarter-hour ramp, 5 s steps, output
// every quarter of an hour.
constexpr double kHours = 1.5;

void write_beach(test::RunProject& p, const Case& cs) {
  const test::CartesianLayout c =
      test::strip(kNi, kNj, kDx, kDy, [](double x) { return std::round((kDepth0 - kSlope * x) * 1000.0) / 1000.0; });
  std::vector<std::string> cards{"HYDRO_TIMESTEP 5.0",
                                 "DURATION_RUN " + std::to_string(kHours),
                                 "DURATION_RAMP 0.01",
                                 "MANNINGS_N_CONSTANT 0.02",
                                 "DRYING_DEPTH 0.05",
                                 "WATER_DENSITY 1025.0",
                                 "WAVE-CURRENT_MEAN_STRESS " + std::string(cs.law),
                                 std::string("WAVE_MASS_FLUX ") + (cs.massflux ? "ON" : "OFF"),
                                 "PARAMS_FILE run_mp.h5",
                                 "HDRIVER_CELLSTRING run_mp.h5 Sea",
                                 "CROSS-SHORE_CELLSTRING run_mp.h5 South",
                                 "CROSS-SHORE_CELLSTRING run_mp.h5 North",
                                 "WAVE_HEIGHT_DATASET run_grid.h5 Waves/Height",
                                 "WAVE_PERIOD_DATASET run_grid.h5 Waves/Period",
                                 "WAVE_DIRECTION_DATASET run_grid.h5 Waves/Direction",
                                 "WAVE_DISS_DATASET run_grid.h5 Waves/Dissipation",
                                 "WAVE_RSTRESS_DATASET run_grid.h5 Waves/Stress",
                                 "TIME_LIST_1 1 0.0 " + std::to_string(kHours) + " 0.25",
                                 "WSE_OUT_TIMES_LIST 1",
                                 "VEL_OUT_TIMES_LIST 1",
                                 "WAVE_DETAILS_OUT_TIMES_LIST 1",
                                 "BED_SHEAR_STRESS_OUT_TIMES_LIST 1",
                                 "SIMULATION_LABEL Run"};
  test::write_cartesian_project(p.proj, "run", c, cards);

  std::vector<int> sea, south, north;
  for (int j = 1; j <= kNj; ++j) sea.push_back(c.record(1, j));
  for (int i = 1; i <= kNi; ++i) south.push_back(c.record(i, 1)), north.push_back(c.record(i, kNj));
  const std::string mp = p.proj + "/run_mp.h5";
  test::write_cell_string(mp, "Sea", test::level_string(sea, {0.0f, 3.0f}, {0.0f, 0.0f}));
  test::write_cell_string(mp, "South", test::cells_only(south));
  test::write_cell_string(mp, "North", test::cells_only(north));

  const WaveProfile w = wave_profile();
  std::vector<float> height, period, direction, dissipation, stress;
  for (int j = 1; j <= kNj; ++j)
    for (int i = 1; i <= kNi; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      height.push_back(static_cast<float>(w.height[k]));
      period.push_back(static_cast<float>(kPeriod));
      direction.push_back(static_cast<float>(w.direction[k]));
      dissipation.push_back(static_cast<float>(w.dissipation[k]));
      stress.push_back(static_cast<float>(w.fx[k]));
      stress.push_back(static_cast<float>(w.fy[k]));
    }
  const std::string grid = p.proj + "/run_grid.h5";
  test::write_scalar_dataset(grid, "Waves/Height", {0.0}, {height});
  test::write_scalar_dataset(grid, "Waves/Period", {0.0}, {period});
  test::write_scalar_dataset(grid, "Waves/Direction", {0.0}, {direction});
  test::write_scalar_dataset(grid, "Waves/Dissipation", {0.0}, {dissipation});
  test::write_vector_dataset(grid, "Waves/Stress", {0.0}, {stress});
}

// The longshore (+y) sums across row j of output t (N/m): the wave forcing
// rhow·wavestry·dx and the bed shear stress along the Eulerian current,
// taub·(v − vs)/|u − us|·dx, over the wet cells; and the longshore current's peak.
struct RowSums {
  double forcing = 0.0, bed = 0.0, peak = 0.0;
  std::string profile;
};

RowSums row_sums(const test::SolutionSeries& force, const test::SolutionSeries& taub,
                 const test::SolutionSeries& vel, std::size_t t, int j) {
  RowSums s;
  for (int i = 1; i <= kNi; ++i) {
    const auto k = static_cast<std::size_t>((j - 1) * kNi + i - 1);
    const double fy = force.values[t][2 * k + 1], tb = taub.values[t][k];
    const double ux = vel.values[t][2 * k], uy = vel.values[t][2 * k + 1];
    if (fy == kNull || tb == kNull || uy == kNull) continue;
    const double speed = std::hypot(ux, uy);
    const double along = speed > 0.0 ? tb * uy / speed : 0.0;
    s.forcing += kRhow * fy * kDx;
    s.bed += along * kDx;
    s.peak = std::max(s.peak, uy);
    s.profile += std::to_string(i) + ": F " + std::to_string(kRhow * fy) + " Pa, tau " + std::to_string(along) +
                 " Pa, u " + std::to_string(ux) + ", v " + std::to_string(uy) + " m/s\n";
  }
  return s;
}

class LongshoreBalance : public testing::TestWithParam<Case> {};

// For each wave-current friction law, with the wave mass flux off and on, on every row at
// the end of the run: the forcing summed across the profile is the offshore Sxy of the
// datasets (within 1 %: the wet cells take it all), the bed shear stress along the
// current summed across it equals the forcing within 2 %, and the current, along +y as
// the waves travel along the shore, is steady (its peak at the last two outputs within
// 1 %).
TEST_P(LongshoreBalance, TheBedStressCarriesTheWaveForcingAcrossTheProfile) {
  test::RunProject p;
  write_beach(p, GetParam());
  const auto r = p.hov(600);
  ASSERT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0) << r.err;
  const auto force = p.solution("Wave_Rad_Str"), taub = p.solution("Bed_Shear_Stress");
  const auto vel = p.solution("Current_Velocity");
  ASSERT_EQ(force.times.size(), static_cast<std::size_t>(std::lround(kHours / 0.25)) + 1);
  ASSERT_EQ(taub.times, force.times);
  ASSERT_EQ(vel.times, force.times);
  const double sxy = wave_profile().sxy_offshore;
  const std::size_t last = force.times.size() - 1;
  for (int j = 1; j <= kNj; ++j) {
    const RowSums s = row_sums(force, taub, vel, last, j);
    const RowSums before = row_sums(force, taub, vel, last - 1, j);
    SCOPED_TRACE("row " + std::to_string(j) + "\n" + s.profile);
    EXPECT_NEAR(s.forcing, sxy, 0.01 * sxy);
    EXPECT_NEAR(s.bed / s.forcing, 1.0, 0.02) << "forcing " << s.forcing << " N/m, bed " << s.bed << " N/m";
    EXPECT_GT(s.peak, 0.3);
    EXPECT_NEAR(before.peak, s.peak, 0.01 * s.peak);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLaw, LongshoreBalance,
                         testing::Values(Case{"W09", false}, Case{"DATA2", false}, Case{"DATA13", false},
                                         Case{"HT91", false}, Case{"F84", false}, Case{"W09", true},
                                         Case{"DATA2", true}, Case{"DATA13", true}, Case{"HT91", true},
                                         Case{"F84", true}),
                         [](const testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.law) + (i.param.massflux ? "_WaveMassFlux" : "");
                         });

}  // namespace
}  // namespace hov
