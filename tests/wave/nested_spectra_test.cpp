// Nested boundary spectra: the combination of the nest points' spectra, the per-row
// factors and shifts of the seaward column, the turn from the parent grid, and the
// cycles of "nest.dat" with its reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/wave_projects.h"
#include "wave/nested_spectra.h"
#include "wave/spectrum_bins.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;

// A nested pass: nj rows of 10 m, depth `depth`, ndir bins over the frequencies 0.1 ..
// 0.3 Hz, nnest points whose spectra are spec_p(f, d) = value(p, f, d); point 1's is
// the step's spectrum.
struct NestPass : WaveFixture {
  NestPass(int nnest, int ndir, const std::function<float(int, int, int)>& value, int nj = 5, float depth = 20.0f) {
    grid(3, nj, depth);
    WaveState& w = m.wave;
    w.ibnd = 1;
    bins({0.1f, 0.2f, 0.3f}, ndir);
    w.nnest = nnest;
    for (Array1<float>* a : {&w.xnest, &w.ynest, &w.hnest, &w.enest, &w.dnest, &w.wspdnest, &w.fpknest, &w.wlevnest})
      a->assign(nnest + 2, 0.0f);
    w.nestspec.assign(w.nfreq, ndir, nnest, 0.0f);
    for (int d = 1; d <= ndir; ++d)
      for (int f = 1; f <= w.nfreq; ++f) {
        w.spec(f, d) = value(1, f, d);
        for (int p = 2; p <= nnest; ++p) w.nestspec(f, d, p) = value(p, f, d);
      }
    for (int p = 1; p <= nnest; ++p) {
      w.xnest(p) = 0.0f;
      w.ynest(p) = 10.0f * static_cast<float>(p);
    }
  }
};

// A narrow spectrum about bin `d0`: 1 in d0, 0.5 in its neighbours.
float narrow(int d0, int d) { return d == d0 ? 1.0f : (std::abs(d - d0) == 1 ? 0.5f : 0.0f); }

TEST(NestedSpectra, EqualPointsGiveTheirSpectrumAndNeutralFactors) {
  NestPass p(2, 35, [](int, int f, int d) { return static_cast<float>(f) * narrow(15, d); });
  ASSERT_TRUE(wave_spectrum_bins(p.m));
  const WaveState& w = p.m.wave;
  for (int k = 1; k <= 2; ++k) {
    EXPECT_FLOAT_EQ(w.enest(k), 1.0f);
    EXPECT_NEAR(w.dnest(k), 0.0f, 1e-6f);
  }
  for (int j = 1; j <= 5; ++j) {
    EXPECT_FLOAT_EQ(w.rowfac(j), 1.0f);
    EXPECT_NEAR(w.rowshift(j), 0.0f, 1e-6f);
  }
  EXPECT_FLOAT_EQ(w.spec(2, 15), 2.0f);  // the mean of two equal spectra (no cap at 15.6 m)
  EXPECT_FLOAT_EQ(w.spec(3, 14), 1.5f);
  // Equal azimuths: no turn, nothing printed.
  EXPECT_EQ(p.count("Child Grid"), 0);
}

TEST(NestedSpectra, PointEnergiesAndDirectionsRelativeToTheMean) {
  // Point 1 at bin 15, point 2 twice as strong at bin 21; no caps.
  NestPass p(2, 35, [](int pt, int, int d) { return pt == 1 ? narrow(15, d) : 2.0f * narrow(21, d); }, 5, 1.0f);
  const float hs_in = [&] {
    WaveState& w = p.m.wave;
    w.dth = 5.0f * w.deg2radw;
    w.nfw = 3;
    wave_bin_widths(w);
    std::vector<float> sum(36, 0.0f);
    float s = 0.0f;
    for (int d = 1; d <= 35; ++d)
      for (int f = 1; f <= 3; ++f) s += 0.5f * (narrow(15, d) + 2.0f * narrow(21, d)) * w.dfreq(f);
    return 4.0f * std::sqrt(w.dth * s);
  }();
  ASSERT_TRUE(wave_spectrum_bins(p.m));
  const WaveState& w = p.m.wave;
  EXPECT_FLOAT_EQ(w.enest(1), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(w.enest(2), 4.0f / 3.0f);
  // Directions in bins from the energy-weighted mean (sum of sines and cosines): the
  // stronger point lies nearer to it, and the two offsets span the 6 bins between them.
  EXPECT_LT(w.dnest(1), 0.0f);
  EXPECT_GT(w.dnest(2), 0.0f);
  EXPECT_NEAR(w.dnest(2) - w.dnest(1), 6.0f, 1e-4f);
  EXPECT_GT(-w.dnest(1), w.dnest(2));
  // No caps: hbmax 0 becomes the input height, which stays (the grid is 1 m deep).
  EXPECT_NEAR(w.hsin / hs_in, 1.0f, 1e-5f);
  EXPECT_GT(w.hsin, 0.78f);
}

TEST(NestedSpectra, RowsAtThePointsTakeTheirFactors) {
  for (float az : {0.0f, 30.0f, 90.0f}) {
    SCOPED_TRACE(az);
    WaveFixture f;
    f.grid(3, 25);
    WaveState& w = f.m.wave;
    w.xorig = 1000.0f;
    w.yorig = 2000.0f;
    w.azimuth = az;
    w.azsin = std::sin(az * w.deg2radw);
    w.azcos = std::cos(az * w.deg2radw);
    w.nnest = 3;
    for (Array1<float>* a : {&w.xnest, &w.ynest, &w.enest, &w.dnest}) a->assign(5, 0.0f);
    const int rows[] = {2, 10, 20};
    const float fac[] = {0.5f, 1.2f, 1.3f}, shift[] = {-1.0f, 0.5f, 2.0f};
    for (int p = 1; p <= 3; ++p) {
      // Row j lies (j - 1) 10 m from the origin along the grid's y axis.
      const float s = 10.0f * static_cast<float>(rows[p - 1] - 1);
      w.xnest(p) = w.xorig - s * w.azsin;
      w.ynest(p) = w.yorig + s * w.azcos;
      w.enest(p) = fac[p - 1];
      w.dnest(p) = shift[p - 1];
    }
    nest_row_factors(w);
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(w.rowfac(rows[p - 1]), fac[p - 1]) << p;
      EXPECT_EQ(w.rowshift(rows[p - 1]), shift[p - 1]) << p;
    }
    // The ends take their nearest point; row 1 is the origin's end.
    EXPECT_EQ(w.enest(4), 0.5f);
    EXPECT_EQ(w.enest(5), 1.3f);
    EXPECT_EQ(w.rowfac(1), 0.5f);
    // A row between two points lies between their factors.
    EXPECT_GT(w.rowfac(6), 0.5f);
    EXPECT_LT(w.rowfac(6), 1.2f);
  }
}

