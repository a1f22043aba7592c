// Run mode 3 end to end: the hov binary runs the flow model with the wave model in
// line on a plane beach (tests/support/coupled_beach.h), standard input closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/coupled_beach.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr double kNull = -999.0;

struct Coupled {
  test::TempDir dir;
  test::CoupledBeach beach;
  test::WaveGridPlace wave;
  // hov beach.hvcards waves.sim <interval>: run mode 3 from the command line.
  void run() {
    wave = test::write_coupled_beach(dir.path(), beach);
    const auto r = test::run_hov({"beach.hvcards", "waves.sim", std::to_string(beach.interval)}, dir.path(),
                                 std::nullopt, 600);
    ASSERT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0) << r.err;
  }
  test::SolutionSeries flow(const std::string& name) const {
    return test::read_solution(dir.file("beach_sol.h5"), "/Beach", name);
  }
  test::SolutionSeries waves(const std::string& name) const {
    return test::read_solution(dir.file("waves_out.h5"), "/Dataset", name);
  }
  // The value number of flow cell (i, j) (every cell of the grid is active).
  std::size_t cell(int i, int j) const { return static_cast<std::size_t>((j - 1) * beach.nx + i - 1); }
  // The centre of flow cell (i, j) in the wave grid's frame.
  void in_wave_frame(int i, int j, double& x, double& y) const {
    const test::CoupledBeach& b = beach;
    const double fx = (i - 0.5) * b.dx, fy = (j - 0.5) * b.dy;
    const double X = b.flow_x + fx * std::cos(b.anglefl * kDeg) - fy * std::sin(b.anglefl * kDeg) - wave.x0;
    const double Y = b.flow_y + fx * std::sin(b.anglefl * kDeg) + fy * std::cos(b.anglefl * kDeg) - wave.y0;
    x = X * std::cos(b.azimuth * kDeg) + Y * std::sin(b.azimuth * kDeg);
    y = -X * std::sin(b.azimuth * kDeg) + Y * std::cos(b.azimuth * kDeg);
  }
};

