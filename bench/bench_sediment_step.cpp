// One sediment step (LUND-BRAX capacity, the exponential profile's total-load correction,
// EXPONENTIAL concentration faces, the default iteration limit, Gauss-Seidel for the
// concentration equation, the bed-slope term on as by default) on a channel of 10^5
// (1000 x 100) and 10^6 (1000 x 1000) cells of 10 m, with 1 and 5 size classes, on 1
// and 8 threads: the whole SEDIMENT call and the iterations it made, then its parts
// called alone on the same state: the capacity (transport_capacity), the adaptation
// (SED_ADAPTATION), the assembly of one class (COEFFEXPON_SOURCE_C), its solve
// (SOLVER), the bed-slope term (BEDLOAD_FACEFLUX) and the bed change (BEDCHANGE with
// one class, BEDCHANGESORT with several).
//
// The channel is set up as a run sets it up: a closed basin through the flow tests'
// builder (grid, walls, FLOW_INIT and the start fields), a current of 1 m/s toward the
// east imposed and its face fluxes, bed shear and eddy viscosity made by the flow's
// own routines, then the sediment through SED_INIT from card settings.
//
// Each time is given as a ratio to a triad a = b + s c over 10^6 floats measured in the
// same run with the same thread count. For the memory-bound parts (assembly, bed
// change) the effective bandwidth counts the bytes the part's arrays must move per
// four-face cell, once (kBytes below), and is given as a fraction of the triad over
// 4n floats (48 bytes per cell, the reference of bench_hydro and bench_solvers) and of
// a triad over the part's own bytes (bytes / 12 floats a array, best of 30, measured
// right after the part with the same thread count): where the part's data live in the
// same level of the memory (at 10^6 cells the parts move 190 to 210 MB, the triad 4n 48).
//
// Usage: bench_sediment_step [repeats [cells [classes [threads]]]]
//   repeats default 3 (the best time is printed); cells 100000, 1000000 or 0 for both;
//   classes 1, 5 or 0 for both; threads a list such as 1,8 (default).
// With HOV_BENCH_PART=<part> (capacity, adaptation, assembly, solve, bed-slope, bed
// change, step) only that part runs, `repeats` times per case, for a profiler.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "core/hydro_cards.h"
#include "flow_basin.h"
#include "hydro/face_fluxes.h"
#include "hydro/flow_init.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/fpcontrol.h"
#include "platform/threads.h"
#include "sediment/adaptation.h"
#include "sediment/bed_change.h"
#include "sediment/bed_slope.h"
#include "sediment/sediment_cards.h"
#include "sediment/sediment_failure_report.h"
#include "sediment/sediment_setup.h"
#include "sediment/sediment_step.h"
#include "sediment/transport_formulas.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

// Bytes per four-face cell that a memory-bound part must move, once (4 bytes per cell
// value and per face slot; an array both read and written counts 8; neighbours' values
// come from cache):
//  assembly of class ks (COEFFEXPON_SOURCE_C): reads CtstarP, pbk(.,ks,1), rsk, ncface,
//    idry, icellmask, area, h, h1, btk, btk1, Ctk1, alphat (13 cell values) and the face
//    slots of cell2cell, fintp, fvar6a, hk, dsdn, idirface, cdflux (7 x 4); writes
//    Ctkstar, su, sp (3) and the slots of acoef (4): 4 (13 + 28 + 3 + 4) = 192.
//    The face diffusivity is formed and used in the pass, not stored.
//  bed change, one class (BEDCHANGE): reads alphat, Ctk, Ctkstar, Sb; writes dz: 20.
//  bed change, several classes (BEDCHANGESORT), per cell idry, db1(.,1), dbmin0, alphat,
//    dz (read and written: 8), db(.,1) (written), per class Ctkstar, Ctk, Sb, pbk1,
//    pbk(.,k,2) (read; only where the layer bottom sinks, which is every cell here) and
//    pbk(.,k,1) (read and written), dzk, pbkex (written): 4 (7 + 9 nsed). The fractions
//    before the call are kept per block, not stored.
constexpr double kBytesAssembly = 192, kBytesBedChange = 20;
double bytes_bed_change_sort(int nsed) { return 4.0 * (7 + 9 * nsed); }

// A channel of nx x ny cells of 10 m: bed at -2 m, level 0 (h 2 m), Manning's n 0.02,
// EXPONENTIAL advection, u 1 m/s toward the east (the face fluxes, bed shear and
// eddy viscosity from it), over 0.2 mm sand (one class) or five classes of 0.1 .. 0.5 mm
// in equal parts; LUND-BRAX, CONSTANT_LENGTH 20 m, every other sediment card at its
// default; the clock one hour after the ramp, a step of 60 s.
void channel(hov::Model& m, int nx, int ny, int nsed) {
  using namespace hov;
  HYDRO_DEFAULTS(m);
  SED_DEFAULTS(m);
  test::Basin b;
  b.bed = [](double, double) { return -2.0; };
  b.level = [](double, double) { return 0.0; };
  b.dtime = 60.0f;
  b.manning = 0.02f;
  b.ndsch = 2;  // EXPONENTIAL
  b.nsolv = MatrixSolver::gauss_seidel;
  test::build_cartesian_basin(m, nx, ny, 10.0, b);
  auto& f = m.flow;
  f.u.fill(1.0f);
  f.v.fill(0.0f);
  FLOW_START_FIELDS(m);
  VELFACE_ETA(m);  // the cell velocities from the fluxes, fvar6a for the sediment
  f.h1 = f.h;
  m.solver.DEBUG_OUTPUT = [](Model&) {};
  m.hydro.sediment_failure_lines = &sediment_failure_lines;  // as the start-up installs it
  m.run.ramp = 1.0f;
  m.run.timehrs = 1.0;
  m.run.timesec = 3600.0;

  auto& s = m.sed;
  s.lsediment = true;
  s.isedform = 1;  // LUND-BRAX
  s.iadapttot = 1;
  s.adaptlent = 20.0f;
  if (nsed == 1) {
    s.singlesize = true;
    s.lconstd50 = true;
    s.diam.assign(1, 0.2f / 1000.0f);  // CONSTANT_GRAIN_SIZE 0.2 mm
  } else {
    // MULTIPLE_GRAIN_SIZES with SIZE_CLASS_FRACTIONS (mm until SED_INIT).
    s.singlesize = false;
    s.nsed = nsed;
    s.diam.assign(nsed);
    s.dlim.assign(nsed + 1);
    s.classfrac.assign(nsed, 1.0f);
    for (int k = 1; k <= nsed; ++k) s.diam(k) = 0.1f * static_cast<float>(k);
    for (int k = 1; k <= nsed + 1; ++k) s.dlim(k) = 0.1f * (static_cast<float>(k) - 0.5f);
    s.ibedcomp = 4;
  }
  SED_INIT(m);
}

