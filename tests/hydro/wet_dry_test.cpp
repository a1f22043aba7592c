#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "hydro/wet_dry.h"
#include "hydro_fixtures.h"
#include "support/simple_grid.h"

namespace hov {
namespace {

using test::HydroModel;
using Picture = std::vector<std::string>;

// A basin drawn row by row from the north: '.' water (bed −2 m), '#' land (bed +1 m),
// level 0, cells of 10 m. Every ghost face is a wall, except, with open_west, the west
// faces of column 1, which form one water-level segment.
void basin(Model& m, const Picture& rows, bool open_west = false) {
  const int ny = static_cast<int>(rows.size()), nx = static_cast<int>(rows[0].size());
  test::build_grid(m, test::cartesian_cells(nx, ny, 10.0));
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  f.p.fill(0.0f);
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      f.zb(test::cartesian_cell(nx, i, j)) = rows[static_cast<std::size_t>(ny - j)][static_cast<std::size_t>(i - 1)] == '.' ? -2.0f : 1.0f;
  b.iwsebnd_ptr.assign(2, 0, 0);
  for (int c = 1; c <= g.ncells; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb <= g.ncells) continue;
      f.zb(nb) = f.zb(c);
      const bool open = open_west && g.idirface(c, k) == 4;
      Array1<int>& cells = open ? b.iwsebnd_cell : b.iwallbnd_cell;
      Array1<int>& faces = open ? b.iwsebnd_face : b.iwallbnd_face;
      cells.push_back(c);
      faces.push_back(k);
    }
  }
  b.nwallbnd = static_cast<int>(b.iwallbnd_cell.size());
  if (open_west) {
    b.nwsebnd = 1;
    b.iwsebnd_ptr(1) = static_cast<int>(b.iwsebnd_cell.size());
  }
}

// The wet flags of the active cells drawn as the basin is.
Picture wet_picture(const Model& m, int nx, int ny) {
  Picture out(static_cast<std::size_t>(ny), std::string(static_cast<std::size_t>(nx), '#'));
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      if (m.flow.idry(test::cartesian_cell(nx, i, j)) == 1) out[static_cast<std::size_t>(ny - j)][static_cast<std::size_t>(i - 1)] = '.';
  return out;
}

struct MaskCase {
  const char* name;
  Picture before;
  bool lonecell, lponding, open_west;
  Picture after;
};

TEST(WetDry, SmallMasks) {
  const Picture lone = {"#####", "##.##", "#####"};
  const Picture all_dry3 = {"#####", "#####", "#####"};
  const Picture strip_x2 = {"######", "##..##", "######"};
  const Picture strip_y2 = {"###", "#.#", "#.#", "###"};
  // Two-cell strips (along x, then along y) below and beside a lake.
  const Picture strip_x_under_lake = {"######", "#....#", "#....#", "#....#", "##..##", "######"};
  const Picture lake_x = {"######", "#....#", "#....#", "#....#", "######", "######"};
  const Picture strip_y_beside_lake = {"######", "#...##", "#....#", "#....#", "#...##", "######"};
  const Picture lake_y = {"######", "#...##", "#...##", "#...##", "#...##", "######"};
  // Two lakes joined by a channel one cell wide and one long.
  const Picture channel = {"#########", "#...#...#", "#.......#", "#...#...#", "#########"};
  const Picture cut = {"#########", "#...#...#", "#...#...#", "#...#...#", "#########"};
  // A bay open to the west and a lake behind a dyke.
  const Picture bay_lake = {"#########", "....#...#", "....#...#", "....#...#", "#########"};
  const Picture bay = {"#########", "....#####", "....#####", "....#####", "#########"};

  const std::vector<MaskCase> cases = {
      {"single wet cell, card off", lone, false, true, false, all_dry3},
      {"single wet cell, card on", lone, true, true, false, all_dry3},
      {"two cells along x, card off", strip_x2, false, true, false, {"######", "######", "######"}},
      {"two cells along x, card on", strip_x2, true, true, false, strip_x2},
      {"two cells along y, card off", strip_y2, false, true, false, {"###", "###", "###", "###"}},
      {"two cells along y, card on", strip_y2, true, true, false, strip_y2},
      {"strip along x under a lake, card off", strip_x_under_lake, false, true, false, lake_x},
      {"strip along x under a lake, card on", strip_x_under_lake, true, true, false, strip_x_under_lake},
      {"strip along y beside a lake, card off", strip_y_beside_lake, false, true, false, lake_y},
      {"one-cell channel, card off", channel, false, true, false, cut},
      {"one-cell channel, card on", channel, true, true, false, channel},
      {"lake behind a dyke, ponding on", bay_lake, false, true, true, bay_lake},
      {"lake behind a dyke, ponding off", bay_lake, false, false, true, bay},
      {"closed lake, ponding off", cut, false, false, false, {"#########", "#########", "#########", "#########", "#########"}},
  };
  for (const MaskCase& c : cases) {
    HydroModel t;
    basin(t.m, c.before, c.open_west);
    t.m.flow.lonecell = c.lonecell;
    t.m.flow.lponding = c.lponding;
    DRYWET(t.m, 0);
    const int nx = static_cast<int>(c.before[0].size()), ny = static_cast<int>(c.before.size());
    EXPECT_EQ(wet_picture(t.m, nx, ny), c.after) << c.name;
  }
}

