// Writes the wave example project (examples/beach/): a plane beach of slope 1:50 from
// 10 m depth, 60 x 12 cells of 10 m, with one JONSWAP record arriving normal to the
// shore.
//
//   make_beach_project <output folder>
//
// Files: beach.sim (the simulation file), beach.std (options and output cells),
// beach.dep (depths) and beach.eng (the spectrum file). They are written with the
// same builders as the test fixtures (tests/support).
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wave_projects.h"

namespace {

constexpr int kNi = 60, kNj = 12;
constexpr double kDx = 10.0, kDepth0 = 10.0, kSlope = 1.0 / 50.0;
constexpr double kHs = 1.5, kTp = 8.0, kGamma = 3.3;
constexpr int kSpread = 10;  // cos^(2s) of the direction from the mean
constexpr int kNdir = 35, kNfreq = 30;
constexpr double kF0 = 0.05, kDf = 0.01;
constexpr long long kStamp = 2024061512;

// JONSWAP shape without its scale: f^-5 exp(-5/4 (fp/f)^4) gamma^r.
double jonswap(double f) {
  const double fp = 1.0 / kTp, sigma = f <= fp ? 0.07 : 0.09;
  const double r = std::exp(-(f - fp) * (f - fp) / (2.0 * sigma * sigma * fp * fp));
  return std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) * std::pow(kGamma, r);
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", v);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_beach_project <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    using hov::test::write_text;
    write_text(dir + "/beach.sim", hov::test::sim_header("HOV", 0.0, 0.0, 0.0) +
                                       hov::test::sim_key_line("OPTS", "beach.std") +
                                       hov::test::sim_key_line("DEP", "beach.dep") +
                                       hov::test::sim_key_line("SPEC", "beach.eng"));
    // Options: iprp 0, breaking output (ibk 2), two output cells, the data file
    // (ixmdf 1); then the output cells on the middle row (100 m and 400 m from the
    // seaward side) and no nest cells.
    write_text(dir + "/beach.std",
               "0 0 2 0 2 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 1 1 0\n"
               "10 6\n"
               "40 6\n"
               "0\n");

    // Depths: 10 m at the seaward column, falling 0.2 m per cell; land beyond the
    // shoreline (x = 500 m) rises at the same slope.
    std::string dep = std::to_string(kNi) + " " + std::to_string(kNj) + " " + std::to_string(static_cast<int>(kDx)) +
                      "\n";
    for (int j = kNj; j >= 1; --j)
      for (int i = 1; i <= kNi; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", kDepth0 - kSlope * kDx * (i - 1));
        dep += std::string(buf) + (i % 10 == 0 ? "\n" : " ");
      }
    write_text(dir + "/beach.dep", dep);

    // The spectrum: density per Hz and radian, scaled so that 4 sqrt(m0) = Hs with the
    // model's bin widths (frequencies by central differences, directions 180/36 degrees).
    std::vector<double> f(kNfreq + 1), df(kNfreq + 1);
    for (int k = 1; k <= kNfreq; ++k) f[k] = kF0 + kDf * (k - 1);
    for (int k = 1; k <= kNfreq; ++k) df[k] = kDf;
    const double dth = M_PI / (kNdir + 1);
    std::vector<double> spread(kNdir + 1);
    for (int d = 1; d <= kNdir; ++d) spread[d] = std::pow(std::cos(d * dth - M_PI / 2.0), 2 * kSpread);
    double m0 = 0.0;
    for (int k = 1; k <= kNfreq; ++k)
      for (int d = 1; d <= kNdir; ++d) m0 += jonswap(f[k]) * spread[d] * df[k] * dth;
    const double scale = kHs * kHs / 16.0 / m0;
    std::string spec = std::to_string(kNfreq) + " " + std::to_string(kNdir) + "\n";
    for (int k = 1; k <= kNfreq; ++k) spec += num(f[k]) + (k % 5 == 0 || k == kNfreq ? "\n" : " ");
    spec += std::to_string(kStamp) + " 0.0 0.0 " + num(1.0 / kTp) + " 0.0\n";
    for (int k = 1; k <= kNfreq; ++k)
      for (int d = 1; d <= kNdir; ++d)
        spec += num(scale * jonswap(f[k]) * spread[d]) + (d % 7 == 0 || d == kNdir ? "\n" : " ");
    write_text(dir + "/beach.eng", spec);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_beach_project: %s\n", e.what());
    return 1;
  }
  return 0;
}