TEST(NestedSpectra, TurnByWholeAndFractionalBins) {
  Array2<float> s(kMaxWaveBins, kMaxWaveBins, 0.0f);
  auto load = [&] {
    for (int d = 1; d <= 10; ++d) s(1, d) = static_cast<float>(d);
  };
  // 2.5 bins: a move of 2 (9 and 10 pile up in bin 10), then half to the next bin (half
  // of bin 10 leaves the range).
  load();
  turn_spectrum_bins(s, 1, 1, 10, 2.5f);
  const float up[] = {0, 0, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 17};
  for (int d = 1; d <= 10; ++d) EXPECT_FLOAT_EQ(s(1, d), up[d - 1]) << d;
  // -2.5 bins: 1, 2 and 3 pile up in bin 1, then half to the bin below (half of bin 1 leaves).
  load();
  turn_spectrum_bins(s, 1, 1, 10, -2.5f);
  const float down[] = {5.0f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 5, 0, 0};
  for (int d = 1; d <= 10; ++d) EXPECT_FLOAT_EQ(s(1, d), down[d - 1]) << d;
  // Below 0.01 nothing moves.
  load();
  turn_spectrum_bins(s, 1, 1, 10, 0.009f);
  for (int d = 1; d <= 10; ++d) EXPECT_EQ(s(1, d), static_cast<float>(d));
}

TEST(NestedSpectra, ParentAzimuthTurnsTheSpectrum) {
  NestPass p(1, 35, [](int, int, int d) { return narrow(15, d); });
  WaveState& w = p.m.wave;
  w.aznest = 15.0f;
  w.wdir = 10.0f;
  ASSERT_TRUE(wave_spectrum_bins(p.m));
  EXPECT_EQ(p.count(" \n Child Grid total rotation bin(s) = 3\n \n"), 1) << p.console();
  for (int d = 1; d <= 35; ++d) EXPECT_FLOAT_EQ(w.spec(1, d), narrow(18, d)) << d;
  EXPECT_FLOAT_EQ(w.wdir, 25.0f);
}

// A nested project of ibnd 1 with "nest.dat" of the given cycles (two points each;
// cycle c stamped 10 + c) and, when given, "nest1.dat".
std::string nest_cycles(int n) {
  std::string s = "2 2 2 0.0\n0.1 0.2\n";
  for (int c = 1; c <= n; ++c)
    for (int p = 1; p <= 2; ++p)
      s += std::to_string(10 + c) + " 0.0 0.0 0.0 0.0 0.0 " + std::to_string(10 * p) + "\n1 2\n3 4\n";
  return s;
}

