// Whole runs of the hov binary on generated tidal basins: a square Cartesian
// basin of n active cells of 100 m, 10 m deep, default cards, the M2 tide on
// its western column, a fixed 60 s step and output of water level and velocity
// every hour.
//
// Usage: bench_flow_run [steps] [largest cell count] [solvers] [threads]
//        bench_flow_run --write <folder> <side> <steps> [solver]
//   steps     steps per run (default 60: one hour of model time, two outputs)
//   largest   the largest grid: 10000, 100000 or 1000000 (default 1000000)
//   solvers   comma-separated MATRIX_SOLVER words (default GAUSS-SEIDEL,GMRES)
//   threads   comma-separated thread counts (default 1,2,4,8)
// Prints per grid, solver and thread count: wall seconds, cells x steps per
// second, outer iterations per step (from the console's residual lines), the
// peak resident memory of the run in KB per active cell, and the share of the
// run spent writing output (the run with and without the output cards), with
// the ratio of one cell-step to a triad a = b + s c over the grid's cells
// measured in the same run. With --write it only writes one basin project of
// side x side cells (one thread, output on) into the folder, for a profiler.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/params_files.h"
#include "triad.h"
#include "support/projects.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

using bench::Clock;
using bench::seconds_since;
using bench::triad_seconds;

struct RunFigures {
  int status = -1;
  double seconds = 0;
  long peak_kb = 0;
  double iterations_per_step = 0;
};

// Runs hov on the card file in dir, standard input closed, console to a file.
RunFigures run_hov(const std::string& dir, const std::string& cards) {
  RunFigures r;
  const std::string console = dir + "/console.txt";
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(HOV_BINARY, HOV_BINARY, cards.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  r.seconds = seconds_since(t0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peak_kb = use.ru_maxrss;
  // The outer iterations of a step: the last iteration line after each header.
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
  r.iterations_per_step = steps > 0 ? static_cast<double>(iterations) / static_cast<double>(steps) : 0.0;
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
                                 "MATRIX_SOLVER " + solver,
                                 "PARAMS_FILE basin_mp.h5",
                                 "TIDAL_CELLSTRING basin_mp.h5 Sea",
                                 "TIDAL_CONSTITUENTS_BEGIN",
                                 "TIDAL_CONSTITUENT_M2 0.5 0.0",
                                 "TIDAL_CONSTITUENTS_END"};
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

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string w;
  while (std::getline(in, w, ',')) out.push_back(w);
  return out;
}

}  // namespace
}  // namespace hov

int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "--write") {
    std::filesystem::create_directories(argv[2]);
    hov::write_basin(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), 1, argc > 5 ? argv[5] : "GAUSS-SEIDEL", true);
    std::printf("wrote %s/basin.hvcards\n", argv[2]);
    return 0;
  }
  const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const long largest = argc > 2 ? std::atol(argv[2]) : 1000000;
  using namespace hov;
  const std::vector<std::string> solvers = split(argc > 3 ? argv[3] : "GAUSS-SEIDEL,GMRES");
  std::vector<int> thread_counts;
  for (const std::string& t : split(argc > 4 ? argv[4] : "1,2,4,8")) thread_counts.push_back(std::max(1, std::atoi(t.c_str())));
  std::printf("%9s %-14s %3s %8s %12s %7s %8s %8s %10s\n", "cells", "solver", "thr", "s", "cell-steps/s",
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
        const double rate = static_cast<double>(cells) * steps / r.seconds;
        const double triad = triad_seconds(static_cast<int>(cells), threads);
        std::printf("%9ld %-14s %3d %8.2f %12.3e %7.2f %8.3f %7.1f%% %10.1f%s\n", cells, solver.c_str(), threads,
                    r.seconds, rate, r.iterations_per_step, static_cast<double>(r.peak_kb) / static_cast<double>(cells),
                    100.0 * std::max(0.0, r.seconds - q.seconds) / r.seconds, r.seconds / steps / triad,
                    r.status == 0 && q.status == 0 ? "" : "  (run failed)");
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
