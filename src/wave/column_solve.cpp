#include "wave/column_solve.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/io.h"
#include "wave/breaking.h"
#include "wave/column_equations.h"
#include "wave/dispersion.h"
#include "wave/gsm_solver.h"
#include "wave/gsr_solver.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

constexpr float kTwoPi = 6.2831855f;

// Shadow spreading behind a dry cell: in a row of kind 1 whose lower (upper) neighbour
// has kind >= 6, the action of the bins below (above) the most energetic bin Y is raised
// to at least m Emax K15 / ((2b + 1) b (b + 1)), m the distance from Y in bins, and the
// bins from Y towards the other side to m Emax 100 / ((2a + 1) a (a + 1) (|Y - ba| + 1)).
void shadow_spreading(WaveModel& m, ColumnWork& cw, int i, int js, int je) {
  WaveState& w = m.wave;
  const int jd1 = w.jd1, jd2 = w.jd2;
  const float ba = w.ifast == 2 ? 0.5f * static_cast<float>(jd2) : 0.5f * static_cast<float>(w.ndir);
  const float k15 = 15.0f * w.akap;
  const int ns = static_cast<int>(std::lround(w.akap * w.akap * w.akap)) / 9 + 2;
  auto& wact = cw.wact;
  auto peak = [&](int j, int& y, float& emax) {
    y = jd1;
    float best = 0.0f;
    for (int d = jd1; d <= jd2; ++d)
      if (wact(j, d) > best) {
        best = wact(j, d);
        y = d;
      }
    emax = std::max(0.0f, best);
  };
  for (int j = js; j <= je; ++j) {
    if (j == 1 || j == w.njm || w.kcell(i, j) != 1) continue;
    if (w.kcell(i, j - 1) >= 6) {
      int y = jd1;
      float emax = 0.0f;
      peak(j, y, emax);
      if (y != jd1) {
        const float b = static_cast<float>(y - 1);
        for (int d = jd1; d <= y - 1; ++d) {
          const float mm = static_cast<float>(y - d);
          wact(j, d) = std::max(wact(j, d), mm * emax * k15 / ((2.0f * b + 1.0f) * b * (b + 1.0f)));
        }
        const int q = (jd2 - y) / ns;
        const int ye = q > 0 ? jd2 - q : jd2;
        const float a = static_cast<float>(ye - y + 1);
        for (int d = y; d <= ye; ++d) {
          const float mm = static_cast<float>(d - y + 1);
          wact(j, d) = std::max(wact(j, d), mm * emax * 100.0f /
                                                ((2.0f * a + 1.0f) * a * (a + 1.0f) *
                                                 (std::fabs(static_cast<float>(y) - ba) + 1.0f)));
        }
      }
    }
    if (w.kcell(i, j + 1) >= 6) {
      int z = jd1;
      float emax = 0.0f;
      peak(j, z, emax);
      if (z != jd2) {
        const float dd = static_cast<float>(jd2 - z);
        for (int d = z + 1; d <= jd2; ++d) {
          const float mm = static_cast<float>(d - z);
          wact(j, d) = std::max(wact(j, d), mm * emax * k15 / ((2.0f * dd + 1.0f) * dd * (dd + 1.0f)));
        }
        const int q = (z - jd1) / ns;
        const int zs = q >= 1 ? jd1 + q : jd1;
        const float a = static_cast<float>(z - zs + 1);
        for (int d = zs; d <= z; ++d) {
          const float mm = static_cast<float>(z - d + 1);
          wact(j, d) = std::max(wact(j, d), mm * emax * 100.0f /
                                                ((2.0f * a + 1.0f) * a * (a + 1.0f) *
                                                 (std::fabs(static_cast<float>(z) - ba) + 1.0f)));
        }
      }
    }
  }
}

