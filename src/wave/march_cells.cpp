/*
 * Handles the cells that need more than the plain march, one column ic at a time, working on the
 * depths dwt, heights qwork and set-up wsetup of the WaveState. Breakwater cells lower a row's
 * energy in column ic itself, the set-up of column ic is built from column ic - 1, and run-up and
 * mound cells change depths in column ic + 1 and beyond. Later columns read what earlier ones
 * wrote, so the columns have to be taken in ascending order.
 */
#include "wave/march_cells.h"

#include <algorithm>
#include <cmath>

#include "platform/io.h"
#include "wave/grid_orientation.h"
#include "wave/state.h"

namespace hov {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFlood = -2.0002f;  // the depth marker of land that stops a flood

// March column and row of list cell (I, J).
WaveCellIndex march_cell(const WaveState& w, int I, int J) { return wave_turned_cell(w.imod, w.nim, w.njm, I, J); }

// Divides row j's energy (bins in use) and m0row by dv.
void divide_row(WaveState& w, int j, float dv) {
  // The negated test also turns away a NaN divisor, which dv <= 0 would let through. Past it,
  // m0row and the bins take the same divisor and stay in proportion.
  if (!(dv > 0.0f)) return;
  w.m0row(j) /= dv;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= w.nfw; ++f) w.espec(j, f, d) /= dv;
}

// Sets the two corners of cell (c, j) on its lower side to the mean of three depths.
void corner_means(WaveState& w, int c, int j, float dnew) {
  // Column c - 1 has to exist. A row missing at the grid edge is replaced by row j's own depth: at
  // j = 1, dnew 0.3 with 0.6 behind gives the outer corner (0.3 + 0.6 + 0.6) / 3 = 0.5.
  const int njm = w.njm;
  const float below = w.dwt(c - 1, std::max(1, j - 1)), above = w.dwt(c - 1, std::min(njm, j + 1));
  const float here = w.dwt(c - 1, j);
  w.dwtn(c, j) = (dnew + here + (j == 1 ? here : below)) / 3.0f;
  w.dwtn(c, j + 1) = (dnew + here + (j == njm ? here : above)) / 3.0f;
}

// Set-up of column ic from the stress gradient, the shoreline rules and the smoothing.
void setup_column(WaveState& w, int ic) {
  // Columns ic - 1 and ic + 1 are both read, so ic must lie in 2..nim - 1.
  const int njm = w.njm;
  const float g = w.gravw > 0.0f ? w.gravw : 9.806f;
  const float hfloor = w.dmax > 1.0f ? 0.5f : 0.05f;
  auto& su = w.wsetup;
  const auto& h = w.dwt;
  for (int j = 2; j <= njm - 1; ++j) {
    const float d = h(ic, j);
    if (d <= 0.001f) continue;
    const float f = (w.sxx(ic, j) - w.sxx(ic - 1, j)) + 0.5f * w.dxm(ic) * (w.sxy(ic, j + 1) - w.sxy(ic, j - 1)) / w.dym(j);
    // The divisor is kept from getting small, so a thin layer of water cannot blow up the slope: d
    // = 0.1 after 1.2 m with dxm = 10 uses max(0.1, 0.5, 0.7) = 0.7.
    const float hh = std::max({d, hfloor, h(ic - 1, j) - 0.05f * w.dxm(ic)});
    const float s = std::clamp(f / (g * hh), -0.001f, 0.001f);
    float e = su(ic - 1, j) - s;
    // A breaking cell drops the stress result and gains a fifth of the depth lost since the last
    // column: 0.02 with depth going from 1.0 to 0.9 gives 0.04.
    if (w.ibr(ic, j) == 1) e = std::max(0.0f, su(ic - 1, j) + (h(ic - 1, j) - d) / 5.0f);
    su(ic, j) = d > 2.0f ? std::min(0.01f, e) : e;
  }
  // These rules run in order and the last that applies wins, so a dry cell ahead overrides dry
  // cells at the sides.
  for (int j = 2; j <= njm - 1; ++j) {
    if (h(ic, j) <= 0.001f) continue;
    if (h(ic, j - 1) <= 0.001f) su(ic, j) = su(ic, j + 1);
    if (h(ic, j + 1) <= 0.001f) su(ic, j) = su(ic, j - 1);
    if (h(ic + 1, j) <= 0.001f) su(ic, j) = 0.5f * (su(ic - 1, j) + 0.085f * (w.qwork(ic - 1, j) + w.qwork(ic, j)));
  }
  // The means go to scratch first; smoothing in place would feed row j - 1's new value into row j.
  auto& t = w.rowscratch;
  for (int j = 2; j <= njm - 1; ++j) t(j) = (su(ic, j - 1) + su(ic, j) + su(ic, j + 1)) / 3.0f;
  for (int j = 2; j <= njm - 1; ++j)
    if (h(ic, j) > 0.001f) su(ic, j) = 0.5f * (t(j) + su(ic - 1, j));
  if (njm >= 2) {
    if (h(ic, 1) > 0.001f) su(ic, 1) = su(ic, 2);
    if (h(ic, njm) > 0.001f) su(ic, njm) = su(ic, njm - 1);
  }
}

