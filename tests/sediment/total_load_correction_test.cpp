// The built-in tables of the suspended-load factor and the total-load
// correction factor looked up from them on prescribed fields.
#include "sediment/total_load_correction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model.h"
#include "platform/threads.h"
#include "sediment/btk_tables.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A few known entries of one table row: the row number counts from 1 as in btktab, and f[c]
// belongs to column kGivenCols[c], not to column c.
struct GivenRow {
  int row;
  float f[8];
};
constexpr int kGivenCols[8] = {1, 2, 3, 5, 10, 20, 50, 100};

// The given entries are compared exactly, and the rest of each table through its shape: no entry
// may exceed its left neighbour. Equal neighbours pass, because rows level off at 1.000.
TEST(BtkTables, HoldEveryGivenEntryAndFallAlongEachRow) {
  const GivenRow exponential[] = {{1, {0.999f, 0.966f, 0.933f, 0.873f, 0.777f, 0.683f, 0.567f, 0.492f}},
                                  {10, {1.000f, 0.980f, 0.943f, 0.878f, 0.783f, 0.706f, 0.635f, 0.601f}},
                                  {50, {1.000f, 1.000f, 1.000f, 0.970f, 0.898f, 0.849f, 0.814f, 0.800f}},
                                  {100, {1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 0.982f, 0.958f, 0.950f}},
                                  {120, {1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 0.999f}}};
  const GivenRow rouse[] = {{1, {0.998f, 0.987f, 0.976f, 0.950f, 0.863f, 0.629f, 0.422f, 0.414f}},
                            {10, {1.000f, 1.000f, 0.994f, 0.973f, 0.916f, 0.809f, 0.646f, 0.594f}},
                            {50, {1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 0.958f, 0.872f, 0.828f}},
                            {100, {1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 0.978f}},
                            {108, {1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 1.000f, 0.998f}}};
  struct Table {
    int ibtk;
    const GivenRow* given;
    // The minimum over all 120 x 100 entries, which is also the last given entry of row 1 (0.492
    // or 0.414).
    float lowest;
  };
  for (const Table t : {Table{1, exponential, 0.492f}, Table{2, rouse, 0.414f}}) {
    test::TestModel run;
    run.m.sed.ibtk = t.ibtk;
    // ibtk selects which table is filled into btktab, so it must be set before this call.
    BTK_TABLE(run.m);
    const auto& T = run.m.sed.btktab;
    ASSERT_EQ(T.extent(1), 120);
    ASSERT_EQ(T.extent(2), 100);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 8; ++c)
        EXPECT_EQ(T(t.given[r].row, kGivenCols[c]), t.given[r].f[c]) << t.ibtk << " " << t.given[r].row;
    // Both start at the opposite end of the range 0 to 1, so the entries themselves replace them.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 1; i <= 120; ++i)
      for (int j = 1; j <= 100; ++j) {
        lo = std::min(lo, T(i, j));
        hi = std::max(hi, T(i, j));
        if (j > 1) {
          EXPECT_LE(T(i, j), T(i, j - 1)) << t.ibtk << " row " << i << " column " << j;
        }
        // Multiples of 0.001.
        EXPECT_FLOAT_EQ(std::round(T(i, j) * 1000.0f) / 1000.0f, T(i, j));
      }
    EXPECT_EQ(lo, t.lowest);
    EXPECT_EQ(hi, 1.0f);
  }
  // The worked example's entry, and the Rouse rows beyond the given ones.
  EXPECT_EQ(btk_exponential_table[1][1], 0.967f);
  test::TestModel run;
  run.m.sed.ibtk = 2;
  BTK_TABLE(run.m);
  for (int i = 109; i <= 120; ++i)
    for (int j = 1; j <= 100; ++j) ASSERT_EQ(run.m.sed.btktab(i, j), 1.0f);
  EXPECT_FLOAT_EQ(run.m.sed.btkcols.step, 0.05f);
}

