// Size classes, log-normal fractions, percentiles and fall velocities against
// known answers (sizes in mm unless stated).
#include "sediment/grain_sizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "core/hydro_cards.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/sediment_cards.h"
#include "support/expect_stop.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

// Checks the sediment grain-size kernels from class limits through to fall velocities. Size limits
// and diameters are built first, bed fractions are spread over those classes from a log-normal
// curve, and SEDPERCENT reads percentiles back from the surface fractions, so one test closes the
// loop from d50 to fractions and back. The kernels share the sed state of a Model: nsed, the size
// inputs and the array extents are set before the calls, and dlimlog is filled from dlim before
// SEDPERCENT. The helper here turns a zero-based vector into a one-based array.
Array1<float> list(const std::vector<float>& v) {
  Array1<float> a(static_cast<std::ptrdiff_t>(v.size()));
  for (std::size_t k = 0; k < v.size(); ++k) a(static_cast<std::ptrdiff_t>(k) + 1) = v[k];
  return a;
}

// A Model with n active cells (and two ghost cells), defaults set; kernels run
// on three threads.
struct Cells {
  // The directory and both streams are declared before m, so they are destroyed after it and
  // outlive the console and the diagnostics path set up from them.
  test::TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Model m;
  // This initializer runs before the constructor body sets three threads, so it holds the count
  // the destructor puts back for later tests.
  int threads_before = threads::max_threads();
  explicit Cells(int n) {
    threads::set_count(3);
    m.io.con = Console(in, out);
    m.io.diag.set_path(dir.file("HOV_DIAG.txt"));
    HYDRO_DEFAULTS(m);
    SED_DEFAULTS(m);
    // Set after the defaults so that these counts stand. The ghosts are cells n+1 and n+2, which
    // is why per-cell arrays in the tests have n+2 entries.
    m.grid.ncells = n;
    m.grid.ncellsD = n + 2;
  }
  ~Cells() { threads::set_count(threads_before); }
};

TEST(GrainSizes, ClassLimitsAndDiametersAreInverse) {
  Array1<float> dlim, diam;
  class_limits(list({1, 4, 16}), dlim);
  ASSERT_EQ(dlim.size(), 4);
  // Inner limits are geometric means of neighbouring diameters, sqrt(1*4) = 2 and sqrt(4*16) = 8.
  // The outer ones mirror them about the end diameters: 1*1/2 = 0.5 and 16*16/8 = 32.
  const float expected[] = {0.5f, 2.0f, 8.0f, 32.0f};
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(dlim(k), expected[k - 1]);
  class_diameters(dlim, diam);
  ASSERT_EQ(diam.size(), 3);
  EXPECT_FLOAT_EQ(diam(1), 1.0f);
  EXPECT_FLOAT_EQ(diam(2), 4.0f);
  EXPECT_FLOAT_EQ(diam(3), 16.0f);
  // One class keeps the geometric-mean invariant.
  class_limits(list({0.3f}), dlim);
  EXPECT_FLOAT_EQ(dlim(1) * dlim(2), 0.09f);
  EXPECT_LT(dlim(1), 0.3f);
}

TEST(GrainSizes, SizeClassesFromTheMediansOfTheCells) {
  {
    Cells c(6);
    auto& s = c.m.sed;
    s.d50.assign(8, 0.2f);
    s.nsed = 5;
    SIZECLASS_FROM_D50(c.m);
    CLASS_DIAMETERS(c.m);
    // The diameters grow by a constant ratio of about 1.682. The outer limits lie half a step
    // beyond the end classes, a factor sqrt(1.682) = 1.297: 0.0574/1.297 = 0.0442 and 0.4593*1.297
    // = 0.5957.
    const float diam[] = {0.0574f, 0.0965f, 0.1623f, 0.2730f, 0.4593f};
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(s.diam(k), diam[k - 1], 1e-4f) << k;
    EXPECT_NEAR(s.dlim(1), 0.0442f, 1e-4f);
    EXPECT_NEAR(s.dlim(6), 0.5957f, 1e-4f);
  }
  {
    Cells c(10);
    auto& s = c.m.sed;
    s.d50.assign(12, 5.0f);  // ghost cells are not looked at
    for (int i = 1; i <= 10; ++i) s.d50(i) = 0.1f * static_cast<float>(i);
    s.nsed = 8;
    SIZECLASS_FROM_D50(c.m);
    CLASS_DIAMETERS(c.m);
    EXPECT_NEAR(s.diam(1), 0.05f, 1e-5f);  // the 0.1 % size is raised to 0.05
    // From 0.05 to 2.2965 in seven steps the ratio is 1.728, so the lowest limit is
    // 0.05/sqrt(1.728) = 0.0380. It follows the raised diameter and may itself lie below 0.05.
    EXPECT_NEAR(s.dlim(1), 0.0380f, 1e-4f);
    EXPECT_NEAR(s.diam(8), 2.2965f, 1e-3f);
  }
}