// Run-up cells ahead of column ic; true when one was treated.
bool runup_column(WaveState& w, int ic) {
  const int njm = w.njm, nim = w.nim;
  if (ic + 1 > nim) return false;
  auto& su = w.wsetup;
  auto& h = w.dwt;
  // The factor grows from 1 at a 3 s period towards 2.5; a period of 4 s gives about 2.14. Shorter
  // periods use 1 instead.
  const float ft = 1.0f + 1.5f * std::tanh(w.tpk - 3.0f);
  bool treated = false;
  for (int j = 1; j <= njm; ++j) {
    // Set-up above 0.01 beside a wet cell ahead is moved halfway back to 0.01, so 0.05 becomes
    // 0.03.
    if (h(ic + 1, j) > 0.05f && su(ic, j) > 0.01f) su(ic, j) = 0.5f * su(ic, j) + 0.005f;
    if (!(h(ic, j) > 0.001f && 0.5f * w.qwork(ic, j) >= h(ic + 1, j))) continue;
    for (int k = 1; k <= w.nrunup; ++k) {
      const WaveCellIndex c = march_cell(w, w.runuplist(k).i, w.runuplist(k).j);
      if (c.i != ic + 1 || c.j != j) continue;
      treated = true;
      const float zr = w.runuplist(k).value;
      const float tj = (h(ic - 1, j) - w.wlev - su(ic - 1, j) + zr) / 5.0f;
      const float sb = (h(ic - 1, j) - h(ic, j)) / w.dxm(ic);
      // A crunup of exactly 1 means not yet set for this row, which is why the fallback is 0.99999
      // and the first dry run-up cell decides. A slope of 0.1 gives 34 * 0.00158 + 0.299 = 0.353.
      if (h(ic + 1, j) <= 0.001f && w.crunup(j) == 1.0f)
        w.crunup(j) = (sb > 0.0f && sb < 0.25f) ? 34.0f * std::pow(sb, 2.8f) + 0.299f : 0.99999f;
      const float e0 = su(ic - 1, j) + tj;
      const float hp = w.qwork(ic - 1, j);
      // q is the growth in height since the last column. From 5 % growth on, the height is reset
      // to 1.1 times the last one: 1.0 then 1.2 gives q = 1.2, height 1.1 and energy divided by
      // 1.44.
      const float q = hp > 1e-6f ? w.qwork(ic, j) / hp : 0.0f;
      if (h(ic - 1, j) < 0.01f || hp <= 1e-6f || q < 1.05f) {
        su(ic, j) = e0;
      } else {
        w.qwork(ic, j) = 1.1f * w.qwork(ic, j) / q;
        su(ic, j) = 1.1f * e0 / q;
        divide_row(w, j, q * q);
      }
      // Where the depth at least doubles from one column to the next, the set-up falls by tj
      // instead of rising.
      if (h(ic, j) >= 2.0f * h(ic - 1, j)) su(ic, j) = su(ic - 1, j) - tj;
      const float e = su(ic, j);
      const float gt = w.tpk > 3.0f ? ft : 1.0f;
      // r is the highest set-up that may go on to flood; above it the value is pulled halfway back
      // to the last column's and the cell ahead stays as it is.
      const float r = std::max(w.hsteady(j), std::min(1.5f * w.hrun(j), 2.3f * w.hqprow(j) * gt)) * w.crunup(j);
      if (e > r) {
        su(ic, j) = 0.5f * (e + su(ic - 1, j));
      } else if (2.0f * e + w.wlev - zr > 0.001f) {
        // The run-up cell floods; the flood spreads along the row over cells of the same depth.
        w.kcell(ic + 1, j) = 1;
        // The old depth is saved before it is overwritten, because the spread below looks for
        // cells that still hold exactly this value.
        const float d0 = h(ic + 1, j);
        // With wlev 0.5 and zr 0.9, e = 0.6 overtops and leaves 0.2 m; e = 0.3 does not, and h(ic,
        // j) = 0.1 gives 0.5 * (0.1 + 0.6 - 0.4) = 0.15 m.
        const float dnew = e > zr - w.wlev ? std::max(0.01f, w.wlev + e - zr)
                                           : std::max(0.01f, 0.5f * (h(ic, j) + 2.0f * e + w.wlev - zr));
        h(ic + 1, j) = dnew;
        corner_means(w, ic + 1, j, dnew);
        // The spread covers at most 30 columns and ends at the first cell of another depth. A cell
        // with the kFlood marker is flooded alone.
        if (d0 != kFlood)
          for (int c2 = ic + 2; c2 <= std::min(nim, ic + 31) && h(c2, j) == d0; ++c2) {
            w.kcell(c2, j) = 1;
            h(c2, j) = dnew;
            w.dwtn(c2, j) = dnew;
            w.dwtn(c2, j + 1) = dnew;
          }
      }
    }
  }
  return treated;
}