// One steering cycle for each orientation of the wave step: a wind of 25 m/s over a
// shallow beach (the sea grows to its depth limit and breaks over much of it), the
// wave grid's march axis along the wind, turned by 90 imod degrees from its x axis; the
// flow grid turned 30 degrees against the beach. A calm spectrum lets the wind choose
// the orientation. At the end of the cycle (1 h) the direction of the waves arrives on
// the flow grid as the world direction less anglefl, and the forcing is the wave model's
// turned and interpolated where every node of a cell's box breaks (smoothing off, no
// Stokes terms), 0 where none does.
TEST(CoupledBeach, DirectionAndForcingArriveFromEveryOrientationOfTheWaveStep) {
  for (int imod = 0; imod <= 3; ++imod) {
    SCOPED_TRACE("imod " + std::to_string(imod));
    Coupled c;
    test::CoupledBeach& b = c.beach;
    b.anglefl = b.shore_normal + 30.0;
    b.offshore = false;
    b.h0 = 0.8;
    b.slope = 0.002;
    b.nx = 30, b.ny = 20, b.dx = b.dy = 10.0;
    b.margin = 60.0;
    b.spectrum.hs = 0.0;
    b.spectrum.wspd = 25.0;
    b.wave_dir = b.wind_dir = b.shore_normal;
    b.azimuth = b.shore_normal - 90.0 * imod;
    b.cards = {"WAVE_BREAKING_SMOOTHING_ITERATIONS 0", "WAVE_STRESSES_SMOOTHING_ITERATIONS 0"};
    ASSERT_NO_FATAL_FAILURE(c.run());
    EXPECT_NE(test::read_text(c.dir.file("HOV_DIAG.txt")).find("\n imod= " + std::to_string(imod) + "\n"),
              std::string::npos);

    const auto height = c.flow("Wave_Height_Vec");
    const auto forcing = c.flow("Wave_Rad_Str");
    const auto stress = c.waves("RadStress");
    const auto breaking = c.waves("Breaking-Dissipation");
    ASSERT_EQ(height.times.size(), 2u);
    ASSERT_EQ(stress.times.size(), 2u);
    ASSERT_NEAR(height.times.back(), 1.0, 1e-6);
    ASSERT_NEAR(stress.times.back(), 1.0, 1e-6);
    const auto& hv = height.values.back();
    const auto& fs = forcing.values.back();
    const auto& rs = stress.values.back();
    const auto& brk = breaking.values.back();

    int waves = 0, surf = 0, calm = 0;
    double largest = 0.0;
    for (int j = 1; j <= b.ny; ++j)
      for (int i = 1; i <= b.nx; ++i) {
        const std::size_t k = c.cell(i, j);
        if (hv[2 * k] == kNull) continue;
        if (std::hypot(hv[2 * k], hv[2 * k + 1]) > 0.02) {
          ++waves;
          EXPECT_NEAR(std::atan2(hv[2 * k + 1], hv[2 * k]) / kDeg, b.shore_normal - b.anglefl, 0.5) << i << " " << j;
        }
        // The wave nodes around the cell centre, and the bilinear weights.
        double x, y;
        c.in_wave_frame(i, j, x, y);
        const int wi = static_cast<int>(std::floor(x / b.dxw - 0.5)) + 1;
        const int wj = static_cast<int>(std::floor(y / b.dxw - 0.5)) + 1;
        const double ax = x / b.dxw - 0.5 - (wi - 1), ay = y / b.dxw - 0.5 - (wj - 1);
        const auto node = [&](int di, int dj) { return static_cast<std::size_t>((wj + dj - 1) * c.wave.ni + wi + di - 1); };
        const std::size_t n[4] = {node(0, 0), node(1, 0), node(1, 1), node(0, 1)};
        const double w[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), ax * ay, (1 - ax) * ay};
        int breaking_nodes = 0;
        double fx = 0.0, fy = 0.0;  // world axes
        for (int q = 0; q < 4; ++q) {
          breaking_nodes += brk[n[q]] > 0.5 ? 1 : 0;
          fx += w[q] * rs[2 * n[q]];
          fy += w[q] * rs[2 * n[q] + 1];
        }
        const double a = b.anglefl * kDeg;  // into the flow grid's axes
        const double ex = fx * std::cos(a) + fy * std::sin(a), ey = -fx * std::sin(a) + fy * std::cos(a);
        if (breaking_nodes == 4) {
          ++surf;
          largest = std::max(largest, std::hypot(ex, ey));
          EXPECT_NEAR(fs[2 * k], ex, 1e-4 * std::hypot(ex, ey) + 1e-9) << i << " " << j;
          EXPECT_NEAR(fs[2 * k + 1], ey, 1e-4 * std::hypot(ex, ey) + 1e-9) << i << " " << j;
        } else if (breaking_nodes == 0) {
          ++calm;
          EXPECT_EQ(fs[2 * k], 0.0);
          EXPECT_EQ(fs[2 * k + 1], 0.0);
        }
      }
    EXPECT_GT(waves, 300);
    EXPECT_GT(surf, 40);
    EXPECT_GT(calm, 300);
    EXPECT_GT(largest, 1e-4);
  }
}

// A swell of Hs 1 m, Tp 8 s on a beach of slope 1:50 from 3 m depth; the flow grid lies
// along the beach (offshore water-level boundary at 0, closed lateral walls), the wave
// grid turned 10 degrees against it. Wave runs every 15 minutes for 1.5 h.
struct SwellBeach : Coupled {
  explicit SwellBeach(double oblique, int threads = 1) {
    test::CoupledBeach& b = beach;
    b.anglefl = b.shore_normal;
    b.azimuth = b.shore_normal + 10.0;
    b.wave_dir = b.shore_normal + oblique;
    b.spectrum.hs = 1.0;
    b.spectrum.tp = 8.0;
    b.h0 = 3.0;
    b.slope = 0.02;
    b.nx = 40, b.ny = 5, b.dx = 5.0, b.dy = 20.0;
    b.duration = 1.5;
    b.interval = 0.25;
    b.output = 0.25;
    b.threads = threads;
  }
  double depth(int i) const { return beach.h0 - beach.slope * (i - 0.5) * beach.dx; }
};