// Growth limit and smoothing of a solved segment: a row whose action sum grew beyond
// c = 1 + 0.5 tanh(h/5) times the loaded sum takes the loaded action times c, a
// negative sum takes the loaded action; then, when the cell above the segment is
// shallower than 5 m, the inner rows are averaged over three rows.
void growth_limit_and_smoothing(WaveModel& m, ColumnWork& cw, int i, int js, int je) {
  WaveState& w = m.wave;
  const int jd1 = w.jd1, jd2 = w.jd2;
  auto& wact = cw.wact;
  for (int j = js; j <= je; ++j) {
    const float s = cw.wloadsum(j);
    if (s < 1e-5f) continue;
    float sum = 0.0f;
    for (int d = jd1; d <= jd2; ++d) sum += wact(j, d);
    const float r = sum / s;
    const float c = 1.0f + 0.5f * std::tanh(w.dwt(i, j) / 5.0f);
    if (r > c) {
      for (int d = jd1; d <= jd2; ++d) wact(j, d) = cw.wload(j, d) * c;
    } else if (r < 0.0f) {
      for (int d = jd1; d <= jd2; ++d) wact(j, d) = cw.wload(j, d);
    }
  }
  // (above the last row of the grid there is no cell: no smoothing)
  if (je + 1 <= w.njm && w.dwt(i, je + 1) < 5.0f && je - js >= 2) {
    for (int j = js; j <= je; ++j)
      for (int d = jd1; d <= jd2; ++d) cw.wsmooth(j, d) = wact(j, d);
    for (int j = js + 1; j <= je - 1; ++j)
      for (int d = jd1; d <= jd2; ++d)
        wact(j, d) = (cw.wsmooth(j - 1, d) + cw.wsmooth(j, d) + cw.wsmooth(j + 1, d)) / 3.0f;
  }
}

}  // namespace

void normalise_column_kinds(WaveModel& m, int i) {
  WaveState& w = m.wave;
  auto& k = w.kcell;
  const int njm = w.njm;
  if (i >= 2)
    for (int j = 1; j <= njm; ++j)
      if (k(i, j) >= 8) {
        if (k(i - 1, j) == 2) k(i, j) = 2;
        else if (k(i - 1, j) == 1) k(i, j) = 1;
      }
  if (k(i, 1) == 1) k(i, 1) = 2;
  if (k(i, njm) == 1) k(i, njm) = 2;
  if (k(i, 1) == 0)
    for (int j = 2; j <= njm; ++j)
      if (k(i, j) >= 1) {
        k(i, j) = 4;
        break;
      }
  if (k(i, njm) == 0)
    for (int j = njm - 1; j >= 1; --j)
      if (k(i, j) >= 1) {
        k(i, j) = 5;
        break;
      }
}

bool next_segment(const WaveModel& m, int i, int& row, int& js, int& je) {
  const WaveState& w = m.wave;
  const auto& k = w.kcell;
  const int njm = w.njm;
  int j = row;
  while (j <= njm && k(i, j) <= 0) ++j;
  if (j > njm) {
    row = j;
    return false;
  }
  js = j;
  for (;;) {
    if (j == njm) break;               // the last row closes what is open
    if (k(i, j + 1) <= 0) break;       // no segment holds a dry or blocked row
    ++j;
    if (k(i, j) >= 2 && k(i, j) != 8) break;
  }
  je = j;
  row = je + 1;
  return true;
}

// sigma_cur(j,d), k(j,n,d) = DISPERSION_CURRENT(theta_d, max(0.01, h(i,j)), u(i,j), v(i,j), 2 pi f_n);
// sigma_prev(j,d) the same on column i - 1.
void COLUMN_WAVENUMBERS(WaveModel& m, ColumnWork& cw, int i, int js, int je, int n) {
  WaveState& w = m.wave;
  const int jd1 = w.jd1, jd2 = w.jd2;
  const float om = kTwoPi * w.freqw(n);
  for (int j = js; j <= je; ++j) {
    const float h = std::max(0.01f, w.dwt(i, j));
    const float u = w.ucur(i, j), v = w.vcur(i, j);
    const bool same = dispersion_ignores_direction(u, v);
    WaveComponent c;
    for (int d = jd1; d <= jd2; ++d) {
      if (!same || d == jd1) c = DISPERSION_CURRENT(w.angd(d), h, u, v, om);
      cw.sigcur(j, d) = c.sigma;
      w.wnum(j, n, d) = c.k;
    }
    if (i == 1) {
      for (int d = jd1; d <= jd2; ++d) cw.sigprev(j, d) = cw.sigcur(j, d);
    } else {
      const float hp = std::max(0.01f, w.dwt(i - 1, j));
      const float up = w.ucur(i - 1, j), vp = w.vcur(i - 1, j);
      const bool samep = dispersion_ignores_direction(up, vp);
      float sp = 0.0f;
      for (int d = jd1; d <= jd2; ++d) {
        if (!samep || d == jd1) sp = DISPERSION_CURRENT(w.angd(d), hp, up, vp, om).sigma;
        cw.sigprev(j, d) = sp;
      }
    }
  }
}