// After a run-up: the column's set-up smoothed once more (two-row means next to dry rows),
// and a cell of the next column of kind 4 or more between cells of positive kind becomes 1.
void smooth_after_runup(WaveState& w, int ic) {
  const int njm = w.njm;
  auto& su = w.wsetup;
  const auto& h = w.dwt;
  auto& t = w.rowscratch;
  for (int j = 1; j <= njm; ++j) {
    float sum = su(ic, j);
    int n = 1;
    // Dry neighbours are left out of the mean rather than counted as zero, so n runs from 1 to 3.
    for (int jj : {j - 1, j + 1})
      if (jj >= 1 && jj <= njm && h(ic, jj) > 0.001f) {
        sum += su(ic, jj);
        ++n;
      }
    t(j) = sum / static_cast<float>(n);
  }
  for (int j = 1; j <= njm; ++j)
    if (h(ic, j) > 0.001f) su(ic, j) = t(j);
  if (ic + 1 <= w.nim)
    for (int j = 2; j <= njm - 1; ++j)
      if (w.kcell(ic + 1, j) >= 4 && w.kcell(ic + 1, j - 1) > 0 && w.kcell(ic + 1, j + 1) > 0) w.kcell(ic + 1, j) = 1;
}

}  // namespace

// Energy through a breakwater cell divided by D (kinds 1..5: 1 + X^2; 6, 7: 1/Kt^2 or the R rules).
void march_structure_cells(WaveModel& m, int ic) {
  WaveState& w = m.wave;
  for (int k = 1; k <= w.nstr3; ++k) {
    const WaveBreakwaterCell& s = w.stranslist(k);
    const WaveCellIndex c = march_cell(w, s.i, s.j);
    if (c.i != ic || c.j < 1 || c.j > w.njm) continue;
    const int j = c.j;
    const float wid = (w.imod == 1 || w.imod == 3) ? w.dym(j) : w.dxm(ic);
    const float m0 = w.m0row(j);
    float dv = 1.0f;
    if (s.kind <= 5) {
      // Adding 1.5 and truncating rounds to the nearest bin: with dth of 5 degrees and rowth = 0
      // it is 18 - 1 + 1.5 = 18.5, bin 18.
      const int kb = std::clamp(static_cast<int>((0.5f * kPi + w.rowth(j) - w.dth) / w.dth + 1.5f), w.jd1, w.jd2);
      const float kw = std::fabs(w.wnum(j, w.kfpk, kb)), h = w.dwt(ic, j);
      const float x = kw * wid * std::sinh(std::min(kw * h, 10.0f)) / std::cosh(std::min(kw * std::fabs(h - s.vs), 10.0f));
      dv = 1.0f + x * x;
    } else {
      const float hp = ic >= 2 ? w.qwork(ic - 1, j) : w.hsin;
      const float kt = std::clamp(0.64f * std::pow(hp / wid, 0.31f) + 0.4f * std::max(0.0f, s.ws) / (hp + 0.01f), 0.01f, 0.99f);
      dv = 1.0f / (kt * kt);
      // Dividing by 1.25 r^2 or 1.5 r^2 leaves a height of about 0.89 or 0.82 times hp + 0.01,
      // however high the row came in; this replaces the Kt result.
      const float r = 4.0f * std::sqrt(std::max(m0, 0.0f)) / (hp + 0.01f);
      if (s.kind == 6 && r > 0.9f) dv = 1.25f * r * r;
      if (s.kind == 7 && r > 1.01f) dv = 1.5f * r * r;
    }
    divide_row(w, j, dv);
  }
}