// The set-up at the shoreline (the last wet cell of the middle row) against Longuet-
// Higgins and Stewart: inside the surf zone the level rises as d(eta)/dx = -K dh/dx with
// K = 1/(1 + 8/(3 gamma^2)), gamma = Hb/hb the breaker index of the wave model's breaking
// height (the largest height on the row; its energy-equivalent Hrms = Hs/sqrt 2) and
// depth there, so eta_s - eta_b = K (hb + eta_b)/(1 - K).
TEST(CoupledBeach, ShorelineSetUpAgreesWithLonguetHigginsAndStewart) {
  SwellBeach c(0.0);
  ASSERT_NO_FATAL_FAILURE(c.run());
  const auto eta = c.flow("Water_Elevation");
  const auto height = c.flow("Wave_Height");
  ASSERT_EQ(eta.times.size(), 7u);
  const int row = 3;
  // Steady: the last two outputs agree within a millimetre.
  for (int i = 1; i <= c.beach.nx; ++i) {
    const std::size_t k = c.cell(i, row);
    if (eta.values.back()[k] != kNull) {
      EXPECT_NEAR(eta.values.back()[k], eta.values[5][k], 1e-3) << i;
    }
  }
  int ib = 0, is = 0;
  double hb = 0.0;
  for (int i = 1; i <= c.beach.nx; ++i) {
    const std::size_t k = c.cell(i, row);
    if (eta.values.back()[k] == kNull) continue;
    is = i;
    if (height.values.back()[k] > hb) hb = height.values.back()[k], ib = i;
  }
  ASSERT_GT(ib, 1);
  ASSERT_GT(is, ib + 5);
  const double eta_b = eta.values.back()[c.cell(ib, row)], eta_s = eta.values.back()[c.cell(is, row)];
  const double gamma = hb / std::sqrt(2.0) / c.depth(ib);
  const double K = 1.0 / (1.0 + 8.0 / (3.0 * gamma * gamma));
  const double expected = K * (c.depth(ib) + eta_b) / (1.0 - K);
  EXPECT_GT(eta_s - eta_b, 0.0);
  EXPECT_NEAR(eta_s - eta_b, expected, 0.25 * expected) << "Hb " << hb << " at depth " << c.depth(ib);
}

// Waves 20 degrees oblique to the beach drive a current along the shore in the surf
// zone, in the direction the waves travel along it (+y of the flow grid).
TEST(CoupledBeach, ObliqueWavesDriveALongshoreCurrentInTheirDirection) {
  SwellBeach c(20.0);
  ASSERT_NO_FATAL_FAILURE(c.run());
  const auto vel = c.flow("Current_Velocity");
  const auto brk = c.flow("Wave_Breaking");
  ASSERT_FALSE(vel.empty());
  const auto& v = vel.values.back();
  double surf = 0.0, offshore = 0.0;
  int nsurf = 0, noff = 0;
  for (int j = 2; j <= c.beach.ny - 1; ++j)
    for (int i = 1; i <= c.beach.nx; ++i) {
      const std::size_t k = c.cell(i, j);
      if (v[2 * k] == kNull) continue;
      if (brk.values.back()[k] > 0.9) {
        surf += v[2 * k + 1], ++nsurf;
      } else if (c.depth(i) > 2.6) {
        offshore += std::abs(v[2 * k + 1]), ++noff;
      }
    }
  ASSERT_GT(nsurf, 10);
  ASSERT_GT(noff, 3);
  EXPECT_GT(surf / nsurf, 0.02);                   // m/s along +y
  EXPECT_LT(offshore / noff, 0.25 * surf / nsurf);  // seaward of the surf zone hardly any
}