// One wet cell (of a 2 x 1 grid, cell 2 dry) with the worked example's values:
// h 2 m, z0 3e-4 m (z0/h 1.5e-4), vis 0.02 m2/s, ws 0.0102 m/s (ws h/eps_s 1.02),
// a Manning's n small enough for a grain-roughness ratio of 1, and a bed stress
// that makes the bed-load velocity half the current speed of 1 m/s.
struct LookupRun : test::TestModel {
  // Shared by the constructor and bed_stress, so that the stress computed there inverts the
  // bed-load velocity for the same grain and fluid values as the model holds.
  static constexpr float kD = 2e-4f, kTaucr = 0.2f, kS = 1.65f, kG = 9.81f;
  explicit LookupRun(int ibtk, int nsed = 1) {
    test::make_cartesian_grid(m, 2, 1);
    const int nd = m.grid.ncellsD;
    auto& f = m.flow;
    auto& s = m.sed;
    f.grav = kG;
    f.tiny = 1e-15f;
    f.h.assign(nd, 2.0f);
    f.z0.assign(nd, 3e-4f);
    f.vis.assign(nd, 0.02f);
    f.cmann.assign(nd, 0.001f);
    f.uv.assign(nd, 1.0f);
    f.ustar.assign(nd, 0.05f);
    f.idry(2) = 0;
    // For ub 0.5 m/s the excess T is 0.09295/0.0032373 = 28.71, which gives 0.2 x 29.71 = 5.94
    // N/m2.
    f.taub.assign(nd, bed_stress(0.5f));
    s.nsed = nsed;
    s.ibtk = ibtk;
    s.sgsub = kS;
    // With 1 here eps_s equals vis, hence 0.0102 x 2/0.02 = 1.02.
    s.schmidt = 1.0f;
    s.d50.assign(nd, kD);
    s.diam.assign(nsed, kD);
    s.wsfall.assign(nsed, 0.0102f);
    s.taucr.assign(nsed, kTaucr);
    s.rsk.assign(nd, nsed, 0.5f);
    // A marker that differs from the results the tests expect: a cell still at 0.3 was not
    // written.
    s.btk.assign(nd, nsed, 0.3f);
    BTK_TABLE(m);
  }
  // The bed stress at which ub = 1.64 sqrt(s g d (tau/taucr - 1)) is ub.
  static float bed_stress(float ub) {
    // The formula solved for T = tau/taucr - 1; the stress then follows as taucr (T + 1).
    const float T = (ub / 1.64f) * (ub / 1.64f) / (kS * kG * kD);
    return kTaucr * (T + 1.0f);
  }
};

TEST(BtkLookup, WorkedExample) {
  LookupRun run(1);
  // z0/h 1.5e-4 lies midway between the first two rows, so the result is the mean of 0.966 and
  // 0.967 in column 2.
  EXPECT_NEAR(BTK_LOOKUP_EXP(run.m, 1.5e-4f, 1.02f), 0.9665f, 1e-5f);
  BTK_EXPONENTIAL(run.m);
  // The factor is 1/((1 - rsk)/beta_b + rsk/F), with beta_b = ub/uv = 0.5 and rsk = 0.5: 1/(1 +
  // 0.5173) = 0.659.
  EXPECT_NEAR(run.m.sed.btk(1, 1), 1.0f / (0.5f / 0.5f + 0.5f / 0.9665f), 1e-4f);
  EXPECT_NEAR(run.m.sed.btk(1, 1), 0.659f, 5e-4f);
  EXPECT_EQ(run.m.sed.btk(2, 1), 1.0f);  // dry
  // Ghost cells are not written.
  EXPECT_EQ(run.m.sed.btk(3, 1), 0.3f);
}

// Arguments beyond an axis take its end row or column instead of extrapolating. Both axes are
// tried, separately and together, and exact equality holds because no interpolation is left.
TEST(BtkLookup, OutsideAnAxisTheEndEntryHolds) {
  LookupRun run(1);
  const auto& T = run.m.sed.btktab;
  EXPECT_EQ(BTK_LOOKUP_EXP(run.m, 1e-4f, 0.005f), T(1, 1));
  EXPECT_EQ(BTK_LOOKUP_EXP(run.m, 1e-4f, 101.0f), T(1, 100));
  EXPECT_EQ(BTK_LOOKUP_EXP(run.m, 1e-4f, 1e6f), T(1, 100));
  EXPECT_EQ(BTK_LOOKUP_EXP(run.m, 5e-5f, 1e6f), T(1, 100));
  EXPECT_EQ(BTK_LOOKUP_EXP(run.m, 0.05f, 0.005f), T(120, 1));
  EXPECT_EQ(BTK_LOOKUP_EXP(run.m, 0.05f, 1e6f), T(120, 100));
  // A model holds one table at a time, so the Rouse lookup needs a run of its own.
  LookupRun rouse(2);
  EXPECT_EQ(BTK_LOOKUP_ROUSE(rouse.m, 1e-4f, 10.0f), rouse.m.sed.btktab(1, 100));
  // Columns are 0.05 apart and 0.026 falls midway between the first two, giving 0.9925.
  EXPECT_NEAR(BTK_LOOKUP_ROUSE(rouse.m, 1e-4f, 0.026f), 0.5f * (0.998f + 0.987f), 1e-5f);
}

