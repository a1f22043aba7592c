// Whole runs of the hov binary on generated tidal basins: a square Cartesian
// basin of n active cells of 100 m, 10 m deep, default cards, the M2 tide on
// its western column, a fixed 60 s step and output of water level and velocity
// every hour.
//
// Usage: bench_flow_run [--busy N] [--repeats R] [--runs LIST]
//        bench_flow_run --sweep [steps] [largest cell count] [solvers] [threads]
//        bench_flow_run --write <folder> <side> <steps> [solver]
//
// Without --sweep or --write it prints the table of the whole-run targets, each
// ratio from runs of this one call, 1 thread and 8 threads (the processors the
// machine has when it has fewer) in turn:
//   GMRES (the default cards) on 10^6 and 10^5 cells: 8 threads over 1 thread;
//   GAUSS-SEIDEL on 10^6 cells: 8 over 1; on 10^5 cells: cell-steps per second on 8;
//   every matrix solver on 10^5 and 10^6 cells: peak memory per active cell.
// With --busy N, N processes keep a processor each busy beside every run (the
// target: 8 threads no slower than 1). --repeats R runs each pair R times and keeps
// the best time of each thread count. --runs picks rows: gmres6, gmres5, gs6, gs5
// and memory (default all). The load average is printed before and after.
//
// --sweep prints per grid (10^4, 10^5, 10^6 up to the largest), solver and thread
// count: wall seconds, cell-steps per second, outer iterations per step (from the
// console's residual lines), KB per active cell, the share of output (the run with
// and without the output cards) and the ratio of a step to a triad over the cells.
// --write only writes one basin project of side x side cells (one thread, output
// on) into the folder, for a profiler.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/params_files.h"
#include "support/projects.h"
#include "support/temp_dir.h"
#include "triad.h"
#include "whole_runs.h"