// Columns 1 and nim are not integrated. They take their neighbours' values once the march reaches
// nim, when those are final.
void march_setup_runup(WaveModel& m, int ic) {
  WaveState& w = m.wave;
  if (w.irs < 2) return;
  const int nim = w.nim;
  if (ic >= 2 && ic < nim) {
    setup_column(w, ic);
    if (runup_column(w, ic)) smooth_after_runup(w, ic);
  }
  if (ic == nim && nim >= 2) {
    for (int j = 1; j <= w.njm; ++j) {
      if (w.dwt(nim, j) > 1.0f) w.wsetup(nim, j) = w.wsetup(nim - 1, j);
      if (w.dwt(1, j) > 0.0001f) w.wsetup(1, j) = w.wsetup(2, j);
    }
  }
}

// Dry crest: 0.89 H + e (kind 4), 0.73 H + e (kind 5), e = set-up + crest level; wet: d + a min(1, a/d).
void march_mound_cells(WaveModel& m, int ic) {
  WaveState& w = m.wave;
  const int nim = w.nim;
  if (ic + 1 > nim) return;
  auto& h = w.dwt;
  for (int k = 1; k <= w.nstr45; ++k) {
    const WaveCellIndex c = march_cell(w, w.moundlist(k).i, w.moundlist(k).j);
    if (c.i != ic + 1 || c.j < 1 || c.j > w.njm) continue;
    const int j = c.j, kind = w.moundlist(k).kind;
    const float hs = w.qwork(ic, j), crest = w.bmsub(k);
    const int ahead = std::min(ic + 2, nim);
    // Dry is recognised by exact equality with 0.01f, so whatever marks such a cell must store
    // that same literal.
    if (h(ic + 1, j) == 0.01f) {
      const float e = w.wsetup(ic, j) + crest;
      float d = kind == 4 ? 0.89f * hs + e : kind == 5 ? 0.73f * hs + e : 0.01f;
      // A crest too high for the first rule still passes a little water: kind 4, hs = 1 and e = -1
      // give r = 0.99 and d = 1 / 4.95 = 0.20.
      if (d < 0.01f) {
        const float r = std::fabs(e) / (hs + 0.01f);
        d = r > 0.5f ? hs / ((kind == 4 ? 5.0f : 20.0f) * r) : 0.01f;
      }
      h(ic + 1, j) = d;
    } else {
      // With hs = 1 and d = 2, a is 0.5 and the depth rises by 0.5 * 0.25 to 2.125.
      const float a = 0.5f * hs, d = h(ic + 1, j);
      h(ic + 1, j) = d + a * std::min(1.0f, a / std::max(d, 0.01f));
      if (ahead > ic + 1 && h(ic + 1, j) >= h(ahead, j) && w.bmflag(k) == 0) h(ahead, j) = h(ic + 1, j);
    }
    const float mean = 0.5f * (h(ic + 1, j) + h(ahead, j));
    w.dwtn(ic + 1, j) = mean;
    w.dwtn(ic + 1, j + 1) = mean;
    if (ic + 2 <= nim + 1) {
      // Taking the larger value keeps a corner that is already deeper from being made shallower.
      w.dwtn(ic + 2, j) = std::max(mean, w.dwtn(ic + 2, j));
      w.dwtn(ic + 2, j + 1) = std::max(mean, w.dwtn(ic + 2, j + 1));
    }
    const float behind = std::min((kind == 4 ? 0.38f : 0.27f) * hs, h(ic + 1, j));
    for (int c2 = ic + 2; c2 <= std::min(nim, ic + 31) && h(c2, j) == 0.01f; ++c2) h(c2, j) = behind;
  }
}

}  // namespace hov
