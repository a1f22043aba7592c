// The wave model's benchmarks on one beach: 441 x 101 cells of 5 m, a plane beach 1:100
// from 20 m, a JONSWAP spectrum (Hs 2 m, Tp 10 s, gamma 3.3, cos^10 spreading, normal
// incidence) of 35 frequencies (0.04 .. 0.38 Hz) x 36 directions.
//
// Usage: bench_wave [--busy N] [--repeats R]
//        bench_wave --kernels [repeats [threads [isolv [features]]]]
//        bench_wave --write <folder> [iproc]
//
// Without --kernels it prints the target: the whole beach step as a user runs it, the hov
// binary in run mode 1 on the beach written as a project (depth file, one spectrum record,
// the data file on), with iproc 1 and 8 (the processors the machine has when it has
// fewer), in turn; the 8-over-1 ratio, the bins the march used per second (cells x the
// frequency bins the regrouping keeps x directions, from the regrouping's console report)
// and the peak memory. With --busy N, N processes keep a processor each busy beside the
// runs (the target: 8 threads no slower than 1); --repeats R keeps the best of R pairs.
//
// --write only writes the beach project (beach.sim) into the folder, for a profiler.
//
// --kernels, a diagnostic in this process: one march (WAVE_BOUNDARY_INIT + WAVE_MARCH) of
// all 35 x 36 bins on 1 and 8 threads (GSR's threads and the assembly's), its wall time, the
// input bins per second (cells x input frequencies x directions), the bins the march uses
// per second (nim njm nfw (jd2 - jd1 + 1)), and the ratio of the time to a triad
// a = b + s c over 10^6 floats measured in the same run with the same thread count.
// Then one whole step of the wave model (HOV_WAVE in run mode 1) on the same project in
// this process, with the in-memory march of the step's own regrouped bins (same
// regrouping, march set-up and breaking selector 2 that HOV_WAVE forces) alongside, so
// that the whole step can be compared with its march.
//
// The --kernels march runs with what a real pass gives it: breaking (selector 2), bottom
// friction from the per-step field (ibf 1, bf 0.02), a 10 m/s wind along the march
// (whitecapping, wind input and the wind-sea level of the inflow) and a current (0.05 m/s
// onshore, a longshore current rising to 0.5 m/s at the shore) at the cells and corners.
// Its arguments: 3 repeats, 1 and 8 threads, the GSR column solver by default; isolv 1 ADI,
// 2 GSM, in both parts; features of the march: the sum of 1 breaking, 2 friction, 4 wind,
// 8 currents, 16 column radiation stresses (irs 1), 32 backward reflection at the
// shoreline (Kr 0.5, the backward sweep after the march; the sum of the reflected heights
// is printed), default 31; the best and the median time are printed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "bench_timing.h"
#include "whole_runs.h"
#include "platform/io.h"
#include "platform/threads.h"
#include "support/temp_dir.h"
#include "support/wave_pass.h"
#include "wave/frequency_regrouping.h"
#include "wave/march_setup.h"
#include "wave/reflection_cells.h"
#include "wave/state.h"
#include "wave/step_fields.h"
#include "wave/wave_march.h"
#include "wave/wave_model.h"
#include "wave/wind_sea.h"
#include "platform/fpcontrol.h"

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

// The number of frequency bins the march of a step used, from the regrouping's console
// report: the last "Renew frequency bin =", "New group total frequency bin =" or "Final
// total frequency bin =" line, or the input count when the regrouping kept every bin.
int marched_frequencies(const std::string& console, int input) {
  int n = input;
  std::size_t best = std::string::npos;
  for (const char* label : {"Renew frequency bin =", "New group total frequency bin =", "Final total frequency bin ="}) {
    const std::size_t at = console.rfind(label);
    if (at == std::string::npos || (best != std::string::npos && at < best)) continue;
    best = at;
    n = std::atoi(console.c_str() + at + std::string(label).size());
  }
  return n;
}

