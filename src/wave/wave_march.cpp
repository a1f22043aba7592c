#include "wave/wave_march.h"

#include <algorithm>
#include <cmath>

#include "platform/io.h"
#include "platform/team_size.h"
#include "wave/backward_sweep.h"
#include "wave/column_parameters.h"
#include "wave/column_solve.h"
#include "wave/march_cells.h"
#include "wave/radiation_stress.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// Scales row j of the column spectrum (bins in use) and m0row to the energy mnew.
void rescale_row(WaveState& w, int j, float mnew) {
  const float r = w.m0row(j) > 0.0f ? mnew / w.m0row(j) : 0.0f;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= w.nfw; ++f) w.espec(j, f, d) *= r;
  w.m0row(j) = mnew;
}

// Copies row `from` of espec (bins in use) and m0row into row `to`.
void copy_row(WaveState& w, int from, int to) {
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= w.nfw; ++f) w.espec(to, f, d) = w.espec(from, f, d);
  w.m0row(to) = w.m0row(from);
}

// Lateral growth limiter (a second spectrum file, wind of 3 m/s or more): a row may
// exceed its neighbour on the side the waves come from by at most r = 1.02 + 0.02 |sin
// wdir| in energy.
void lateral_growth_limiter(WaveState& w, int icol) {
  const float r = 1.02f + 0.02f * std::fabs(std::sin(w.wdir));
  auto raise = [&](int to, int from) {
    w.m0row(to) = r * w.m0row(from);
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int f = 1; f <= w.nfw; ++f) w.espec(to, f, d) = r * w.espec(from, f, d);
  };
  for (int j = 1; j <= w.njm - 1; ++j)
    if (std::sin(w.pkdir(j + 1)) > 0.0f && w.dwt(icol, j + 1) >= 5.0f && w.dwt(icol, j) >= 1.0f &&
        w.m0row(j + 1) >= 0.001f && w.m0row(j) >= 0.01f && w.m0row(j + 1) / w.m0row(j) > r)
      raise(j + 1, j);
  for (int j = w.njm; j >= 2; --j)
    if (std::sin(w.pkdir(j - 1)) < 0.0f && w.dwt(icol, j - 1) >= 5.0f && w.dwt(icol, j) >= 1.0f &&
        w.m0row(j - 1) >= 0.001f && w.m0row(j) >= 0.01f && w.m0row(j - 1) / w.m0row(j) > r)
      raise(j - 1, j);
}

// Growth limiter of a single-column step: the row height may grow over the previous
// column's by a factor (1.2 of the reference height on column 1 with wind, 1.5 with
// wind, 1.15 without).
void growth_limiter(WaveState& w, int icol) {
  for (int j = 1; j <= w.njm; ++j) {
    const float hs = 4.0f * std::sqrt(std::max(w.m0row(j), 1e-15f));
    if (w.wspd >= 0.1f && icol == 1) {
      if (w.dwt(1, j) < 0.01f) continue;
      if (hs / w.hrow(j) >= 1.2f) rescale_row(w, j, (w.hrow(j) / 4.0f) * (w.hrow(j) / 4.0f));
    } else if (w.wspd >= 0.1f) {
      if (w.dwt(icol, j) < 0.01f || w.m0row(j) < 1e-5f) continue;
      float hp = w.qwork(icol - 1, j);
      if (hp / hs > 0.85f) continue;
      if (w.dwt(icol - 1, j) < 0.01f) {
        hp = 1.0f;
      } else if (hp < 0.012f) {
        if (w.dwt(icol, j) < 0.5f) continue;
        hp = 0.012f;
      }
      if (hs / hp >= 1.5f) rescale_row(w, j, 2.0f * (hp / 4.0f) * (hp / 4.0f));
    } else if (icol >= 2) {
      const float hp = w.qwork(icol - 1, j);
      if (w.dwt(icol, j) < 0.01f || hs < 0.5f || hp < 0.5f) continue;
      if (hs / hp >= 1.15f) rescale_row(w, j, 1.32f * (hp / 4.0f) * (hp / 4.0f));
    }
  }
}