TEST(GrainSizes, PercentilesFromSurfaceFractions) {
  Cells c(2);
  auto& s = c.m.sed;
  s.nsed = 3;
  s.dlim = list({1, 2, 4, 8});
  s.dlimlog.assign(4);
  for (int k = 1; k <= 4; ++k) s.dlimlog(k) = std::log(s.dlim(k));
  s.pbk.assign(4, 3, 2, 0.0f);
  const float frac[] = {0.2f, 0.3f, 0.5f};
  for (int k = 1; k <= 3; ++k) s.pbk(1, k, 1) = frac[k - 1];
  s.pbk(2, 1, 1) = 0.1f;  // cell 2: the sum never reaches 0.35
  s.pbk(2, 1, 2) = 1.0f;  // a deeper layer is not used
  for (auto* a : {&s.d35, &s.d50, &s.d90}) a->assign(4, -1.0f);
  SEDPERCENT(c.m);
  // The cumulative fractions at the limits 1, 2, 4, 8 are 0, 0.2, 0.5, 1, and sizes are
  // interpolated in their logarithm. For d35, (0.35-0.2)/0.3 = 0.5 gives 2*2^0.5 = 2.828; d50
  // falls on the limit 4; for d90, (0.9-0.5)/0.5 = 0.8 gives 4*2^0.8 = 6.964.
  EXPECT_NEAR(s.d35(1), 2.8284271f, 1e-5f);
  EXPECT_NEAR(s.d50(1), 4.0f, 1e-5f);
  EXPECT_NEAR(s.d90(1), 6.9644045f, 1e-5f);
  for (auto* a : {&s.d35, &s.d50, &s.d90}) {
    EXPECT_FLOAT_EQ((*a)(2), 8.0f);   // the top limit
    EXPECT_FLOAT_EQ((*a)(3), -1.0f);  // ghost cells untouched
  }
}

TEST(GrainSizes, LognormalBedGivesBackItsPercentiles) {
  struct Case {
    int nsed;
    float sigmag;
  };
  // Few and many classes, narrow and wide spreads: the classes must cover enough of the curve for
  // the percentiles to survive the round trip.
  for (const Case cs : {Case{5, 1.5f}, Case{8, 1.5f}, Case{8, 2.0f}, Case{20, 2.0f}}) {
    SCOPED_TRACE(cs.nsed);
    Cells c(3);
    auto& s = c.m.sed;
    s.nsed = cs.nsed;
    s.sigmag = cs.sigmag;
    s.d50.assign(5, 0.2f);
    s.pbk.assign(5, s.nsed, 3, 0.0f);
    SIZECLASS_FROM_D50(c.m);
    CLASS_DIAMETERS(c.m);
    BEDFRAC_D50_SIGMA(c.m);
    s.dlimlog.assign(s.nsed + 1);
    for (int k = 1; k <= s.nsed + 1; ++k) s.dlimlog(k) = std::log(s.dlim(k));
    s.d35.assign(5);
    s.d90.assign(5);
    // Overwrites the d50 that the fractions were made from, so the checks below compare recovered
    // values, not the input.
    SEDPERCENT(c.m);
    // Log-normal percentiles: d50 exp(z sigma), z(0.35) = -0.38532, z(0.9) = 1.28155.
    const float sl = std::log(cs.sigmag);
    // The tolerances, 2 % for d50 and 5 % for the others, leave room for interpolating inside
    // finite classes. With sigmag 2 the targets are 0.2*0.766 = 0.153 for d35 and 0.2*2.431 =
    // 0.486 for d90.
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(s.d50(i), 0.2f, 0.02f * 0.2f);
      EXPECT_NEAR(s.d35(i), 0.2f * std::exp(-0.38532f * sl), 0.05f * 0.2f * std::exp(-0.38532f * sl));
      EXPECT_NEAR(s.d90(i), 0.2f * std::exp(1.28155f * sl), 0.05f * 0.2f * std::exp(1.28155f * sl));
      for (int l = 1; l <= 3; ++l) {
        float sum = 0.0f;
        for (int k = 1; k <= s.nsed; ++k) sum += s.pbk(i, k, l);
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        // The fractions of a class must be the same in every layer, since one median per cell
        // describes the whole column.
        EXPECT_FLOAT_EQ(s.pbk(i, 2, l), s.pbk(i, 2, 1));
      }
    }
  }
}

