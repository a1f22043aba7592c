// The total-load correction lookup BTK_EXPONENTIAL on a generated grid of 10^6
// cells (1000 x 1000) with 5 size classes, on 1 and 8 threads, with the time also
// given as a ratio to a triad a = b + s c over 10^6 floats measured in the same
// run with the same thread count. The 8-thread result is checked against the
// 1-thread one (cells are independent: the same bits).
//
// Usage: bench_sediment [repeats]   (default 5; the best and the median time are printed)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_timing.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/total_load_correction.h"
#include "support/simple_grid.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  constexpr int nsed = 5;
  hov::Model m;
  hov::test::make_cartesian_grid(m, 1000, 1000, 10.0f, 10.0f);
  const int nd = m.grid.ncellsD;
  auto& f = m.flow;
  auto& s = m.sed;
  f.grav = 9.81f;
  f.tiny = 1e-15f;
  f.h.assign(nd, 0.0f);
  f.z0.assign(nd, 0.0f);
  f.vis.assign(nd, 0.0f);
  f.cmann.assign(nd, 0.02f);
  f.uv.assign(nd, 0.0f);
  f.ustar.assign(nd, 0.0f);
  f.taub.assign(nd, 0.0f);
  for (int i = 1; i <= nd; ++i) {
    const float r = static_cast<float>(i % 1009) / 1009.0f;
    f.h(i) = 0.5f + 5.0f * r;
    f.z0(i) = 1e-4f + 2e-3f * r;
    f.vis(i) = 0.001f + 0.05f * r;
    f.uv(i) = 0.05f + 1.5f * r;
    f.taub(i) = 0.05f + 3.0f * r;
    if (i % 97 == 0) f.idry(i) = 0;
  }
  s.nsed = nsed;
  s.ibtk = 1;
  s.sgsub = 1.65f;
  s.schmidt = 1.0f;
  s.d50.assign(nd, 3e-4f);
  s.diam.assign(nsed, 0.0f);
  s.wsfall.assign(nsed, 0.0f);
  s.taucr.assign(nsed, 0.0f);
  for (int k = 1; k <= nsed; ++k) {
    s.diam(k) = 1e-4f * static_cast<float>(k);
    s.wsfall(k) = 0.005f * static_cast<float>(k);
    s.taucr(k) = 0.1f * static_cast<float>(k);
  }
  s.rsk.assign(nd, nsed, 0.6f);
  s.btk.assign(nd, nsed, 0.3f);
  hov::BTK_TABLE(m);

  std::printf("%-34s %7s %10s %10s %10s\n", "kernel", "threads", "best s", "median s", "/ triad");
  hov::Array2<float> one;
  for (int nt : {1, 8}) {
    hov::threads::set_count(nt);
    const double tri = triad(repeats);
    const auto [best, median] = timed(repeats, [&] { hov::BTK_EXPONENTIAL(m); });
    std::printf("%-34s %7d %10.4f %10.4f %10.1f\n", "BTK_EXPONENTIAL (5 classes)", nt, best, median, best / tri);
    if (nt == 1) {
      one = s.btk;
    } else if (!std::equal(one.data(), one.data() + one.size(), s.btk.data())) {
      std::printf("the results differ between 1 and 8 threads\n");
      return 1;
    }
  }
  return 0;
}
