// Reflection cell lists of a pass: entries, face angles, coefficients and the limits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "wave/reflection_cells.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::expect_stop;
using Cell = std::pair<int, int>;

// A grid of ni x nj wet cells of kind 1 on which a test sets kinds by hand.
struct Lists : test::WaveFixture {
  Lists(int ni, int nj) {
    grid(ni, nj);
    m.wave.imod = 0;
    m.wave.kcell.fill(1);
  }
  void set(const std::vector<Cell>& cells, int kind) {
    for (auto [i, j] : cells) m.wave.kcell(i, j) = kind;
  }
  // Entry of cell (i, j) in the forward (backward) list, 0 when it is not listed.
  int forward(int i, int j) const {
    for (int k = 1; k <= m.wave.nfrc; ++k)
      if (m.wave.ijfr(1, k) == i && m.wave.ijfr(2, k) == j) return k;
    return 0;
  }
  int backward(int i, int j) const {
    for (int k = 1; k <= m.wave.nbrc; ++k)
      if (m.wave.ijbr(1, k) == i && m.wave.ijbr(2, k) == j) return k;
    return 0;
  }
};

TEST(WaveReflectionCells, StraightShorelineGivesAngleZero) {
  Lists t(6, 5);
  WaveState& w = t.m.wave;
  w.iark = 1;
  w.ark = 0.4f;
  for (int i = 1; i <= 6; ++i) {
    w.kcell(i, 2) = 0;  // dry row under row 3
    w.kcell(i, 3) = 4;
  }
  wave_reflection_cells(t.m);
  ASSERT_EQ(w.nfrc, 4);  // columns 2..5 of row 3, in order
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(w.ijfr(1, k), k + 1);
    EXPECT_EQ(w.ijfr(2, k), 3);
    EXPECT_FLOAT_EQ(w.angfr(k), 0.0f);
    EXPECT_FLOAT_EQ(w.cfr(k), 0.4f);
  }
  EXPECT_EQ(t.count(" Total forward reflection cells  = 4\n \n"), 1);
  EXPECT_EQ(t.count("backward reflection cells"), 0);  // iarkr 0: no report
}

TEST(WaveReflectionCells, ForwardAnglesFromTheLandAround) {
  // Cell (3, 3) of kind 4 with land (kind 4) at the given neighbours.
  const struct {
    std::vector<Cell> land;
    float angle;
  } cases[] = {
      {{}, 0.0f},
      {{{2, 2}}, 45.0f},
      {{{2, 4}}, -45.0f},
      {{{4, 2}}, -45.0f},
      {{{4, 4}}, 45.0f},
      {{{2, 3}, {4, 4}}, 30.0f},
      {{{2, 3}, {4, 4}, {2, 2}}, 30.0f},  // test 1 matched first, overwritten
      {{{2, 3}, {4, 2}}, -30.0f},
      {{{4, 3}, {2, 4}}, -30.0f},
      {{{4, 3}, {2, 2}}, 30.0f},
  };
  for (const auto& c : cases) {
    Lists t(5, 5);
    t.set({{3, 3}}, 4);
    t.set(c.land, 4);
    wave_reflection_cells(t.m);
    const int k = t.forward(3, 3);
    ASSERT_GT(k, 0);
    EXPECT_FLOAT_EQ(t.m.wave.angfr(k), c.angle) << "land cells: " << c.land.size();
  }
  {  // kind 5 is listed too; edge rows and columns, and kinds 6 and 8, are not
    Lists t(5, 5);
    t.set({{3, 2}}, 5);
    t.set({{1, 3}, {5, 3}, {3, 1}, {3, 5}}, 4);
    t.set({{2, 4}}, 6);
    t.set({{4, 4}}, 8);
    wave_reflection_cells(t.m);
    EXPECT_EQ(t.m.wave.nfrc, 1);
    EXPECT_EQ(t.forward(3, 2), 1);
  }
}

TEST(WaveReflectionCells, BackwardEntriesAndAngles) {
  // Cell (3, j) of kind 1 with a dry cell ahead at (4, j) and the given dry cells.
  const struct {
    int j;
    std::vector<Cell> dry;
    float angle;
  } cases[] = {
      {3, {}, 0.0f},
      {3, {{4, 4}}, 30.0f},
      {3, {{4, 2}}, -30.0f},
      {3, {{3, 4}}, 45.0f},
      {3, {{3, 4}, {4, 2}}, 30.0f},
      {3, {{3, 2}}, -45.0f},
      {3, {{3, 2}, {4, 4}}, -30.0f},
      {1, {}, 0.0f},  // first row: only row 2 counts
      {1, {{4, 2}}, 0.0f},
      {1, {{3, 2}}, -30.0f},
      {1, {{2, 2}}, -45.0f},
      {5, {{3, 4}}, 30.0f},  // last row
      {5, {{2, 4}}, 45.0f},
  };
  for (const auto& c : cases) {
    Lists t(5, 5);
    t.set({{4, c.j}}, 0);
    t.set(c.dry, 0);
    wave_reflection_cells(t.m);
    const int k = t.backward(3, c.j);
    ASSERT_GT(k, 0) << "row " << c.j;
    EXPECT_FLOAT_EQ(t.m.wave.angbr(k), c.angle) << "row " << c.j << ", dry cells: " << c.dry.size();
    EXPECT_FLOAT_EQ(t.m.wave.cbr(k), 0.3f);
  }
  {  // row by row; a dry cell is never an entry, a blocked cell (-1) is
    Lists t(5, 5);
    t.set({{5, 2}, {3, 3}, {4, 3}}, 0);
    t.set({{2, 4}}, -1);
    t.set({{3, 4}}, 0);
    wave_reflection_cells(t.m);
    EXPECT_EQ(t.m.wave.nbrc, 3);
    EXPECT_EQ(t.backward(4, 2), 1);
    EXPECT_EQ(t.backward(2, 3), 2);
    EXPECT_EQ(t.backward(2, 4), 3);
  }
}

