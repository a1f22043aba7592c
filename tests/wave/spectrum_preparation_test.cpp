// The spectrum of a pass prepared for the march: bins and input height, the cap, calm
// input and calm steps, the frequency regrouping and the march's start values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "wave/frequency_regrouping.h"
#include "wave/march_setup.h"
#include "wave/spectrum_bins.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;

std::vector<float> uniform_freqs(int n, double f1, double df) {
  std::vector<float> v;
  // As read from a file: the nearest 32-bit real to each value.
  for (int k = 0; k < n; ++k) v.push_back(static_cast<float>(f1 + df * k));
  return v;
}

// Fills spec(f, d) = value(freq(f), d) for the file's bins.
void fill_spec(WaveState& w, const std::function<double(double, int)>& value) {
  for (int d = 1; d <= w.ndir; ++d)
    for (int f = 1; f <= w.nfreq; ++f) w.spec(f, d) = static_cast<float>(value(w.freq(f), d));
}

// JONSWAP (gamma 3.3) of peak period tp, scaled so that 4 sqrt(m0) = hs over 0..3 Hz.
std::function<double(double)> jonswap(double hs, double tp) {
  const double fp = 1.0 / tp;
  const auto shape = [fp](double f) {
    if (f <= 0.0) return 0.0;
    const double sigma = f <= fp ? 0.07 : 0.09;
    const double r = std::exp(-(f - fp) * (f - fp) / (2.0 * sigma * sigma * fp * fp));
    return std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) * std::pow(3.3, r);
  };
  double m0 = 0.0;
  const double df = 1e-4;
  for (double f = df; f < 3.0; f += df) m0 += shape(f) * df;
  const double scale = (hs / 4.0) * (hs / 4.0) / m0;
  return [shape, scale](double f) { return scale * shape(f); };
}

TEST(SpectrumBins, JonswapInputHeightAndBinDirections) {
  for (int iview : {0, 1}) {
    WaveFixture f;
    f.grid(3, 3, 20.0f);
    WaveState& w = f.m.wave;
    w.iview = iview;
    f.bins(uniform_freqs(30, 0.04, 0.31 / 29.0), 35);
    ASSERT_NEAR(w.freq(30), 0.35f, 1e-6f);
    // cos^2s spreading (s = 10) about the march axis, normalised over the bins.
    const double dth = (iview == 1 ? M_PI / 35.0 : M_PI / 36.0);
    const double offset = M_PI / 2.0 + (iview == 1 ? dth / 2.0 : 0.0);
    std::vector<double> spread(36);
    double norm = 0.0;
    for (int d = 1; d <= 35; ++d) norm += (spread[d] = std::pow(std::cos(d * dth - offset), 20.0)) * dth;
    const auto s = jonswap(2.0, 10.0);
    fill_spec(w, [&](double fr, int d) { return s(fr) * spread[d] / norm; });
    EXPECT_TRUE(wave_spectrum_bins(f.m)) << iview;
    EXPECT_NEAR(w.hsin, 2.0f, 0.04f) << iview;  // 1.988 by hand
    EXPECT_NEAR(w.dth, dth, 1e-6) << iview;     // 5 degrees, or 180/35 with two passes
    for (int d : {1, 18, 35}) EXPECT_NEAR(w.angd(d), d * dth - offset, 1e-5) << iview << " " << d;
    EXPECT_NEAR(w.cosd(18), std::cos(18 * dth - offset), 1e-6);
    EXPECT_NEAR(w.sind(1), std::sin(dth - offset), 1e-6);
    // The peak: bin 18, on the march axis in both layouts.
    EXPECT_EQ(w.thpk, w.angd(18));
    EXPECT_NEAR(w.angd(18), 0.0f, 1e-6f);
    EXPECT_NE(f.console().find(" Original 4*sqrt(E) : "), std::string::npos);
  }
}

