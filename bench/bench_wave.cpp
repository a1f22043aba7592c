// One march of the wave model on 441 x 101 cells of 5 m: a plane beach 1:100 from 20 m,
// a JONSWAP spectrum (Hs 2 m, Tp 10 s, gamma 3.3, cos^10 spreading, normal incidence)
// of 35 frequencies (0.04 .. 0.38 Hz) x 36 directions, on 1 and 8 threads (GSR's
// threads and the assembly's). It prints the wall time of WAVE_BOUNDARY_INIT +
// WAVE_MARCH, the input bins per second (cells x input frequencies x directions), the
// bins the march uses per second (nim njm nfw (jd2 - jd1 + 1)), and the ratio of the
// time to a triad a = b + s c over 10^6 floats measured in the same run with the same
// thread count.
//
// Then one whole step of the wave model (HOV_WAVE in run mode 1) on the same beach written
// as a project (depth file, one spectrum record of the same JONSWAP, the data file on):
// set-up, pass preparation with frequency regrouping, march and outputs, with iproc 1
// and 8; the used bins are those of the march after the regrouping.
//
// Usage: bench_wave [repeats [threads [isolv]]]   (default 3 repeats, 1 and 8 threads, the
// GSR column solver; isolv 1 ADI, 2 GSM, in both parts; the best and the median time are
// printed)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "bench_timing.h"
#include "model.h"
#include "platform/threads.h"
#include "support/temp_dir.h"
#include "support/wave_pass.h"
#include "wave/wave_march.h"
#include "wave/wave_model.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

// The beach of the march benchmark as a wave project in dir: beach.sim, beach.std (the
// data file on, iproc threads, column solver isolv), beach.dep and beach.eng (one record).
void write_beach_project(const std::string& dir, int iproc, int isolv) {
  hov::test::write_text(dir + "/beach.sim", "HOV       0 0 0\nOPTS  beach.std\nDEP   beach.dep\nSPEC  beach.eng\n");
  hov::test::write_text(dir + "/beach.std",
                        "0 0 2 0 0 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 " + std::to_string(isolv) + " 1 " +
                            std::to_string(iproc) + " 0\n0\n");
  std::string dep = "441 101 5\n";
  char buf[32];
  for (int j = 101; j >= 1; --j)
    for (int i = 1; i <= 441; ++i) {
      std::snprintf(buf, sizeof buf, "%.2f", 20.0 - 0.05 * (i - 1));
      dep += std::string(buf) + (i % 10 == 0 || i == 441 ? "\n" : " ");
    }
  hov::test::write_text(dir + "/beach.dep", dep);
  const auto density = hov::test::jonswap_density(10.0f, 3.3f, 5.0f, 0.0f);
  const double dth = M_PI / 37.0;
  double m0 = 0.0;
  for (int k = 0; k < 35; ++k)
    for (int d = 1; d <= 36; ++d)
      m0 += density(0.04f + 0.01f * static_cast<float>(k), static_cast<float>(d * dth - M_PI / 2.0)) * 0.01 * dth;
  const double scale = 4.0 / 16.0 / m0;
  std::string eng = "35 36\n";
  for (int k = 0; k < 35; ++k) {
    std::snprintf(buf, sizeof buf, "%.2f", 0.04 + 0.01 * k);
    eng += std::string(buf) + (k % 5 == 4 ? "\n" : " ");
  }
  eng += "2024061512 0.0 0.0 0.1 0.0\n";
  for (int k = 0; k < 35; ++k)
    for (int d = 1; d <= 36; ++d) {
      std::snprintf(buf, sizeof buf, "%.6e",
                    scale * density(0.04f + 0.01f * static_cast<float>(k), static_cast<float>(d * dth - M_PI / 2.0)));
      eng += std::string(buf) + (d % 6 == 0 ? "\n" : " ");
    }
  hov::test::write_text(dir + "/beach.eng", eng);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  hov::test::WavePassSpec s;
  s.ni = 441;
  s.nj = 101;
  s.dx = 5.0f;
  s.dy = 5.0f;
  s.depth = [](int i, int) { return 20.0f - 0.05f * static_cast<float>(i - 1); };
  s.ndir = 36;
  s.freqs.clear();
  for (int k = 0; k < 35; ++k) s.freqs.push_back(0.04f + 0.01f * static_cast<float>(k));
  s.density = hov::test::jonswap_density(10.0f, 3.3f, 5.0f, 0.0f);
  s.target_hs = 2.0f;

  const int isolv = argc > 3 ? std::atoi(argv[3]) : 0;
  std::printf("column solver isolv %d\n\n", isolv);
  std::printf("| threads | best s | median s | input bins/s | used bins/s | / triad | Hs at column 200 | sum of Hs |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  std::vector<int> counts = {1, 8};
  if (argc > 2) counts = {std::max(1, std::atoi(argv[2]))};
  for (int nt : counts) {
    hov::threads::set_count(nt);
    s.iproc = nt;
    std::ostringstream sink;
    std::istringstream none;
    hov::Model m;
    m.io.con = hov::Console(none, sink, false);
    int kdeep = hov::test::prepare_wave_pass(m, s);
    m.wave.isolv = isolv;
    const hov::WaveState& w = m.wave;
    const double input_bins = 441.0 * 101.0 * 35.0 * 36.0;
    const double used_bins =
        static_cast<double>(w.nim) * w.njm * w.nfw * static_cast<double>(w.jd2 - w.jd1 + 1);
    const auto [best, median] = timed(repeats, [&] {
      sink.str("");
      hov::WAVE_BOUNDARY_INIT(m);
      hov::WAVE_MARCH(m, kdeep);
    });
    const double tri = triad(30);
    double sum = 0.0;  // (the same bits on every thread count)
    for (int j = 1; j <= w.njm; ++j)
      for (int i = 1; i <= w.nim; ++i) sum += w.qwork(i, j);
    std::printf("| %d | %.3f | %.3f | %.3g | %.3g | %.0f | %.3f | %.10g |\n", nt, best, median, input_bins / best,
                used_bins / best, best / tri, static_cast<double>(w.qwork(200, 51)), sum);
  }

  // One whole step through HOV_WAVE.
  std::printf("\n| whole step, iproc | best s | median s | input bins/s | used bins/s | / triad | Hs at column 200 |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (int nt : counts) {
    hov::threads::set_count(nt);
    hov::test::TempDir dir;
    write_beach_project(dir.path(), nt, isolv);
    std::ostringstream sink;
    std::istringstream none;
    double used_bins = 0.0;
    float h200 = 0.0f;
    const auto [best, median] = timed(repeats, [&] {
      hov::Model m;
      m.io.con = hov::Console(none, sink, false);
      m.run.irunmode = hov::RunMode::wave_alone;
      m.run.simdir = dir.path() + "/";
      m.run.wavsimfile = "beach.sim";
      m.wave.workdir = dir.path() + "/";
      m.io.diag.set_path(dir.path() + "/HOV_DIAG.txt");
      sink.str("");
      hov::HOV_WAVE(m);
      const hov::WaveState& w = m.wave;
      used_bins = static_cast<double>(w.nim) * w.njm * w.nfw * static_cast<double>(w.jd2 - w.jd1 + 1);
      h200 = w.wheight(200, 51);
    });
    const double tri = triad(30);
    const double input_bins = 441.0 * 101.0 * 35.0 * 36.0;
    std::printf("| %d | %.3f | %.3f | %.3g | %.3g | %.0f | %.3f |\n", nt, best, median, input_bins / best,
                used_bins / best, best / tri, static_cast<double>(h200));
  }
  return 0;
}