TEST(WetDry, SingleCellGrid) {
  for (bool lonecell : {false, true}) {
    HydroModel t;
    basin(t.m, {"."});
    t.m.flow.lonecell = lonecell;
    t.m.flow.lponding = true;
    DRYWET(t.m, 0);
    EXPECT_EQ(t.m.flow.idry(1), 0) << lonecell;
    for (int c = 2; c <= t.m.grid.ncellsD; ++c) EXPECT_EQ(t.m.flow.idry(c), 0) << "wall ghost " << c;
  }
}

// A closed 9 x 9 basin holding a 7 x 7 lake.
const Picture kLake9 = {"#########", "#.......#", "#.......#", "#.......#", "#.......#",
                        "#.......#", "#.......#", "#.......#", "#########"};

TEST(WetDry, DepthWetFlagsAndShoreCells) {
  HydroModel t;
  Model& m = t.m;
  basin(m, kLake9);
  m.flow.lponding = true;
  FlowState& f = m.flow;
  const int deep = test::cartesian_cell(9, 3, 5), hole = test::cartesian_cell(9, 5, 5),
            corner = test::cartesian_cell(9, 2, 8), west = test::cartesian_cell(9, 2, 5);
  f.p(deep) = 0.5f * f.grav;  // level 0.5 m: depth 2.5 m
  f.zb(hole) = -f.hmin;       // depth exactly hmin: dry
  DRYWET(m, 0);
  EXPECT_FLOAT_EQ(f.h(deep), 2.5f);
  EXPECT_EQ(f.idry(deep), 1);
  EXPECT_EQ(f.idry(hole), 0);
  EXPECT_EQ(f.h(hole), f.hmin);
  EXPECT_EQ(f.h(1), f.hmin);  // land keeps h = hmin
  EXPECT_EQ(f.idry(corner), 1);
  EXPECT_EQ(m.hydro.ishore(corner), 1);  // land to the north and west
  EXPECT_EQ(m.hydro.ishore(west), 0);    // one dry neighbour
  EXPECT_EQ(m.hydro.ishore(test::cartesian_cell(9, 5, 6)), 0);  // next to the hole only
  EXPECT_EQ(m.hydro.ishore(1), 0);                               // a dry cell is no shore cell

  // Mode 1 only dries: the hole, deep again, stays dry.
  f.zb(hole) = -2.0f;
  DRYWET(m, 1);
  EXPECT_EQ(f.idry(hole), 0);
  EXPECT_FLOAT_EQ(f.h(hole), 2.0f);
  DRYWET(m, 0);
  EXPECT_EQ(f.idry(hole), 1);
}