// The same fields within 1e-5 relative (values near 0 against 1e-3), at the same times.
void expect_same_fields(const test::SolutionSeries& a, const test::SolutionSeries& b, const std::string& name) {
  ASSERT_EQ(a.times.size(), 7u) << name;
  ASSERT_EQ(b.times, a.times) << name;
  for (std::size_t t = 0; t < a.times.size(); ++t)
    for (std::size_t k = 0; k < a.values[t].size(); ++k) {
      const double x = a.values[t][k], y = b.values[t][k];
      EXPECT_LE(std::abs(x - y), 1e-5 * std::max({std::abs(x), std::abs(y), 1e-3}))
          << name << " at " << a.times[t] << " h, value " << k + 1;
    }
}

// The same coupled run on 1 and 8 threads gives the same fields (1e-5 relative).
TEST(CoupledBeach, OneAndEightThreadsGiveTheSameFields) {
  SwellBeach one(20.0, 1), eight(20.0, 8);
  ASSERT_NO_FATAL_FAILURE(one.run());
  ASSERT_NO_FATAL_FAILURE(eight.run());
  for (const char* name : {"Water_Elevation", "Current_Velocity", "Wave_Height", "Wave_Rad_Str", "Wave_Dissipation"})
    expect_same_fields(one.flow(name), eight.flow(name), name);
}

// The coupled example of examples/ runs (its first hour, twice in the same folder): the
// water sets up towards the shoreline, the wave forcing reaches the flow, the roller's
// datasets join the wave runs', and the second run reads the interpolation caches the
// first one saved, which stay as they were.
TEST(CoupledBeach, TheExampleRunsAndItsSecondRunReusesTheCaches) {
  test::TempDir tmp;
  const std::string dir = tmp.path() + "/coupled";
  std::filesystem::copy(std::string(HOV_EXAMPLES_DIR) + "/coupled", dir);
  std::string cards = test::read_text(dir + "/beach.hvcards");
  cards.insert(cards.find("END_PARAMETERS"), "DURATION_RUN 1.0\n");
  test::write_text(dir + "/beach.hvcards", cards);
  std::string caches[2];
  for (int run = 0; run < 2; ++run) {
    const auto r = test::run_hov({"beach.hvcards"}, dir, std::nullopt, 600);
    ASSERT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0) << r.err;
    const std::string diag = test::read_text(dir + "/HOV_DIAG.txt");
    for (const char* what : {"flow-to-wave", "wave-to-flow"}) {
      const std::string verb = run == 0 ? "\nSaving " : "\nReading ";
      EXPECT_NE(diag.find(verb + what + " interpolation coefficients\n"), std::string::npos) << run << diag;
    }
    caches[run] = test::read_text(dir + "/Intpcoef_flwav.bin") + test::read_text(dir + "/Intpcoef_wavfl.bin");
  }
  EXPECT_EQ(caches[1], caches[0]);
  EXPECT_FALSE(caches[0].empty());
  const auto eta = test::read_solution(dir + "/beach_sol.h5", "/Beach", "Water_Elevation");
  const auto forcing = test::read_solution(dir + "/beach_sol.h5", "/Beach", "Wave_Rad_Str");
  ASSERT_EQ(eta.times.size(), 3u);
  const auto& e = eta.values.back();
  // The middle row (row 4 of 8, 50 cells from offshore): the last wet cell above the offshore one.
  double offshore = e[3 * 50], shore = kNull;
  for (int i = 1; i <= 50; ++i)
    if (e[static_cast<std::size_t>(3 * 50 + i - 1)] != kNull) shore = e[static_cast<std::size_t>(3 * 50 + i - 1)];
  EXPECT_GT(shore - offshore, 0.05);
  double largest = 0.0;
  for (double f : forcing.values.back())
    if (f != kNull) largest = std::max(largest, std::abs(f));
  EXPECT_GT(largest, 1e-3);
  // The roller is on: its datasets stand beside the wave runs' in the wave data file.
  const auto height = test::read_solution(dir + "/waves_out.h5", "/Dataset", "Height");
  ASSERT_FALSE(height.empty());
  for (const char* name : {"Roller_Energy", "Roller_Stress_Mag", "Dissipation", "Roller_Stress"}) {
    const auto s = test::read_solution(dir + "/waves_out.h5", "/Dataset", name);
    EXPECT_EQ(s.times, height.times) << name;
  }
}

