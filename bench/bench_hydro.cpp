// One whole outer iteration of the flow step on closed basins of 10^5 (400 x 250) and
// 10^6 (1000 x 1000) cells of 10 m, bed at −5 m, level tilted by 0.1 m along x,
// HYBRID advection, Manning's n 0.025, SUBGRID eddy viscosity, Gauss-Seidel solvers
// (default sweep limits 100 for pp, 30 for U and V), with 1, 2, 4 and 8 threads.
// Every stage of the iteration is timed on its own in the order the flow step runs
// them: assembly of U (COEFFHYBRID_SOURCE_U + BOUND_U, joined as the flow step calls them in
// assemble_momentum_bounded), its solve, the same for V,
// assembly of the pressure correction (COEFCON, SOURCE_PP, BOUND_PP, joined as the flow step calls them in
// assemble_pressure_correction), its solve, the
// correction PVFC, UV_BEDSHEAR and EDDYVIS.
//
// For the assembly and correction stages the effective bandwidth counts the bytes their
// arrays must move per four-face cell, once (4 bytes per cell value and per face slot
// touched; see kBytes below), and is given as a fraction of a triad a = b + s·c over
// float arrays of 4n elements (48 bytes per cell) measured just before, with the same
// thread count (the reference of bench_solvers).
//
// Usage: bench_hydro [repeats] [max cells] [threads]   (default 5; 1000000; 1,2,4,8)
// With HOV_BENCH_STAGE=<stage name> it calls only that stage, 50 times per grid on the
// first thread count, for a profiler.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "flow_basin.h"
#include "hydro/bed_shear.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/face_fluxes.h"
#include "hydro/flow_step.h"
#include "hydro/momentum_boundaries.h"
#include "hydro/momentum_coefficients.h"
#include "hydro/pressure_correction.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/fpcontrol.h"
#include "platform/threads.h"
#include "triad.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Bandwidth (bytes/s) of the reference triad over 4n floats with nt threads.
double triad_bandwidth(int n, int nt) {
  const int m = 4 * n;
  return 12.0 * static_cast<double>(m) / hov::bench::triad_seconds(m, nt);
}

// Bytes per four-face cell that each assembly or correction stage must move, once:
//  U or V assembly: cell ncface, idry, area, u1 (v1), v (u), dpx (dpy), forcex (forcey),
//    us (vs), cfrict, uelwc, h, h1, su, sp (14 values) and the face slots of visk, hk,
//    dsdn, idirface, cdflux, acoef (6 × 4), then BOUND_U's pass over idry, u, v, su, sp,
//    ncface and cell2cell, acoef (6 + 2 × 4): 4·(14 + 24 + 14) = 208.
//  pp assembly, each routine's arrays once: COEFCON's cell pass rapu, rapv, area, u, v,
//    h, dpx, dpy, dcu, dcv, uhat, vhat (12), its owned-face pass idregcell, njfacex,
//    njfacey, ijfacex, ijfacey (one slot each), idry, p, sanbu, sanbv (9), the two owned
//    slots of cell2cell, idjface, hk, ds, fofs2, fintp (6 × 2) and both slots of acoef,
//    cdflux (2 × 4); BND_FACE_FLUX cell idry, ncface (2) and cell2cell, cdflux (2 × 4);
//    SOURCE_PP cell idry, icellmask, area, p, p1, ncface, su, sp (8) and idirface,
//    cdflux (2 × 4); BOUND_PP cell idry, ncface (2) and cell2cell, acoef (2 × 4):
//    4·(41 + 10 + 16 + 10) = 308.
//  PVFC: five face-value and gradient refreshes (pp, p, h, u, v; each cell phi, dx, dy,
//    area, idry, iqghost, ncface, njface, two gradients and slots of cell2cell, idjface,
//    idirface, fintp, ds (5 × 4) and phik (4): 34 each), the flux and velocity
//    correction (cell u, v, h, idry, dcu, dcv, sanbu, sanbv, ppx, ppy, pp, njface and
//    owned slots of ijface, cell2cell, idirface, idjface, acoef (5 × 2) and both slots of
//    cdflux (4): 26), the level update (p, pp, h, zb: 4) and BND_FACE_FLUX (10):
//    4·(5·34 + 26 + 4 + 10) = 840.
constexpr double kBytesMomentum = 208, kBytesPp = 308, kBytesPvfc = 840;

struct Stage {
  const char* name;
  double bytes;  // per cell; 0: no bandwidth figure
  std::function<void(hov::Model&)> run;
};

