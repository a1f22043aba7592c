// One salinity transport step (EXPONENTIAL, GMRES) on a generated tidal inlet of
// 10^5 (400 x 250) and 10^6 (1000 x 1000) cells of 10 m, on 1, 2, 4 and 8 threads:
// iterations and time per step and per iteration; one GMRES2D call of the U-momentum
// equation (its iteration limit) on the same matrix for comparison; and the step's
// residual loop (relaxed source and norm) as time per call and as a bandwidth against
// the triad measured in the same run with the same thread count, and against a triad
// of the loop's own footprint (its bytes / 12 floats: where the loop's data live in the
// same cache level). The loop's bytes: see loop_bytes.
//
// The inlet: depth growing from 2 m on the south wall to 10 m on the north wall, a flood
// current along x that is fastest in mid-channel (divergence free: it varies only across
// the channel), walls north and south, the sea (30 ppt) on the east string and the river
// (0 ppt) on the west string, and a salt front (tanh, 500 m wide) across the middle.
// Each timed step starts again from the same old level.
//
// Usage: bench_salinity [repeats] [cells] [threads] [loop]   (repeats default 5; the best and the median
// time are printed; cells 100000 or 1000000 runs that size alone, threads one thread count
// alone; by default both sizes on 1, 2, 4 and 8 threads). A fourth argument "loop" times the
// residual loop alone (after one untimed step that assembles the equation): the step and U
// solve columns then print 0, and a line gives the loop's norm bits and a hash of su (to
// compare two builds bit for bit).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>

#include "bench_timing.h"
#include "hydro/solver_calls.h"
#include "model.h"
#include "platform/fpcontrol.h"
#include "platform/threads.h"
#include "salinity/salinity_step.h"
#include "support/simple_grid.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

// Builds the inlet on an nx x ny grid.
void build(hov::Model& m, int nx, int ny) {
  const float d = 10.0f;
  hov::test::make_cartesian_grid(m, nx, ny, d, d);
  hov::GridState& g = m.grid;
  hov::FlowState& f = m.flow;
  const int n = g.ncells, nd = g.ncellsD;
  const int F = hov::kMaxFaces;
  g.ds.assign(nd, F, d);
  g.dsdn.assign(nd, F, 1.0f);
  const float ly = d * static_cast<float>(ny), lx = d * static_cast<float>(nx);
  f.h.assign(nd, 2.0f);
  f.h1.assign(nd, 2.0f);
  f.u.assign(nd, 0.0f);
  f.v.assign(nd, 0.0f);
  f.icellmask.assign(nd, 1);
  f.hk.assign(nd, F, 2.0f);
  f.visk.assign(nd, F, 1.0f);
  f.cdflux.assign(nd, F, 0.0f);
  auto depth = [&](float y) { return 2.0f + 8.0f * y / ly; };
  auto speed = [&](float y) { return 0.2f + 0.6f * std::sin(3.14159265f * y / ly); };
  for (int c = 1; c <= n; ++c) {
    const float h = depth(g.y(c));
    f.h(c) = f.h1(c) = h;
    f.u(c) = -speed(g.y(c));  // flood: from the sea in the east
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int dir = g.idirface(c, k);
      const float yf = g.y(c) + (dir == 1 ? 0.5f * d : dir == 3 ? -0.5f * d : 0.0f);
      f.hk(c, k) = depth(yf);
      f.visk(c, k) = 0.5f + 0.1f * depth(yf);
      if (dir == 2 || dir == 4) f.cdflux(c, k) = -speed(g.y(c)) * h * d;
    }
  }
  // Walls north and south (dry ghosts), open ends east and west (wet ghosts).
  hov::BoundaryState& b = m.bnd;
  for (int pass = 0; pass < 2; ++pass) {
    int e = 0;
    for (int c = 1; c <= n; ++c)
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int nb = g.cell2cell(c, k), dir = g.idirface(c, k);
        if (nb <= n || dir == 2 || dir == 4) continue;
        ++e;
        if (pass == 1) {
          f.idry(nb) = 0;
          b.iwallbnd_cell(e) = c;
          b.iwallbnd_face(e) = k;
        }
      }
    if (pass == 0) {
      b.nwallbnd = e;
      b.iwallbnd_cell.assign(e);
      b.iwallbnd_face.assign(e);
    }
  }
  hov::SalinityState& s = m.sal;
  s.nsalstr = 2;
  s.salstr.assign(2);
  s.salbnd.assign(2, 0.0f);
  for (int r = 1; r <= 2; ++r) {
    hov::SalStr& str = s.salstr(r);
    str.nscells = ny;
    str.ntimes = 1;
    str.cells.assign(ny);
    for (int j = 1; j <= ny; ++j) str.cells(j) = hov::test::cartesian_cell(nx, r == 1 ? 1 : nx, j);
    str.times.assign(1, 0.0f);
    str.vals.assign(1, r == 1 ? 0.0f : 30.0f);
  }
  s.sal.assign(nd, 0.0f);
  for (int c = 1; c <= nd; ++c) s.sal(c) = 15.0f * (1.0f + std::tanh((g.x(c) - 0.5f * lx) / 250.0f));
  s.sal1 = s.sal;
  f.ndsch = 2;  // EXPONENTIAL
  f.nsolv = hov::MatrixSolver::gmres;
  m.solver.itlim = {20, 5, 5, 3, 2};
  f.itlim0 = m.solver.itlim;
  m.run.dtime = 60.0f;
  hov::CSR_ALLOC(m);
  hov::CSR_BUILD(m);
}