TEST(BtkLookup, LimitsOfTheFactor) {
  struct Case {
    int ibtk;
    float rsk, taub;
    bool zero_vis, zero_ustar;
    // With rsk 1 the bed-load term has no weight and the factor reduces to F. With rsk 0 only
    // beta_b counts, and the lower limit applies: 0.1 for the exponential table, 0.2 for the Rouse
    // table.
    float expected;  // < 0: the table value F
  };
  const float below = 0.1f;  // N/m2, below the critical stress
  const Case cases[] = {
      {1, 0.0f, below, false, false, 0.1f},  // ub nearly 0: beta_b 0.001, limited to 0.1
      {2, 0.0f, below, false, false, 0.2f},
      {1, 1.0f, below, false, false, -1.0f},  // all suspended: F
      {2, 1.0f, below, false, false, -1.0f},
      {1, 1.0f, below, true, false, -1.0f},  // no viscosity: the last column
      {2, 1.0f, below, false, true, -1.0f},  // no friction velocity: the last column
  };
  for (const Case& c : cases) {
    // A new run for each case, so that zeroed fields do not carry over into the next one.
    LookupRun run(c.ibtk);
    auto& f = run.m.flow;
    f.taub.fill(c.taub);
    run.m.sed.rsk.fill(c.rsk);
    if (c.zero_vis) f.vis.fill(0.0f);
    if (c.zero_ustar) f.ustar.fill(0.0f);
    c.ibtk == 1 ? BTK_EXPONENTIAL(run.m) : BTK_ROUSE(run.m);
    const float btk = run.m.sed.btk(1, 1);
    ASSERT_TRUE(std::isfinite(btk));
    if (c.expected >= 0.0f) {
      EXPECT_FLOAT_EQ(btk, c.expected) << c.ibtk;
      continue;
    }
    // The expected F comes from the lookup at the case's own ratio: ws h/eps_s for the exponential
    // table, ws/(0.4 u*) = 0.0102/0.02 for Rouse. 1e30 stands in for the ratio when its divisor is
    // zero.
    const float F = c.ibtk == 1 ? BTK_LOOKUP_EXP(run.m, 1.5e-4f, c.zero_vis ? 1e30f : 1.02f)
                                : BTK_LOOKUP_ROUSE(run.m, 1.5e-4f, c.zero_ustar ? 1e30f : 0.0102f / 0.02f);
    EXPECT_FLOAT_EQ(btk, F) << c.ibtk << " " << c.zero_vis << c.zero_ustar;
    if (c.zero_vis || c.zero_ustar) {
      // An independent check without the lookup: the mean of the first two rows in the last
      // column.
      EXPECT_FLOAT_EQ(btk, 0.5f * (run.m.sed.btktab(1, 100) + run.m.sed.btktab(2, 100)));
    }
  }
}

TEST(BtkLookup, ConstantMixingUsesTheConstantCoefficient) {
  LookupRun run(1);
  auto& s = run.m.sed;
  s.rsk.fill(1.0f);
  s.lconstmix = true;
  s.constmix = 0.002f;  // ws h/eps_s = 10.2
  // Far from 1, so the result could not match the ratio 10.2 if the Schmidt number entered it.
  s.schmidt = 1e25f;
  BTK_EXPONENTIAL(run.m);
  EXPECT_FLOAT_EQ(s.btk(1, 1), BTK_LOOKUP_EXP(run.m, 1.5e-4f, 10.2f));
  // Rules out the ratio 1.02 from vis, which would give 0.9665.
  EXPECT_LT(s.btk(1, 1), 0.8f);
}

TEST(BtkLookup, SameResultWithOneAndEightThreads) {
  LookupRun run(1, 3);
  const int nd = run.m.grid.ncellsD;
  // Speeds from 0.1 to 1.3 m/s by cell number, never zero.
  for (int i = 1; i <= nd; ++i) run.m.flow.uv(i) = 0.1f + 0.3f * static_cast<float>(i % 5);
  threads::set_count(1);
  BTK_EXPONENTIAL(run.m);
  // The one-thread result is kept before the second run writes btk again.
  const Array2<float> one = run.m.sed.btk;
  threads::set_count(8);
  BTK_EXPONENTIAL(run.m);
  // The thread count is set outside the model, so a new run would not reset it.
  threads::set_count(1);
  for (int i = 1; i <= run.m.grid.ncells; ++i)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(run.m.sed.btk(i, k), one(i, k));
}

}  // namespace
}  // namespace hov