// First-row check: when the mean wave number of row 1 differs from that of row 2 by
// more than 5 %, row 1 takes row 2's wave numbers and spectrum (row 2 wet).
void first_row_check(WaveState& w, int icol) {
  if (w.njm < 2 || w.kcell(icol, 2) < 1) return;
  double s1 = 0.0, s2 = 0.0;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= w.nfw; ++f) {
      s1 += w.wnum(1, f, d);
      s2 += w.wnum(2, f, d);
    }
  if (s2 <= 0.0) return;
  const float mean1 = static_cast<float>(s1), mean2 = static_cast<float>(s2);  // the same count divides both
  if (std::fabs(mean1 / mean2 - 1.0f) <= 0.05f) return;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= w.nfw; ++f) w.wnum(1, f, d) = w.wnum(2, f, d);
  copy_row(w, 2, 1);
}

}  // namespace

void wave_solver_allocate(WaveModel& m, int ni, int nj) {
  WaveState& w = m.wave;
  const int nmax = std::max(ni, nj);
  for (Array1<float>* a : {&w.hrow, &w.rowth, &w.rowfac, &w.rowshift, &w.dcolmin, &w.rowdep, &w.rowslope,
                           &w.rowlen, &w.rowcel, &w.rowsig, &w.rowdb, &w.m0row, &w.m0rowold, &w.hsrow, &w.hqprow, &w.pkdir,
                           &w.fprow, &w.hsteady, &w.hrun, &w.rowscratch})
    a->assign(nmax + 1, 0.0f);
  w.rowfac.fill(1.0f);
  w.dcolmin.fill(999.0f);
  w.nonuni2.assign(nmax + 1, 0);
  w.nonuni3.assign(nmax + 1, 0);
  for (Array2<float>* a : {&w.dwtn, &w.ucurn, &w.vcurn}) a->assign(ni + 1, nj + 1, 0.0f);
  w.espec.assign(nmax, kMaxWaveBins, kMaxWaveBins, 0.0f);
  w.especold.assign(nmax, kMaxWaveBins, kMaxWaveBins, 0.0f);
  w.wnum.assign(nmax, kMaxWaveBins, kMaxWaveBins, 0.0f);
  w.segjs.assign(nmax, 0);
  w.segje.assign(nmax, 0);
  w.colwork.assign(0);  // sized by the first column solve for its thread count
  w.nrowwork = 0;
  rstress_allocate(m, ni, nj);
}

void WAVE_BOUNDARY_INIT(WaveModel& m) {
  WaveState& w = m.wave;
  const int njm = w.njm, nfw = w.nfw, jd1 = w.jd1, jd2 = w.jd2;
  w.dxstep = w.dxm(1);
  if (jd2 >= jd1)
    for (int d = jd1; d <= jd2; ++d)
      for (int f = 1; f <= nfw; ++f)
        for (int j = 1; j <= njm; ++j) {
          w.espec(j, f, d) = w.spec(f, d) * w.rowfac(j);
          w.especold(j, f, d) = w.espec(j, f, d);
        }
  if (w.ibnd == 2) {
    // E'(d) = E(d - n) collected at the edges, then the fractional part t moves
    // t E(d) one bin on (energy leaving the window is lost).
    for (int j = 1; j <= njm; ++j) {
      const float g = w.rowshift(j);
      if (std::fabs(g) < 0.01f) continue;
      const int n = static_cast<int>(g);
      const float t = g - static_cast<float>(n);
      for (int f = 1; f <= nfw; ++f) {
        float e[kMaxWaveBins + 2] = {};
        float moved[kMaxWaveBins + 2] = {};
        for (int d = jd1; d <= jd2; ++d) e[d] = w.espec(j, f, d);
        if (n != 0) {
          for (int d = jd1; d <= jd2; ++d) moved[std::clamp(d + n, jd1, jd2)] += e[d];
          for (int d = jd1; d <= jd2; ++d) e[d] = moved[d];
        }
        if (std::fabs(t) >= 0.01f) {
          float nw[kMaxWaveBins + 2] = {};
          if (t > 0.0f) {
            nw[jd1] = (1.0f - t) * e[jd1];
            for (int d = jd1; d <= jd2 - 1; ++d) nw[d + 1] = t * e[d] + (1.0f - t) * e[d + 1];
          } else {
            const float s = -t;
            for (int d = jd1; d <= jd2 - 1; ++d) nw[d] = (1.0f - s) * e[d] + s * e[d + 1];
            nw[jd2] = (1.0f - s) * e[jd2];
          }
          for (int d = jd1; d <= jd2; ++d) e[d] = nw[d];
        }
        for (int d = jd1; d <= jd2; ++d) {
          w.espec(j, f, d) = e[d];
          w.especold(j, f, d) = e[d];
        }
      }
    }
  } else {
    for (int j = 1; j <= njm; ++j) {
      w.hsrow(j) = w.hsin;
      w.rowth(j) = w.thpk;
      w.m0rowold(j) = (w.hsin / 4.0f) * (w.hsin / 4.0f);
    }
  }
}