// The bytes the residual loop moves per call, each array once (the neighbours' salinity
// comes from cache; the write-allocate read of su is not counted): per cell aP, su0, the
// cell's salinity and idry read and su written (4 bytes each), the relaxed part of aP
// (8) and acoef through each face slot the loop takes (4 each); 64 per block of
// kSumBlock cells (its description, formed once per step); and the neighbour numbers
// (4 per face) only where the loop still reads them: every cell of a block of mixed face
// counts (and its ncface), and in a block of one face count each run of 8 cells whose
// neighbour numbers do not run on, the block's tail after its last whole run, and the
// first cell of a run that runs on after such a run (the rule of the loop's uniform
// blocks). On the inlet (4 faces) 44 bytes per cell and the runs at the row ends.
double loop_bytes(const hov::Model& m) {
  const hov::GridState& g = m.grid;
  const int n = g.ncells, blk = static_cast<int>(hov::threads::kSumBlock), run = 8;
  const int nk = static_cast<int>(std::min<std::ptrdiff_t>(g.cell2cell.extent(2), hov::kMaxFaces));
  auto breaks = [&](int i, int nf) {  // cells i and i + 1: some neighbour number does not run on
    for (int k = 1; k <= nf; ++k)
      if (g.cell2cell(i + 1, k) != g.cell2cell(i, k) + 1) return true;
    return false;
  };
  double bytes = 0.0;
  for (int b = 1; b <= n; b += blk) {
    const int len = std::min(blk, n + 1 - b);
    int nfmin = hov::kMaxFaces, nfmax = 0;
    for (int i = b; i < b + len; ++i) {
      nfmin = std::min(nfmin, g.ncface(i));
      nfmax = std::max(nfmax, g.ncface(i));
    }
    nfmax = std::min(nfmax, nk);
    nfmin = std::min(nfmin, nfmax);
    bytes += 64.0 + len * (28.0 + 4.0 * nfmax);
    if (nfmin != nfmax || nfmax < 3) {  // a block of mixed face counts
      bytes += len * (4.0 * nfmax + (nfmin < nfmax ? 4.0 : 0.0));
      continue;
    }
    const double numbers = 4.0 * nfmax;  // one cell's neighbour numbers
    bool known = true;
    int j = 0;
    for (; j + run <= len; j += run) {
      bool inner = false;
      for (int l = 0; l < run - 1; ++l) inner = inner || breaks(b + j + l, nfmax);
      if (inner) {
        bytes += run * numbers;
        known = false;
      } else {
        if (!known) bytes += numbers;
        known = j + run == len || !breaks(b + j + run - 1, nfmax);
      }
    }
    bytes += (len - j) * numbers;
  }
  return bytes;
}

