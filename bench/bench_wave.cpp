// One march of the wave model on 441 x 101 cells of 5 m: a plane beach 1:100 from 20 m,
// a JONSWAP spectrum (Hs 2 m, Tp 10 s, gamma 3.3, cos^10 spreading, normal incidence)
// of 35 frequencies (0.04 .. 0.38 Hz) x 36 directions, on 1 and 8 threads (GSR's
// threads and the assembly's). It prints the wall time of WAVE_BOUNDARY_INIT +
// WAVE_MARCH, the input bins per second (cells x input frequencies x directions), the
// bins the march uses per second (nim njm nfw (jd2 - jd1 + 1)), and the ratio of the
// time to a triad a = b + s c over 10^6 floats measured in the same run with the same
// thread count.
//
// Usage: bench_wave [repeats [threads [isolv]]]   (default 3 repeats, 1 and 8 threads, the
// GSR solver; isolv 1 ADI, 2 GSM; the best and the median time are printed)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "bench_timing.h"
#include "model.h"
#include "platform/threads.h"
#include "support/wave_pass.h"
#include "wave/wave_march.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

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
  std::printf("column solver isolv %d\n", isolv);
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
  return 0;
}
