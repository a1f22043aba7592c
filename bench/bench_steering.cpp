// One steering cycle of run mode 3: the flow-to-wave transfer, the wave run and the
// wave-to-flow transfer, on a flow grid of 500 x 200 cells of 4 m (10^5 cells) turned
// 10 degrees against a wave grid of 441 x 101 cells of 5 m. The wave grid is the beach of
// bench_wave (1:100 from 20 m, a JONSWAP spectrum of Hs 2 m, Tp 10 s, gamma 3.3, cos^10
// spreading, normal incidence, 35 frequencies x 36 directions, the data file on), one
// record per wave run; the flow grid lies over its middle with the same beach, water at
// rest but for a current of 0.2 m/s along it.
//
// It prints, for 1 and 8 threads (the flow model's and the wave model's iproc), the
// start-up (the first wave run, the set-up and both maps built and saved), the maps read
// back from their caches, and per cycle the best and median seconds of FLOW_TO_WAVE,
// HOV_WAVE and GETWAVE, and the transfers' share of the wave run (target: under 5 %).
//
// Then it times the whole coupled example (examples/coupled, run mode 3 on a plane beach
// with a tide, a wave run every hour) cut to `hours` hours, a run of the hov binary on 1
// and on 8 threads (NUM_THREADS and the wave model's iproc), and prints the 8-over-1
// ratio of the wall times (target: 3 or more).
//
// Usage: bench_steering [repeats [threads [hours]]]
//        (default 3 repeats, threads 0: 1 and 8, 2 hours; a thread count other than 0
//        times the cycle alone on it, hours 0 skips the coupled run)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "core/wave_levels.h"
#include "model.h"
#include "platform/fpcontrol.h"
#include "platform/threads.h"
#include "run/wave_start.h"
#include "steering/flow_to_wave.h"
#include "steering/flow_to_wave_coefficients.h"
#include "steering/wave_interpolation.h"
#include "steering/wave_to_flow.h"
#include "steering/wave_to_flow_coefficients.h"
#include "support/cell_grid.h"
#include "support/coupled_beach.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"
#include "support/wave_projects.h"
#include "wave/wave_model.h"

