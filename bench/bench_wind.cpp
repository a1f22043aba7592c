// The wind kernels on a generated grid of 10^6 cells (1000 x 1000 cells of 10 m):
// WIND_INTPCOEF (locating every cell in a 200 x 200 wind grid that leaves the last
// 1000 cells outside, without a cache) on one thread, and one WINDFIELD and one
// PRESFIELD pass (time interpolation on the 10^5 nodes of a 316 x 316 wind grid,
// bilinear interpolation to the cells, the stress of every cell) on 1 and 8 threads.
// Each time is also given as a ratio to a triad a = b + s c over 10^6 floats
// measured in the same run with the same thread count.
//
// Usage: bench_wind [repeats]   (default 5; the best and the median time are printed)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "bench_timing.h"
#include "model.h"
#include "platform/threads.h"
#include "support/simple_grid.h"
#include "wind/wind_forcing.h"
#include "wind/wind_interp.h"
#include "wind/wind_setup.h"
#include "platform/fpcontrol.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

// A regular wind grid of rows x cols nodes over x 0..span_x, y span_y..0.
void wind_grid(hov::Model& m, int rows, int cols, float span_x, float span_y) {
  hov::WindState& w = m.wind;
  w.lwindfld = w.lpresfld = true;
  w.iwndfmt = hov::kWindPressureSingle;
  w.nrowwnd = rows;
  w.ncolwnd = cols;
  w.intpfile = (std::filesystem::temp_directory_path() / "bench_wind_Intpcoef_wndfl.bin").string();
  std::filesystem::remove(w.intpfile);
  hov::WIND_ALLOC(m);
  w.xwnd.assign(rows, cols);
  w.ywnd.assign(rows, cols);
  for (int j = 1; j <= cols; ++j)
    for (int i = 1; i <= rows; ++i) {
      w.xwnd(i, j) = span_x * static_cast<float>(j - 1) / static_cast<float>(cols - 1);
      w.ywnd(i, j) = span_y * static_cast<float>(rows - i) / static_cast<float>(rows - 1);
    }
  for (auto* a : {&w.uwndnext, &w.uwndprev, &w.uwnd, &w.vwndnext, &w.vwndprev, &w.vwnd, &w.pwndnext, &w.pwndprev,
                  &w.pwnd})
    a->assign(rows, cols, 0.0f);
  for (std::ptrdiff_t k = 0; k < w.uwndnext.size(); ++k) {
    w.uwndprev.data()[k] = 10.0f + 0.001f * static_cast<float>(k % 997);
    w.uwndnext.data()[k] = 12.0f;
    w.vwndprev.data()[k] = -3.0f;
    w.vwndnext.data()[k] = 1.0f + 0.002f * static_cast<float>(k % 991);
    w.pwndprev.data()[k] = 101000.0f + static_cast<float>(k % 500);
    w.pwndnext.data()[k] = 100500.0f;
  }
  w.twndprev = w.tpresprev = 0.0f;
  w.twndnext = w.tpresnext = 1.0f;
}

}  // namespace

int main(int argc, char** argv) {
  // As the hov program does before its threads start: denormals count as zero.
  hov::set_flush_to_zero();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("%-34s %7s %10s %10s %10s\n", "kernel", "threads", "best s", "median s", "/ triad");
  {
    hov::Model m;
    std::istringstream in;
    std::ostringstream out;  // the search's messages (1000 cells outside) are not shown
    m.io.con = hov::Console(in, out, false);
    hov::test::make_cartesian_grid(m, 1000, 1000, 10.0f, 10.0f);
    wind_grid(m, 200, 200, 10000.0f, 9990.0f);  // the last row of 1000 cells lies outside
    hov::threads::set_count(1);
    const double tri = triad(repeats);
    const auto [best, median] = timed(1, [&] { hov::WIND_INTPCOEF(m); });
    std::printf("%-34s %7d %10.4f %10.4f %10.0f\n", "WIND_INTPCOEF (no cache)", 1, best, median, best / tri);
    std::filesystem::remove(m.wind.intpfile);
  }
  hov::Model m;
  hov::test::make_cartesian_grid(m, 1000, 1000, 10.0f, 10.0f);
  m.flow.u.assign(m.grid.ncellsD, 0.0f);
  m.flow.v.assign(m.grid.ncellsD, 0.0f);
  wind_grid(m, 316, 316, 10000.0f, 10000.0f);
  hov::WIND_INTPCOEF(m);
  std::filesystem::remove(m.wind.intpfile);
  m.run.timehrs = 0.5;
  m.run.ramp = 0.8f;
  for (int nt : {1, 8}) {
    hov::threads::set_count(nt);
    const double tri = triad(repeats);
    const auto [best, median] = timed(repeats, [&] {
      hov::WINDFIELD(m);
      hov::PRESFIELD(m);
    });
    std::printf("%-34s %7d %10.4f %10.4f %10.1f\n", "WINDFIELD + PRESFIELD (one pass)", nt, best, median, best / tri);
  }
  return 0;
}