TEST(NestedSpectra, NestFileCyclesAndReset) {
  struct Case {
    std::string nest;
    const char* nest1;
    const char* expected;  // on the console
    bool message;          // ends with "end of file encountered reading boundary spectrum"
  };
  const Case cases[] = {
      {nest_cycles(2), " 1\n", " Wave Input Index = 12\n", false},  // cycle 2 after one skipped
      {nest_cycles(2), " 5\n", " \n *** Reset Input Spectrum to No. 2\n \n Wave Input Index = 12\n", false},
      {nest_cycles(0), nullptr, "", true},  // header only
  };
  for (const Case& c : cases) {
    WaveFixture f;
    write_wave_project(f.dir.path(), test::WaveProject().options_file(std::string("1 0 0 0 0 1\n")));
    test::write_text(f.dir.file("nest.dat"), c.nest);
    if (c.nest1) test::write_text(f.dir.file("nest1.dat"), c.nest1);
    f.take_sim();
    HOV_WAVE(f.m, f.wave_call());
    SCOPED_TRACE(c.nest1 ? c.nest1 : "(none)");
    EXPECT_NE(f.console().find(c.expected), std::string::npos) << f.console();
    EXPECT_EQ(f.count(" end of file encountered reading boundary spectrum\n"), c.message ? 1 : 0) << f.console();
    EXPECT_EQ(f.count("Wave Input Index"), c.message ? 0 : 1) << f.console();
    EXPECT_EQ(f.count("Reset Input Spectrum"), std::string(c.expected).find("Reset") != std::string::npos ? 1 : 0);
  }
}

// Depth text of a grid of ni x nj cells of 10 m (rows written from nj down), depth(i, j).
std::string depth_text(int ni, int nj, const std::function<double(int, int)>& depth) {
  std::string s = std::to_string(ni) + " " + std::to_string(nj) + " 10\n";
  char buf[32];
  for (int j = nj; j >= 1; --j)
    for (int i = 1; i <= ni; ++i) {
      std::snprintf(buf, sizeof buf, "%.3f", depth(i, j));
      s += std::string(buf) + (i % 10 == 0 || i == ni ? "\n" : " ");
    }
  return s;
}

// A parent run writes "nest.out" at the points of its column 20 (rows 2, 4, .. 12); a
// child grid whose seaward column lies on that line (origin at the points' x, rows
// at their y, equal azimuths) reads it as "nest.dat" and starts from the parent's
// heights there.
TEST(NestedSpectra, ChildGridStartsFromItsParentsHeights) {
  // A beach 12 m to 6 m deep over 30 columns, shallower towards the higher rows: the
  // heights along the nest line differ from row to row.
  const auto depth = [](int i, int j) { return 12.0 - 0.2 * (i - 1) - 0.25 * (j - 1); };
  // Five frequencies of equal density, cos^20 spreading about the march axis, Hs 1.5 m.
  std::string eng = "5 35\n0.08 0.10 0.12 0.14 0.16\n1 0.0 0.0 0.0 0.0\n";
  std::vector<double> dirs(36);
  double norm = 0.0;
  const double dth = M_PI / 36.0;
  for (int d = 1; d <= 35; ++d) norm += (dirs[d] = std::pow(std::cos(d * dth - M_PI / 2.0), 20.0)) * dth;
  const double dens = 1.5 * 1.5 / 16.0 / (5 * 0.02);
  char buf[32];
  for (int f = 1; f <= 5; ++f)
    for (int d = 1; d <= 35; ++d) {
      std::snprintf(buf, sizeof buf, "%.6f", dens * dirs[d] / norm);
      eng += std::string(buf) + (d % 7 == 0 ? "\n" : " ");
    }
  std::string nest_cells = "6\n";
  for (int j = 2; j <= 12; j += 2) nest_cells += "20 " + std::to_string(j) + "\n";

  WaveFixture parent;
  write_wave_project(parent.dir.path(), test::WaveProject()
                                            .options_file("1 0 0 0 0 0\n" + nest_cells)
                                            .depth_file(depth_text(30, 12, depth))
                                            .spectrum_file(eng));
  parent.take_sim();
  HOV_WAVE(parent.m, parent.wave_call());
  const std::string nest_out = test::read_text(parent.dir.file("nest.out"));
  ASSERT_FALSE(nest_out.empty()) << parent.console();

  WaveFixture child;
  write_wave_project(child.dir.path(),
                     test::WaveProject()
                         .sim_file(test::sim_header("HOV", 195.0, 5.0, 0.0) + test::sim_key_line("OPTS", "case.std") +
                                   test::sim_key_line("DEP", "case.dep") + test::sim_key_line("SPEC", "case.eng"))
                         .options_file(std::string("1 0 0 0 0 1\n"))
                         .depth_file(depth_text(11, 12, [&](int i, int j) { return depth(i + 19, j); })));
  test::write_text(child.dir.file("nest.dat"), nest_out);
  child.take_sim();
  HOV_WAVE(child.m, child.wave_call());
  ASSERT_TRUE(child.m.wave.lnest);
  const WaveState& p = parent.m.wave;
  const WaveState& c = child.m.wave;
  float lo = 1e9f, hi = 0.0f;
  for (int j = 2; j <= 12; j += 2) {
    const float hp = p.wheight(20, j);
    lo = std::min(lo, hp);
    hi = std::max(hi, hp);
    EXPECT_NEAR(c.wheight(1, j) / hp, 1.0f, 0.03f) << "row " << j << "\n" << child.console();
  }
  EXPECT_GT(hi / lo, 1.02f);  // the heights along the line do differ
}

}  // namespace
}  // namespace hov
