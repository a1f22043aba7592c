// A long uniform coast in run mode 3, end to end: the hov binary runs the flow model with
// the wave model in line on a plane beach whose lateral sides are cross-shore strings,
// under a wave grid laid over it with a margin, turned or not. A cross-shore string means
// the coast goes on unchanged beyond it, so the wave model must see beyond the strings
// the current and level of the string's cells: the longshore current the waves drive is
// then the same on every row, whatever the wave grid's margin and turn. (Tapered to zero
// beyond the strings, the current would end in a sharp shear just outside the flow grid
// that refracts the waves of the next wave runs and weakens the current of the rows
// near the upwave side by more than a third.)
//
// On a wave grid turned against the coast the wave model's own lateral side, the one the
// waves come in across, casts a shadow: the bed changes across it, and the waves the
// model takes as coming in across it are not those of the sea beyond. Where that shadow
// reaches the flow grid the run says so, with how much farther the wave grid must reach;
// laid that much wider, the current is again the same on every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/coupled_beach.h"
#include "support/params_files.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

constexpr double kNull = -999.0;

struct Case {
  double margin;  // m of wave grid beyond the flow grid on every side
  double turn;    // degrees between the wave grid's axes and the flow grid's
  bool shadow;    // the wave grid's first row casts a shadow on the flow grid
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << "margin " << c.margin << " m, turn " << c.turn << " deg" << (c.shadow ? ", shadow" : "");
}

// How much farther the wave grid must reach beyond its first row (m), as the run's
// warning of that side's shadow says; nullopt without such a warning. Any other side's
// shadow fails the test.
std::optional<double> first_row_shadow(const std::string& out) {
  const std::string said = "m farther beyond its ";
  std::optional<double> far;
  for (std::size_t at = out.find(said); at != std::string::npos; at = out.find(said, at + 1)) {
    const std::size_t line = out.rfind("at least ", at);
    EXPECT_EQ(out.compare(at + said.size(), 17, "first row (j = 1)"), 0) << out.substr(line, 120);
    far = std::max(far.value_or(0.0), std::stod(out.substr(line + 9)));
  }
  return far;
}

// The coast: 36 x 9 flow cells of 5 m across the shore by 20 m along it, the grid turned
// 60 degrees in the world (GRID_ANGLE 300); a plane beach 3 m deep at the offshore edge,
// slope 1:50 (the shoreline 150 m inshore); the offshore column a water-level boundary at
// level 0, the first and last rows cross-shore strings. Waves of Hs 1 m and Tp 8 s
// arriving 20 degrees off the shore normal, towards the last row; a wave run every hour
// for two hours (the second sees the current the first drove).
class LongCoast : public testing::TestWithParam<Case> {
 protected:
  test::TempDir dir;
  test::CoupledBeach b;

  void SetUp() override {
    b.anglefl = b.shore_normal = 60.0;
    b.flow_x = b.bx = 1000.0;
    b.flow_y = b.by = 2000.0;
    b.h0 = 3.0;
    b.slope = 0.02;
    b.nx = 36, b.ny = 9, b.dx = 5.0, b.dy = 20.0;
    b.azimuth = b.anglefl + GetParam().turn;
    b.margin = GetParam().margin;
    b.spectrum.hs = 1.0;
    b.spectrum.tp = 8.0;
    b.spectrum.nfreq = 20;
    b.wave_dir = b.wind_dir = b.shore_normal + 20.0;
    b.duration = 2.0;
    b.interval = 1.0;
    b.output = 1.0;
    b.timestep = 10.0;
    b.cards = {"CROSS-SHORE_CELLSTRING beach_mp.h5 South", "CROSS-SHORE_CELLSTRING beach_mp.h5 North"};
  }

  // Writes the coast into the folder and runs it.
  test::RunResult run(const test::TempDir& where) const {
    test::write_coupled_beach(where.path(), b);
    std::vector<int> south, north;
    for (int i = 1; i <= b.nx; ++i) south.push_back(i), north.push_back((b.ny - 1) * b.nx + i);
    test::write_cell_string(where.file("beach_mp.h5"), "South", test::cells_only(south));
    test::write_cell_string(where.file("beach_mp.h5"), "North", test::cells_only(north));
    return test::run_hov({"beach.hvcards"}, where.path(), std::nullopt, 600);
  }