// Marches the prepared pass `repeats` times, each from the state the pass reset and
// the march set-up leave (a march left the row heights at the shore's), and returns
// the best and the median seconds.
std::pair<double, double> timed_march(hov::WaveModel& m, int kdeep, int repeats, std::ostringstream& sink) {
  hov::WaveState& w = m.wave;
  return timed(repeats, [&] {
    sink.str("");
    w.ibr.fill(0);
    w.wdiss.fill(0.0f);
    w.hrow.fill(w.hsin);
    w.rowth.fill(w.thpk);
    hov::WAVE_BOUNDARY_INIT(m);
    hov::WAVE_MARCH(m, kdeep);
  });
}

// Sum of the marched heights over the grid, a check that is the same on every thread count.
double sum_of_hs(const hov::WaveState& w) {
  double sum = 0.0;
  for (int j = 1; j <= w.njm; ++j)
    for (int i = 1; i <= w.nim; ++i) sum += w.qwork(i, j);
  return sum;
}

}  // namespace

// The march and whole-step tables of the wave model in this process (--kernels).
int kernels(int argc, char** argv) {
  // As the hov program does before its threads start: denormals count as zero.
  hov::set_flush_to_zero();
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
  s.wspd = 10.0f;

  const int isolv = argc > 3 ? std::atoi(argv[3]) : 0;
  std::printf("column solver isolv %d\n\n", isolv);
  std::printf("| threads | best s | median s | input bins/s | used bins/s | / triad | Hs at column 200 | sum of Hs |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  std::vector<int> counts = {1, 8};
  if (argc > 2) counts = {std::max(1, std::atoi(argv[2]))};
  const int features = argc > 4 ? std::atoi(argv[4]) : 31;
  if ((features & 4) == 0) s.wspd = 0.0f;
  for (int nt : counts) {
    hov::threads::set_count(nt);
    s.iproc = nt;
    std::ostringstream sink;
    std::istringstream none;
    hov::WaveState wave;
    hov::Io io;
    hov::WaveModel m{wave, io};
    m.io.con = hov::Console(none, sink, false);
    int kdeep = hov::test::prepare_wave_pass(m, s);
    m.wave.isolv = isolv;
    hov::WaveState& w = m.wave;
    if (features & 1) w.iwvbk = 2;
    w.irs = (features & 16) ? 1 : 0;
    w.ibf = (features & 2) ? 1 : 0;
    w.bf = (features & 2) ? 0.02f : 0.0f;
    hov::wave_friction_mud(m);
    w.wdir = 0.0f;
    w.wdir_rad = true;
    hov::wave_wind_spreading(m);
    w.icur = (features & 8) ? 1 : 0;
    for (int j = 1; j <= w.nj && w.icur == 1; ++j)
      for (int i = 1; i <= w.ni; ++i) {
        w.ucur(i, j) = 0.05f;
        w.vcur(i, j) = w.dwt(i, j) > 0.0f ? 0.5f * (1.0f - w.dwt(i, j) / 20.0f) : 0.0f;
      }
    hov::wave_corner_current(m);
    if (features & 32) {
      w.iarkr = 1;
      w.arkr = 0.5f;
      hov::wave_reflection_cells(m);
      w.lbrefl = 1;
    }
    const double input_bins = 441.0 * 101.0 * 35.0 * 36.0;
    const double used_bins =
        static_cast<double>(w.nim) * w.njm * w.nfw * static_cast<double>(w.jd2 - w.jd1 + 1);
    const auto [best, median] = timed_march(m, kdeep, repeats, sink);
    const double tri = triad(30);
    const double sum = sum_of_hs(w);  // (the same bits on every thread count)
    std::printf("| %d | %.3f | %.3f | %.3g | %.3g | %.0f | %.3f | %.10g |\n", nt, best, median, input_bins / best,
                used_bins / best, best / tri, static_cast<double>(w.qwork(200, 51)), sum);
    if (features & 32) {
      double hr = 0.0;
      for (int j = 1; j <= w.njm; ++j)
        for (int i = 1; i <= w.nim; ++i) hr += w.hsave(i, j);
      std::printf("(%d threads: %d backward-reflection cells, sum of reflected Hs %.10g)\n", nt, w.nbrc, hr);
    }
  }

  // The march of the whole step's pass in memory: the same spectrum regrouped by the wave
  // model's own regrouping (weak tails folded into the peak bin), its friction field and
  // march set-up, and breaking selector 2 as HOV_WAVE sets it; no wind or current (the
  // project has none).
  std::printf("\n| march of the step's bins, threads | best s | median s | used bins | used bins/s | / triad | Hs at column 200 | sum of Hs |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (int nt : counts) {
    hov::threads::set_count(nt);
    hov::test::WavePassSpec p = s;
    p.iproc = nt;
    p.wspd = 0.0f;
    std::ostringstream sink;
    std::istringstream none;
    hov::WaveState wave;
    hov::Io io;
    hov::WaveModel m{wave, io};
    m.io.con = hov::Console(none, sink, false);
    int kdeep = hov::test::prepare_wave_pass(m, p);
    hov::WaveState& w = m.wave;
    w.isolv = isolv;
    // Back to densities (m2 / (Hz rad)), as the regrouping receives a record.
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int f = 1; f <= w.nfw; ++f) w.spec(f, d) /= w.dth * w.dfreq(f);
    w.fpk = 0.0f;
    w.wdir = 0.0f;
    hov::wave_friction_mud(m);  // the pass's friction field (no friction asked: the floor 0.001)
    hov::wave_frequency_regroup(m);
    hov::wave_march_setup(m);
    w.iwvbk = 2;
    w.ibk = 2;
    const double used_bins = static_cast<double>(w.nim) * w.njm * w.nfw * static_cast<double>(w.jd2 - w.jd1 + 1);
    const auto [best, median] = timed_march(m, kdeep, repeats, sink);
    const double tri = triad(30);
    const double sum = sum_of_hs(w);
    std::printf("| %d | %.3f | %.3f | %d x %d | %.3g | %.0f | %.3f | %.10g |\n", nt, best, median, w.nfw,
                w.jd2 - w.jd1 + 1, used_bins / best, best / tri, static_cast<double>(w.qwork(200, 51)), sum);
  }

  // One whole step through HOV_WAVE.
  std::printf("\n| whole step, iproc | best s | median s | used bins | input bins/s | used bins/s | / triad | Hs at column 200 | sum of Hs |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (int nt : counts) {
    hov::threads::set_count(nt);
    hov::test::TempDir dir;
    write_beach_project(dir.path(), nt, isolv);
    std::ostringstream sink;
    std::istringstream none;
    double used_bins = 0.0;
    int nfw = 0, ndirs = 0;
    float h200 = 0.0f;
    double hsum = 0.0;
    const auto [best, median] = timed(repeats, [&] {
      hov::WaveState wave;
      hov::Io io;
      hov::WaveModel m{wave, io};
      m.io.con = hov::Console(none, sink, false);
      m.wave.call.simdir = dir.path() + "/";
      m.wave.call.wavsimfile = "beach.sim";
      m.wave.workdir = dir.path() + "/";
      m.io.diag.set_path(dir.path() + "/HOV_DIAG.txt");
      sink.str("");
      hov::HOV_WAVE(m, m.wave.call);
      const hov::WaveState& w = m.wave;
      // (nfw is back at the input count here; jd1..jd2 are the step's, no fast mode at 36 bins)
      nfw = marched_frequencies(sink.str(), w.nfreq);
      ndirs = w.jd2 - w.jd1 + 1;
      used_bins = static_cast<double>(w.nim) * w.njm * nfw * static_cast<double>(ndirs);
      h200 = w.wheight(200, 51);
      hsum = 0.0;
      for (int j = 1; j <= w.nj; ++j)
        for (int i = 1; i <= w.ni; ++i) hsum += w.wheight(i, j);
    });
    const double tri = triad(30);
    const double input_bins = 441.0 * 101.0 * 35.0 * 36.0;
    std::printf("| %d | %.3f | %.3f | %d x %d | %.3g | %.3g | %.0f | %.3f | %.10g |\n", nt, best, median, nfw, ndirs,
                input_bins / best, used_bins / best, best / tri, static_cast<double>(h200), hsum);
  }
  return 0;
}

