// Radiation stresses of the march: the column stresses and energy flux against linear
// theory, the gradients on uniform and variable widths, the dry-neighbour limiter, the
// two-pass combination and the set-up balance of a saturated surf zone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/test_wave_model.h"
#include "support/wave_pass.h"
#include "wave/radiation_stress.h"
#include "wave/wave_march.h"

namespace hov {
namespace {

using test::prepare_wave_pass;
using test::TestWaveModel;
using test::WavePassSpec;

constexpr double kG = 9.806;

// A pass of ni x nj cells (10 m deep, widths 10 m), 35 direction bins of 5 degrees, one
// frequency of 0.1 Hz; the spectral fields are set by each test.
struct Pass : TestWaveModel {
  Pass(int ni, int nj) {
    WavePassSpec s;
    s.ni = ni;
    s.nj = nj;
    s.dx = s.dy = 10.0f;
    prepare_wave_pass(m, s);
    m.wave.espec.fill(0.0f);
    m.wave.wnum.fill(0.0f);
  }
};

TEST(RadiationStress, OneBinAgainstLinearTheory) {
  struct Case {
    int bin;
    float k, h;
  };
  // Bins 18 (along the march), 24 (30 degrees), 8 (-50 degrees); t = 2kh 0.8, 4, 20.
  const Case cases[] = {{18, 0.2f, 2.0f}, {24, 0.2f, 10.0f}, {8, 1.0f, 10.0f}, {24, 1.0f, 10.0f}};
  for (const Case& c : cases) {
    Pass p(3, 5);
    WaveState& w = p.m.wave;
    const int i = 2;
    const float e = 0.5f;
    for (int j = 1; j <= 5; ++j) {
      w.dwt(i, j) = c.h;
      w.espec(j, 1, c.bin) = e * static_cast<float>(j);  // rows differ, so the copies show
      w.wnum(j, 1, c.bin) = c.k;
    }
    w.dwt(i, 3) = 0.0005f;  // a dry row between wet ones
    RSTRESS_COLUMN(p.m, i);
    COLUMN_ENERGY_FLUX(p.m, i);
    const double th = c.bin * M_PI / 36.0 - M_PI / 2.0, co = std::cos(th), si = std::sin(th);
    const double t = 2.0 * c.k * c.h, n = 0.5 * (t / std::sinh(std::min(t, 10.0)) + 1.0);
    if (t == 20.0) {
      EXPECT_NEAR(n, 0.50091, 1e-5);
    }
    for (int j : {2, 4}) {
      const double ej = e * j;
      const double sxx = kG * ej * (n * (1.0 + co * co) - 0.5), syy = kG * ej * (n * (1.0 + si * si) - 0.5);
      const double sxy = kG * ej * n * si * co;
      EXPECT_NEAR(w.sxx(i, j), sxx, 1e-6 * std::fabs(sxx) + 1e-6) << c.bin << " row " << j;
      EXPECT_NEAR(w.syy(i, j), syy, 1e-6 * std::fabs(syy) + 1e-6) << c.bin << " row " << j;
      EXPECT_NEAR(w.sxy(i, j), sxy, 1e-6 * std::fabs(sxy) + 1e-6) << c.bin << " row " << j;
      // eflx = g E cg cos, cg = n omega / k.
      const double cg = n * 2.0 * M_PI * 0.1 / c.k;
      EXPECT_NEAR(w.eflx(i, j), kG * ej * cg * co, 1e-5 * std::fabs(kG * ej * cg) + 1e-6) << c.bin;
      EXPECT_NEAR(w.efly(i, j), kG * ej * cg * si, 1e-5 * std::fabs(kG * ej * cg) + 1e-6) << c.bin;
    }
    EXPECT_EQ(w.sxx(i, 3), 0.0f);  // dry row
    EXPECT_EQ(w.eflx(i, 3), 0.0f);
    for (const Array2<float>* f : {&w.sxx, &w.syy, &w.sxy, &w.eflx, &w.efly}) {
      EXPECT_EQ((*f)(i, 1), (*f)(i, 2));
      EXPECT_EQ((*f)(i, 5), (*f)(i, 4));
    }
    // The backward sweep adds Sxx, Syy and takes Sxy off; the edge rows carry the sums.
    const float sxx2 = w.sxx(i, 2), sxy2 = w.sxy(i, 2);
    w.ibackpass = 1;
    RSTRESS_COLUMN(p.m, i);
    EXPECT_NEAR(w.sxx(i, 2), 2.0f * sxx2, 1e-5f * std::fabs(sxx2));
    EXPECT_NEAR(w.sxy(i, 2), 0.0f, 1e-5f * std::fabs(sxy2) + 1e-7f);
    EXPECT_EQ(w.sxx(i, 1), w.sxx(i, 2));
  }
}

// The stress fields of a pass set by a function of the cell-centre position.
void set_field(Array2<float>& f, const WaveState& w, const std::function<float(double, double)>& s) {
  double x = 0.0;
  for (int i = 1; i <= w.nim; ++i) {
    double y = 0.0;
    for (int j = 1; j <= w.njm; ++j) {
      f(i, j) = static_cast<float>(s(x + 0.5 * w.dxm(i), y + 0.5 * w.dym(j)));
      y += w.dym(j);
    }
    x += w.dxm(i);
  }
}

TEST(RadiationStressGradient, LinearStressOnUniformAndVariableWidths) {
  for (bool variable : {false, true}) {
    Pass p(8, 6);
    WaveState& w = p.m.wave;
    if (variable)
      for (int i = 1; i <= 8; ++i) w.dxm(i) = 5.0f + 2.0f * static_cast<float>(i);
    for (int j = 1; j <= 6; ++j) w.dym(j) = variable ? 4.0f + static_cast<float>(j) : 10.0f;
    set_field(w.sxx, w, [](double x, double) { return 0.2 * x; });
    set_field(w.sxy, w, [](double x, double y) { return 0.05 * y - 0.1 * x; });
    set_field(w.syy, w, [](double, double y) { return -0.3 * y; });
    RSTRESS_GRADIENT(p.m);
    const int first = variable ? 2 : 1, last = variable ? 7 : 8;  // one-sided edges are exact on uniform widths
    for (int j = 1; j <= 6; ++j)
      for (int i = first; i <= last; ++i) {
        EXPECT_NEAR(w.dsxxdx(i, j), 0.2f, 2e-5f) << variable << " " << i << " " << j;
        EXPECT_NEAR(w.dsxydx(i, j), -0.1f, 2e-5f) << variable << " " << i << " " << j;
      }
    for (int i = 1; i <= 8; ++i)
      for (int j = variable ? 2 : 1; j <= (variable ? 5 : 6); ++j) {
        EXPECT_NEAR(w.dsxydy(i, j), 0.05f, 2e-5f);
        EXPECT_NEAR(w.dsyydy(i, j), -0.3f, 2e-5f);
        if (i < first || i > last) continue;
        EXPECT_NEAR(w.rsgx(i, j), -(0.2f + 0.05f), 3e-5f);
        EXPECT_NEAR(w.rsgy(i, j), -(-0.1f - 0.3f), 3e-5f);
      }
  }
}

TEST(RadiationStressGradient, OneAndTwoColumnsAndRows) {
  Pass p(2, 1);
  WaveState& w = p.m.wave;
  w.dxm(1) = 10.0f;
  w.dxm(2) = 30.0f;
  w.sxx(1, 1) = 1.0f;
  w.sxx(2, 1) = 5.0f;
  w.syy(1, 1) = 7.0f;
  w.syy(2, 1) = -2.0f;
  RSTRESS_GRADIENT(p.m);
  EXPECT_FLOAT_EQ(w.dsxxdx(1, 1), 4.0f / 20.0f);  // (S2 - S1) / ((w1 + w2)/2)
  EXPECT_FLOAT_EQ(w.dsxxdx(2, 1), 4.0f / 20.0f);
  EXPECT_FLOAT_EQ(w.dsyydy(1, 1), 0.0f);  // one row
  EXPECT_FLOAT_EQ(w.dsyydy(2, 1), 0.0f);
  EXPECT_TRUE(std::isfinite(w.rsgx(1, 1)) && std::isfinite(w.rsgy(2, 1)));
}

TEST(RadiationStressGradient, DryNeighbourLimiter) {
  // sxx = -x: an unlimited forcing (1, 0) in every wet cell.
  struct Case {
    int di, dj;   // the dry neighbour of cell (4, 3), 0 0: none
    float depth;  // the cell's own depth
    float fx;
  };
  const float lim = 0.0005f * std::sqrt(200.0f);
  const Case cases[] = {{0, 0, 10.0f, 1.0f},       {1, 0, 10.0f, lim},      {0, -1, 10.0f, lim},
                        {1, 1, 10.0f, lim},        {0, 0, 0.005f, 0.0f},    {0, 0, 0.01f, 1.0f}};
  for (const Case& c : cases) {
    Pass p(7, 5);
    WaveState& w = p.m.wave;
    set_field(w.sxx, w, [](double x, double) { return -x; });
    w.dwt(4, 3) = c.depth;
    if (c.di != 0 || c.dj != 0) w.dwt(4 + c.di, 3 + c.dj) = 0.0f;
    RSTRESS_GRADIENT(p.m);
    EXPECT_NEAR(w.rsgx(4, 3), c.fx, 1e-5f) << c.di << " " << c.dj << " " << c.depth;
    EXPECT_FLOAT_EQ(w.rsgy(4, 3), 0.0f);
  }
  // Two dry sides: the cap is shared.
  Pass p(7, 5);
  WaveState& w = p.m.wave;
  set_field(w.sxx, w, [](double x, double) { return -x; });
  w.dwt(5, 3) = 0.0f;
  w.dwt(4, 4) = -1.0f;
  RSTRESS_GRADIENT(p.m);
  EXPECT_NEAR(w.rsgx(4, 3), lim / 2.0f, 1e-6f);
  EXPECT_FLOAT_EQ(w.rsgx(5, 3), 0.0f);  // the dry cell itself
}

TEST(RadiationStressGradient, TwoPassesCombineInTheSecondPassOrientation) {
  const auto a = [](double x, double y) { return 0.01 * x * x + 0.3 * y; };
  const auto b = [](double x, double y) { return -0.02 * x * y; };
  Pass one(6, 4), single(6, 4);
  WaveState& w = one.m.wave;
  set_field(w.sxx, w, a);
  set_field(w.sxy, w, b);
  set_field(single.m.wave.sxx, single.m.wave, a);
  set_field(single.m.wave.sxy, single.m.wave, b);
  single.m.wave.ipass = 0;
  RSTRESS_GRADIENT(single.m);  // pass 1's own forcing
  w.ipass = 1;
  RSTRESS_GRADIENT(one.m);
  // Pass 2 on other stresses.
  set_field(w.sxx, w, b);
  set_field(w.sxy, w, a);
  Pass second(6, 4);
  set_field(second.m.wave.sxx, second.m.wave, b);
  set_field(second.m.wave.sxy, second.m.wave, a);
  RSTRESS_GRADIENT(second.m);
  w.ipass = 2;
  RSTRESS_GRADIENT(one.m);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 6; ++i) {
      EXPECT_NEAR(w.rsgx(i, j), second.m.wave.rsgx(i, j) - single.m.wave.rsgx(7 - i, 5 - j), 1e-5f) << i << " " << j;
      EXPECT_NEAR(w.rsgy(i, j), second.m.wave.rsgy(i, j) - single.m.wave.rsgy(7 - i, 5 - j), 1e-5f) << i << " " << j;
    }
}

TEST(RadiationStressGradient, SetUpBalanceOfASaturatedSurfZone) {
  // The 1:30 beach from 6 m (Hs 1.5 m, T 10 s, one bin, selector 2), on until dry.
  TestWaveModel t;
  WavePassSpec s;
  s.ni = 40;
  s.nj = 4;
  s.freqs = {0.1f};
  s.depth = [](int i, int) { return 6.0f - 5.0f / 30.0f * static_cast<float>(i - 1); };
  s.density = [](float, float th) { return std::fabs(th) < 1e-3f ? 1.0f : 0.0f; };
  s.target_hs = 1.5f;
  int kdeep = prepare_wave_pass(t.m, s);
  WaveState& w = t.m.wave;
  w.iwvbk = 2;
  w.irs = 1;
  WAVE_BOUNDARY_INIT(t.m);
  WAVE_MARCH(t.m, kdeep);
  RSTRESS_GRADIENT(t.m);
  // -dSxx/dx / (g h) = 3 gamma^2 / 8 times the bed slope, gamma = Hrms/h = 0.905/sqrt2.
  const float gamma = 0.905f / std::sqrt(2.0f), expected = 3.0f * gamma * gamma / 8.0f / 30.0f;
  EXPECT_NEAR(3.0f * gamma * gamma / 8.0f, 0.154f, 0.001f);
  int checked = 0;
  for (int i = 3; i <= 38; ++i) {
    const float h = w.dwt(i, 2);
    if (h <= 0.0f || w.dwt(i + 1, 2) <= 0.0f || w.dwt(i + 2, 2) <= 0.0f) continue;  // away from dry cells
    // The centred difference needs the saturated surf on both sides.
    bool saturated = true;
    for (int c = i - 1; c <= i + 1; ++c)
      if (std::fabs(w.qwork(c, 2) / w.dwt(c, 2) - 0.905f) > 0.03f * 0.905f) saturated = false;
    if (!saturated) continue;
    EXPECT_NEAR(w.rsgx(i, 2) / (9.806f * h), expected, 0.1f * expected) << "column " << i;
    ++checked;
  }
  EXPECT_GE(checked, 2);
}

}  // namespace
}  // namespace hov
