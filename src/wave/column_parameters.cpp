/*
 * Turns the solved spectrum of one march column into heights, periods and directions per cell, and
 * copies the spectra of selected cells. The column pass takes heights from m0row, caps those above
 * the breaker limit and scales espec to match; its second row loop reads that scaled espec, so the
 * two loops cannot be swapped. Each threaded loop writes only its own row, and the largest and
 * mean heights are gathered serially between them. espec is indexed by row, not by column, so both
 * entry points must run while it still holds column ic.
 */
#include "wave/column_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/io.h"
#include "wave/backward_sweep.h"
#include "platform/format.h"
#include "wave/breaker_height.h"
#include "wave/state.h"

namespace hov {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr float kSqrt2 = 1.4142135f;

// March cell (ic, j) of a cell (I, J) given in the depth file's orientation.
void march_cell(const WaveState& w, int I, int J, int& ic, int& j) {
  // With imod 1 and njm = 50, cell (3, 7) becomes column 7, row 48. Nothing is range-checked here,
  // so the caller tests the result.
  switch (w.imod) {
    case 1: ic = J; j = w.njm - I + 1; break;
    case 2: ic = w.nim - I + 1; j = w.njm - J + 1; break;
    case 3: ic = w.nim - J + 1; j = I; break;
    default: ic = I; j = J; break;
  }
}

// Sea and swell of row j: the spectrum splits at the first frequency above 0.09 Hz
// (or after the peak); heights 4 sqrt(m0), mean periods m0/m1, mean directions; pass 2
// combines with the first pass's values.
void sea_and_swell(WaveState& w, int ic, int j, int kpeak, const std::array<float, kMaxWaveBins + 1>& fs) {
  const int nfw = w.nfw;
  int s = 0;
  if (w.freqw(nfw) > 0.09f) {
    s = nfw;
    for (int f = 1; f <= nfw; ++f)
      if (w.freqw(f) > 0.09f) {
        // Bin s itself counts as swell: with 0.07, 0.085, 0.10 and 0.12 Hz, s = 3 and only 0.12 Hz
        // is sea. If the very first bin is above 0.09 Hz, s becomes 0 and all energy is sea.
        s = f;
        break;
      }
    if (s == 1) s = 0;
  } else {
    s = kpeak;
    if (s + 1 < nfw && w.freqw(s) <= 0.11f) ++s;
  }
  float m0s = 0.0f, m1s = 0.0f, m0w = 0.0f, m1w = 0.0f;
  for (int f = 1; f <= nfw; ++f) {
    if (f <= s) {
      m0s += fs[f];
      m1s += fs[f] * w.freqw(f);
    } else {
      m0w += fs[f];
      m1w += fs[f] * w.freqw(f);
    }
  }
  // Without noticeable energy the period falls back to a fixed value, which also avoids dividing
  // by a zero m1.
  const float ts = m0s > 0.0001f ? m0s / m1s : 10.0f;
  const float tw = m0w > 0.0001f ? m0w / m1w : 1.0f;
  const float es = 16.0f * m0s, ew = 16.0f * m0w;
  float ssin = 0.0f, scos = 0.0f, wsin = 0.0f, wcos = 0.0f;
  for (int d = w.jd1; d <= w.jd2; ++d) {
    float a = 0.0f, b = 0.0f;
    for (int f = 1; f <= nfw; ++f) (f <= s ? a : b) += w.espec(j, f, d);
    ssin += w.sind(d) * a;
    scos += w.cosd(d) * a;
    wsin += w.sind(d) * b;
    wcos += w.cosd(d) * b;
  }
  const float as = std::atan2(ssin, scos), aw = std::atan2(wsin, wcos);
  if (w.ipass <= 1) {
    w.hswell(ic, j) = std::sqrt(es);
    w.tswell(ic, j) = ts;
    w.hsea(ic, j) = std::sqrt(ew);
    w.tsea(ic, j) = tw;
    w.dswell(ic, j) = as / kDeg;
    w.dsea(ic, j) = aw / kDeg;
  } else {
    // Squared heights add, so 3 m from the first pass and e = 16 give 5 m. The old height and
    // period are copied first because both are overwritten. The stored direction is turned by 180
    // degrees before the energy-weighted vector mean, and the 0.01 keeps the period finite when
    // both passes are empty.
    auto combine = [](float e, float t, float a, float& h, float& tt, float& dd) {
      const float ho = h, to = tt;
      const float b = dd * kDeg + kPi;
      tt = (e * t + ho * ho * to) / (ho * ho + e + 0.01f);
      h = std::sqrt(e + ho * ho);
      dd = std::atan2(e * std::sin(a) + ho * ho * std::sin(b), e * std::cos(a) + ho * ho * std::cos(b)) / kDeg;
    };
    combine(es, ts, as, w.hswell(ic, j), w.tswell(ic, j), w.dswell(ic, j));
    combine(ew, tw, aw, w.hsea(ic, j), w.tsea(ic, j), w.dsea(ic, j));
  }
}

// Reference heights with wind: rows shallower than 2.5 m take means of their
// neighbours over y = 5 / (2.5 + d), then a three-row running mean.
void reference_heights(WaveState& w, int ic) {
  const int njm = w.njm;
  auto& hb = w.hrow;
  auto& p = w.rowscratch;
  for (int j = 1; j <= njm; ++j) {
    const float d = w.dwt(ic, j);
    if (d > 2.5f) {
      p(j) = hb(j);
      continue;
    }
    // y grows from 1 at 2.5 m depth to about 2 at the shoreline, so dividing by it halves the
    // height there.
    const float y = 5.0f / (2.5f + std::max(d, 0.01f));
    if (j == 1) {
      p(j) = njm >= 2 ? hb(2) / y : hb(1) / y;
    } else if (j == njm) {
      p(j) = hb(njm - 1) / y;
    } else {
      const float da = w.dwt(ic, j - 1), db = w.dwt(ic, j + 1);
      if (da < 0.5f && db < 0.5f) p(j) = 0.0f;
      else if (da < 2.5f && db < 2.5f) p(j) = (hb(j - 1) + hb(j) + hb(j + 1)) / 3.0f / y;
      else if (da < 2.5f) p(j) = 0.5f * (hb(j) + hb(j - 1)) / y;
      else if (db < 2.5f) p(j) = 0.5f * (hb(j) + hb(j + 1)) / y;
      else p(j) = hb(j);
    }
  }
  if (njm >= 3) {
    // Results were collected in p so that each row saw its neighbours' unmodified heights. With
    // fewer than three rows p is dropped and hrow stays as it was.
    for (int j = 2; j <= njm - 1; ++j) hb(j) = (p(j - 1) + p(j) + p(j + 1)) / 3.0f;
    hb(1) = 0.5f * (p(1) + p(2));
    hb(njm) = 0.5f * (p(njm) + p(njm - 1));
  }
}

}  // namespace