// Corner speeds: (c, cg)(r, side, d) = DISPERSION_CURRENT(theta_d, max(0.01, hn), un, vn, 2 pi f) at
// node (i, r) (side 1) and (i + 1, r) (side 2). Local mean wave of row j: period T of column
// i - 1, depth the mean of the four corners, direction rowth(j).
void COLUMN_CELERITIES(WaveModel& m, ColumnWork& cw, int i, int js, int je, float f) {
  WaveState& w = m.wave;
  const int jd1 = w.jd1, jd2 = w.jd2;
  const float om = kTwoPi * f;
  const auto& dn = w.dwtn;
  for (int r = js; r <= je + 1; ++r) {
    for (int side = 1; side <= 2; ++side) {
      const int in = i + side - 1;
      const float h = std::max(0.01f, dn(in, r));
      const float u = w.ucurn(in, r), v = w.vcurn(in, r);
      const bool same = dispersion_ignores_direction(u, v);
      WaveComponent c;
      for (int d = jd1; d <= jd2; ++d) {
        if (!same || d == jd1) c = DISPERSION_CURRENT(w.angd(d), h, u, v, om);
        cw.ccor(r, side, d) = c.c;
        cw.cgcor(r, side, d) = c.cg;
      }
    }
  }
}

// Local mean wave of row j: period T of column i - 1 (tpk on column 1), depth the mean
// of the four corners, direction rowth(j); slope of the corner depths along rowth(j).
void column_row_values(WaveModel& m, int i, int js, int je) {
  WaveState& w = m.wave;
  const auto& dn = w.dwtn;
  const int inext = std::min(i + 1, w.nim);
  for (int j = js; j <= je; ++j) {
    float t = w.tpk;
    if (i >= 2) t = w.wperiod(i - 1, j);
    else if (w.dmax1 < 0.01f) t = 1.0f;
    const float omm = kTwoPi / t;
    float hbar = (dn(i, j) + dn(i + 1, j) + dn(i, j + 1) + dn(i + 1, j + 1)) / 4.0f;
    if (w.lfrefl == 1 && w.kcell(i, j) >= 4) hbar = w.dwt(i, j);
    if (w.lbrefl == 1 && w.dwt(i, j) > 0.01f && i + 1 <= w.nim && w.dwt(i + 1, j) <= 0.0f) hbar = w.dwt(i, j);
    const float th = w.rowth(j);
    const WaveComponent c = DISPERSION_CURRENT(th, std::max(0.01f, hbar), w.ucur(i, j), w.vcur(i, j), omm);
    w.rowdep(j) = std::max(0.01f, hbar);
    w.rowlen(j) = kTwoPi / c.k;
    w.rowcel(j) = c.c;
    w.rowsig(j) = c.sigma;
    if (w.kcell(i, j) > 5) {
      w.rowslope(j) = 0.0f;
    } else {
      const float dxs = w.dxm(i) + w.dxm(inext);
      const float dys = w.dym(j) + w.dym(std::min(j + 1, w.njm));
      const float sx = ((dn(i, j) + dn(i, j + 1)) - (dn(i + 1, j) + dn(i + 1, j + 1))) / dxs;
      const float sy = ((dn(i, j) + dn(i + 1, j)) - (dn(i, j + 1) + dn(i + 1, j + 1))) / dys;
      w.rowslope(j) = sx * std::cos(th) + sy * std::sin(th);
    }
  }
}

