// The sediment model end to end: the hov binary on generated projects whose
// answers are known, standard input closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/grid_files.h"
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
// which for a uniform C* is C*(1 - (1 + dx/L)^-i). The run of 3 h in steps of
// 3 min meets it within 2e-4 (the test allows 2 %).
constexpr int kNi = 30, kNj = 3;
constexpr double kSlope = 1e-4, kLength = 3000.0, kWidth = 300.0,
                 kNormalDepth = 1.7329, kL = 200.0;

double depth(double x) { return kNormalDepth - kSlope * (kLength - x); }

void write_channel(test::RunProject &p, int threads) {
  const auto c = test::strip(kNi, kNj, kLength / kNi, kWidth / kNj, depth);
  const std::vector<std::string> cards{
      "HYDRO_TIMESTEP 180.0",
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


// The mass-balance reports of a run's diagnostics file: the percent errors and
// the cumulative volumes (m3) of the line " Cumulative" (storage, net efflux,
// erosion, deposition, balance).
struct BalanceReport {
  double current = 0, cumulative = 0;
  std::array<double, 5> volumes{};
};

std::vector<BalanceReport> balance_reports(const std::string &diag) {
  std::vector<BalanceReport> reports;
  std::istringstream in(diag);
  const std::string vol = " Cumulative ", cur = " Current Sediment Percent Mass Error: ",
                    cum = " Cumulative Sediment Percent Mass Error: ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(cur, 0) == 0 && !reports.empty()) {
      reports.back().current = std::stod(line.substr(cur.size()));
    } else if (line.rfind(cum, 0) == 0 && !reports.empty()) {
      reports.back().cumulative = std::stod(line.substr(cum.size()));
    } else if (line.rfind(vol, 0) == 0) {
      reports.emplace_back();
      std::istringstream v(line.substr(vol.size()));
      for (double &x : reports.back().volumes) v >> x;
    }
  }
  return reports;
}

// A closed basin of 20 x 3 cells of 100 m, 5 m deep over sand, set sloshing by
// a level of 0.5 cos(pi x / L) at the start: currents of up to 0.7 m/s, well
// above the threshold of motion, stir the bed up and let it settle again while
// nothing leaves. Half an hour in steps of 30 s; the given cards follow, and the
// initial-condition group "Slosh" holds the given per-cell fields (by name, in
// record order) beside the level.
constexpr int kBasinNi = 20, kBasinNj = 3;
using CellFields = std::vector<std::pair<std::string, std::vector<float>>>;

void write_sloshing_basin(test::RunProject &p, const std::vector<std::string> &extra,
                          const CellFields &fields = {}) {
  constexpr double dx = 100.0, depth = 5.0, amplitude = 0.5;
  const auto c = test::strip(kBasinNi, kBasinNj, dx, dx, [&](double) { return depth; });
  std::vector<std::string> cards{"HYDRO_TIMESTEP 30.0", "DURATION_RUN 0.5", "DURATION_RAMP 0.0",
                                 "MANNINGS_N_CONSTANT 0.015", "INITIAL_CONDITION_FILE run_ic.h5 Slosh",
                                 "SIMULATION_LABEL Run", "CALC_SEDIMENT_TRANSPORT ON"};
  cards.insert(cards.end(), extra.begin(), extra.end());
  test::write_cartesian_project(p.proj, "run", c, cards);
  std::vector<float> level;
  for (int j = 1; j <= kBasinNj; ++j)
    for (int i = 1; i <= kBasinNi; ++i)
      level.push_back(static_cast<float>(amplitude * std::cos(std::numbers::pi * (i - 0.5) / kBasinNi)));
  test::write_scalar_dataset(p.proj + "/run_ic.h5", "Slosh/Water_Elevation", {0.0}, {level});
  for (const auto &[name, values] : fields)
    test::write_scalar_dataset(p.proj + "/run_ic.h5", "Slosh/" + name, {0.0}, {values});
}

