// The coupled run of realistic size: the hov binary in run mode 3 (the flow model with
// the wave model run in line) on a generated plane beach, on 1 thread and on 8 (the
// flow model's NUM_THREADS and the wave model's iproc), and the 8-over-1 ratio of the
// wall times (target: 3 or more).
//
// The beach is bench_wave's: 1:100 from 20 m deep, the shore normal along the wave
// grid's x axis. The wave grid is 441 x 101 cells of 5 m (one JONSWAP record per wave
// run: Hs 2 m, Tp 10 s, gamma 3.3, cos^10 spreading, normal incidence, 35 frequencies x
// 36 directions, currents on, the data file on). The flow grid lies under it, 20 m from
// each side (19 m): 540 x 184 cells of 4 x 2.5 m (99 360 cells, the last 60 m dry land), level
// 0 at its offshore column, default cards (GMRES) with a 6 s step, the surface roller on.
// Three wave runs (at the start, after 36 s and after 72 s), six flow steps between
// them, water level, velocity and waves written after every wave run.
//
// Usage: bench_coupled [--busy N] [--repeats R]
//        bench_coupled --write <folder> [threads]   (the project alone, for a profiler)
// With --busy N, N processes keep a processor each busy beside every run (the target
// then: 8 threads no slower than 1). --repeats R runs the pair R times and keeps the
// best of each thread count. The load average is printed before and after.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/coupled_beach.h"
#include "support/temp_dir.h"
#include "whole_runs.h"

namespace {

namespace bench = hov::bench;

// The project described above on `threads` threads.
hov::test::CoupledBeach realistic_beach(int threads) {
  hov::test::CoupledBeach b;
  b.anglefl = b.azimuth = b.shore_normal = 30.0;  // the flow grid along the wave grid
  b.flow_x = 1000.0, b.flow_y = 2000.0;
  b.margin = 19.0;
  b.bx = b.flow_x, b.by = b.flow_y;  // 20 m deep at the flow grid's offshore side
  b.h0 = 20.0, b.slope = 0.01;
  b.nx = 540, b.ny = 184, b.dx = 4.0, b.dy = 2.5;
  b.dxw = 5.0;
  b.tide = 0.0;
  b.spectrum.nfreq = 35, b.spectrum.ndir = 36;
  b.spectrum.f0 = 0.04, b.spectrum.df = 0.01;
  b.spectrum.hs = 2.0, b.spectrum.tp = 10.0, b.spectrum.gamma = 3.3, b.spectrum.spread = 5;
  b.wave_dir = b.wind_dir = b.azimuth;  // normal incidence
  b.icur = 1, b.ibk = 2, b.ixmdf = 1;
  b.interval = 0.01, b.duration = 0.02, b.output = 0.01, b.timestep = 6.0, b.ramp = 0.01;
  b.threads = threads;
  b.cards = {"CALC_ROLLER ON"};
  return b;
}

// One run in a fresh folder.
bench::ChildRun coupled_run(int threads) {
  hov::test::TempDir dir;
  hov::test::write_coupled_beach(dir.path(), realistic_beach(threads));
  return bench::run_child(dir.path(), HOV_BINARY, {"beach.hvcards"});
}

}  // namespace

int main(int argc, char** argv) {
  int busy = 0, repeats = 1;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--write" && k + 1 < argc) {
      const int threads = k + 2 < argc ? std::max(1, std::atoi(argv[k + 2])) : 1;
      const hov::test::WaveGridPlace p = hov::test::write_coupled_beach(argv[k + 1], realistic_beach(threads));
      std::printf("wrote %s/beach.hvcards (wave grid %d x %d)\n", argv[k + 1], p.ni, p.nj);
      return 0;
    }
    if (a == "--busy" && k + 1 < argc) {
      busy = std::max(0, std::atoi(argv[++k]));
    } else if (a == "--repeats" && k + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++k]));
    } else {
      std::fprintf(stderr, "bench_coupled: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  const int nt = bench::target_threads();
  const hov::test::CoupledBeach b = realistic_beach(1);
  std::printf("The coupled run (bench_coupled), %s, %ld processors, %d threads against 1, %s, %d busy processes\n",
              bench::now_text().c_str(), sysconf(_SC_NPROCESSORS_ONLN), nt, bench::scheduling_text().c_str(), busy);
  std::printf("before: %s\n\n", bench::load_average().c_str());
  std::fflush(stdout);
  bench::BusyProcesses others(busy);

  bench::ChildRun one, many;
  bool failed = false;
  for (int r = 0; r < repeats; ++r) {
    const bench::ChildRun a = coupled_run(1);
    const bench::ChildRun c = coupled_run(nt);
    failed = failed || a.status != 0 || c.status != 0;
    if (r == 0 || a.seconds < one.seconds) one = a;
    if (r == 0 || c.seconds < many.seconds) many = c;
  }
  const double ratio = one.seconds / many.seconds;
  char goal[64];
  bool met;
  if (busy > 0) {
    std::snprintf(goal, sizeof goal, "%d threads no slower than 1", nt);
    met = ratio >= 1.0;
  } else {
    std::snprintf(goal, sizeof goal, "%d over 1 >= 3x", nt);
    met = ratio >= 3.0;
  }
  const int steps = static_cast<int>(b.duration * 3600.0 / b.timestep + 0.5);
  const int waves = static_cast<int>(b.duration / b.interval + 0.5) + 1;
  std::printf("| run | flow cells | wave cells | flow steps | wave runs | 1 thread s | %d threads s | %d over 1 | "
              "processor s on %d | peak MB on %d | target | met |\n",
              nt, nt, nt, nt);
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|\n");
  std::printf("| coupled beach, run mode 3 | %d | 441 x 101 | %d | %d | %.2f | %.2f | %.2fx | %.1f | %.0f | %s | %s%s |\n",
              b.nx * b.ny, steps, waves, one.seconds, many.seconds, ratio, many.cpu,
              static_cast<double>(many.peak_kb) / 1024.0, goal, met ? "yes" : "no", failed ? " (a run failed)" : "");
  std::printf("\nafter: %s\n", bench::load_average().c_str());
  return failed ? 1 : 0;
}