// Breaking loss rate of each row: the formula of the breaking option, once per row and
// column (it depends on the row's local mean wave and height, not on the frequency).
void column_breaking(WaveModel& m, int i, int js, int je) {
  WaveState& w = m.wave;
  for (int j = js; j <= je; ++j) {
    float db = 0.0f;
    wave_breaking(m, db, w.kcell(i, j), i, j, j, w.ucur(i, j), w.vcur(i, j), w.fpk);
    w.rowdb(j) = db;
  }
}

namespace {

// The solution x_e of a point-iterative solver into wact(js + (e-1) div nd, jd1 + (e-1) mod nd).
void copy_solution(const WaveState& w, ColumnWork& cw, int js, int N) {
  const int nd = w.jd2 - w.jd1 + 1;
  for (int e = 1; e <= N; ++e) cw.wact(js + (e - 1) / nd, w.jd1 + (e - 1) % nd) = cw.eqs.xsol(e);
}

// A failed solve: the status, and the failure kept for the report after the column.
void record_failure(ColumnWork& cw, int solver, int i, const SolverOutcome& r, int& status) {
  status = r.status;
  cw.fails.push_back(SolverFailure{solver, r.status, i, r.sweeps, r.diff});
}

}  // namespace

void GSR(WaveModel& m, ColumnWork& cw, int i, int js, int /*je*/, int N, int& status) {
  const WaveState& w = m.wave;
  const SolverOutcome r = gsr_solve(cw.eqs, N, w.dxw, 1);
  if (r.status != 0) return record_failure(cw, 0, i, r, status);
  copy_solution(w, cw, js, N);
}

void ADI(WaveModel& m, ColumnWork& cw, int i, int js, int je, int N, int& status) {
  const WaveState& w = m.wave;
  if (cw.adi.rows() < w.njm) cw.adi.size(static_cast<int>(cw.wact.extent(1)), kMaxWaveBins);  // (tests)
  const SolverOutcome r = adi_solve(cw.eqs, cw.adi, js, je, w.jd1, w.jd2, N, adi_limits(w.dxw), cw.wact);
  if (r.status != 0) record_failure(cw, 1, i, r, status);
}

void GSM(WaveModel& m, ColumnWork& cw, int i, int js, int /*je*/, int N, int& status) {
  const WaveState& w = m.wave;
  const SolverOutcome r = gsm_solve(cw.eqs, N, gsm_limits(w.dxw));
  if (r.status != 0) return record_failure(cw, 2, i, r, status);
  copy_solution(w, cw, js, N);
}

std::string solver_failure_line(const SolverFailure& f) {
  static const char* const names[] = {"GSR", "ADI", "GSM"};
  const std::string name = names[std::clamp(f.solver, 0, 2)];
  if (f.type == 1) return name + " TYPE 1: " + free_num(f.column);
  // (ADI's line has no colon after its type)
  return name + (f.solver == 1 ? " TYPE 2 " : " TYPE 2: ") + free_num(f.column) + " " + free_num(f.sweeps) + " " +
         free_num(f.diff);
}