namespace {

using hov::bench::timed;

constexpr int kWaveNi = 441, kWaveNj = 101;
constexpr double kWaveDx = 5.0;
constexpr int kFlowNi = 500, kFlowNj = 200;
constexpr double kFlowDx = 4.0, kFlowAngle = 10.0;
constexpr double kFlowX = 120.0, kFlowY = -100.0;  // the flow grid's origin in the wave grid's (world) frame

double beach_depth(double x) { return 20.0 - 0.01 * x; }  // along the wave grid's x axis

// The wave project: beach.sim, beach.std (iproc threads, the data file on), beach.dep,
// beach.eng with `records` records.
void write_wave_project(const std::string& dir, int iproc, int records) {
  hov::test::write_text(dir + "/beach.sim", "HOV       0 0 0\nOPTS  beach.std\nDEP   beach.dep\nSPEC  beach.eng\n");
  hov::test::write_text(dir + "/beach.std",
                        "0 1 2 1 0 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 1 " + std::to_string(iproc) + " 0\n0\n");
  std::string dep = std::to_string(kWaveNi) + " " + std::to_string(kWaveNj) + " 5\n";
  char buf[32];
  for (int j = kWaveNj; j >= 1; --j)
    for (int i = 1; i <= kWaveNi; ++i) {
      std::snprintf(buf, sizeof buf, "%.2f", beach_depth((i - 0.5) * kWaveDx));
      dep += std::string(buf) + (i % 10 == 0 || i == kWaveNi ? "\n" : " ");
    }
  hov::test::write_text(dir + "/beach.dep", dep);
  hov::test::Jonswap j;
  j.nfreq = 35;
  j.ndir = 36;
  j.f0 = 0.04;
  j.df = 0.01;
  j.hs = 2.0;
  j.tp = 10.0;
  j.spread = 5;
  std::vector<long long> stamps;
  for (int r = 1; r <= records; ++r) stamps.push_back(r);
  hov::test::write_text(dir + "/beach.eng", hov::test::jonswap_spectrum_text(j, stamps));
}

// The flow grid and its state: the beach's depth at each cell, level 0, a current of
// 0.2 m/s along the shore.
void flow_state(hov::Model& m) {
  hov::test::build_cartesian_grid(m, kFlowNi, kFlowNj, kFlowDx);
  hov::GridState& g = m.grid;
  g.anglefl = static_cast<float>(kFlowAngle);
  g.xoriginfl = static_cast<float>(kFlowX);
  g.yoriginfl = static_cast<float>(kFlowY);
  hov::FlowState& f = m.flow;
  const double a = kFlowAngle * M_PI / 180.0;
  for (int c = 1; c <= g.ncellsD; ++c) {
    const double X = kFlowX + g.x(c) * std::cos(a) - g.y(c) * std::sin(a);
    f.zb(c) = static_cast<float>(-beach_depth(X));
    f.p(c) = 0.0f;
    f.h(c) = std::max(-f.zb(c), 0.0f);
    f.idry(c) = f.h(c) > f.hmin ? 1 : 0;
    f.u(c) = static_cast<float>(-0.2 * std::sin(a));  // along the wave grid's y axis
    f.v(c) = static_cast<float>(0.2 * std::cos(a));
  }
}

struct Times {
  double best = 0, median = 0;
};
Times time_of(int repeats, const std::function<void()>& f) {
  const auto [best, median] = timed(repeats, f);
  return {best, median};
}

// Wall seconds of the coupled example cut to `hours` hours on `threads` threads (0 when
// the run fails: its console's end is printed).
double coupled_run_seconds(double hours, int threads) {
  hov::test::TempDir dir;
  hov::test::CoupledBeach b = hov::test::coupled_example();
  b.duration = hours;
  b.threads = threads;
  hov::test::write_coupled_beach(dir.path(), b);
  const auto t0 = std::chrono::steady_clock::now();
  const auto r = hov::test::run_hov({"beach.hvcards"}, dir.path(), std::nullopt, 3600);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (r.exit_status != 0) {
    std::printf("the coupled run on %d threads failed (%d):\n%s\n", threads, r.exit_status,
                r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0).c_str());
    return 0.0;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  hov::set_flush_to_zero();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<int> counts = {1, 8};
  const bool both = argc <= 2 || std::atoi(argv[2]) <= 0;
  if (!both) counts = {std::atoi(argv[2])};
  std::printf("flow grid %d x %d cells of %g m (%d cells), wave grid %d x %d cells of %g m\n\n", kFlowNi, kFlowNj,
              kFlowDx, kFlowNi * kFlowNj, kWaveNi, kWaveNj, kWaveDx);
  std::printf("| threads | start-up s | maps from cache s | flow-to-wave s | wave run s | wave-to-flow s "
              "| transfers / wave run |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const int nt : counts) {
    hov::threads::set_count(nt);
    hov::test::TempDir dir;
    write_wave_project(dir.path(), nt, 3 * repeats + 4);
    std::ostringstream sink;
    std::istringstream none;
    hov::Model m;
    m.io.con = hov::Console(none, sink, false);
    m.io.diag.set_path(dir.file("HOV_DIAG.txt"));
    m.io.diag.create();
    flow_state(m);
    m.run.irunmode = hov::RunMode::flow_with_waves;
    m.run.waveon = true;
    m.run.simdir = dir.path() + "/";
    m.run.flowpath = dir.path() + "/";
    m.run.wavsimfile = "beach.sim";
    m.wave.workdir = dir.path() + "/";
    m.run.dtsteer = 3600.0f;
    m.run.iwsemeth = 3;
    m.run.rampdur = 1.0f;
    hov::wave_forcing_allocate(m);  // as the start-up does before the first wave run

    const Times start = time_of(1, [&] { hov::steering_start(m); });
    const Times cache = time_of(repeats, [&] {
      hov::INTPCOEF_FLWAV(m);
      hov::INTPCOEF_WAVFL(m);
    });
    Times to_wave, run, to_flow;
    to_wave = time_of(repeats, [&] { hov::FLOW_TO_WAVE(m); });
    run = time_of(repeats, [&] {
      m.steer.ncycle += 1;
      hov::WaveModel wave{m.wave, m.io};
      hov::HOV_WAVE(wave, hov::wave_call(m, m.steer.ncycle, m.out.coldstart));
    });
    to_flow = time_of(repeats, [&] { hov::GETWAVE(m); });
    sink.str("");
    std::printf("| %d | %.3f | %.3f | %.4f (%.4f) | %.3f (%.3f) | %.4f (%.4f) | %.2f %% |\n", nt, start.best,
                cache.best, to_wave.best, to_wave.median, run.best, run.median, to_flow.best, to_flow.median,
                100.0 * (to_wave.best + to_flow.best) / run.best);
  }
  std::printf("\nbest (median) of %d calls\n", repeats);

  const double hours = argc > 3 ? std::atof(argv[3]) : 2.0;
  if (!both || !(hours > 0.0)) return 0;
  std::printf("\nthe coupled example, %g h (a wave run every hour), the hov binary:\n", hours);
  const double one = coupled_run_seconds(hours, 1), eight = coupled_run_seconds(hours, 8);
  std::printf("| 1 thread s | 8 threads s | 8-over-1 speed-up |\n|---:|---:|---:|\n");
  std::printf("| %.2f | %.2f | %.2fx |\n", one, eight, eight > 0.0 ? one / eight : 0.0);
  return one > 0.0 && eight > 0.0 ? 0 : 1;
}