// The isolation and connectivity passes as repeated sweeps, cell by cell, as the
// model's documentation gives them: the reference for the queue and the search.
void reference_sweeps(const Model& m, Array1<int>& idry) {
  const GridState& g = m.grid;
  const int n = g.ncells;
  auto wet_across = [&](int c, int d) {
    if (c > n) return false;
    for (int k = 1; k <= g.ncface(c); ++k)
      if (g.idirface(c, k) == d && idry(g.cell2cell(c, k)) == 1) return true;
    return false;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (int c = 1; c <= n; ++c) {
      if (idry(c) != 1) continue;
      int nwet = 0;
      for (int k = 1; k <= g.ncface(c); ++k) nwet += idry(g.cell2cell(c, k));
      bool dry;
      if (m.flow.lonecell) {
        dry = nwet == 0;
      } else {
        dry = nwet < 2 || (!wet_across(c, 1) && !wet_across(c, 3)) || (!wet_across(c, 2) && !wet_across(c, 4));
        for (int d = 1; d <= 4 && !dry; ++d) {
          if (wet_across(c, d)) continue;
          const int e = FaceDirTable::iopposite(d);
          bool all = true;
          for (int k = 1; k <= g.ncface(c); ++k)
            if (g.idirface(c, k) == e && wet_across(g.cell2cell(c, k), e)) all = false;
          dry = all;
        }
      }
      if (dry) {
        idry(c) = 0;
        changed = true;
      }
    }
  }
  if (m.flow.lponding) return;
  const BoundaryState& b = m.bnd;
  Array1<int> conn(g.ncellsD, 0);
  for (int e = 1; e <= b.iwsebnd_ptr(b.nwsebnd); ++e) {
    conn(b.iwsebnd_cell(e)) = idry(b.iwsebnd_cell(e));
    const int gh = g.cell2cell(b.iwsebnd_cell(e), b.iwsebnd_face(e));
    conn(gh) = idry(gh);
  }
  for (bool raised = true; raised;) {
    raised = false;
    for (int pass = 0; pass < 2; ++pass) {
      for (int s = 1; s <= n; ++s) {
        const int c = pass == 0 ? s : n + 1 - s;
        if (conn(c) != 1) continue;
        for (int k = 1; k <= g.ncface(c); ++k) {
          const int nb = g.cell2cell(c, k);
          if (conn(nb) == 0 && idry(nb) == 1) raised = true;
          conn(nb) = idry(nb);
        }
      }
    }
  }
  for (int c = 1; c <= g.ncellsD; ++c)
    if (idry(c) == 1 && conn(c) == 0) idry(c) = 0;
}

TEST(WetDry, RandomMasksMatchRepeatedSweeps) {
  std::mt19937 rng(15);
  for (int trial = 0; trial < 40; ++trial) {
    const int nx = 12 + trial % 5, ny = 9 + trial % 3;
    const double pwet = 0.55 + 0.01 * (trial % 20);
    std::bernoulli_distribution wet(pwet);
    Picture rows(static_cast<std::size_t>(ny), std::string(static_cast<std::size_t>(nx), '#'));
    for (auto& r : rows)
      for (char& ch : r) ch = wet(rng) ? '.' : '#';
    HydroModel t;
    Model& m = t.m;
    basin(m, rows, true);
    m.flow.lonecell = trial % 2 == 1;
    m.flow.lponding = trial % 4 >= 2;
    // Reference: step 1 and the walls, then the sweeps.
    Array1<int> ref(m.grid.ncellsD, 0);
    for (int c = 1; c <= m.grid.ncellsD; ++c) ref(c) = -m.flow.zb(c) > m.flow.hmin ? 1 : 0;
    for (int e = 1; e <= m.bnd.nwallbnd; ++e) ref(m.grid.cell2cell(m.bnd.iwallbnd_cell(e), m.bnd.iwallbnd_face(e))) = 0;
    reference_sweeps(m, ref);
    DRYWET(m, 0);
    EXPECT_EQ(m.flow.idry.storage(), ref.storage()) << "trial " << trial;
  }
}