namespace {

// Rows of a segment taken together by one thread in the column solve's shared loops: a
// segment is cut into ceil(rows / kRowBlock) blocks of nearly equal length. The work
// arrays hold a direction's rows next to each other, so blocks shorter than a cache
// line's worth of rows (16) make the threads write the same lines (blocks of 8 rows made
// the beach's loading step on 8 threads nearly three times as long).
constexpr int kRowBlock = 32;

// Blocks of segment js..je, and rows j0..j1 of its block k (0-based).
int row_blocks(int js, int je) { return (je - js + kRowBlock) / kRowBlock; }
void block_rows(int js, int je, int nblock, int k, int& j0, int& j1) {
  const int len = je - js + 1;
  j0 = js + k * len / nblock;
  j1 = js + (k + 1) * len / nblock - 1;
}

// Rows j0..j1 of segment js..je of frequency bin n in the work cw, up to its equations:
// wave numbers, the action N = E / sigma of the column behind, shadow spreading, the
// loaded action and its row sums, and the corner speeds of node rows j0..j1 (and je + 1
// with the segment's last rows). Rows are independent of each other here.
void load_rows(WaveModel& m, ColumnWork& cw, int i, int js, int je, int j0, int j1, int n) {
  WaveState& w = m.wave;
  const int jd1 = w.jd1, jd2 = w.jd2;
  COLUMN_WAVENUMBERS(m, cw, i, j0, j1, n);
  for (int d = jd1; d <= jd2; ++d)
    for (int j = j0; j <= j1; ++j) {
      const float s = cw.sigprev(j, d);
      cw.wact(j, d) = s < 1e-10f ? 1e-4f : w.espec(j, n, d) / s;
    }
  if (w.ibackpass != 1 && w.akap != 0.0f && i != 1) shadow_spreading(m, cw, i, j0, j1);
  for (int j = j0; j <= j1; ++j) {
    float s = 1e-6f;
    for (int d = jd1; d <= jd2; ++d) {
      cw.wload(j, d) = cw.wact(j, d);
      s += cw.wact(j, d);
    }
    cw.wloadsum(j) = s;
  }
  COLUMN_CELERITIES(m, cw, i, j0, j1 == je ? j1 : j1 - 1, w.freqw(n));
  (void)js;
}

// The segment's solve of frequency bin n and its growth limit.
void solve_segment(WaveModel& m, ColumnWork& cw, int i, int js, int je) {
  const WaveState& w = m.wave;
  const int N = (w.jd2 - w.jd1 + 1) * (je - js + 1);
  int status = 0;
  switch (w.isolv) {
    case 0: GSR(m, cw, i, js, je, N, status); break;
    case 1: ADI(m, cw, i, js, je, N, status); break;
    case 2: GSM(m, cw, i, js, je, N, status); break;
    default: break;  // no solver: the loaded action stays
  }
  if (w.wspd >= 0.1f || status > 0) growth_limit_and_smoothing(m, cw, i, js, je);
}

// Rows of column i outside every segment (no intrinsic frequency: no energy) in the
// work cw of one frequency bin.
void clear_gap_rows(const WaveState& w, ColumnWork& cw, int nseg) {
  int j = 1;
  for (int sgm = 1; sgm <= nseg + 1; ++sgm) {
    const int jend = sgm <= nseg ? w.segjs(sgm) - 1 : w.njm;
    for (; j <= jend; ++j)
      for (int d = w.jd1; d <= w.jd2; ++d) cw.sigcur(j, d) = -1.0f;
    if (sgm <= nseg) j = w.segje(sgm) + 1;
  }
}

// Row j of the column: E = max(0, N sigma) of every frequency bin into espec (0 in a row
// outside every segment), and m0row(j), the sum over frequencies, then directions, of E.
void store_row(WaveState& w, int j) {
  float sum = 0.0f;
  for (int n = 1; n <= w.nfw; ++n) {
    const ColumnWork& cw = w.colwork(n);
    for (int d = w.jd1; d <= w.jd2; ++d) {
      const float s = cw.sigcur(j, d);
      const float e = s < 0.0f ? 0.0f : std::max(0.0f, cw.wact(j, d) * s);
      w.espec(j, n, d) = e;
      sum += e;
    }
  }
  w.m0row(j) = sum;
}

}  // namespace

void wave_column_work(WaveModel& m, int nworks) {
  WaveState& w = m.wave;
  const int nrow = static_cast<int>(w.segjs.size());
  if (w.colwork.size() < nworks || w.nrowwork != nrow) {
    w.colwork.assign(std::max(1, nworks));
    for (int t = 1; t <= w.colwork.size(); ++t) w.colwork(t).size(nrow, kMaxWaveBins);
    w.nrowwork = nrow;
  }
  // The ADI work only when ADI solves (sized once, to the grid's rows).
  if (w.isolv == 1)
    for (int t = 1; t <= w.colwork.size(); ++t)
      if (w.colwork(t).adi.rows() != nrow) w.colwork(t).adi.size(nrow, kMaxWaveBins);
}