// The iteration count of the last step: the first number of the console's last line.
int last_count(const std::ostringstream& out) {
  std::string text = out.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return std::atoi(text.substr(text.rfind('\n') + 1).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // As the model runs: flush-to-zero set before the OpenMP threads start, so they
  // inherit it (the front's far tails reach denormal residuals at 10^6 cells).
  hov::set_flush_to_zero();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int only = argc > 2 ? std::atoi(argv[2]) : 0;
  const int only_nt = argc > 3 ? std::atoi(argv[3]) : 0;
  const bool loop_only = argc > 4 && std::string(argv[4]) == "loop";
  std::printf("%-8s %7s %5s %11s %11s %11s %11s %9s %9s %11s %9s %11s %9s\n", "cells", "threads", "iter",
              "step best s", "step med s", "per iter s", "U solve s", "iter/U", "resid us", "resid GB/s", "of triad",
              "own tri GB/s", "of it");
  for (const auto& [nx, ny] : {std::pair{400, 250}, std::pair{1000, 1000}}) {
    if (only != 0 && only != nx * ny) continue;
    std::istringstream in;
    std::ostringstream out;
    hov::Model m;
    m.io.con = hov::Console(in, out, false);
    build(m, nx, ny);
    const int n = m.grid.ncells;
    const double rbytes = loop_bytes(m);
    std::printf("loop bytes per cell: %.2f\n", rbytes / n);
    hov::Array1<float> scratch(m.grid.ncellsD, 0.0f);
    for (int nt : {1, 2, 4, 8}) {
      if (only_nt != 0 && only_nt != nt) continue;
      hov::threads::set_count(nt);
      const double tri = triad(repeats);
      auto step = [&] {
        m.sal.sal = m.sal.sal1;
        out.str("");
        hov::SAL_TRANSPORT(m);
      };
      step();  // sizes the work arrays and the solver's vectors
      const int iters = last_count(out);
      double best = 0.0, median = 0.0, ubest = 0.0;
      if (!loop_only) {
        std::tie(best, median) = timed(repeats, step);
        // One U-momentum solve: GMRES2D with equation 2's limit on the step's last matrix.
        ubest = timed(repeats, [&] {
                  scratch = m.sal.sal1;
                  hov::GMRES2D(m, scratch, m.sal.salap, 2);
                }).first;
      }
      // The residual loop alone (loop_bytes per call); best of 50 at least, as the triads take 30.
      const auto [rbest, rmed] = timed(std::max(repeats, 50), [&] { (void)hov::sal_relaxed_source_norm(m); });
      (void)rmed;
      if (loop_only) {
        // The loop's results to the bit, to compare builds: the norm's bits and a hash of su.
        const float norm = hov::sal_relaxed_source_norm(m);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &norm, sizeof bits);
        std::uint64_t hash = 1469598103934665603ull;
        for (int c = 1; c <= n; ++c) {
          std::uint32_t v = 0;
          std::memcpy(&v, &m.flow.su(c), sizeof v);
          hash = (hash ^ v) * 1099511628211ull;
        }
        std::printf("check: norm %.9g (bits %08x), su hash %016llx\n", norm, bits,
                    static_cast<unsigned long long>(hash));
      }
      // The triad over rbytes / 12 floats moves the loop's bytes: the same footprint.
      const double rbw = rbytes / rbest / 1e9, tribw = 12.0e6 / tri / 1e9;
      const double footbw = rbytes / hov::bench::triad_seconds(static_cast<int>(rbytes / 12.0), nt) / 1e9;
      std::printf("%-8d %7d %5d %11.4f %11.4f %11.5f %11.5f %9.2f %9.2f %11.1f %8.0f%% %11.1f %8.0f%%\n", n, nt, iters,
                  best, median, best / std::max(iters, 1), ubest,
                  ubest > 0.0 ? best / std::max(iters, 1) / ubest : 0.0, 1e6 * rbest, rbw, 100.0 * rbw / tribw, footbw,
                  100.0 * rbw / footbw);
    }
  }
  return 0;
}
