// One sediment step (LUND-BRAX capacity, the exponential profile's total-load correction,
// EXPONENTIAL concentration faces, the
// default iteration limit, Gauss-Seidel for the concentration equation) on a
// generated channel of 10^5 (1000 x 100) and 10^6 (1000 x 1000) cells of 10 m,
// with 1 and 5 size classes, on 1 and 8 threads: the whole SEDIMENT call and
// the iterations it made, then its parts called alone on the same state: the
// capacity (transport_capacity), the adaptation (SED_ADAPTATION), the assembly
// of one class (COEFFEXPON_SOURCE_C), its solve (SOLVER) and the single-size bed
// change (BEDCHANGE). Each time is also given as a ratio to a triad a = b + s c
// over 10^6 floats measured in the same run with the same thread count.
//
// Usage: bench_sediment_step [repeats]   (default 3; the best time is printed)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bench_timing.h"
#include "core/hydro_cards.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/adaptation.h"
#include "sediment/bed_change.h"
#include "sediment/total_load_correction.h"
#include "sediment/sediment_cards.h"
#include "sediment/sediment_step.h"
#include "sediment/transport_formulas.h"
#include "solvers/solver_dispatch.h"
#include "support/cell_grid.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

// A channel of nx x ny cells, h 2 m, U 1 m/s toward the east over 0.2 mm sand
// (classes of 0.1 .. 0.5 mm with several), LUND-BRAX, EXPONENTIAL, CONSTANT_LENGTH 20 m.
void channel(hov::Model& m, int nx, int ny, int nsed) {
  hov::HYDRO_DEFAULTS(m);
  hov::SED_DEFAULTS(m);
  hov::test::build_cartesian_grid(m, nx, ny, 10.0);
  const auto& g = m.grid;
  const int nd = g.ncellsD;
  auto& f = m.flow;
  f.ndsch = 2;  // EXPONENTIAL
  f.h.fill(2.0f);
  f.h1.fill(2.0f);
  f.zb.fill(-2.0f);
  f.p.fill(0.0f);
  f.u.fill(1.0f);
  f.v.fill(0.0f);
  f.uv.fill(1.0f);
  f.ustar.fill(0.05f);
  f.hk.fill(2.0f);
  f.z0.assign(nd, 1e-3f);
  f.vis.assign(nd, 0.01f);
  f.cmann.assign(nd, 0.02f);
  f.taub.assign(nd, 2.0f);
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int dir = g.idirface(c, k);
      f.cdflux(c, k) = dir == 2 || dir == 4 ? 20.0f : 0.0f;
      f.fvar6a(c, k) = 0.3f;
    }
  f.nsolv = hov::MatrixSolver::gauss_seidel;
  m.solver.DEBUG_OUTPUT = [](hov::Model&) {};
  m.run.dtime = 60.0f;
  m.run.ramp = 1.0f;
  m.run.timehrs = 1.0;
  auto& s = m.sed;
  s.lsediment = true;
  s.isedform = 1;
  s.iadapttot = 1;
  s.adaptlent = 20.0f;
  s.lusebedslope = false;
  s.nsed = nsed;
  s.singlesize = nsed == 1;
  for (hov::Array1<float>* a : {&s.diam, &s.wsfall, &s.dstar, &s.taucr}) a->assign(nsed, 0.0f);
  for (int k = 1; k <= nsed; ++k) {
    const float d = nsed == 1 ? 2e-4f : 1e-4f * static_cast<float>(k);
    s.diam(k) = d;
    s.wsfall(k) = 0.025f * d / 2e-4f;
    s.dstar(k) = 5.0f * d / 2e-4f;
    s.taucr(k) = 0.153f * d / 2e-4f;
  }
  s.d50.assign(nd, 2e-4f);
  s.d90.assign(nd, 5e-4f);
  s.sgsub = s.rhosed / f.rhow - 1.0f;
  for (hov::Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.Sb, &s.qbk, &s.CtstarP, &s.dzk}) a->assign(nd, nsed, 0.0f);
  s.rsk.assign(nd, nsed, 1.0f);
  s.varsigma.assign(nd, nsed, 1.0f);
  s.btk.assign(nd, nsed, 1.0f);
  s.btk1.assign(nd, nsed, 1.0f);
  s.pbk.assign(nd, nsed, 1, 1.0f / static_cast<float>(nsed));
  s.pbk1.assign(nd, nsed, 1.0f / static_cast<float>(nsed));
  s.dz.assign(nd, 0.0f);
  s.alphat.assign(nd, 0.0f);
  s.rstot.assign(nd, 1.0f);
  s.zb1.assign(nd, -2.0f);
  s.zb0.assign(nd, -2.0f);
  s.hardzb.assign(nd, -999.0f);
  s.dstar50.assign(nd, 5.0f);
  s.wsfall50.assign(nd, 0.025f);
  s.sedvisk.assign(nd, hov::kMaxFaces, 0.0f);
  s.ctkcol.assign(nd, 0.0f);
  s.ibtk = 1;  // the exponential profile's total-load correction
  hov::BTK_TABLE(m);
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

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("%-26s %9s %7s %7s %10s %10s\n", "part", "cells", "classes", "threads", "best s", "/ triad");
  for (const int ny : {100, 1000}) {
    for (const int nsed : {1, 5}) {
      hov::Model m;
      std::istringstream none;
      std::ostringstream out;
      m.io.con = hov::Console(none, out);
      channel(m, 1000, ny, nsed);
      const int ncells = m.grid.ncells;
      for (const int nt : {1, 8}) {
        hov::threads::set_count(nt);
        const double tri = triad(repeats);
        const auto row = [&](const char* part, double best) {
          std::printf("%-26s %9d %7d %7d %10.4f %10.1f\n", part, ncells, nsed, nt, best, best / tri);
        };
        out.str("");
        const double step = timed(repeats, [&] { hov::SEDIMENT(m); }).first;
        row("SEDIMENT step", step);
        std::printf("%-26s %9d %7d %7d %10d\n", "  iterations", ncells, nsed, nt, reported_iteration(out.str()));
        row("  capacity", timed(repeats, [&] { hov::transport_capacity(m); }).first);
        row("  adaptation", timed(repeats, [&] { hov::SED_ADAPTATION(m); }).first);
        row("  assembly (one class)", timed(repeats, [&] { hov::COEFFEXPON_SOURCE_C(m, 1); }).first);
        row("  solve (one class)", timed(repeats, [&] { hov::SOLVER(m, m.sed.ctkcol, 4); }).first);
        if (nsed == 1) row("  bed change", timed(repeats, [&] { hov::BEDCHANGE(m); }).first);
      }
    }
  }
  return 0;
}