namespace {

// The target: the whole beach step through the hov binary, iproc 1 and 8 in turn.
int targets(int argc, char** argv) {
  int busy = 0, repeats = 1;
  for (int k = 0; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--busy" && k + 1 < argc) busy = std::max(0, std::atoi(argv[++k]));
    else if (a == "--repeats" && k + 1 < argc) repeats = std::max(1, std::atoi(argv[++k]));
    else {
      std::fprintf(stderr, "bench_wave: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  const int nt = hov::bench::target_threads();
  std::printf("Whole wave step (bench_wave), %s, %ld processors, iproc %d against 1, %s, %d busy processes\n",
              hov::bench::now_text().c_str(), sysconf(_SC_NPROCESSORS_ONLN), nt, hov::bench::scheduling_text().c_str(),
              busy);
  std::printf("before: %s\n\n", hov::bench::load_average().c_str());
  std::fflush(stdout);
  hov::bench::BusyProcesses others(busy);
  struct Step {
    hov::bench::ChildRun run;
    int nfw = 0;
  };
  const auto step = [](int iproc) {
    hov::test::TempDir dir;
    write_beach_project(dir.path(), iproc, 0);
    Step s;
    s.run = hov::bench::run_child(dir.path(), HOV_BINARY, {"beach.sim"});
    s.nfw = marched_frequencies(hov::test::read_text(dir.path() + "/console.txt"), 35);
    return s;
  };
  Step one, many;
  bool failed = false;
  for (int r = 0; r < repeats; ++r) {
    const Step a = step(1), b = step(nt);
    failed = failed || a.run.status != 0 || b.run.status != 0;
    if (r == 0 || a.run.seconds < one.run.seconds) one = a;
    if (r == 0 || b.run.seconds < many.run.seconds) many = b;
  }
  const double ratio = one.run.seconds / many.run.seconds;
  const double used = 441.0 * 101.0 * many.nfw * 36.0;
  const double goal = busy > 0 ? 1.0 : 5.0;
  std::printf("| run | bins marched | 1 thread s | %d threads s | %d over 1 | used bins/s on %d | processor s on %d | "
              "KB/cell | target | met |\n",
              nt, nt, nt, nt);
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---|---|\n");
  std::printf("| whole beach step, run mode 1, 441 x 101 cells, 35 x 36 input bins | %d x 36 | %.2f | %.2f | %.2fx | "
              "%.3g | %.1f | %.2f | %s | %s%s |\n",
              many.nfw, one.run.seconds, many.run.seconds, ratio, used / many.run.seconds, many.run.cpu,
              static_cast<double>(std::max(one.run.peak_kb, many.run.peak_kb)) / (441.0 * 101.0),
              busy > 0 ? "no slower than 1" : "8 over 1 >= 5x", ratio >= goal ? "yes" : "no",
              failed ? " (a run failed)" : "");
  std::printf("\nafter: %s\n", hov::bench::load_average().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--kernels") return kernels(argc - 1, argv + 1);
  if (argc > 2 && std::string(argv[1]) == "--write") {
    std::filesystem::create_directories(argv[2]);
    write_beach_project(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 1, 0);
    std::printf("wrote %s/beach.sim\n", argv[2]);
    return 0;
  }
  return targets(argc - 1, argv + 1);
}
