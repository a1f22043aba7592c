// One flow statistics sample (FLOW_STAT inside its window, not at its end), as
// the flow driver takes it each card time step: every active cell updates the
// fourteen flow accumulators from u, v, uv, eta, idry, the gradients and the
// residuals. Grids of 10^5 and 10^6 cells.
//
// Usage: bench_statistics [samples]   (default 50)
// Prints per grid and thread count (1 and 8) the best and the median
// milliseconds of one sample and the ratio of the median to a triad
// a = b + s c over float arrays of the grid's cell count, measured in the same
// run with the same thread count.
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "model.h"
#include "triad.h"
#include "output/output_steps.h"
#include "output/stats_cards.h"
#include "platform/threads.h"

namespace hov {
namespace {

using bench::Clock;
using bench::seconds_since;
using bench::triad_seconds;

// A flow state of n cells and a window of 0 to 10^6 s sampled every 60 s.
void setup(Model& m, int n) {
  m.grid.ncells = m.grid.ncellsD = n;
  FlowState& f = m.flow;
  f.idry.assign(n, 1);
  for (Array1<float>* a : {&f.eta, &f.u, &f.v, &f.uv, &f.dpx, &f.dpy, &f.dux, &f.duy, &f.dvx, &f.dvy, &f.resnu,
                           &f.resnv, &f.resnp})
    a->assign(n, 0.0f);
  for (int i = 1; i <= n; ++i) {
    f.idry(i) = i % 1000 < 100 ? 0 : 1;
    f.eta(i) = 0.5f * std::sin(0.001f * static_cast<float>(i));
    f.u(i) = 0.3f * std::cos(0.002f * static_cast<float>(i));
    f.v(i) = 0.1f;
    f.uv(i) = std::hypot(f.u(i), f.v(i));
    f.dpx(i) = f.dux(i) = f.dvy(i) = 1e-4f;
    f.resnu(i) = f.resnv(i) = f.resnp(i) = 1e-6f;
  }
  OutputState& o = m.out;
  STATS_DEFAULTS(m);
  o.statflow = StatsWindow{0.0f, 1e6f, 60.0f, true};
  for (Array1<float>* a : {&o.stcurmax_mag, &o.stcurmax_x, &o.stcurmax_y, &o.stwsemax, &o.stcurres_mag,
                           &o.stcurres_x, &o.stcurres_y, &o.sthydroper, &o.stwsegrad, &o.stcurgrad, &o.stbedgrad,
                           &o.stresp, &o.stresu, &o.stresv, &o.stcuravg})
    a->assign(n, 0.0f);
}

void run(int n, int nt, int samples) {
  Model m;
  std::istringstream in;
  std::ostringstream out;
  m.io.con = Console(in, out);
  setup(m, n);
  threads::set_count(nt);
  std::vector<double> sec;
  for (int k = 0; k < samples; ++k) {
    m.run.timesec = 60.0 * k;
    m.run.timehrs = m.run.timesec / 3600.0;
    const auto t0 = Clock::now();
    FLOW_STAT(m);
    sec.push_back(seconds_since(t0));
  }
  if (m.out.nstatflow != samples) std::exit(3);
  std::sort(sec.begin(), sec.end());
  const double best = sec.front(), median = sec[sec.size() / 2];
  const double triad = triad_seconds(n, nt);
  std::printf("%8d cells, %d thr: FLOW_STAT sample best %8.3f ms, median %8.3f ms; triad %.4f ms; median / triad %6.1f\n",
              n, nt, 1e3 * best, 1e3 * median, 1e3 * triad, median / triad);
}

}  // namespace
}  // namespace hov

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 50;
  for (int n : {100000, 1000000})
    for (int nt : {1, 8}) hov::run(n, nt, samples);
  return 0;
}
