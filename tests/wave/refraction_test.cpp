// Refraction on a plane beach: waves arriving at 30 degrees, 35 direction bins of 5
// degrees, a 1:50 slope from 10 m in 5 m cells. The mean direction the wave model
// writes is checked against Snell's law at 4, 2, 1 and 0.5 m depth.
//
// The bound: the march carries energy across direction bins by first-order upwinding,
// with the turning speed taken at each bin's edge and the action of the bin the energy
// leaves. Energy in a bin therefore turns at the speed of its edge nearer the shore
// normal, as if it travelled half a bin (2.5 degrees) closer to the normal, and the mean
// direction lags behind Snell's law. For one component that lag obeys
// d(theta)/d(ln k) = -sin(theta - dth/2) / cos(theta) instead of Snell's -tan(theta),
// 0.8 degrees at 4 m growing to 1.8 degrees at 0.5 m. The written direction must lie
// between Snell's law (less 0.2 degrees) and that lagged direction (plus 0.35 degrees:
// the x-upwinding of the march, and the turning of a breaking column acting on the
// action left after its loss); see docs/wave.md for the figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/h5_inspect.h"
#include "surf_balance.h"
#include "wave_fixture.h"

namespace hov {
namespace {

constexpr int kNi = 100, kNj = 6, kMid = kNj / 2;
constexpr double kDx = 5.0, kDepth0 = 10.0, kSlopePerCell = 0.1;  // 1:50
constexpr int kNdir = 35;
constexpr double kDth = M_PI / (kNdir + 1);
constexpr double kTp = 8.0, kDir0 = 30.0 * M_PI / 180.0;

// Options: breaking output 2, the wave data file (ixmdf 1), one thread; no output or nest cells.
const std::string kOptions = "0 0 2 0 0 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 1 1 0\n0\n";

double depth(int i) { return kDepth0 - kSlopePerCell * (i - 1); }

// An input spectrum: frequencies (Hz), energy density per (frequency, direction bin).
struct Spectrum {
  std::vector<double> f;
  std::vector<std::vector<double>> e;  // e[k][d - 1]
};

// JONSWAP (gamma 3.3, peak period kTp) over the given frequencies, cos^(2s) around 30
// degrees (s = 0: the 30-degree bin alone), scaled to Hs with the model's bin widths.
Spectrum make_spectrum(const std::vector<double>& f, bool jonswap, int s, double hs) {
  const double fp = 1.0 / kTp;
  Spectrum sp{f, {}};
  double m0 = 0.0;
  for (const double fk : f) {
    const double sig = fk <= fp ? 0.07 : 0.09;
    const double r = std::exp(-(fk - fp) * (fk - fp) / (2.0 * sig * sig * fp * fp));
    const double ef = jonswap ? std::pow(fk, -5.0) * std::exp(-1.25 * std::pow(fp / fk, 4.0)) * std::pow(3.3, r)
                              : (std::fabs(fk - fp) < 1e-9 ? 1.0 : 0.0);
    std::vector<double> row;
    for (int d = 1; d <= kNdir; ++d) {
      const double th = d * kDth - M_PI / 2.0;
      const double g =
          s == 0 ? (std::fabs(th - kDir0) < 1e-9 ? 1.0 : 0.0) : std::pow(std::fmax(0.0, std::cos(th - kDir0)), 2 * s);
      row.push_back(ef * g);
      m0 += ef * g * (f[1] - f[0]) * kDth;
    }
    sp.e.push_back(row);
  }
  for (auto& row : sp.e)
    for (double& v : row) v *= hs * hs / 16.0 / m0;
  return sp;
}

std::string spectrum_text(const Spectrum& sp) {
  char buf[32];
  auto num = [&](double v) {
    std::snprintf(buf, sizeof buf, "%.6e", v);
    return std::string(buf);
  };
  std::string s = std::to_string(sp.f.size()) + " " + std::to_string(kNdir) + "\n";
  for (const double f : sp.f) s += num(f) + " ";
  s += "\n1 0.0 0.0 " + num(1.0 / kTp) + " 0.0\n";
  for (const auto& row : sp.e) {
    for (const double v : row) s += num(v) + " ";
    s += "\n";
  }
  return s;
}

// Snell's law for every component of the input (k sin(theta) kept from the seaward
// column at kDepth0; energy by E cg cos(theta) kept), as the energy-weighted mean of the
// direction vectors, degrees.
double snell_mean_direction(const Spectrum& sp, double h) {
  double sx = 0.0, sy = 0.0;
  for (std::size_t k = 0; k < sp.f.size(); ++k) {
    const test::Linear a = test::linear(1.0 / sp.f[k], kDepth0), b = test::linear(1.0 / sp.f[k], h);
    for (int d = 1; d <= kNdir; ++d) {
      const double e = sp.e[k][static_cast<std::size_t>(d - 1)];
      const double th0 = d * kDth - M_PI / 2.0, th = std::asin(std::sin(th0) * a.k / b.k);
      const double eh = e * a.cg * std::cos(th0) / (b.cg * std::cos(th));
      sx += eh * std::cos(th);
      sy += eh * std::sin(th);
    }
  }
  return std::atan2(sy, sx) * 180.0 / M_PI;
}

// One component of period kTp from 30 degrees at kDepth0 by Snell's law; degrees.
double snell_direction(double h) {
  return std::asin(std::sin(kDir0) * test::linear(kTp, kDepth0).k / test::linear(kTp, h).k) * 180.0 / M_PI;
}

// The same component turned at the speed of half a
// bin nearer the normal: d(theta)/d(ln k) = -sin(theta - dth/2) / cos(theta); degrees.
double lagged_direction(double h) {
  const int n = 2000;
  double th = kDir0;
  for (int s = 0; s < n; ++s) {
    const double ha = kDepth0 + (h - kDepth0) * s / n, hb = kDepth0 + (h - kDepth0) * (s + 1) / n;
    th -= std::sin(th - 0.5 * kDth) / std::cos(th) * std::log(test::linear(kTp, hb).k / test::linear(kTp, ha).k);
  }
  return th * 180.0 / M_PI;
}

TEST(WaveRefraction, PlaneBeachAt30DegreesFollowsSnellsLawWithinTheBinLag) {
  std::vector<double> three{0.115, 0.125, 0.135}, jonswap;
  for (int k = 0; k < 30; ++k) jonswap.push_back(0.05 + 0.01 * k);
  struct Case {
    const char* name;
    Spectrum sp;
  };
  // One component small enough not to break seaward of 0.5 m; and a JONSWAP spectrum
  // spread cos^20 of 0.5 m, which breaks from about 1.3 m.
  const Case cases[] = {{"one component, Hs 0.1 m", make_spectrum(three, false, 0, 0.1)},
                        {"JONSWAP cos^20, Hs 0.5 m", make_spectrum(jonswap, true, 10, 0.5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WaveFixture fx;
    test::WaveProject p;
    p.options = kOptions;
    p.depth = test::wave_depth_text(kNi, kNj, kDx, {}, kDepth0, -kSlopePerCell);
    p.spectrum = spectrum_text(c.sp);
    test::write_wave_project(fx.dir.path(), p);
    fx.take_sim();
    HOV_WAVE(fx.m, fx.wave_call());

    test::RawH5File h5(fx.dir.file("case_out.h5"));
    ASSERT_TRUE(h5.ok());
    const std::vector<double> dir = test::h5_read_doubles(h5.id(), "Dataset/Direction/Values");
    ASSERT_EQ(dir.size(), static_cast<std::size_t>(kNi * kNj));
    const auto written = [&](int i) { return dir[static_cast<std::size_t>((kMid - 1) * kNi + i - 1)]; };
    // The seaward column holds the input's direction (less its own half-cell of turning).
    EXPECT_NEAR(written(1), 30.0, 0.1);
    for (const double h : {4.0, 2.0, 1.0, 0.5}) {
      const int i = static_cast<int>(std::lround((kDepth0 - h) / kSlopePerCell)) + 1;
      ASSERT_NEAR(depth(i), h, 1e-9);
      const double snell = snell_mean_direction(c.sp, h);
      const double lag = lagged_direction(h) - snell_direction(h);
      EXPECT_GE(written(i) - snell, -0.2) << "depth " << h << ": " << written(i) << " against Snell " << snell;
      EXPECT_LE(written(i) - snell, lag + 0.35)
          << "depth " << h << ": " << written(i) << " against Snell " << snell << ", bin lag " << lag;
    }
  }
}

}  // namespace
}  // namespace hov