TEST(SpectrumBins, InputHeightIsCappedAtTheSeawardDepth) {
  WaveFixture f;
  WaveState& w = f.m.wave;
  w.names.etafile = f.dir.file("no-levels.in");
  // Seaward column 2.5 m deep (the depth falls by 0.5 m per column).
  std::istringstream dep(test::wave_depth_text(4, 3, 10.0, {}, 2.5, -0.5));
  RecordReader in(dep, "case.dep");
  wave_constants(w);
  WAVE_DEPTH_GRID(f.m, in);
  EXPECT_FLOAT_EQ(w.hbmax, 0.78f * 2.5f);
  f.bins({0.1f, 0.2f}, 3);
  // Uniform spec c: hsin = 4 sqrt(dth 6 c 0.1) = 3 m.
  const double c = 0.75 * 0.75 / (M_PI / 4.0 * 0.6);
  fill_spec(w, [&](double, int) { return c; });
  w.dth = static_cast<float>(M_PI / 4.0);
  wave_bin_widths(w);
  const float h0 = wave_input_height(w, 1, 3);
  ASSERT_NEAR(h0, 3.0f, 1e-5f);
  wave_spectrum_bins(f.m);
  EXPECT_FLOAT_EQ(w.hsin, 1.95f);
  EXPECT_NEAR(w.spec(2, 3), c * (1.95 / h0) * (1.95 / h0), 1e-6 * c);
  EXPECT_NE(f.console().find(" Original 4*sqrt(E) : 1.95 m\n"), std::string::npos) << f.console();
}

TEST(SpectrumBins, CalmInputWithWindStartsTheWindSeaAtPointOneHertz) {
  struct Case {
    std::vector<float> freqs;
    int nfw;
    std::vector<float> first;
  };
  const Case cases[] = {
      {uniform_freqs(26, 0.05, 0.01), 21, {0.1f, 0.11f, 0.12f}},                 // five lower entries dropped
      {{0.05f, 0.07f, 0.09f, 0.11f, 0.13f, 0.15f}, 4, {0.1f, 0.11f, 0.13f, 0.15f}}, // 0.1 put in front
  };
  for (const Case& c : cases) {
    WaveFixture f;
    f.grid(3, 3);
    WaveState& w = f.m.wave;
    f.bins(c.freqs, 5);
    w.wspd = 5.0f;
    EXPECT_TRUE(wave_spectrum_bins(f.m));
    EXPECT_EQ(w.nfw, c.nfw);
    for (std::size_t k = 0; k < c.first.size(); ++k) EXPECT_EQ(w.freqw(static_cast<int>(k) + 1), c.first[k]) << k;
    EXPECT_NEAR(w.dfreq(2), 0.5f * (w.freqw(3) - w.freqw(1)), 1e-7f);
  }
}

TEST(SpectrumBins, WindFloorSeedAndCalmPeakFrequency) {
  // A light wind over calm input blows at 4 m/s; 0.005 and 4.0 m/s stay.
  for (const auto& [given, expected] : {std::pair{2.5f, 4.0f}, {0.005f, 0.005f}, {4.0f, 4.0f}}) {
    WaveFixture f;
    f.grid(3, 3);
    f.bins(uniform_freqs(6, 0.1, 0.05), 5);
    f.m.wave.wspd = given;
    f.m.wave.fpk = 0.2f;
    wave_spectrum_bins(f.m);
    EXPECT_FLOAT_EQ(f.m.wave.wspd, expected) << given;
    EXPECT_FLOAT_EQ(f.m.wave.fpk, 0.04f);  // calm input: the peak frequency given is dropped
  }
  // A spectrum of zeros with 10 m/s wind: 1e-4 at the first frequency above 0.36 Hz, middle bin.
  WaveFixture f;
  f.grid(3, 3);
  WaveState& w = f.m.wave;
  f.bins(uniform_freqs(9, 0.1, 0.05), 5);
  w.wspd = 10.0f;
  wave_spectrum_bins(f.m);
  for (int d = 1; d <= 5; ++d)
    for (int k = 1; k <= w.nfw; ++k)
      EXPECT_EQ(w.spec(k, d), k == 7 && d == 3 ? 1e-4f : 0.0f) << k << " " << d;
  EXPECT_FLOAT_EQ(w.freqw(7), 0.4f);
}