TEST(WetDry, DistanceToDryCellsMatchesTheFullSearch) {
  auto check = [](Model& m) {
    const GridState& g = m.grid;
    const FlowState& f = m.flow;
    for (int l = 1; l <= g.ncells; ++l) {
      float best = 1e9f;
      for (int j = 1; j <= g.ncellsD; ++j) {
        if (j == l || f.idry(j) != 0) continue;
        const float ddx = g.x(l) - g.x(j), ddy = g.y(l) - g.y(j);
        best = std::min(best, std::sqrt(ddx * ddx + ddy * ddy) - 0.5f * std::min(g.dx(j), g.dy(j)));
      }
      ASSERT_EQ(f.drydist(l), best) << "cell " << l;
    }
  };
  {  // A telescoping patch with a dry corner and walls all round.
    HydroModel t;
    Model& m = t.m;
    test::build_grid(m, test::refined_patch(false));
    const GridState& g = m.grid;
    for (int c = 1; c <= g.ncellsD; ++c) m.flow.zb(c) = g.x(c) + g.y(c) < 50.0f ? 1.0f : -3.0f;
    m.flow.turbul = 4;
    m.flow.lponding = true;
    for (int c = 1; c <= g.ncells; ++c)
      for (int k = 1; k <= g.ncface(c); ++k)
        if (g.cell2cell(c, k) > g.ncells) {
          m.bnd.iwallbnd_cell.push_back(c);
          m.bnd.iwallbnd_face.push_back(k);
        }
    m.bnd.nwallbnd = static_cast<int>(m.bnd.iwallbnd_cell.size());
    DRYWET(m, 0);
    check(m);
  }
  {  // A large random basin.
    HydroModel t;
    Model& m = t.m;
    std::mt19937 rng(4);
    std::bernoulli_distribution land(0.2);
    Picture rows(40, std::string(60, '.'));
    for (auto& r : rows)
      for (char& ch : r) ch = land(rng) ? '#' : '.';
    basin(m, rows, true);
    m.flow.turbul = 4;
    DRYWET(m, 0);
    check(m);
    // Mode 1 leaves the distances alone.
    m.flow.drydist.fill(-1.0f);
    DRYWET(m, 1);
    EXPECT_EQ(m.flow.drydist(1), -1.0f);
  }
  {  // No dry cell at all: no walls, every cell deep.
    HydroModel t;
    Model& m = t.m;
    basin(m, {"....", "...."});
    m.bnd.nwallbnd = 0;
    m.flow.turbul = 4;
    m.flow.lponding = true;
    DRYWET(m, 0);
    for (int l = 1; l <= m.grid.ncells; ++l) EXPECT_EQ(m.flow.drydist(l), 1e9f);
  }
}

// MINDIST gives one cell the distance that DRYWET's step 7 gives every cell, on any
// thread count, and 1e10 (not step 7's 1e9) when there is no dry cell.
TEST(WetDry, MinDistOfOneCell) {
  HydroModel t;
  Model& m = t.m;
  basin(m, {"##....", "......", "...#.."}, true);
  m.flow.turbul = 4;
  m.flow.lonecell = true;  // only the land cells and the wall ghosts are dry
  DRYWET(m, 0);
  // Cell 9 (column 3, row 2) to the land cells of columns 4 and 2 a row below and
  // above: the diagonal of 10 m cells less half a side.
  EXPECT_FLOAT_EQ(MINDIST(m, 9), std::sqrt(200.0f) - 5.0f);
  for (int nt : {1, 4}) {
    threads::set_count(nt);
    for (int l = 1; l <= m.grid.ncells; ++l) EXPECT_EQ(MINDIST(m, l), m.flow.drydist(l)) << nt << " cell " << l;
  }
  HydroModel wet;
  basin(wet.m, {"...", "..."});
  wet.m.flow.lponding = true;
  wet.m.bnd.nwallbnd = 0;
  DRYWET(wet.m, 0);
  EXPECT_EQ(MINDIST(wet.m, 2), 1e10f);
}

// The connectivity step on its own dries a lake behind a dyke even with ponding on.
TEST(WetDry, DryDisconnectedWhateverPonding) {
  HydroModel t;
  const Picture bay_lake = {"#########", "....#...#", "....#...#", "....#...#", "#########"};
  basin(t.m, bay_lake, true);
  t.m.flow.lponding = true;
  DRYWET(t.m, 0);
  EXPECT_EQ(wet_picture(t.m, 9, 5), bay_lake);
  DRY_DISCONNECTED(t.m);
  EXPECT_EQ(wet_picture(t.m, 9, 5), Picture({"#########", "....#####", "....#####", "....#####", "#########"}));
}

// A gate schedule as the cards give it: scheme 1 with (start, period, open time) per
// gate, or scheme 2 with the openings (start, duration) of one gate.
BoundaryState schedule(int scheme, std::vector<float> values) {
  BoundaryState b;
  b.ngate = 1;
  b.igatescheme = scheme;
  b.igateptr.assign(2, 0, 0);
  b.igateptr(1) = 1;
  if (scheme == 1) {
    b.gatestart.assign(1, values[0]);
    b.gateperiod.assign(1, values[1]);
    b.gateopenlen.assign(1, values[2]);
  } else {
    const int k = static_cast<int>(values.size()) / 2;
    b.igateopptr.assign(2, 0, 0);
    b.igateopptr(1) = k;
    b.gatestart.assign(k, 0.0f);
    b.gateopenlen.assign(k, 0.0f);
    for (int e = 1; e <= k; ++e) {
      b.gatestart(e) = values[static_cast<std::size_t>(2 * e - 2)];
      b.gateopenlen(e) = values[static_cast<std::size_t>(2 * e - 1)];
    }
  }
  return b;
}

