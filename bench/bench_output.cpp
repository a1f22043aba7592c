// One full global solution output of water level and velocity, as the flow
// driver makes it at an output time: for each of the two groups the data file
// is opened, the datasets "Water_Elevation", "Current_Magnitude" and
// "Current_Velocity" get one step each (three open-append-close cycles), and
// the file is closed. Grids of 10^5 and 10^6 cells, all records active, 10% of
// the cells dry; 20 output times per grid in a fresh file.
//
// Usage: bench_output [times]   (default 20)
// Prints per grid the best and the median milliseconds of one GLOBAL_OUTPUT
// and the ratio to a triad a = b + s c over float arrays of the grid's cell
// count, measured in the same run with 1 and 8 threads (how many triads one
// output costs).
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "triad.h"
#include "output/global_output.h"
#include "output/output_cards.h"
#include "output/output_schedule.h"

namespace hov {
namespace {

using bench::Clock;
using bench::seconds_since;
using bench::triad_seconds;

void setup(Model& m, const std::string& folder, int n, int times) {
  m.io.diag.set_path(folder + "/HOV_DIAG.txt");
  m.run.flowpath = folder + "/";
  m.run.projname = "bench";
  m.run.solfile = m.run.flowpath + "bench_sol.h5";
  m.run.dtime = 60.0f;
  OUTPUT_DEFAULTS(m);
  GridState& g = m.grid;
  g.ncellsfull = g.ncells = g.ncellsD = n;
  g.grid2cell.assign(n + 1, 0, 0);
  for (int r = 1; r <= n; ++r) g.grid2cell(r) = r;
  FlowState& f = m.flow;
  f.idry.assign(n, 1);
  for (int i = 1; i <= n; ++i)
    if (i % 1000 < 100) f.idry(i) = 0;
  for (Array1<float>* a : {&f.eta, &f.u, &f.v, &f.uv, &f.us, &f.vs}) a->assign(n, 0.0f);
  for (int i = 1; i <= n; ++i) {
    f.eta(i) = 0.5f * std::sin(0.001f * static_cast<float>(i));
    f.u(i) = 0.3f * std::cos(0.002f * static_cast<float>(i));
    f.v(i) = 0.1f;
    f.uv(i) = std::hypot(f.u(i), f.v(i));
  }
  OutputTimeList& l = m.out.timelist(1);
  l.count = times;
  l.times.assign(times);
  for (int k = 1; k <= times; ++k) l.times(k) = static_cast<double>(k - 1);
  m.out.outgroup(kWseGroup).set_list(1, "WSE_OUT_TIMES_LIST");
  m.out.outgroup(kVelGroup).set_list(1, "VEL_OUT_TIMES_LIST");
  OUTPUT_LISTS_SETUP(m);
}

void run(int n, int times) {
  const std::string folder = std::filesystem::temp_directory_path() / ("bench_output_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<double> sec;
  {
    Model m;
    std::istringstream in;
    std::ostringstream notices;  // the output notices
    m.io.con = Console(in, notices);
    setup(m, folder, n, times);
    for (int k = 0; k < times; ++k) {
      m.run.timehrs = static_cast<double>(k);
      m.run.timesec = 3600.0 * k;
      const auto t0 = Clock::now();
      GLOBAL_OUTPUT(m);
      sec.push_back(seconds_since(t0));
    }
  }
  std::filesystem::remove_all(folder);
  std::sort(sec.begin(), sec.end());
  const double best = sec.front(), median = sec[sec.size() / 2];
  const double t1 = triad_seconds(n, 1), t8 = triad_seconds(n, 8);
  std::printf(
      "%8d cells: GLOBAL_OUTPUT best %8.2f ms, median %8.2f ms; triads 1 thr %.4f ms, 8 thr %.4f ms; "
      "median / triad: %6.0f (1 thr), %6.0f (8 thr)\n",
      n, 1e3 * best, 1e3 * median, 1e3 * t1, 1e3 * t8, median / t1, median / t8);
}

}  // namespace
}  // namespace hov

int main(int argc, char** argv) {
  const int times = argc > 1 ? std::atoi(argv[1]) : 20;
  for (int n : {100000, 1000000}) hov::run(n, times);
  return 0;
}
