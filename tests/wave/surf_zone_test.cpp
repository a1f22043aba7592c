// The march's surf zone where the breaking loss, not the height cap, sets the heights: a
// gentle plane beach (1:50 from 10 m) with Hs 1.5 m, T 8 s in one bin, breaking by
// formula 2, against the 1-D energy balance of surf_balance.h with the same dissipation
// (mean frequency 1/T). The march reads the breaking height of the column behind
// (`hsrow`) and steps one column at a time, so on coarse columns it loses more than the
// balance inshore; the difference shrinks with the column width.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/test_wave_model.h"
#include "support/wave_pass.h"
#include "surf_balance.h"
#include "wave/wave_march.h"

namespace hov {
namespace {

constexpr double kT = 8.0, kHs = 1.5;

double beach_depth(double dx, int i) { return 10.0 - dx / 50.0 * (i - 1); }

// The column of depth h on columns of width dx.
int column_at(double dx, double h) { return static_cast<int>(std::lround((10.0 - h) * 50.0 / dx)) + 1; }

// Hs of the middle row of a march on columns of dx metres, to 600 m (dry beyond 500 m).
std::vector<double> march_heights(float dx) {
  test::WavePassSpec s;
  s.ni = static_cast<int>(std::lround(600.0f / dx));
  s.nj = 4;
  s.dx = dx;
  s.dy = 10.0f;
  s.depth = [dx](int i, int) { return static_cast<float>(beach_depth(dx, i)); };
  s.freqs = {static_cast<float>(1.0 / kT)};
  s.density = [](float, float th) { return std::fabs(th) < 1e-3f ? 1.0f : 0.0f; };  // the normal bin
  s.target_hs = static_cast<float>(kHs);
  test::TestWaveModel t;
  int kdeep = test::prepare_wave_pass(t.m, s);
  t.m.wave.iwvbk = 2;
  WAVE_BOUNDARY_INIT(t.m);
  WAVE_MARCH(t.m, kdeep);
  std::vector<double> hs(static_cast<std::size_t>(s.ni) + 1, 0.0);
  for (int i = 1; i <= s.ni; ++i) hs[static_cast<std::size_t>(i)] = t.m.wave.qwork(i, 2);
  return hs;
}

TEST(WaveSurfZone, BreakingLossSetsTheInnerSurfOnAGentleBeach) {
  for (const float dx : {2.0f, 10.0f}) {
    const std::vector<double> hs = march_heights(dx);
    const int last = column_at(dx, 1.0);
    int first = 0;
    const std::vector<double> bal =
        test::surf_zone_heights(kT, kHs, dx, last, [dx](int i) { return beach_depth(dx, i); }, &first, 1.0 / kT);
    ASSERT_GT(first, 1);
    ASSERT_LT(first, column_at(dx, 3.0));  // breaking starts near 3.6 m
    const double tol = dx < 5.0f ? 0.05 : 0.15;  // 2 m columns: 5 %; 10 m columns: 15 %
    for (int i = first; i <= last; ++i) {
      const double b = bal[static_cast<std::size_t>(i)], h = hs[static_cast<std::size_t>(i)];
      EXPECT_NEAR(h, b, tol * b) << "dx " << dx << " column " << i << " depth " << beach_depth(dx, i);
    }
    // Below the cap (Hs <= sqrt2 Hb2, about 0.9 h here): the loss, not the cap, acts.
    EXPECT_LT(hs[static_cast<std::size_t>(last)], 0.75 * beach_depth(dx, last));
  }
  // (At 1 m the march is about 2 % below the balance on 2 m columns and 11 % on 10 m ones.)
}

}  // namespace
}  // namespace hov
