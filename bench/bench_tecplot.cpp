// The Tecplot snapshot writer: WRITE_TECPLOT rewrites the ".dat" file with the
// eleven fields every run writes ("x" ... "idry") on grids of 10^5 and 10^6
// cells (smooth fields, 10% of the cells dry).
//
// Usage: bench_tecplot [calls]   (default 10)
// Prints per grid the best and the median milliseconds of one call, values and
// megabytes written per second (median), and the ratio of a call to the triad
// a = b + s c over float arrays of the grid's cell count, measured in the same
// run with 1 and 8 threads. The writer itself runs on one thread.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model.h"
#include "output/tecplot_files.h"
#include "triad.h"

namespace hov {
namespace {

using bench::Clock;
using bench::seconds_since;
using bench::triad_seconds;

constexpr int kFields = 11;

void setup(Model& m, const std::string& folder, int n) {
  m.io.diag.set_path(folder + "/HOV_DIAG.txt");
  m.run.datfile = folder + "/bench.dat";
  m.run.irunmode = RunMode::flow_alone;
  GridState& g = m.grid;
  g.ncells = g.ncellsD = n;
  g.x.assign(n);
  g.y.assign(n);
  FlowState& f = m.flow;
  for (Array1<float>* a : {&f.u, &f.v, &f.uv, &f.h, &f.p, &f.zb, &f.taub, &f.vis}) a->assign(n, 0.0f);
  f.idry.assign(n, 1);
  const int nx = static_cast<int>(std::sqrt(static_cast<double>(n)));
  for (int i = 1; i <= n; ++i) {
    const float s = static_cast<float>(i);
    g.x(i) = 10.0f * static_cast<float>((i - 1) % nx) + 5.0f;
    g.y(i) = 10.0f * static_cast<float>((i - 1) / nx) + 5.0f;
    f.u(i) = 0.3f * std::cos(0.002f * s);
    f.v(i) = 0.1f * std::sin(0.003f * s);
    f.uv(i) = std::hypot(f.u(i), f.v(i));
    f.h(i) = 2.0f + std::sin(0.0001f * s);
    f.zb(i) = -f.h(i);
    f.p(i) = f.grav * 0.1f * std::sin(0.001f * s);
    f.taub(i) = 1025.0f * 0.003f * f.uv(i) * f.uv(i);
    f.vis(i) = 0.01f + 0.001f * f.uv(i);
    if (i % 1000 < 100) f.idry(i) = 0;
  }
}

void run(int n, int calls) {
  const std::string folder = std::filesystem::temp_directory_path() / ("bench_tecplot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<double> sec;
  std::uintmax_t bytes = 0;
  {
    Model m;
    setup(m, folder, n);
    for (int k = 0; k < calls; ++k) {
      const auto t0 = Clock::now();
      WRITE_TECPLOT(m);
      sec.push_back(seconds_since(t0));
    }
    bytes = std::filesystem::file_size(m.run.datfile);
  }
  std::filesystem::remove_all(folder);
  std::sort(sec.begin(), sec.end());
  const double best = sec.front(), median = sec[sec.size() / 2];
  const double values = static_cast<double>(kFields) * n;
  const double t1 = triad_seconds(n, 1), t8 = triad_seconds(n, 8);
  std::printf(
      "%8d cells: WRITE_TECPLOT best %8.2f ms, median %8.2f ms; %6.1f M values/s, %6.1f MB/s (%.1f MB); "
      "triads 1 thr %.4f ms, 8 thr %.4f ms; median / triad: %6.0f (1 thr), %6.0f (8 thr)\n",
      n, 1e3 * best, 1e3 * median, values / median / 1e6, static_cast<double>(bytes) / median / 1e6,
      static_cast<double>(bytes) / 1e6, 1e3 * t1, 1e3 * t8, median / t1, median / t8);
}

}  // namespace
}  // namespace hov

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 10;
  for (int n : {100000, 1000000}) hov::run(n, calls);
  return 0;
}