// The iteration the step reported: the number that begins the last iteration line.
int reported_iteration(const std::string& console) {
  int last = 0;
  std::istringstream in(console);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    int n = 0;
    if (l >> n) last = n;
  }
  return last;
}

struct Part {
  const char* name;
  double bytes;  // per cell; 0: no bandwidth figure
  std::function<void(hov::Model&)> run;
};

std::vector<Part> parts(int nsed) {
  using namespace hov;
  std::vector<Part> list = {
      {"capacity", 0, [](Model& m) { transport_capacity(m); }},
      {"adaptation", 0, [](Model& m) { SED_ADAPTATION(m); }},
      {"assembly", kBytesAssembly, [](Model& m) { COEFFEXPON_SOURCE_C(m, 1); }},
      {"solve", 0, [](Model& m) { SOLVER(m, m.sed.ctkcol, 4); }},
      {"bed-slope", 0, [](Model& m) { BEDLOAD_FACEFLUX(m); }},
  };
  if (nsed == 1) {
    list.push_back({"bed change", kBytesBedChange, [](Model& m) { BEDCHANGE(m); }});
  } else {
    list.push_back({"bed change", bytes_bed_change_sort(nsed), [](Model& m) { BEDCHANGESORT(m); }});
  }
  return list;
}

std::vector<int> list_of(const char* text) {
  std::vector<int> v;
  for (const char* q = text; *q != '\0';) {
    char* end = nullptr;
    const long k = std::strtol(q, &end, 10);
    if (end == q) break;
    if (k >= 1) v.push_back(static_cast<int>(k));
    q = *end == ',' ? end + 1 : end;
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  // As the hov program does before its threads start: denormals count as zero.
  hov::set_flush_to_zero();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int cells = argc > 2 ? std::atoi(argv[2]) : 0;
  const int classes = argc > 3 ? std::atoi(argv[3]) : 0;
  const std::vector<int> team = list_of(argc > 4 ? argv[4] : "1,8");
  const char* only = std::getenv("HOV_BENCH_PART");
  std::printf("%-24s %9s %7s %7s %10s %10s %8s %10s %10s\n", "part", "cells", "classes", "threads", "best s", "/ triad",
              "GB/s", "of tri 4n", "of own tri");
  for (const int ny : {100, 1000}) {
    if (cells != 0 && cells != 1000 * ny) continue;
    for (const int nsed : {1, 5}) {
      if (classes != 0 && classes != nsed) continue;
      const std::vector<Part> list = parts(nsed);
      for (const int nt : team) {
        hov::Model m;
        std::istringstream none;
        std::ostringstream out;
        m.io.con = hov::Console(none, out);
        channel(m, 1000, ny, nsed);
        const int n = m.grid.ncells;
        hov::threads::set_count(nt);
        const double tri = triad(repeats);
        const double tri4 = 12.0 * 4.0 * n / hov::bench::triad_seconds(4 * n, nt);
        const auto row = [&](const std::string& part, double best, double bytes) {
          std::printf("%-24s %9d %7d %7d %10.4f %10.1f", part.c_str(), n, nsed, nt, best, best / tri);
          if (bytes > 0) {
            const double own = bytes * n / hov::bench::triad_seconds(static_cast<int>(bytes * n / 12.0), nt);
            std::printf(" %8.1f %9.0f%% %9.0f%%", bytes * n / best / 1e9, 100.0 * bytes * n / best / tri4,
                        100.0 * bytes * n / best / own);
          }
          std::printf("\n");
        };
        out.str("");
        if (only != nullptr && std::string(only) != "step") {
          hov::SEDIMENT(m);  // the state of a step for the part alone
          for (const Part& p : list)
            if (p.name == std::string(only)) row(p.name, timed(repeats, [&] { p.run(m); }).first, p.bytes);
          continue;
        }
        const double step = timed(repeats, [&] { hov::SEDIMENT(m); }).first;
        const int iters = reported_iteration(out.str());
        row("SEDIMENT step", step, 0);
        std::printf("%-24s %9d %7d %7d %10d %10.4f s per iteration\n", "  iterations", n, nsed, nt, iters,
                    step / std::max(iters, 1));
        if (only != nullptr) continue;
        for (const Part& p : list) row(std::string("  ") + p.name, timed(repeats, [&] { p.run(m); }).first, p.bytes);
        std::printf("%-24s %9d %7d %7d %10s %10s %8.1f\n", "  triad 4n", n, nsed, nt, "", "", tri4 / 1e9);
      }
    }
  }
  return 0;
}