void march_block_cells(WaveModel& m, int icol) {
  WaveState& w = m.wave;
  auto& k = w.kcell;
  for (int j = 5; j <= w.njm - 4; ++j) {
    if (k(icol, j) != 2) continue;
    if (k(icol, j + 1) == 0 && k(icol, j - 1) >= 1) copy_row(w, j - 1, j);
    if (k(icol, j - 1) == 0 && k(icol, j + 1) >= 1) copy_row(w, j + 1, j);
  }
}

int march_step_size(WaveModel& m, int icol) {
  WaveState& w = m.wave;
  int nstep = 1;
  if (w.isteplock != 1) {
    for (int j = 2; j <= w.njm - 1; ++j)
      if (w.kcell(icol, j) != -1 && (w.dwt(icol, j) < 0.01f || w.ibr(icol, j) == 1)) {
        w.isteplock = 1;
        break;
      }
  }
  if (w.isteplock != 1) {
    int count = 0;
    for (int c = icol + 2; c <= w.nim && c < w.icstr; ++c) {
      bool deep = true;
      for (int j = 2; j <= w.njm - 1 && deep; ++j) {
        const float d = w.kcell(c, j) == -1 ? 10.0f : w.dwt(c, j);
        if (d < 25.0f) deep = false;
      }
      if (!deep) break;
      ++count;
    }
    nstep = 1 + count;
    if (nstep > 10 && w.wspd >= 0.1f) nstep = 10;
    if (w.wspd >= 10.0f) {
      const float mm = w.dcolmin(icol);
      if (mm < 30.0f) nstep = 2;
      else nstep = std::min(nstep, 3);
      if (mm < 20.0f || icol < 20) nstep = 1;
    }
  }
  nstep = std::max(1, std::min(nstep, w.nim - icol));
  float width = 0.0f;
  for (int c = icol; c <= icol + nstep - 1; ++c) {
    if (nstep >= 2 && width + w.dxm(c) > 250.0f) {
      nstep = c - icol;
      break;
    }
    width += w.dxm(c);
  }
  if (nstep < 1) {
    nstep = 1;
    width = w.dxm(icol);
  }
  w.dxstep = width;
  return nstep;
}