// The surface roller on the coupled beach: the oblique swell with and without
// `CALC_ROLLER ON` (the wave mass flux on in both, so that the roller energy reaches
// the flow cells too).
struct RollerBeach : SwellBeach {
  explicit RollerBeach(bool roller, int threads = 1) : SwellBeach(20.0, threads) {
    beach.cards = {"WAVE_MASS_FLUX ON"};
    if (roller) beach.cards.push_back("CALC_ROLLER ON");
  }
  // The mean over the inner rows 2..ny-1 of a scalar, or of a vector's y component, at
  // column i of the last output; NaN where a cell is dry.
  double row_mean(const test::SolutionSeries& s, int i, bool vector_y = false) const {
    double sum = 0.0;
    for (int j = 2; j <= beach.ny - 1; ++j) {
      const std::size_t k = cell(i, j);
      const double v = vector_y ? s.values.back()[2 * k + 1] : s.values.back()[k];
      if (v == kNull) return std::nan("");
      sum += v;
    }
    return sum / (beach.ny - 2);
  }
};

// Every value of every time of a dataset is a number.
void expect_numbers(const test::SolutionSeries& s, const std::string& name) {
  ASSERT_FALSE(s.empty()) << name;
  for (std::size_t t = 0; t < s.times.size(); ++t)
    for (std::size_t k = 0; k < s.values[t].size(); ++k)
      ASSERT_TRUE(std::isfinite(s.values[t][k])) << name << " at " << s.times[t] << " h, value " << k + 1;
}