TEST(WetDry, GateSchedules) {
  struct Case {
    int scheme;
    std::vector<float> values;
    double hours;
    int open;
  };
  const std::vector<Case> cases = {
      // Start 2 h, period 12 h, open 3 h: open 2..5 h and 14..17 h inclusive.
      {1, {2, 12, 3}, 2.0, 1},
      {1, {2, 12, 3}, 3.5, 1},
      {1, {2, 12, 3}, 5.0, 1},
      {1, {2, 12, 3}, 5.01, 0},
      {1, {2, 12, 3}, 13.99, 0},
      {1, {2, 12, 3}, 14.0, 1},
      {1, {2, 12, 3}, 17.0, 1},
      {1, {2, 12, 3}, 17.01, 0},
      // Before its start the schedule repeats backward (-10..-7 h open): closed at
      // 0 and 1 h, not open all the time before the start.
      {1, {2, 12, 3}, 0.0, 0},
      {1, {2, 12, 3}, 1.0, 0},
      {1, {10, 4, 1}, 2.5, 1},
      {1, {10, 4, 1}, 3.5, 0},
      // One opening from 10 h lasting 2 h: open at exactly 10 h and 12 h.
      {2, {10, 2}, 9.99, 0},
      {2, {10, 2}, 10.0, 1},
      {2, {10, 2}, 12.0, 1},
      {2, {10, 2}, 12.01, 0},
      {2, {1, 1, 10, 2}, 1.5, 1},
      {2, {1, 1, 10, 2}, 5.0, 0},
      // Any other scheme opens nothing.
      {3, {0, 100, 100}, 1.0, 0},
  };
  for (const Case& c : cases) {
    const BoundaryState b = schedule(c.scheme, c.values);
    EXPECT_EQ(tidal_gate_open(b, 1, c.hours, c.hours * 3600.0), c.open)
        << "scheme " << c.scheme << " at " << c.hours << " h";
  }
}

TEST(WetDry, GateCellsFollowTheirGatesWhateverTheirDepth) {
  HydroModel t;
  Model& m = t.m;
  basin(m, kLake9);
  m.flow.lponding = true;
  const int shallow = test::cartesian_cell(9, 3, 5), deep = test::cartesian_cell(9, 6, 5);
  BoundaryState& b = m.bnd;
  b.ngate = 2;
  b.igateptr.assign(3, 0, 0);
  b.igateptr(1) = 1;
  b.igateptr(2) = 2;
  b.gatecell.assign(2, 0);
  b.gatecell(1) = shallow;
  b.gatecell(2) = deep;
  b.gateopen.assign(2, 0);
  b.igatescheme = 1;
  b.gatestart.assign(2, 0.0f);
  b.gateperiod.assign(2, 10.0f);
  b.gateopenlen.assign(2, 1.0f);
  b.gatestart(2) = 5.0f;      // gate 2 opens 5..6 h
  m.flow.zb(shallow) = 0.0f;  // depth 0: below hmin
  m.run.timehrs = 0.5;
  m.run.timesec = 1800.0;
  DRYWET(m, 0);
  EXPECT_EQ(b.gateopen(1), 1);
  EXPECT_EQ(b.gateopen(2), 0);
  EXPECT_EQ(m.flow.idry(shallow), 1);  // open: wet though shallow
  EXPECT_EQ(m.flow.idry(deep), 0);     // closed: dry though deep
  EXPECT_EQ(m.flow.iqghost(shallow), 1);
  EXPECT_EQ(m.flow.iqghost(deep), 1);
  EXPECT_EQ(m.flow.iqghost(shallow + 1), 0);
  m.run.timehrs = 5.5;
  m.run.timesec = 5.5 * 3600.0;
  DRYWET(m, 0);
  EXPECT_EQ(b.gateopen(1), 0);
  EXPECT_EQ(b.gateopen(2), 1);
  EXPECT_EQ(m.flow.idry(shallow), 0);
  EXPECT_EQ(m.flow.idry(deep), 1);
}

}  // namespace
}  // namespace hov