TEST(SpectrumBins, WindlessSmallInputIsCalmOnlyOverDeepGrids) {
  for (const auto& [depth, calm] : {std::pair{3.5f, true}, {2.9f, false}}) {
    WaveFixture f;
    f.grid(3, 4, depth);
    WaveState& w = f.m.wave;
    f.bins({0.1f, 0.2f}, 3);
    const double c = (0.03 / 4.0) * (0.03 / 4.0) / (M_PI / 4.0 * 0.6);  // hsin 0.03 m
    fill_spec(w, [&](double, int) { return c; });
    w.wlev = 0.25f;
    EXPECT_EQ(wave_spectrum_bins(f.m), !calm) << depth;
    EXPECT_NEAR(w.hsin, 0.03f, 1e-6f);
    EXPECT_EQ(f.count("Average wave height = "), calm ? 3 : 0) << f.console();
    if (!calm) continue;
    EXPECT_NE(f.console().find(" Column 2 Average wave height =     0.0100\n"), std::string::npos) << f.console();
    EXPECT_EQ(w.nim, 3);
    EXPECT_EQ(w.njm, 4);
    EXPECT_FLOAT_EQ(w.dwt(2, 3), depth + 0.25f);
    EXPECT_FLOAT_EQ(w.qwork(3, 4), 0.01f);
    EXPECT_FLOAT_EQ(w.wperiod(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(w.tsave(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(w.wdirec(2, 2), 0.0f);
  }
}

// The regrouping on a hand-made pass: the bins given, dth 10 degrees, two direction
// bins (the second half the first), e1d shape e(k) over the frequencies.
struct Regroup : WaveFixture {
  Regroup(const std::vector<float>& freqs, const std::function<float(int)>& e, float wspd = 0.0f,
          float second = 0.5f) {
    grid(3, 3);
    bins(freqs, 2);
    WaveState& w = m.wave;
    w.dth = static_cast<float>(M_PI / 18.0);
    w.wspd = wspd;
    w.fpk = 0.0f;
    for (int k = 1; k <= w.nfw; ++k) {
      w.spec(k, 1) = e(k);
      w.spec(k, 2) = second * e(k);
    }
    wave_bin_widths(w);
    w.hsin = wave_input_height(w, 1, 2);
    h_in = w.hsin;
  }
  float h_in = 0.0f;
};

float peaked(int k, int kpk) { return 1.0f - 0.08f * static_cast<float>(std::abs(k - kpk)); }

TEST(FrequencyRegrouping, GroupsOfThreeKeepTheEnergy) {
  // Uniform spacing: 20 bins 0.05 + 0.01 k, all above 5 % of a peak at bin 9.
  Regroup r(uniform_freqs(20, 0.05, 0.01), [](int k) { return peaked(k, 9); });
  WaveState& w = r.m.wave;
  wave_frequency_regroup(r.m);
  EXPECT_EQ(w.nfw, 6);
  const float centres[] = {0.07f, 0.10f, 0.13f, 0.16f, 0.19f, 0.22f};
  for (int g = 1; g <= 6; ++g) EXPECT_NEAR(w.freqw(g), centres[g - 1], 1e-6f) << g;
  EXPECT_NEAR(w.hsin, r.h_in, 1e-4f * r.h_in);
  EXPECT_NE(r.console().find(" NO CHANGE OF INPUT SPECTRUM\n"), std::string::npos);
  EXPECT_NE(r.console().find(" New group total frequency bin = 6\n"), std::string::npos);
  EXPECT_NE(r.console().find(" New Peak Index= 3 0.13\n"), std::string::npos) << r.console();
  EXPECT_FLOAT_EQ(w.fpk, 0.13f);  // peak frequency 0 takes the peak bin's
  EXPECT_FLOAT_EQ(w.wdir, 0.0f);

  // Geometric spacing, ratio 1.05.
  std::vector<float> geo;
  for (int k = 0; k < 20; ++k) geo.push_back(0.05f * static_cast<float>(std::pow(1.05, k)));
  Regroup g(geo, [](int k) { return peaked(k, 9); });
  wave_frequency_regroup(g.m);
  EXPECT_EQ(g.m.wave.nfw, 6);
  EXPECT_NEAR(g.m.wave.hsin, g.h_in, 0.005f * g.h_in);
}

TEST(FrequencyRegrouping, SeventeenBinsAreNotGroupedEighteenGiveSix) {
  for (const auto& [n, after] : {std::pair{17, 17}, {18, 6}}) {
    for (int kpk : {7, 8, 9}) {
      Regroup r(uniform_freqs(n, 0.05, 0.01), [kpk](int k) { return peaked(k, kpk); });
      wave_frequency_regroup(r.m);
      EXPECT_EQ(r.m.wave.nfw, after) << n << " " << kpk;
    }
  }
}

TEST(FrequencyRegrouping, WeakTailsFoldIntoThePeak) {
  // 9 bins, peak 1.0 at bin 5, the others 0.5 except the lowest two.
  struct Case {
    float e1, e2;
    int nfw;
    float first;
  };
  for (const Case& c : {Case{0.05f, 0.5f, 8, 0.11f}, Case{0.0501f, 0.01f, 9, 0.10f}}) {
    Regroup r(
        uniform_freqs(9, 0.1, 0.01), [&](int k) { return k == 5 ? 1.0f : k == 1 ? c.e1 : k == 2 ? c.e2 : 0.5f; },
        0.0f, 0.0f);
    WaveState& w = r.m.wave;
    const float dth = w.dth;
    wave_frequency_regroup(r.m);
    EXPECT_EQ(w.nfw, c.nfw) << c.e1;
    EXPECT_FLOAT_EQ(w.freqw(1), c.first) << c.e1;
    if (c.nfw == 8) {
      // The folded bin joins the peak (now bin 4) with the weight of equal widths.
      EXPECT_NEAR(w.spec(4, 1), dth * (1.0f + 0.05f) * 0.01f, 1e-7f);
      EXPECT_NE(r.console().find(" Renew frequency bin = 8\n"), std::string::npos) << r.console();
      EXPECT_NE(r.console().find(" New Peak Index= 4 0.14\n"), std::string::npos) << r.console();
    } else {
      EXPECT_NE(r.console().find(" NO CHANGE OF INPUT SPECTRUM\n"), std::string::npos) << r.console();
    }
    EXPECT_NEAR(w.hsin, r.h_in, 1e-5f * r.h_in);
  }
}

TEST(FrequencyRegrouping, WindAddsTailBins) {
  // 10 m/s: one bin above the highest with half its energy.
  {
    Regroup r(uniform_freqs(10, 0.1, 0.01), [](int k) { return peaked(k, 5); }, 10.0f);
    WaveState& w = r.m.wave;
    const float top = w.spec(10, 1);
    wave_frequency_regroup(r.m);
    EXPECT_EQ(w.nfw, 11);
    EXPECT_NEAR(w.freqw(11), 0.2f, 1e-6f);
    EXPECT_NEAR(w.spec(11, 1), w.dth * 0.5f * top * 0.01f, 1e-8f);
    EXPECT_NEAR(w.spec(11, 1), 0.5f * w.spec(10, 1), 1e-8f);
    EXPECT_NE(r.console().find(" Final total frequency bin = 11\n"), std::string::npos);
  }
  // 25 m/s: also a low bin at 0.10 below 0.11 Hz, none below exactly 0.1 Hz.
  for (const auto& [f1, nfw, low] : {std::tuple{0.11f, 12, 0.10f}, {0.10f, 11, 0.10f}}) {
    Regroup r(uniform_freqs(10, f1, 0.01), [](int k) { return peaked(k, 5); }, 25.0f);
    WaveState& w = r.m.wave;
    wave_frequency_regroup(r.m);
    EXPECT_EQ(w.nfw, nfw) << f1;
    EXPECT_NEAR(w.freqw(1), low, 1e-6f) << f1;
    if (nfw == 12) {
      EXPECT_EQ(w.spec(1, 1), 0.0f);
    }
  }
  // No free bin (50 in use, too wide to group): none added, a console note.
  Regroup r(uniform_freqs(50, 0.05, 3.0), [](int k) { return peaked(k, 25); }, 10.0f);
  wave_frequency_regroup(r.m);
  EXPECT_EQ(r.m.wave.nfw, 50);
  EXPECT_NE(r.console().find(" No free frequency bin: no wind tail bin added\n"), std::string::npos);
}

TEST(FrequencyRegrouping, EmptySpectrumSeedsTheHighestFrequency) {
  Regroup r(uniform_freqs(6, 0.1, 0.05), [](int) { return 0.0f; });
  WaveState& w = r.m.wave;
  w.kmid = 2;
  wave_frequency_regroup(r.m);
  EXPECT_FLOAT_EQ(w.fpk, 0.35f);
  EXPECT_EQ(w.nfw, 2);  // the empty tail below the bin next to the peak is folded away
  EXPECT_GT(w.spec(2, 2), 0.0f);
  EXPECT_NE(r.console().find(" Peak Index= 6 0.35 0.35\n"), std::string::npos) << r.console();
}

TEST(MarchSetup, StartValuesOfThePass) {
  WaveFixture f;
  f.grid(4, 3);
  WaveState& w = f.m.wave;
  f.bins({0.05f, 0.1f, 0.15f}, 3);
  w.nip1 = 5;
  w.njp1 = 4;
  w.hsin = 1.5f;
  w.thpk = 0.3f;
  w.fpk = 0.1f;
  w.iark = 2;
  wave_march_setup(f.m);
  EXPECT_FLOAT_EQ(w.tpk, 10.0f);
  EXPECT_NEAR(w.wl0, 141.5f, 0.05f);
  EXPECT_NE(f.console().find(" TS(=TP/1.05) 9.5238"), std::string::npos) << f.console();
  EXPECT_NE(f.console().find(" *** Completion of Reading Spectrum ***\n"), std::string::npos);
  EXPECT_EQ(w.kfpk, 2);
  EXPECT_EQ(w.nim, 4);
  EXPECT_EQ(w.njm, 3);
  EXPECT_EQ(w.lfrefl, 1);
  EXPECT_EQ(w.lbrefl, 0);
  EXPECT_FLOAT_EQ(w.hfac, 4.0f);
  for (int j = 1; j <= w.hrow.ubound(); ++j) EXPECT_FLOAT_EQ(w.hrow(j), 1.5f);
  for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(w.rowth(j), 0.3f);

  // Every frequency 1 Hz or more off the peak: kfpk stays 1. A second pass without a
  // second spectrum file writes no completion lines.
  WaveFixture g;
  g.grid(4, 3);
  g.bins({1.2f, 1.5f}, 3);
  g.m.wave.nip1 = 5;
  g.m.wave.njp1 = 4;
  g.m.wave.fpk = 0.1f;
  g.m.wave.ipass = 2;
  wave_march_setup(g.m);
  EXPECT_EQ(g.m.wave.kfpk, 1);
  EXPECT_EQ(g.console().find("Completion"), std::string::npos);
}

}  // namespace
}  // namespace hov