TEST(WaveReflectionCells, CoefficientFields) {
  // Option 2: the field's value at the cell's file position, the constant above 1.
  for (const int imod : {0, 2}) {
    Lists t(5, 5);
    WaveState& w = t.m.wave;
    w.imod = imod;
    w.iark = w.iarkr = 2;
    w.ark = 0.6f;
    w.arkr = 0.2f;
    auto file = [&](int i, int j) { return imod == 2 ? Cell{6 - i, 6 - j} : Cell{i, j}; };
    t.set({{2, 3}, {3, 3}, {4, 3}}, 4);
    t.set({{4, 2}, {4, 4}}, 0);
    auto [a, b] = file(2, 3);
    w.frfl(a, b) = 1.2f;
    std::tie(a, b) = file(3, 3);
    w.frfl(a, b) = 1.0f;
    std::tie(a, b) = file(4, 3);
    w.frfl(a, b) = 0.7f;
    std::tie(a, b) = file(3, 2);
    w.brfl(a, b) = 1.2f;
    std::tie(a, b) = file(3, 4);
    w.brfl(a, b) = 0.25f;
    wave_reflection_cells(t.m);
    EXPECT_FLOAT_EQ(w.cfr(t.forward(2, 3)), 0.6f) << imod;
    EXPECT_FLOAT_EQ(w.cfr(t.forward(3, 3)), 1.0f) << imod;
    EXPECT_FLOAT_EQ(w.cfr(t.forward(4, 3)), 0.7f) << imod;
    EXPECT_FLOAT_EQ(w.cbr(t.backward(3, 2)), 0.2f) << imod;
    EXPECT_FLOAT_EQ(w.cbr(t.backward(3, 4)), 0.25f) << imod;
  }
}

TEST(WaveReflectionCells, ListLimits) {
  {  // exactly 10000 forward cells pass
    Lists t(102, 102);
    WaveState& w = t.m.wave;
    w.iark = 1;
    for (int j = 2; j <= 101; ++j)
      for (int i = 2; i <= 101; ++i) w.kcell(i, j) = 4;
    wave_reflection_cells(t.m);
    EXPECT_EQ(w.nfrc, 10000);
    EXPECT_EQ(w.ijfr(1, 10000), 101);
    EXPECT_EQ(w.ijfr(2, 10000), 101);
    EXPECT_EQ(t.count(" Total forward reflection cells  = 10000"), 1);
  }
  for (const int option : {1, 0}) {  // the 10001st stops with the option on, else marks the overflow
    Lists t(103, 102);
    WaveState& w = t.m.wave;
    w.iark = option;
    for (int j = 2; j <= 101; ++j)
      for (int i = 2; i <= 102; ++i) w.kcell(i, j) = 4;
    if (option == 1) {
      const RunStop s = expect_stop([&] { wave_reflection_cells(t.m); });
      EXPECT_NE(s.status(), 0);
      EXPECT_EQ(t.count(" Total forward reflection cells  = 10001\n Total forward reflection cells > 10000\n"
                        " Need to increase total reflection cells\n allowed -- Stop run\n"),
                1);
    } else {
      wave_reflection_cells(t.m);
      EXPECT_EQ(t.count("reflection cells"), 0);
    }
    EXPECT_EQ(w.nfrc, 10001);
    EXPECT_EQ(w.ijfr(1, 10000), 2);  // the last stored entry: 99 rows of 101 cells, then row 101's first
    EXPECT_EQ(w.ijfr(2, 10000), 101);
  }
  {  // the 5001st backward cell stops with iarkr 1: 50 per row (odd columns ahead of dry even ones)
    Lists t(102, 101);
    WaveState& w = t.m.wave;
    w.iarkr = 1;
    for (int j = 1; j <= 101; ++j)
      for (int i = 2; i <= 102; i += 2) w.kcell(i, j) = 0;
    const RunStop s = expect_stop([&] { wave_reflection_cells(t.m); });
    EXPECT_NE(s.status(), 0);
    EXPECT_EQ(w.nbrc, 5001);
    EXPECT_EQ(t.count(" Total backward reflection cells = 5001\n Total backward reflection cells > 5000\n"), 1);
  }
}

}  // namespace
}  // namespace hov