// Every frequency bin has a work of its own, and the column is one parallel region of the
// iproc threads with a shared loop for each step: the rows of every bin and segment up to
// the equations (wave numbers, loading, corner speeds; beside them the rows' local mean
// wave and breaking), then the equations (which read the corner speeds of the next row)
// with one solve per bin and segment (each in order on one thread), then the rows'
// energies and their sums. Rows and bins are independent in each step, so the result is
// the same on every thread count.
void SOLVE_COLUMN(WaveModel& m, int i, int icdeep) {
  WaveState& w = m.wave;
  const int njm = w.njm, nfw = w.nfw;
  normalise_column_kinds(m, i);
  // The row segments (the same for every frequency bin).
  int nseg = 0, row = 1, js = 0, je = 0, nrowblock = 0;
  while (next_segment(m, i, row, js, je)) {
    ++nseg;
    w.segjs(nseg) = js;
    w.segje(nseg) = je;
    nrowblock += row_blocks(js, je);
  }
  const int nt = wave_threads(w);
  wave_column_work(m, nfw);
  for (int t = 1; t <= w.colwork.size(); ++t) w.colwork(t).fails.clear();
  // Row blocks of the segment assembled so far, per frequency bin (the thread that
  // completes a bin's blocks solves it and sets the count back to 0).
  std::atomic<int> done[kMaxWaveBins + 1];
  for (auto& c : done) c.store(0, std::memory_order_relaxed);
  // Block b (0-based) of all segments: its segment and rows.
  const auto segment_block = [&](int b, int& sgm, int& j0, int& j1) {
    sgm = 1;
    for (;;) {
      const int nb = row_blocks(w.segjs(sgm), w.segje(sgm));
      if (b < nb) break;
      b -= nb;
      ++sgm;
    }
    block_rows(w.segjs(sgm), w.segje(sgm), row_blocks(w.segjs(sgm), w.segje(sgm)), b, j0, j1);
  };

#pragma omp parallel num_threads(nt)
  {
    // The segments' local mean wave and breaking, row by row.
#pragma omp for schedule(dynamic) nowait
    for (int b = 0; b < nrowblock; ++b) {
      int sgm, j0, j1;
      segment_block(b, sgm, j0, j1);
      column_row_values(m, i, j0, j1);
      column_breaking(m, i, j0, j1);
    }
#pragma omp for schedule(static) nowait
    for (int n = 1; n <= nfw; ++n) clear_gap_rows(w, w.colwork(n), nseg);
    // Every bin's rows of every segment up to the equations.
#pragma omp for schedule(dynamic)
    for (int item = 0; item < nfw * nrowblock; ++item) {
      const int n = item / nrowblock + 1;
      int sgm, j0, j1;
      segment_block(item % nrowblock, sgm, j0, j1);
      load_rows(m, w.colwork(n), i, w.segjs(sgm), w.segje(sgm), j0, j1, n);
    }
    for (int sgm = 1; sgm <= nseg; ++sgm) {
      const int s0 = w.segjs(sgm), s1 = w.segje(sgm);
      const int nblock = row_blocks(s0, s1);
      // The thread that assembles a bin's last rows solves the bin's segment, while the
      // others go on assembling the later bins.
#pragma omp for schedule(dynamic)
      for (int item = 0; item < nfw * nblock; ++item) {
        const int n = item / nblock + 1;
        int j0, j1;
        block_rows(s0, s1, nblock, item % nblock, j0, j1);
        wave_sources_rows(m, w.colwork(n), i, s0, s1, j0, j1, w.freqw(n), w.dfreq(n), n, icdeep);
        if (done[n].fetch_add(1, std::memory_order_acq_rel) == nblock - 1) {
          done[n].store(0, std::memory_order_relaxed);
          solve_segment(m, w.colwork(n), i, s0, s1);
        }
      }
    }
#pragma omp for schedule(static)
    for (int j = 1; j <= njm; ++j) store_row(w, j);
  }

  // Failures in frequency order.
  for (int n = 1; n <= nfw; ++n)
    for (const SolverFailure& f : w.colwork(n).fails) {
      m.io.con.say(solver_failure_line(f));
      ++w.nsolvefail;
    }
}

}  // namespace hov