// The roller takes up the breaking waves' energy and gives it up further shoreward:
// the peak of the longshore current and the rise of the set-up move shoreward, and the
// roller's datasets stand in the wave data file beside the wave model's at its times.
TEST(CoupledBeach, TheRollerMovesTheLongshoreCurrentAndTheSetUpShoreward) {
  RollerBeach plain(false), roller(true);
  ASSERT_NO_FATAL_FAILURE(plain.run());
  ASSERT_NO_FATAL_FAILURE(roller.run());
  const std::string diag = test::read_text(roller.dir.file("HOV_DIAG.txt"));
  EXPECT_NE(diag.find("Roller Model:           ON"), std::string::npos);
  EXPECT_NE(diag.find("*** Roller Finished ****"), std::string::npos);
  EXPECT_EQ(diag.find("WARNING: Roller Model Divergent"), std::string::npos);
  EXPECT_EQ(test::read_text(plain.dir.file("HOV_DIAG.txt")).find("Starting Roller"), std::string::npos);

  for (const char* name : {"Water_Elevation", "Current_Velocity", "Wave_Height", "Wave_Rad_Str", "Roller_Energy"})
    expect_numbers(roller.flow(name), name);
  const auto height = roller.waves("Height");
  for (const char* name : {"Roller_Energy", "Roller_Stress_Mag", "Dissipation", "Roller_Stress"}) {
    const auto s = roller.waves(name);
    expect_numbers(s, name);
    EXPECT_EQ(s.times, height.times) << name;
  }
  EXPECT_TRUE(plain.waves("Roller_Energy").empty());

  // Cross-shore profiles of the middle rows at the end (steady by then): the longshore
  // current's peak; where the set-up starts (the first cell from which the level stays
  // above still water up to the shoreline); the centre of the set-up's rise (the rises
  // from cell to cell as weights), over the cells wet in both runs.
  const auto vp = plain.flow("Current_Velocity"), vr = roller.flow("Current_Velocity");
  const auto ep = plain.flow("Water_Elevation"), er = roller.flow("Water_Elevation");
  std::vector<double> v[2], eta[2];
  std::string profile = "i: v without, with the roller; eta without, with\n";
  for (int i = 1; i <= plain.beach.nx; ++i) {
    const double a = plain.row_mean(vp, i, true), b = roller.row_mean(vr, i, true);
    const double c = plain.row_mean(ep, i), d = roller.row_mean(er, i);
    profile += std::to_string(i) + ": " + std::to_string(a) + " " + std::to_string(b) + "  " + std::to_string(c) +
               " " + std::to_string(d) + "\n";
    if (std::isnan(a + b + c + d)) break;
    v[0].push_back(a), v[1].push_back(b), eta[0].push_back(c), eta[1].push_back(d);
  }
  SCOPED_TRACE(profile);
  ASSERT_GT(v[0].size(), 20u);
  std::size_t peak[2], start[2];
  double rise[2];
  for (int r = 0; r < 2; ++r) {
    peak[r] = static_cast<std::size_t>(std::max_element(v[r].begin(), v[r].end()) - v[r].begin());
    EXPECT_GT(v[r][peak[r]], 0.02);
    start[r] = eta[r].size();
    while (start[r] > 0 && eta[r][start[r] - 1] > 0.0) --start[r];
    double sum = 0.0, moment = 0.0;
    for (std::size_t i = 1; i < eta[r].size(); ++i) {
      const double d = std::max(eta[r][i] - eta[r][i - 1], 0.0);
      sum += d, moment += d * (static_cast<double>(i) + 0.5);
    }
    rise[r] = moment / sum;
  }
  EXPECT_GE(peak[1], peak[0] + 2);  // at least 10 m shoreward
  EXPECT_GT(start[1], start[0]);
  EXPECT_GT(rise[1], rise[0]);
  EXPECT_GT(eta[0].back(), 0.05);
  EXPECT_GT(eta[1].back(), 0.05);
}

// With the roller on, the same coupled run on 1 and 8 threads gives the same fields and
// the same roller datasets (1e-5 relative).
TEST(CoupledBeach, TheRollerOnOneAndEightThreadsGivesTheSameFields) {
  RollerBeach one(true, 1), eight(true, 8);
  ASSERT_NO_FATAL_FAILURE(one.run());
  ASSERT_NO_FATAL_FAILURE(eight.run());
  for (const char* name : {"Water_Elevation", "Current_Velocity", "Wave_Rad_Str", "Roller_Energy"})
    expect_same_fields(one.flow(name), eight.flow(name), name);
  for (const char* name : {"Roller_Energy", "Roller_Stress_Mag", "Dissipation", "Roller_Stress"})
    expect_same_fields(one.waves(name), eight.waves(name), name);
}

// A wave model that writes no data file of its own (ixmdf 0): the roller creates the
// wave data file and writes its datasets at every wave run's time.
TEST(CoupledBeach, TheRollerWritesItsDatasetsWhenTheWaveModelWritesNone) {
  RollerBeach c(true);
  c.beach.ixmdf = 0;
  c.beach.duration = 0.5;
  ASSERT_NO_FATAL_FAILURE(c.run());
  EXPECT_TRUE(c.waves("Height").empty());
  for (const char* name : {"Roller_Energy", "Roller_Stress_Mag", "Dissipation", "Roller_Stress"}) {
    const auto s = c.waves(name);
    expect_numbers(s, name);
    EXPECT_EQ(s.times, (std::vector<double>{0.0, 0.25, 0.5})) << name;
  }
}

}  // namespace
}  // namespace hov