namespace hov {
namespace {

using bench::ChildRun;

struct RunFigures {
  ChildRun run;
  double iterations_per_step = 0;
};

// The outer iterations of a step: the last iteration line after each step header.
double iterations_per_step(const std::string& console) {
  std::ifstream f(console);
  std::string line;
  long steps = 0, iterations = 0, last = 0;
  bool in_step = false;
  while (std::getline(f, line)) {
    if (line.rfind(" Flow: iter", 0) == 0) {
      if (in_step) iterations += last;
      in_step = true;
      ++steps;
      last = 0;
      continue;
    }
    int it = 0;
    if (in_step && std::sscanf(line.c_str(), "%d", &it) == 1 && line.find('E') != std::string::npos) last = it;
  }
  if (in_step) iterations += last;
  return steps > 0 ? static_cast<double>(iterations) / static_cast<double>(steps) : 0.0;
}

// Runs hov on the card file in dir, standard input closed, console to a file.
RunFigures run_hov(const std::string& dir, const std::string& cards) {
  RunFigures r;
  r.run = bench::run_child(dir, HOV_BINARY, {cards});
  r.iterations_per_step = iterations_per_step(dir + "/console.txt");
  return r;
}

void write_basin(const std::string& dir, int side, int steps, int threads, const std::string& solver, bool output) {
  hov::test::CartesianLayout c;
  for (int i = 1; i <= side; ++i) c.coordi.push_back(100.0 * i);
  for (int j = 1; j <= side; ++j) c.coordj.push_back(100.0 * j);
  c.celltype.assign(static_cast<std::size_t>(side) * side, 1);
  c.depth.assign(c.celltype.size(), 10.0);
  std::vector<std::string> cards{"HYDRO_TIMESTEP 60.0",
                                 "DURATION_RUN " + std::to_string(steps / 60.0),
                                 "DURATION_RAMP 0.01",
                                 "STARTING_JDATE 26152",
                                 "SIMULATION_LABEL Basin",
                                 "NUM_THREADS " + std::to_string(threads),
                                 "PARAMS_FILE basin_mp.h5",
                                 "TIDAL_CELLSTRING basin_mp.h5 Sea",
                                 "TIDAL_CONSTITUENTS_BEGIN",
                                 "TIDAL_CONSTITUENT_M2 0.5 0.0",
                                 "TIDAL_CONSTITUENTS_END"};
  // GMRES is the default: its runs keep the default cards.
  if (solver != "GMRES") cards.push_back("MATRIX_SOLVER " + solver);
  if (output) {
    cards.push_back("TIME_LIST_1 1 0.0 1000.0 1.0");
    cards.push_back("WSE_OUT_TIMES_LIST 1");
    cards.push_back("VEL_OUT_TIMES_LIST 1");
  }
  hov::test::write_cartesian_project(dir, "basin", c, cards);
  std::vector<int> west;
  for (int j = 1; j <= side; ++j) west.push_back(c.record(1, j));
  hov::test::write_cell_string(dir + "/basin_mp.h5", "Sea", hov::test::cells_only(west));
}

// One run of the basin in a fresh folder.
RunFigures basin_run(int side, int steps, int threads, const std::string& solver) {
  hov::test::TempDir dir;
  write_basin(dir.path(), side, steps, threads, solver, true);
  return run_hov(dir.path(), "basin.hvcards");
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string w;
  while (std::getline(in, w, ',')) out.push_back(w);
  return out;
}

std::string cells_text(int side) { return side >= 1000 ? "10^6" : side >= 316 ? "10^5" : "10^4"; }

double kb_per_cell(const ChildRun& r, int side) {
  return static_cast<double>(r.peak_kb) / (static_cast<double>(side) * side);
}

// The earlier per-size table (--sweep).
int sweep(int argc, char** argv) {
  const int steps = argc > 0 ? std::max(1, std::atoi(argv[0])) : 60;
  const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::vector<std::string> solvers = split(argc > 2 ? argv[2] : "GAUSS-SEIDEL,GMRES");
  std::vector<int> thread_counts;
  for (const std::string& t : split(argc > 3 ? argv[3] : "1,2,4,8")) thread_counts.push_back(std::max(1, std::atoi(t.c_str())));
  std::printf("%s, %s\n", bench::now_text().c_str(), bench::load_average().c_str());
  std::printf("%9s %-16s %3s %8s %12s %7s %8s %8s %10s\n", "cells", "solver", "thr", "s", "cell-steps/s",
              "it/step", "KB/cell", "output", "triads");
  for (int side : {100, 316, 1000}) {
    const long cells = static_cast<long>(side) * side;
    if (cells > largest) break;
    for (const std::string& solver : solvers) {
      for (int threads : thread_counts) {
        hov::test::TempDir dir;
        write_basin(dir.path(), side, steps, threads, solver, true);
        const RunFigures r = run_hov(dir.path(), "basin.hvcards");
        hov::test::TempDir quiet;
        write_basin(quiet.path(), side, steps, threads, solver, false);
        const RunFigures q = run_hov(quiet.path(), "basin.hvcards");
        const double rate = static_cast<double>(cells) * steps / r.run.seconds;
        const double triad = bench::triad_seconds(static_cast<int>(cells), threads);
        std::printf("%9ld %-16s %3d %8.2f %12.3e %7.2f %8.3f %7.1f%% %10.1f%s\n", cells, solver.c_str(), threads,
                    r.run.seconds, rate, r.iterations_per_step, kb_per_cell(r.run, side),
                    100.0 * std::max(0.0, r.run.seconds - q.run.seconds) / r.run.seconds,
                    r.run.seconds / steps / triad, r.run.status == 0 && q.run.status == 0 ? "" : "  (run failed)");
        std::fflush(stdout);
      }
    }
  }
  return 0;
}

// One row of the target table.
struct Target {
  std::string key;     // for --runs
  std::string solver;  // MATRIX_SOLVER word
  int side;            // basin of side x side cells
  int steps;
  bool rate;           // the figure is cell-steps per second on 8 threads (else 8 over 1)
  double goal;         // the target figure
};

int targets(int argc, char** argv) {
  int busy = 0, repeats = 1;
  std::vector<std::string> runs{"gmres6", "gmres5", "gs6", "gs5", "memory"};
  for (int k = 0; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--busy" && k + 1 < argc) busy = std::max(0, std::atoi(argv[++k]));
    else if (a == "--repeats" && k + 1 < argc) repeats = std::max(1, std::atoi(argv[++k]));
    else if (a == "--runs" && k + 1 < argc) runs = split(argv[++k]);
    else {
      std::fprintf(stderr, "bench_flow_run: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  const auto wanted = [&runs](const std::string& key) { return std::find(runs.begin(), runs.end(), key) != runs.end(); };
  const int nt = bench::target_threads();
  const std::vector<Target> table{{"gmres6", "GMRES", 1000, 3, false, 3.0},
                                  {"gmres5", "GMRES", 316, 10, false, 3.0},
                                  {"gs6", "GAUSS-SEIDEL", 1000, 3, false, 5.0},
                                  {"gs5", "GAUSS-SEIDEL", 316, 10, true, 6e5}};

  std::printf("Whole flow runs (bench_flow_run), %s, %ld processors, %d threads against 1, %s, %d busy processes\n",
              bench::now_text().c_str(), sysconf(_SC_NPROCESSORS_ONLN), nt, bench::scheduling_text().c_str(), busy);
  std::printf("before: %s\n\n", bench::load_average().c_str());
  std::fflush(stdout);
  bench::BusyProcesses others(busy);

  std::printf("| run | cells | steps | 1 thread s | %d threads s | %d over 1 | cell-steps/s on %d | it/step | "
              "processor s on %d | KB/cell | target | met |\n",
              nt, nt, nt, nt);
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|\n");
  double largest_kb = 0.0;
  std::vector<std::pair<std::string, std::pair<double, double>>> memory;  // solver, KB/cell at 10^5 and 10^6
  const auto note_memory = [&](const std::string& solver, int side, double kb) {
    largest_kb = std::max(largest_kb, kb);
    auto it = std::find_if(memory.begin(), memory.end(), [&](const auto& e) { return e.first == solver; });
    if (it == memory.end()) it = memory.insert(memory.end(), {solver, {0.0, 0.0}});
    double& slot = side >= 1000 ? it->second.second : it->second.first;
    slot = std::max(slot, kb);
  };
  for (const Target& t : table) {
    if (!wanted(t.key)) continue;
    RunFigures one, many;
    bool failed = false;
    for (int r = 0; r < repeats; ++r) {
      const RunFigures a = basin_run(t.side, t.steps, 1, t.solver);
      const RunFigures b = basin_run(t.side, t.steps, nt, t.solver);
      failed = failed || a.run.status != 0 || b.run.status != 0;
      if (r == 0 || a.run.seconds < one.run.seconds) one = a;
      if (r == 0 || b.run.seconds < many.run.seconds) many = b;
    }
    const double cells = static_cast<double>(t.side) * t.side;
    const double ratio = one.run.seconds / many.run.seconds;
    const double rate = cells * t.steps / many.run.seconds;
    const double kb1 = kb_per_cell(one.run, t.side), kbn = kb_per_cell(many.run, t.side);
    note_memory(t.solver, t.side, std::max(kb1, kbn));
    char goal[64];
    bool met;
    if (busy > 0) {
      std::snprintf(goal, sizeof goal, "%d threads no slower than 1", nt);
      met = ratio >= 1.0;
    } else if (t.rate) {
      std::snprintf(goal, sizeof goal, "cell-steps/s on %d >= %.0e", nt, t.goal);
      met = rate >= t.goal;
    } else {
      std::snprintf(goal, sizeof goal, "%d over 1 >= %.0fx", nt, t.goal);
      met = ratio >= t.goal;
    }
    std::printf("| %s%s | %s | %d | %.2f | %.2f | %.2fx | %.3g | %.1f | %.1f | %.2f | %s | %s%s |\n",
                t.solver.c_str(), t.solver == "GMRES" ? " (default cards)" : "", cells_text(t.side).c_str(), t.steps,
                one.run.seconds, many.run.seconds, ratio, rate, many.iterations_per_step, many.run.cpu,
                std::max(kb1, kbn), goal, met ? "yes" : "no", failed ? " (a run failed)" : "");
    std::fflush(stdout);
  }

  if (wanted("memory")) {
    // The solvers not in the rows above: one step on nt threads (the peak is reached
    // at the start: every array is allocated before the first step ends).
    for (const char* solver : {"GAUSS-SEIDEL", "GAUSS-SEIDEL-SOR", "GMRES", "BICGSTAB", "HYBRID"})
      for (int side : {316, 1000}) {
        const bool done = std::any_of(table.begin(), table.end(), [&](const Target& t) {
          return wanted(t.key) && t.solver == solver && t.side == side;
        });
        if (done) continue;
        const RunFigures r = basin_run(side, 1, nt, solver);
        note_memory(solver, side, kb_per_cell(r.run, side));
        if (r.run.status != 0) std::printf("(the %s run on %s cells failed)\n", solver, cells_text(side).c_str());
      }
    std::printf("\nPeak memory per active cell (KB; the rows above, else one step on %d threads):\n\n", nt);
    std::printf("| solver | 10^5 cells | 10^6 cells |\n|---|---:|---:|\n");
    for (const auto& [solver, kb] : memory) std::printf("| %s | %.3f | %.3f |\n", solver.c_str(), kb.first, kb.second);
    std::printf("\nLargest: %.3f KB per active cell (target <= 1.5 KB): %s\n", largest_kb,
                largest_kb <= 1.5 ? "met" : "not met");
  }
  std::printf("\nafter: %s\n", bench::load_average().c_str());
  return 0;
}

}  // namespace
}  // namespace hov

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--write" && argc >= 5) {
    std::filesystem::create_directories(argv[2]);
    hov::write_basin(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), 1, argc > 5 ? argv[5] : "GAUSS-SEIDEL", true);
    std::printf("wrote %s/basin.hvcards\n", argv[2]);
    return 0;
  }
  if (mode == "--sweep") return hov::sweep(argc - 2, argv + 2);
  return hov::targets(argc - 1, argv + 1);
}