std::vector<Stage> stages() {
  using namespace hov;
  return {
      {"U assembly", kBytesMomentum,
       [](Model& m) { assemble_momentum_bounded(m, 2); }},
      {"U solve", 0, [](Model& m) { SOLVER(m, m.flow.u, 2); }},
      {"V assembly", kBytesMomentum,
       [](Model& m) { assemble_momentum_bounded(m, 3); }},
      {"V solve", 0, [](Model& m) { SOLVER(m, m.flow.v, 3); }},
      {"pp assembly", kBytesPp,
       [](Model& m) { assemble_pressure_correction(m); }},
      {"pp solve", 0, [](Model& m) { SOLVER(m, m.flow.pp, 1); }},
      {"correction PVFC", kBytesPvfc, [](Model& m) { PVFC(m); }},
      {"bed shear", 0, [](Model& m) { UV_BEDSHEAR(m); }},
      {"eddy viscosity", 0, [](Model& m) { EDDYVIS(m); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hov;
  // As the hov program does before its threads start: denormals count as zero (the
  // threads the run time starts later inherit the setting).
  set_flush_to_zero();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int maxcells = argc > 2 ? std::atoi(argv[2]) : 1000000;
  std::vector<int> team;
  for (const char* q = argc > 3 ? argv[3] : "1,2,4,8"; *q != '\0';) {
    char* end = nullptr;
    const long k = std::strtol(q, &end, 10);
    if (end == q) break;
    if (k >= 1) team.push_back(static_cast<int>(k));
    q = *end == ',' ? end + 1 : end;
  }
  const std::vector<Stage> list = stages();
  struct Size {
    int nx, ny;
  };
  std::printf("| cells | threads | stage | best ms | median ms | share | GB/s | of triad 4n |\n");
  std::printf("|---|---|---|---:|---:|---:|---:|---:|\n");
  for (const Size sz : {Size{400, 250}, Size{1000, 1000}}) {
    const int n = sz.nx * sz.ny;
    if (n > maxcells) continue;
    // Every thread count starts from the same state (the iterations move the water).
    auto basin = [&](Model& m) {
      test::Basin b;
      b.bed = [](double, double) { return -5.0; };
      const double L = 10.0 * sz.nx;
      b.level = [L](double x, double) { return 0.1 * (x / L - 0.5); };
      b.dtime = 10.0f;
      b.manning = 0.025f;
      b.ndsch = 1;
      b.turbul = 5;
      b.nsolv = MatrixSolver::gauss_seidel;
      test::build_cartesian_basin(m, sz.nx, sz.ny, 10.0, b);
      m.run.ntime = 1;
      m.run.timesec = m.run.dtime;
      m.solver.iter = 3;
    };

    if (const char* only = std::getenv("HOV_BENCH_STAGE")) {
      Model m;
      basin(m);
      for (const Stage& st : list)
        if (std::string(st.name) == only) {
          threads::set_count(team.front());
          double sum = 0.0, best = 1e30;
          for (int r = 0; r < 50; ++r) {
            const double sec = seconds([&] { st.run(m); });
            sum += sec;
            best = std::min(best, sec);
          }
          std::printf("%d cells, %s: %.2f ms per call, best %.2f ms\n", n, only, sum / 50 * 1e3, best * 1e3);
        }
      continue;
    }
    for (int threads : team) {
      Model m;
      basin(m);
      threads::set_count(threads);
      const double triad = triad_bandwidth(n, threads);
      std::vector<std::vector<double>> t(list.size());
      std::vector<double> whole;
      for (int r = 0; r <= repeats; ++r) {  // the first pass warms up
        double sum = 0.0;
        for (std::size_t s = 0; s < list.size(); ++s) {
          const double sec = seconds([&] { list[s].run(m); });
          sum += sec;
          if (r > 0) t[s].push_back(sec);
        }
        if (r > 0) whole.push_back(sum);
      }
      std::sort(whole.begin(), whole.end());
      const double whole_med = whole[whole.size() / 2];
      for (std::size_t s = 0; s < list.size(); ++s) {
        std::sort(t[s].begin(), t[s].end());
        const double best = t[s].front(), med = t[s][t[s].size() / 2];
        std::string bw = "", frac = "";
        if (list[s].bytes > 0) {
          const double gbs = list[s].bytes * n / best;
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.1f", gbs / 1e9);
          bw = buf;
          std::snprintf(buf, sizeof buf, "%.0f %%", 100.0 * gbs / triad);
          frac = buf;
        }
        std::printf("| %d | %d | %s | %.2f | %.2f | %.0f %% | %s | %s |\n", n, threads, list[s].name, 1e3 * best,
                    1e3 * med, 100.0 * med / whole_med, bw.c_str(), frac.c_str());
      }
      std::printf("| %d | %d | sum of the stages | %.2f | %.2f | 100 %% | | triad 4n %.0f GB/s |\n", n, threads,
                  1e3 * whole.front(), 1e3 * whole_med, triad / 1e9);
      // The flow step's own outer iteration (the stages plus the flux-boundary
      // velocities and the maxima), called as the step calls it.
      std::vector<double> outer;
      for (int r = 0; r < repeats; ++r) outer.push_back(seconds([&] { flow_outer_iteration(m); }));
      std::sort(outer.begin(), outer.end());
      std::printf("| %d | %d | flow_outer_iteration | %.2f | %.2f | | | |\n", n, threads, 1e3 * outer.front(),
                  1e3 * outer[outer.size() / 2]);
      std::fflush(stdout);
    }
  }
  return 0;
}
