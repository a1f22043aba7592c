#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "hydro/step_recovery.h"
#include "hydro_fixtures.h"
#include "support/expect_stop.h"

namespace hov {
namespace {

using test::HydroModel;

bool same_bits(const Array1<float>& a, const Array1<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}
bool same_bits(const Array2<float>& a, const Array2<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}
bool all_equal(const Array1<float>& a, float v) {
  for (float x : a.storage())
    if (x != v) return false;
  return true;
}
bool all_equal(const Array2<float>& a, float v) {
  for (std::ptrdiff_t i = 0; i < a.size(); ++i)
    if (a.data()[i] != v) return false;
  return true;
}

// A 4 x 3 grid whose old time level holds a linear u and distinct values elsewhere,
// and whose current state, work arrays and clock are of a step in progress.
void state_in_progress(Model& m) {
  test::build_grid(m, test::cartesian_cells(4, 3, 10.0));
  FlowState& f = m.flow;
  const int nd = m.grid.ncellsD;
  test::fill_field(m, f.u1, [](double x, double y) { return 0.01 * x - 0.02 * y; });
  test::fill_field(m, f.v1, [](double x, double y) { return std::sin(x + y); });
  test::fill_field(m, f.p1, [](double x, double y) { return 9.81 * (1 + 0.001 * x * y); });
  // Deep water with ponding and no wall list: the wetting and drying that follows the
  // restore gives back the old depths and flags (every cell wet).
  f.lponding = true;
  for (int c = 1; c <= nd; ++c) {
    f.h1(c) = f.p1(c) / f.grav - f.zb(c);
    f.idry1(c) = 1;
    for (int k = 1; k <= 6; ++k) f.cdflux1(c, k) = 0.1f * c - k;
  }
  for (Array1<float>* a : {&f.u, &f.v, &f.p, &f.h, &f.pp, &f.ppx, &f.ppy, &f.su, &f.sp}) a->fill(7.0f);
  for (Array2<float>* a : {&f.cdflux, &f.ppk, &f.acoef, &f.cwall}) a->fill(7.0f);
  f.idry.fill(1);
  m.run.ntime = 12;
  m.run.nspinup = 2;
  m.run.dtcard = 60.0f;
  m.run.dtime = 60.0f;
  m.run.timesec = 3660.0;
  m.run.nquiet = 4;
}

TEST(Recalculate, RestoresTheOldTimeLevelBitForBitAndHalvesTheStep) {
  HydroModel t;
  Model& m = t.m;
  state_in_progress(m);
  const FlowState& f = m.flow;
  for (int pass = 1; pass <= 2; ++pass) {
    RECALCULATE(m);
    EXPECT_TRUE(same_bits(f.u, f.u1));
    EXPECT_TRUE(same_bits(f.v, f.v1));
    EXPECT_TRUE(same_bits(f.p, f.p1));
    EXPECT_TRUE(same_bits(f.h, f.h1));
    EXPECT_TRUE(same_bits(f.cdflux, f.cdflux1));
    EXPECT_EQ(f.idry.storage(), f.idry1.storage());
    EXPECT_TRUE(all_equal(f.pp, 0.0f) && all_equal(f.ppx, 0.0f) && all_equal(f.ppy, 0.0f));
    EXPECT_TRUE(all_equal(f.ppk, 0.0f));
    EXPECT_TRUE(all_equal(f.su, 0.0f) && all_equal(f.sp, 0.0f) && all_equal(f.acoef, 0.0f));
    EXPECT_TRUE(all_equal(f.cwall, 2e-4f));
    EXPECT_EQ(m.run.nquiet, 1);
  }
  // 3660 − 60 + 30, then 3630 − 30 + 15.
  EXPECT_EQ(m.run.dtime, 15.0f);
  EXPECT_EQ(m.run.timesec, 3615.0);
  EXPECT_DOUBLE_EQ(m.run.timehrs, 3615.0 / 3600.0);
  EXPECT_EQ(t.console(), "\n Time Step Reduced. Recalculating ...\n\n Time Step Reduced. Recalculating ...\n");
  // The gradients are rebuilt from the restored fields: u1 is linear, with wet
  // neighbours all round in the interior cells.
  const int c = test::cell_at(m, 25, 15);  // cell 7: neighbours 3, 6, 8, 11, all wet
  EXPECT_NEAR(f.dux(c), 0.01f, 1e-6f);
  EXPECT_NEAR(f.duy(c), -0.02f, 1e-6f);
}

TEST(Recalculate, ClockAtTheStartAndDuringTheSpinUp) {
  {
    // The step that failed began before the starting time: start + half the step.
    HydroModel t;
    state_in_progress(t.m);
    t.m.flow.stime = 3620.0f;
    RECALCULATE(t.m);
    EXPECT_EQ(t.m.run.timesec, 3650.0);
  }
  // Spin-up steps never advance the clock, and neither does their recovery.
  HydroModel t;
  state_in_progress(t.m);
  t.m.run.ntime = 2;
  t.m.run.timesec = 3600.0;
  RECALCULATE(t.m);
  EXPECT_EQ(t.m.run.timesec, 3600.0);
  EXPECT_EQ(t.m.run.dtime, 30.0f);
}

TEST(Recalculate, AStepOfOneThousandTwentyFourthOfTheCardStepStopsTheRun) {
  HydroModel t;
  Model& m = t.m;
  state_in_progress(m);
  t.count_debug_output();
  m.run.dtime = 60.0f / 256.0f;
  RECALCULATE(m);  // 60/512: still allowed
  EXPECT_EQ(m.run.dtime, 60.0f / 512.0f);
  const RunStop stop = test::expect_stop([&] { RECALCULATE(m); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_EQ(test::HydroModel::debug_outputs, 1);
  const std::string end = "\n ERROR: Model is divergent\n Please check model setup and restart run\n";
  EXPECT_EQ(t.console().substr(t.console().size() - end.size()), end);
  EXPECT_EQ(t.diag(), end);
}

// The transports' old time level comes back through their hooks, once per recovery,
// after the flow's own arrays and before the wetting and drying, which sees the bed
// they restore: a bed raised above the water level dries the cells.
TEST(Recalculate, TransportsRestoredThroughTheirHooksBeforeTheWettingAndDrying) {
  HydroModel t;
  Model& m = t.m;
  state_in_progress(m);
  static int sediment_calls, salinity_calls;
  static bool flow_restored;
  sediment_calls = salinity_calls = 0;
  flow_restored = false;
  m.hydro.sediment_restore = [](Model& mm) {
    ++sediment_calls;
    flow_restored = same_bits(mm.flow.u, mm.flow.u1) && same_bits(mm.flow.h, mm.flow.h1) &&
                    mm.flow.idry.storage() == mm.flow.idry1.storage();
    mm.flow.zb.fill(100.0f);  // the old bed, far above the water
  };
  m.hydro.salinity_restore = [](Model&) { ++salinity_calls; };
  RECALCULATE(m);
  EXPECT_EQ(sediment_calls, 1);
  EXPECT_EQ(salinity_calls, 1);
  EXPECT_TRUE(flow_restored);
  for (int c = 1; c <= m.grid.ncells; ++c) {
    EXPECT_EQ(m.flow.idry(c), 0) << c;
    EXPECT_EQ(m.flow.h(c), m.flow.hmin) << c;
  }

  // A recovery without a transport hook is a fault of the program, named.
  for (auto hook : {&HydroState::sediment_restore, &HydroState::salinity_restore}) {
    HydroModel u;
    state_in_progress(u.m);
    u.m.hydro.*hook = nullptr;
    try {
      RECALCULATE(u.m);
      ADD_FAILURE() << "no InternalError";
    } catch (const InternalError& e) {
      const char* name = hook == &HydroState::sediment_restore ? "sediment_restore" : "salinity_restore";
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST(Update, CopiesTheStepIntoTheOldTimeLevel) {
  HydroModel t;
  Model& m = t.m;
  state_in_progress(m);
  FlowState& f = m.flow;
  f.idry(3) = 0;
  UPDATE(m);
  EXPECT_TRUE(same_bits(f.u1, f.u));
  EXPECT_TRUE(same_bits(f.v1, f.v));
  EXPECT_TRUE(same_bits(f.p1, f.p));
  EXPECT_TRUE(same_bits(f.h1, f.h));
  EXPECT_TRUE(same_bits(f.cdflux1, f.cdflux));
  EXPECT_EQ(f.idry1(3), 0);
  EXPECT_TRUE(all_equal(f.pp, 0.0f) && all_equal(f.ppx, 0.0f) && all_equal(f.ppy, 0.0f));
  EXPECT_TRUE(all_equal(f.ppk, 0.0f));
}

// A Cartesian grid of 3 columns and 2 rows in grid-file order (rows fastest).
TEST(RowAverage1d, EveryRowTakesItsAverages) {
  HydroModel t;
  Model& m = t.m;
  std::vector<test::Rect> rects;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) rects.push_back({i * 1.0, j * 1.0, i + 1.0, j + 1.0});
  test::build_grid(m, rects);
  m.grid.ncoordi = 3;
  m.grid.ncoordj = 2;
  FlowState& f = m.flow;
  for (int c = 1; c <= 6; ++c) {
    f.u(c) = static_cast<float>(c);
    f.v(c) = 1.0f;
    f.p(c) = 2.0f * c;
  }
  ROW_AVERAGE_1D(m);  // MAKE_FLOW_1D off: nothing changes
  EXPECT_EQ(f.u(1), 1.0f);
  f.imake1d = 1;
  ROW_AVERAGE_1D(m);
  // Row 1 holds cells 1, 3, 5; row 2 cells 2, 4, 6.
  for (int c : {1, 3, 5}) {
    EXPECT_EQ(f.u(c), 3.0f);
    EXPECT_EQ(f.p(c), 6.0f);
    EXPECT_FLOAT_EQ(f.uv(c), std::sqrt(10.0f));
  }
  for (int c : {2, 4, 6}) EXPECT_EQ(f.u(c), 4.0f);
}

// The face slot of active cell c toward direction dir (1 N, 2 E, 3 S, 4 W).
int slot(const Model& m, int c, int dir) {
  for (int k = 1; k <= m.grid.ncface(c); ++k)
    if (m.grid.idirface(c, k) == dir) return k;
  return 0;
}

// A 4 x 3 grid whose cell 6 (column 2, row 2) is dry: that cell, its four wet
// neighbours and the cell of the one wall entry return their bed elevation; the
// face of each flux, water-level and cross-shore entry is cut; nothing else changes.
TEST(ResetDryCells, DryRowsAndBoundaryFaces) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(4, 3, 10.0));
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  const int n = m.grid.ncells;
  f.idry.fill(1);
  f.idry(6) = 0;
  for (int c = 1; c <= m.grid.ncellsD; ++c) f.zb(c) = -static_cast<float>(c);
  f.acoef.fill(5.0f);
  f.sp.fill(3.0f);
  f.su.fill(2.0f);
  const auto one_entry = [](Array1<int>& ptr, Array1<int>& cell, Array1<int>& face, int c, int k) {
    ptr.assign(2, 0, 0);
    ptr(1) = 1;
    cell.assign(1, c);
    face.assign(1, k);
  };
  b.nqbnd = b.nwsebnd = b.ncsbnd = 1;
  one_entry(b.iqbnd_ptr, b.iqbnd_cell, b.iqbnd_face, 4, slot(m, 4, 2));
  one_entry(b.iwsebnd_ptr, b.iwsebnd_cell, b.iwsebnd_face, 1, slot(m, 1, 3));
  one_entry(b.icsbnd_ptr, b.icsbnd_cell, b.icsbnd_face, 12, slot(m, 12, 2));
  b.nwallbnd = 1;
  b.iwallbnd_cell.assign(1, 9);
  b.iwallbnd_face.assign(1, slot(m, 9, 4));

  RESET_DRY_CELLS(m);

  const std::vector<int> fixed = {2, 5, 6, 7, 9, 10};
  for (int c = 1; c <= n; ++c) {
    const bool is_fixed = std::find(fixed.begin(), fixed.end(), c) != fixed.end();
    EXPECT_EQ(f.sp(c), is_fixed ? -1.0f : 3.0f) << c;
    EXPECT_EQ(f.su(c), is_fixed ? -static_cast<float>(c) : 2.0f) << c;
    for (int k = 1; k <= kMaxFaces; ++k) {
      const bool cut = is_fixed || (c == 4 && k == slot(m, 4, 2)) || (c == 1 && k == slot(m, 1, 3)) ||
                       (c == 12 && k == slot(m, 12, 2));
      EXPECT_EQ(f.acoef(c, k), cut ? 0.0f : 5.0f) << c << " " << k;
    }
  }
  for (int c = n + 1; c <= m.grid.ncellsD; ++c) EXPECT_EQ(f.sp(c), 3.0f) << "ghost " << c;
}

}  // namespace
}  // namespace hov