  std::size_t cell(int i, int j) const { return static_cast<std::size_t>((j - 1) * b.nx + i - 1); }

  // Runs the coast in the folder and checks that it names no shadow and that every row's
  // current and waves are those of the middle row.
  void expect_the_same_on_every_row(const test::TempDir& where) const;
};

// At every output after the start, the peak of the longshore current (along +y, towards
// the last row) of every row is within 3 % of the middle row's, which is a real current;
// at the end the wave height of every row is within 1 % of the middle row's, cell by cell
// across the shore where the waves are higher than 0.2 m (the last wet cells, which the
// nodes of a turned wave grid reach unevenly, left out).
void LongCoast::expect_the_same_on_every_row(const test::TempDir& where) const {
  const auto r = run(where);
  ASSERT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0) << r.err;
  EXPECT_EQ(first_row_shadow(r.out), std::nullopt);
  const auto vel = test::read_solution(where.file("beach_sol.h5"), "/Beach", "Current_Velocity");
  const auto height = test::read_solution(where.file("beach_sol.h5"), "/Beach", "Wave_Height");
  ASSERT_EQ(vel.times.size(), 3u);
  ASSERT_EQ(height.times, vel.times);
  const int middle = (b.ny + 1) / 2;
  for (std::size_t t = 1; t < vel.times.size(); ++t) {
    std::vector<double> peak(static_cast<std::size_t>(b.ny) + 1, 0.0);
    std::string rows;
    for (int j = 1; j <= b.ny; ++j) {
      for (int i = 1; i <= b.nx; ++i) {
        const double v = vel.values[t][2 * cell(i, j) + 1];
        if (v != kNull) peak[j] = std::max(peak[j], v);
      }
      rows += " " + std::to_string(peak[j]);
    }
    SCOPED_TRACE("at " + std::to_string(vel.times[t]) + " h the peaks of rows 1 to " + std::to_string(b.ny) + ":" +
                 rows + " m/s");
    EXPECT_GT(peak[middle], 0.4);
    for (int j = 1; j <= b.ny; ++j) EXPECT_NEAR(peak[j] / peak[middle], 1.0, 0.03) << "row " << j;
  }
  const auto& h = height.values.back();
  for (int i = 1; i <= b.nx; ++i) {
    const double hm = h[cell(i, middle)];
    if (hm == kNull || hm <= 0.2) continue;
    for (int j = 1; j <= b.ny; ++j) EXPECT_NEAR(h[cell(i, j)] / hm, 1.0, 0.01) << "row " << j << ", column " << i;
  }
}

// Without a shadow on the flow grid every row carries the same current and waves. With
// one, the run names the side the waves come in across (the first row: they travel
// towards the flow grid's last row) and how much farther the wave grid must reach beyond
// it; laid that much (to the next whole wave cell) farther, the run names no shadow and
// every row carries the same current and waves.
TEST_P(LongCoast, TheLongshoreCurrentIsTheSameOnEveryRow) {
  if (!GetParam().shadow) {
    expect_the_same_on_every_row(dir);
    return;
  }
  const auto r = run(dir);
  ASSERT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0) << r.err;
  const std::optional<double> far = first_row_shadow(r.out);
  ASSERT_TRUE(far.has_value()) << "no shadow named";
  EXPECT_GT(*far, b.dxw);
  b.beyond_first_row = std::ceil(*far / b.dxw) * b.dxw;
  const test::TempDir wider;
  expect_the_same_on_every_row(wider);
}

INSTANTIATE_TEST_SUITE_P(WaveGridMarginAndTurn, LongCoast,
                         testing::Values(Case{0.0, 0.0, false}, Case{0.0, 10.0, true}, Case{20.0, 0.0, false},
                                         Case{20.0, 10.0, false}, Case{120.0, 0.0, false}, Case{120.0, 10.0, false},
                                         Case{0.0, -15.0, true}),
                         [](const testing::TestParamInfo<Case>& i) {
                           const int turn = static_cast<int>(i.param.turn);
                           return "Margin" + std::to_string(static_cast<int>(i.param.margin)) + "Turn" +
                                  (turn < 0 ? "Minus" + std::to_string(-turn) : std::to_string(turn));
                         });

}  // namespace
}  // namespace hov