// A step's bed change at morfac 1 is often below the resolution of the 32-bit
// bed level (4.8e-7 m at 5 m): the balance still closes.
TEST(SedimentPhysics, AClosedSloshingBasinKeepsItsSediment) {
  for (const char *morfac : {"MORPH_ACCEL_FACTOR 1.0", "MORPH_ACCEL_FACTOR 10.0"}) {
    test::RunProject p;
    write_sloshing_basin(p, {"CONSTANT_GRAIN_SIZE 0.2", "GLOBAL_SEDIMENT_BALANCE ON", morfac});
    const auto r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    const auto reports = balance_reports(p.diag());
    ASSERT_EQ(reports.size(), 60u) << morfac; // one per step of 30 s
    for (std::size_t n = 0; n < reports.size(); ++n) {
      EXPECT_LT(std::abs(reports[n].current), 0.1) << morfac << ", report " << n + 1;
      EXPECT_LT(std::abs(reports[n].cumulative), 1.0) << morfac << ", report " << n + 1;
      EXPECT_EQ(reports[n].volumes[1], 0.0) << morfac << ", report " << n + 1; // no efflux
    }
    EXPECT_LT(reports.back().volumes[2], -1.0) << morfac; // over a cubic metre eroded
  }
}

// The basin over three classes (limits 0.1, 0.2, 0.4, 0.8 mm) with btk 1 and
// layers that neither merge nor split: in the initial condition a mixing layer
// of 1 cm and layers of 4 and 5 cm below it, all of one composition in a cell,
// the finest class from 10 % in the west to 60 % in the east, the coarsest 30 %.
// Each class's mass, in suspension (h Ck) and in the layers (solids
// (1 - p) rhos times the sum of thickness x fraction), stays within 1 % of its
// start, and also within 1 % of the largest load the basin held in suspension
// (a lower bound of what moved); the written "D50" is the median of the written
// surface fractions.
TEST(SedimentPhysics, AClosedBasinOfThreeClassesKeepsEachClass) {
  constexpr int nsed = 3, nlay = 3;
  constexpr std::size_t ncell = kBasinNi * kBasinNj;
  constexpr double solids = 0.6 * 2650.0, area = 100.0 * 100.0;
  const double limits[] = {0.1, 0.2, 0.4, 0.8}, thickness[] = {0.01, 0.04, 0.05};
  std::vector<std::array<double, nsed>> fraction(ncell);
  for (std::size_t c = 0; c < ncell; ++c) {
    const double fine = 0.1 + 0.5 * static_cast<double>(c % kBasinNi) / (kBasinNi - 1);
    fraction[c] = {fine, 0.7 - fine, 0.3};
  }
  CellFields bed;
  for (int l = 1; l <= nlay; ++l) {
    bed.emplace_back("Thickness (" + std::to_string(l) + ")",
                     std::vector<float>(ncell, static_cast<float>(thickness[l - 1])));
    for (int k = 1; k <= nsed; ++k) {
      std::vector<float> f(ncell);
      for (std::size_t c = 0; c < ncell; ++c) f[c] = static_cast<float>(fraction[c][k - 1]);
      bed.emplace_back("Fraction_" + std::to_string(k) + " (" + std::to_string(l) + ")", f);
    }
  }
  test::RunProject p;
  write_sloshing_basin(p,
                       {"SEDIMENT_SIZE_CLASS_LIMITS 4 0.1 0.2 0.4 0.8", "SEDIMENT_SIZE_CLASS_FRACTIONS 3 0.3 0.4 0.3",
                        "BED_COMPOSITION_INPUT SIZE_CLASS_FRACTIONS", "BED_LAYER_THICKNESS_INPUT LAYER_THICKNESS",
                        "BED_LAYERS_MAX_NUMBER 2", "BED_LAYERS_THICKNESS 2 0.05 0.05",
                        "TOTAL_LOAD_CORR_FACTOR_CONSTANT 1.0", "TIME_LIST_1 1 0.05 0.5 0.05", "WSE_OUT_TIMES_LIST 1",
                        "MORPH_OUT_TIMES_LIST 1", "BED_OUT_TIMES_LIST 1", "SEDMIX_OUT_TIMES_LIST 1"},
                       bed);
  const auto r = p.hov();
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  const auto level = p.solution("Water_Elevation"), depth = p.solution("Depth"), d50 = p.solution("D50");
  std::vector<test::SolutionSeries> conc, thick;
  std::vector<std::vector<test::SolutionSeries>> frac(nlay);
  for (int k = 1; k <= nsed; ++k) conc.push_back(p.solution("Concentration_0" + std::to_string(k)));
  for (int l = 1; l <= nlay; ++l) {
    thick.push_back(p.solution("Thickness (" + std::to_string(l) + ")"));
    for (int k = 1; k <= nsed; ++k)
      frac[l - 1].push_back(p.solution("Fraction_0" + std::to_string(k) + " (" + std::to_string(l) + ")"));
  }
  const std::size_t nt = level.times.size();
  ASSERT_EQ(nt, 10u) << p.diag();
  std::vector<const test::SolutionSeries *> read{&depth, &d50};
  for (int k = 0; k < nsed; ++k) {
    read.push_back(&conc[k]);
    for (int l = 0; l < nlay; ++l) read.push_back(&frac[l][k]);
  }
  for (const auto &t : thick) read.push_back(&t);
  for (const test::SolutionSeries *s : read) {
    ASSERT_EQ(s->times.size(), nt);
    for (const auto &v : s->values) ASSERT_EQ(v.size(), ncell);
  }

  // Class masses (kg) at the start and at every output; the largest total load.
  std::array<double, nsed> start{};
  for (std::size_t c = 0; c < ncell; ++c)
    for (int k = 0; k < nsed; ++k) start[k] += solids * area * 0.1 * fraction[c][k];
  std::vector<std::array<double, nsed>> mass(nt);
  double most_suspended = 0;
  for (std::size_t t = 0; t < nt; ++t) {
    double suspended = 0;
    for (std::size_t c = 0; c < ncell; ++c)
      for (int k = 0; k < nsed; ++k) {
        const double load = (level.values[t][c] + depth.values[t][c]) * conc[k].values[t][c] * area;
        suspended += load;
        mass[t][k] += load;
        for (int l = 0; l < nlay; ++l) mass[t][k] += solids * area * thick[l].values[t][c] * frac[l][k].values[t][c];
      }
    most_suspended = std::max(most_suspended, suspended);
  }
  EXPECT_GT(most_suspended, 1e-4 * (start[0] + start[1] + start[2])); // the bed was stirred up
  for (std::size_t t = 0; t < nt; ++t)
    for (int k = 0; k < nsed; ++k) {
      EXPECT_NEAR(mass[t][k], start[k], 0.01 * start[k]) << "class " << k + 1 << " at " << level.times[t] << " h";
      EXPECT_NEAR(mass[t][k], start[k], 0.01 * most_suspended) << "class " << k + 1 << " at " << level.times[t] << " h";
    }

  // The written median: log-linear within the class where the cumulative
  // surface fraction reaches one half.
  for (std::size_t t = 0; t < nt; ++t)
    for (std::size_t c = 0; c < ncell; ++c) {
      double below = 0, median = limits[nsed];
      for (int k = 0; k < nsed; ++k) {
        const double f = frac[0][k].values[t][c];
        if (below + f >= 0.5 && 0.5 > below) {
          const double w = (below + f - 0.5) / f;
          median = std::exp((1 - w) * std::log(limits[k + 1]) + w * std::log(limits[k]));
          break;
        }
        below += f;
      }
      EXPECT_NEAR(d50.values[t][c], median, 1e-4 * median) << "cell " << c + 1 << " at " << level.times[t] << " h";
    }
}

} // namespace
} // namespace hov