void WAVE_MARCH(WaveModel& m, int& kdeep) {
  WaveState& w = m.wave;
  const int nim = w.nim, njm = w.njm, nfw = w.nfw, jd1 = w.jd1, jd2 = w.jd2;
  // A pass without a grid, frequencies or direction bins in use has nothing to march.
  if (nim < 1 || njm < 1 || nfw < 1 || jd2 < jd1 || !(w.dth > 0.0f)) return;

  // Start of a march.
  const float t0 = 1.0f / w.freqw(nfw);
  w.qwork.fill(0.0f);
  w.wperiod.fill(t0);
  w.wdirec.fill(0.0f);
  w.wsetup.fill(0.0f);
  const int ncell = w.kout + w.knest;
  if (ncell > 0 && w.specsave.extent(1) < ncell) w.specsave.assign(ncell, kMaxWaveBins, kMaxWaveBins, 0.0f);
  w.specsave.fill(0.0f);
  if (w.ipass <= 1) {
    w.hsave.fill(0.0f);
    w.tsave.fill(t0);
    w.dsave.fill(0.0f);
  }
  for (int j = 1; j <= njm; ++j) {
    w.hqprow(j) = w.hsin;
    w.hsteady(j) = w.hsin;
    w.hrun(j) = w.hsin;
  }
  w.inobrk = 0;
  backward_sweep_prepare(m);
  w.isteplock = 0;
  w.nsolvefail = 0;
  int icol = 1, nstep = 1, jmax = 1;

  for (;;) {
    // One step: the spectrum of column icol, then the limiters. The team may follow
    // the processors other programs leave free (the results do not depend on it).
    threads::adapt();
    SOLVE_COLUMN(m, icol, kdeep);
    if (w.lwavspc == 1 && icol >= 2 && w.wspd >= 3.0f) lateral_growth_limiter(w, icol);
    if (nstep == 1) growth_limiter(w, icol);
    if (w.lblock == 1) march_block_cells(m, icol);
    first_row_check(w, icol);
    if (nstep > 1) {
      // especold becomes the increment per column, espec restarts from the old column.
      for (int d = jd1; d <= jd2; ++d)
        for (int f = 1; f <= nfw; ++f)
          for (int j = 1; j <= njm; ++j) {
            const float solved = w.espec(j, f, d);
            w.espec(j, f, d) = w.especold(j, f, d);
            w.especold(j, f, d) = (solved - w.especold(j, f, d)) / static_cast<float>(nstep);
          }
      for (int j = 1; j <= njm; ++j) {
        const float solved = w.m0row(j);
        w.m0row(j) = w.m0rowold(j);
        w.m0rowold(j) = (solved - w.m0rowold(j)) / static_cast<float>(nstep);
      }
    }

    // The columns of the step.
    int jstep = 0;
    for (int ic = icol - nstep + 1; ic <= icol; ++ic) {
      if (nstep > 1) {
        for (int d = jd1; d <= jd2; ++d)
          for (int f = 1; f <= nfw; ++f)
            for (int j = 1; j <= njm; ++j) w.espec(j, f, d) += w.especold(j, f, d);
        for (int j = 1; j <= njm; ++j) w.m0row(j) += w.m0rowold(j);
      }
      march_structure_cells(m, ic);
      save_cell_spectra(m, ic);
      const std::string line = "Column " + std::to_string(ic);
      m.io.con.line(line);
      if (ic % 10 == 0) m.io.diag.append(line);
      jstep = column_wave_parameters(m, ic, t0);
      if (w.irs >= 1) RSTRESS_COLUMN(m, ic);
      if (w.irs >= 2) march_setup_runup(m, ic);
      march_mound_cells(m, ic);
      if (w.ibk == 3) BREAK_LIMIT_COLUMN(m, ic);
      else if (w.ibk == 2) COLUMN_ENERGY_FLUX(m, ic);
    }

    // End of a step.
    // (the bins in use of the rows of the pass: the column solve and the step's increments
    // read no others, and the next pass's boundary column writes its own)
#pragma omp parallel for schedule(static) num_threads(wave_threads(w))
    for (int d = jd1; d <= jd2; ++d)
      for (int f = 1; f <= nfw; ++f)
        for (int j = 1; j <= njm; ++j) w.especold(j, f, d) = w.espec(j, f, d);
    for (int j = 1; j <= njm; ++j) w.m0rowold(j) = w.m0row(j);
    jmax = jstep > 0 ? jstep : std::max(1, jmax / 2);
    if ((w.qwork(icol, jmax) < 1e-15f && icol >= nim / 2) || icol >= nim) break;
    nstep = march_step_size(m, icol);
    icol += nstep;
    if (nstep > 1)
      for (int j = 1; j <= njm; ++j) w.wperiod(icol - 1, j) = w.wperiod(icol - nstep, j);
  }

  if (w.nsolvefail > 0)
    m.io.con.say("Column solver failures in this march: " + std::to_string(w.nsolvefail) +
                 " (their segments kept the loaded action)");
  if (w.lbrefl == 1 && std::min(w.nbrc, kMaxBckRefl) > 0) backward_reflection_sweep(m, kdeep);
}

}  // namespace hov
