// Dissipation from the energy-flux gradient and the Stokes-drift terms on the wave grid.
#include "steering/wave_celerity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "steering_grids.h"
#include "wave/dispersion.h"

namespace hov {
namespace {

// A wave grid of 8 x 5 nodes of 10 m over a small flow grid, depth 4 m, forcing 0.01 and
// -0.02 everywhere, waves of period 8 s travelling at 30 degrees, all breaking.
struct WaveGrid : test::SteeringModel {
  WaveGrid() : SteeringModel(2, 2, 10.0) {
    test::place_wave_grid(m, test::widths(8, 10.0f), test::widths(5, 10.0f), {}, 4.0f);
    m.flow.iwavflux = 1;
    SteeringState& s = m.steer;
    s.perwav.fill(8.0f);
    s.wunitxwav.fill(std::cos(0.5235988f));
    s.wunitywav.fill(std::sin(0.5235988f));
    s.brkwav.fill(1.0f);
    s.strxwav.fill(0.01f);
    s.strywav.fill(-0.02f);
  }
  void heights(const std::function<float(int, int)>& h) {
    for (int j = 1; j <= m.steer.njw; ++j)
      for (int i = 1; i <= m.steer.niw; ++i) m.steer.hgtwav(i, j) = h(i, j);
  }
};

// Energy flux and Stokes-drift momentum flux Mxx of a wave of height H in depth h (period
// T, direction theta, no current), worked out in double precision.
void flux(const Model& m, double H, double h, double T, double theta, double& F, double& mxx) {
  const double k = DISPERSION_CURRENT(static_cast<float>(theta), static_cast<float>(h), 0.0f, 0.0f,
                                      static_cast<float>(2.0 * M_PI / T))
                       .k;
  const double C = 2.0 * M_PI / k / T, kh = k * h;
  const double n = kh / std::sinh(2.0 * kh) + 0.5;
  const double E = m.flow.rhow * m.flow.grav * H * H / 16.0;
  F = n * C * E;
  const double ux = std::cos(theta) * E / (m.flow.rhow * C * h);
  mxx = h * ux * ux;
}

TEST(WaveCelerity, AUniformFieldHasNoDissipationAndNoStokesDivergence) {
  WaveGrid g;
  g.heights([](int, int) { return 1.2f; });
  WAVE_CELERITY(g.m);
  const SteeringState& s = g.m.steer;
  for (int j = 1; j <= s.njw; ++j)
    for (int i = 1; i <= s.niw; ++i) {
      EXPECT_EQ(s.disswav(i, j), 0.0f);
      EXPECT_EQ(s.strxwav(i, j), 0.01f);
      EXPECT_EQ(s.strywav(i, j), -0.02f);
    }
}

TEST(WaveCelerity, DissipationIsTheFluxGradientWhereWavesBreak) {
  for (const int flux_on : {1, 0}) {
    WaveGrid g;
    g.m.flow.iwavflux = flux_on;
    g.heights([](int i, int) { return 2.0f - 0.2f * static_cast<float>(i); });  // falls shoreward along x
    g.m.steer.brkwav(5, 3) = 0.0f;
    WAVE_CELERITY(g.m);
    const SteeringState& s = g.m.steer;
    const double theta = 0.5235988;
    const auto F = [&](int i, double& mxx) {
      double f = 0.0;
      flux(g.m, 2.0 - 0.2 * i, 4.0, 8.0, theta, f, mxx);
      return f;
    };
    for (const int i : {1, 4, 8}) {
      const int ip = std::min(i + 1, 8), im = std::max(i - 1, 1);
      const double span = 10.0 * (ip - im);
      double mp = 0.0, mm = 0.0;
      const double expected = std::fabs(F(ip, mp) - F(im, mm)) / span;
      EXPECT_NEAR(s.disswav(i, 3), expected, 2e-4 * expected) << i;
      const double stokes = flux_on ? (mp - mm) / span : 0.0;
      EXPECT_NEAR(s.strxwav(i, 3), 0.01 - stokes, 1e-3 * std::fabs(stokes) + 1e-9) << i;
    }
    EXPECT_EQ(s.disswav(5, 3), 0.0f);  // not breaking
    if (flux_on == 0) {
      EXPECT_EQ(s.strxwav(4, 3), 0.01f);
    }
  }
}

TEST(WaveCelerity, ShallowOrCalmNodesCarryNoFluxAndAPeriodOfZeroGivesNoNan) {
  WaveGrid g;
  g.heights([](int, int) { return 1.0f; });
  g.m.steer.hgtwav(4, 3) = 1e-6f;    // calm
  g.m.steer.depwav(6, 3) = 0.005f;   // dry
  g.m.steer.perwav.fill(0.0f);       // as a two-pass step can leave it
  WAVE_CELERITY(g.m);
  const SteeringState& s = g.m.steer;
  for (std::ptrdiff_t k = 0; k < s.disswav.size(); ++k) {
    EXPECT_TRUE(std::isfinite(s.disswav.data()[k]));
    EXPECT_TRUE(std::isfinite(s.strxwav.data()[k]));
    EXPECT_TRUE(std::isfinite(s.strywav.data()[k]));
  }
  // Period 1 s, the floor: the flux of the neighbours of the calm node over the span.
  double f = 0.0, mxx = 0.0;
  flux(g.m, 1.0, 4.0, 1.0, 0.5235988, f, mxx);
  const double one_side = f / 20.0;  // a neighbour with flux f and one without, over a span of 20 m
  EXPECT_NEAR(s.disswav(3, 3), one_side, 2e-4 * one_side);  // F(4, 3) = 0
  EXPECT_NEAR(s.disswav(7, 3), one_side, 2e-4 * one_side);  // F(6, 3) = 0
  EXPECT_NEAR(s.disswav(4, 2), one_side, 2e-4 * one_side);  // F(4, 3) = 0 above
  EXPECT_EQ(s.disswav(5, 3), 0.0f);                         // both x neighbours without flux
}

TEST(BreakDissRate, ZeroBelowAHalfThenTheFullRate) {
  test::TestModel t;
  const Model& m = t.m;
  const float h = 3.0f, L = 40.0f, T = 6.0f;
  const double k = 2.0 * M_PI / L;
  const double hm = 0.14 * L * std::tanh(0.78 * k * h / 0.88);
  for (const double r : {0.5, 0.70, 0.71, 1.0, 2.0}) {
    const float H = static_cast<float>(std::sqrt(2.0 * r) * hm);
    const double q = std::exp((0.9698 * r - 1.0) / (0.6574 * r));
    const double expected = q < 0.5 ? 0.0 : q * 0.25 * m.flow.rhow * m.flow.grav * hm * hm / T;
    EXPECT_NEAR(BREAK_DISS_RATE(m, h, H, T, L), expected, 1e-4 * expected + 1e-9) << r;
  }
  // Q = 0.498 at r = 0.70 gives 0, Q = 0.513 at r = 0.71 the full rate: a jump.
  EXPECT_EQ(BREAK_DISS_RATE(m, h, static_cast<float>(std::sqrt(1.40) * hm), T, L), 0.0f);
}

}  // namespace
}  // namespace hov
