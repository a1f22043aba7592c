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
    hov::test::Jonswap j;
    j.nfreq = kNfreq;
    j.ndir = kNdir;
    j.f0 = kF0;
    j.df = kDf;
    j.hs = kHs;
    j.tp = kTp;
    j.gamma = kGamma;
    j.spread = kSpread;
    const std::string spec = hov::test::jonswap_spectrum_text(j, {kStamp});
    write_text(dir + "/beach.eng", spec);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_beach_project: %s\n", e.what());
    return 1;
  }
  return 0;
}