TEST(GrainSizes, LognormalFamilyEdgeCases) {
  Cells c(2);
  auto& s = c.m.sed;
  s.nsed = 4;
  s.diam = list({0.1f, 0.2f, 0.4f, 0.8f});
  class_limits(s.diam, s.dlim);
  s.pbk.assign(4, 4, 2, 0.0f);
  s.d50 = list({0.2f, 1000.0f, 0, 0});  // cell 2 lies far from every class
  s.d35 = list({0.3f, 0.3f, 0, 0});
  s.d90 = list({0.15f, 0.15f, 0, 0});  // d90 < d35: a negative sigma
  BEDFRAC_D35_D50_D90(c.m);
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(s.pbk(i, k, 2), 0.25f);
  // Equal fractions are 1/4 for four classes. The fallback is reported per cell and the run goes
  // on, unlike the zero spread further down.
  EXPECT_EQ(c.out.str(),
            " WARNING: D90 is below D35 in cell 1: equal fractions are used\n"
            " WARNING: D90 is below D35 in cell 2: equal fractions are used\n");
  // Now a valid spread, a factor of 2 to either side of the median. Class 2 spans 0.141 to 0.283
  // around that median and class 4 starts at 0.566, so class 2 must hold more.
  s.d50 = list({0.2f, 0.2f, 0, 0});
  s.d16 = list({0.1f, 0.1f, 0, 0});
  s.d84 = list({0.4f, 0.4f, 0, 0});
  BEDFRAC_D16_D50_D84(c.m);
  EXPECT_GT(s.pbk(1, 2, 1), s.pbk(1, 4, 1));
  EXPECT_FLOAT_EQ(s.pbk(1, 3, 2), s.pbk(1, 3, 1));
  // A zero spread stops the run naming the cell.
  s.d84(2) = 0.1f;
  const RunStop stop = test::expect_stop([&] { BEDFRAC_D16_D50_D84(c.m); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_NE(c.out.str().find(" ERROR: D84 equals D16 in cell 2: the spread of the grain sizes is zero\n"),
            std::string::npos);
}

TEST(GrainSizes, NegativeSpreadsAreCountedAfterTenCells) {
  Cells c(13);
  auto& s = c.m.sed;
  s.nsed = 2;
  s.diam = list({0.1f, 0.2f});
  class_limits(s.diam, s.dlim);
  s.pbk.assign(15, 2, 1, 0.0f);
  s.d50.assign(15, 0.15f);
  s.d16.assign(15, 0.3f);
  s.d84.assign(15, 0.1f);
  BEDFRAC_D16_D50_D84(c.m);
  std::string expected;
  // Ten cells are named and the other 13 - 10 = 3 are counted in one line. The exact comparison
  // also demands cell order, although the kernels run on three threads.
  for (int i = 1; i <= 10; ++i)
    expected += " WARNING: D84 is below D16 in cell " + std::to_string(i) + ": equal fractions are used\n";
  expected += " WARNING: D84 is below D16 in 3 more cells: equal fractions are used\n";
  EXPECT_EQ(c.out.str(), expected);
  // A cell past the tenth loses its own warning but still gets the equal fractions, 1/2 for two
  // classes.
  EXPECT_FLOAT_EQ(s.pbk(13, 2, 1), 0.5f);
}

TEST(GrainSizes, FallVelocitiesOfQuartz) {
  Cells c(1);
  c.m.flow.viskin = 1e-6f;
  c.m.flow.rhow = 1000.0f;
  const float sgsub = 2650.0f / 1000.0f - 1.0f;
  const Array1<float> d = list({0.0001f, 0.0002f, 0.0005f, 0.001f});
  Array1<float> dstar(4), soulsby(4), wu(4);
  // D* = d*(1.65*9.81/1e-12)^(1/3) = 25296*d with d in metres, so 0.0001 m gives 2.530.
  const float dstar_expected[] = {2.530f, 5.059f, 12.648f, 25.296f};
  for (int j = 1; j <= 4; ++j) {
    dstar(j) = dimensionless_grain_size(d(j), sgsub, 9.81f, 1e-6f);
    EXPECT_NEAR(dstar(j), dstar_expected[j - 1], 1e-3f);
  }
  FALLVEL_SOULSBY(c.m, 4, d, dstar, soulsby);
  // Called before FALLVEL_WU, and the exponent wwexpn is checked at the end.
  FALLVEL_WU_COEF(c.m);
  FALLVEL_WU(c.m, 4, d, dstar, wu);
  // In mm/s, from nu/d*(sqrt(10.36^2 + 1.049 D*^3) - 10.36). For 0.1 mm, D*^3 = 16.19 and the
  // bracket is 0.789, which times 0.01 m/s gives 7.89 mm/s.
  const float soulsby_mm[] = {7.89f, 26.17f, 73.72f, 120.36f};
  const float wu_mm[] = {5.98f, 20.01f, 65.13f, 118.80f};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_NEAR(1000.0f * soulsby(j), soulsby_mm[j - 1], 0.01f) << j;
    EXPECT_NEAR(1000.0f * wu(j), wu_mm[j - 1], 0.01f) << j;
  }
  EXPECT_NEAR(c.m.sed.wwexpn, 1.33f, 1e-6f);
}

}  // namespace
}  // namespace hov