void save_cell_spectra(WaveModel& m, int ic) {
  WaveState& w = m.wave;
  const int ncell = w.kout + w.knest;
  if (ncell <= 0 || w.specsave.extent(1) < ncell) return;
  for (int c = 1; c <= ncell; ++c) {
    // Entries 1..kout are output cells and the rest are nest points, so a nest point's own index
    // is c - kout.
    const int I = c <= w.kout ? w.ijout(1, c) : w.inest(c - w.kout);
    const int J = c <= w.kout ? w.ijout(2, c) : w.jnest(c - w.kout);
    int col = 0, j = 0;
    march_cell(w, I, J, col, j);
    if (col != ic || j < 1 || j > w.njm) continue;
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int f = 1; f <= w.nfw; ++f) w.specsave(c, f, d) = w.espec(j, f, d) / (w.dfreq(f) * w.dth);
  }
}

int column_wave_parameters(WaveModel& m, int ic, float t0) {
  WaveState& w = m.wave;
  const int njm = w.njm, nfw = w.nfw, jd1 = w.jd1, jd2 = w.jd2;

  // Heights and the breaking cap, row by row on the wave model's threads; then the
  // largest and the mean height in row order.
  const int nt = wave_threads(w);
  // Direction bin a quarter circle from zero, rounded: 5-degree bins give 18. The clamp keeps it
  // inside the bins in use.
  const int kb = std::clamp(std::max(1, static_cast<int>(kPi / (2.0f * w.dth) + 0.5f)), jd1, jd2);
#pragma omp parallel for schedule(static) num_threads(nt)
  for (int j = 1; j <= njm; ++j) {
    if (w.dwt(ic, j) < 0.01f) continue;
    float hs = 4.0f * std::sqrt(std::max(w.m0row(j), 1e-15f));
    bool capped = false;
    if (ic >= 2) {
      const float kp = std::fabs(w.wnum(j, w.kfpk, kb));
      const float hb = BREAKER_HEIGHT(w.dwt(ic, j), kp);
      if (hs / kSqrt2 >= 1.01f * hb) {
        // Energy goes with height squared, hence the squared ratio. For hb = 1 and hs = 2, hs /
        // sqrt(2) = 1.41 exceeds 1.01, so r = 0.5 and hs becomes 1.41.
        const float r = (kSqrt2 * hb / hs) * (kSqrt2 * hb / hs);
        for (int d = jd1; d <= jd2; ++d)
          for (int f = 1; f <= nfw; ++f) w.espec(j, f, d) *= r;
        w.ibr(ic, j) = 1;
        hs = kSqrt2 * hb;
        capped = true;
      }
    }
    if (!capped && w.ibr(ic, j) != 1) {
      // A dry cell close ahead or beside (not blocked) marks the cell as breaking.
      bool found = false;
      for (int jj = std::max(1, j - 3); jj <= std::min(njm, j + 3) && !found; ++jj)
        for (int ii = ic; ii <= std::min(w.nim, ic + 3) && !found; ++ii) {
          if (!(w.dwt(ii, jj) < 0.01f && w.kcell(ii, jj) != -1)) continue;
          const int di = ii - ic, dr = jj - j;
          const float dist2 = (static_cast<float>(di) * w.dxm(ic)) * (static_cast<float>(di) * w.dxm(ic)) +
                              (static_cast<float>(dr) * w.dym(j)) * (static_cast<float>(dr) * w.dym(j));
          // A touching or diagonal dry cell is enough by itself. Farther ones count only within
          // about sqrt(10) heights: for hs = 2 the truncated squared distance may be at most 40.
          if (di * di + dr * dr < 3 || 10.0f * hs * hs >= static_cast<float>(static_cast<long long>(dist2)))
            found = true;
        }
      if (found) w.ibr(ic, j) = 1;
    }
    w.qwork(ic, j) = hs;
    if (w.ipass == 1) w.hsave(ic, j) = hs;
    w.hsrow(j) = hs;
  }
  int jmax = 0;
  float hmax = -1.0f, hsum = 0.0f, hcount = 0.0f;
  for (int j = 1; j <= njm; ++j) {
    if (w.dwt(ic, j) < 0.01f) continue;
    const float hs = w.qwork(ic, j);
    // The strict comparison in row order gives a tie to the lowest row, whatever the number of
    // threads.
    if (hs > hmax) {
      hmax = hs;
      jmax = j;
    }
    hsum += hs;
    if (hs > 0.005f) hcount += 1.0f;
  }

  // Row parameters.
#pragma omp parallel for schedule(static) num_threads(nt)
  for (int j = 1; j <= njm; ++j) {
    std::array<float, kMaxWaveBins + 1> fs{};
    w.fprow(j) = w.freqw(nfw);
    float best = 0.0f, q = 0.0f;
    int kpeak = nfw;
    for (int f = 1; f <= nfw; ++f) {
      float s = 0.0f;
      for (int d = jd1; d <= jd2; ++d) s += w.espec(j, f, d);
      fs[f] = s;
    }
    // Running downwards with a strict comparison leaves a tie at the higher frequency. Bins below
    // 0.04 Hz still add to q but cannot become the peak; with no energy the last frequency stays.
    for (int f = nfw; f >= 1; --f) {
      if (w.irs >= 2) q += fs[f] * fs[f] * w.freqw(f) / w.dfreq(f);
      if (w.freqw(f) < 0.04f) continue;
      if (fs[f] > best) {
        best = fs[f];
        kpeak = f;
        w.fprow(j) = w.freqw(f);
      }
    }
    if (w.iwet < 0) sea_and_swell(w, ic, j, kpeak, fs);
    const float h = w.qwork(ic, j);
    if (w.irs >= 2 && w.ibr(ic, j) == 0 && h > 0.001f) {
      const float h4 = h / 4.0f;
      // Spectral peakedness 2 / m0^2 times the integral of f S^2; h4 squared is m0, and fs is
      // energy per bin, hence the division by dfreq in q.
      const float qp = 2.0f * q / (h4 * h4 * h4 * h4);
      w.hqprow(j) = 0.5f * (w.hqprow(j) + h / std::sqrt(qp));
      // These row values carry over from earlier calls as running means. hsteady ignores jumps of
      // 5 percent or more: from 1.00, a height of 1.04 moves it to 1.02, while 1.10 leaves it
      // alone.
      if (std::fabs(w.hsteady(j) - h) < 0.05f * w.hsteady(j)) w.hsteady(j) = 0.5f * (w.hsteady(j) + h);
      w.hrun(j) = 0.6666f * h + 0.3333f * w.hrun(j);
    }
    const float tp = 1.0f / w.fprow(j);
    float t = tp;
    if (w.hsin < 0.3f && w.wspd > 0.1f) {
      // Limits the period by the height: h = 1 and t0 = 1 give 0.5 (5 + 1) = 3 s, so a 4 s peak is
      // cut to 3 s. fprow is reset to stay the inverse of the stored period.
      t = std::min(tp, std::max(1.0f, 0.5f * (std::sqrt(h / 0.04f) + t0)));
      w.fprow(j) = 1.0f / t;
    }
    w.wperiod(ic, j) = t;
    // The wind direction stands when no bin holds energy.
    w.pkdir(j) = w.wdir;
    float dbest = 0.0f, dsin = 0.0f, dcos = 0.0f;
    for (int d = jd1; d <= jd2; ++d) {
      float s = 0.0f;
      for (int f = 1; f <= nfw; ++f) s += w.espec(j, f, d);
      if (s > dbest) {
        dbest = s;
        w.pkdir(j) = w.angd(d);
      }
      dsin += s * w.sind(d);
      dcos += s * w.cosd(d);
    }
    w.rowth(j) = std::atan2(dsin, dcos);
    if (w.ipass == 1) {
      w.dsave(ic, j) = w.rowth(j);
      w.tsave(ic, j) = t;
    }
    w.wdirec(ic, j) = w.rowth(j) / kDeg;
  }
  save_incident_spectra(m, ic);

  if (w.wspd >= 0.1f) reference_heights(w, ic);

  // Rows of 0.005 or less add to the sum but not to the count; if none is higher, the sum is used
  // undivided.
  const float hm = hcount > 0.5f ? hsum / hcount : hsum;
  const std::string text = (w.ipass <= 1 ? "Average wave height = " : "Seaward wave height = ") + fw::F(hm, 10, 4);
  m.io.con.line(text);
  if (ic % 10 == 0) m.io.diag.append(text);
  return jmax;
}

}  // namespace hov
