#include "wave/spectrum_bins.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "platform/io.h"
#include "wave/fast_mode.h"
#include "wave/grid_orientation.h"
#include "wave/nested_spectra.h"
#include "wave/pass_setup.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {

void wave_bin_widths(WaveState& w) {
  const int n = w.nfw;
  if (n < 2) {
    if (n == 1) w.dfreq(1) = 0.0f;
    return;
  }
  for (int k = 2; k <= n - 1; ++k) w.dfreq(k) = 0.5f * (w.freqw(k + 1) - w.freqw(k - 1));
  if (n == 2) {
    w.dfreq(1) = w.dfreq(2) = w.freqw(2) - w.freqw(1);
    return;
  }
  w.dfreq(1) = w.dfreq(2);
  w.dfreq(n) = w.dfreq(n - 1);
}

// Hs = 4 sqrt(dth * sum_d sum_f spec(f, d) dfreq(f))
float wave_input_height(const WaveState& w, int d1, int d2) {
  float s = 0.0f;
  for (int d = d1; d <= d2; ++d)
    for (int f = 1; f <= w.nfw; ++f) s += w.spec(f, d) * w.dfreq(f);
  return 4.0f * std::sqrt(std::fmax(w.dth * s, 0.0f));
}

namespace {

// Calm input with wind: the wind sea starts at 0.1 Hz; the frequencies below it are
// dropped and 0.1 Hz itself is put in front when it is not already the first.
void wind_sea_frequencies(WaveState& w) {
  int k0 = 1;
  for (int k = 1; k <= w.nfw; ++k)
    if (w.freqw(k) >= 0.1f) {
      k0 = k;
      break;
    }
  const int n = w.nfw - k0 + 1;
  for (int k = 1; k <= n; ++k) w.freqw(k) = w.freqw(k + k0 - 1);
  w.nfw = n;
  if (w.freqw(1) != 0.1f) {
    // With all kMaxWaveBins in use the highest frequency gives way to 0.1 Hz.
    const int top = std::min(w.nfw + 1, kMaxWaveBins);
    for (int k = top; k >= 2; --k) w.freqw(k) = w.freqw(k - 1);
    w.freqw(1) = 0.1f;
    w.nfw = top;
  }
  wave_bin_widths(w);
}

// Calm pass: no march; the result fields hold their calm values and each column's
// average height is reported.
void calm_pass(WaveModel& m) {
  WaveState& w = m.wave;
  w.nim = w.ni;
  w.njm = w.nj;
  w.nip1 = w.ni + 1;
  w.njp1 = w.nj + 1;
  wave_step_views(w, w.ni, w.nj);
  for (int j = 1; j <= w.nj; ++j)
    for (int i = 1; i <= w.ni; ++i) w.dwt(i, j) = w.depw(i, j) + w.wlev;
  w.qwork.fill(0.01f);
  w.wperiod.fill(1.0f);
  w.wdirec.fill(0.0f);
  w.hsave.fill(0.0f);
  w.tsave.fill(1.0f);
  w.dsave.fill(0.0f);
  const int jmid = std::max(w.nj / 2, 1);
  for (int i = 1; i <= w.ni; ++i)
    m.io.con.line(" Column " + std::to_string(i) + " Average wave height = " + fw::F(w.qwork(i, jmid), 10, 4));
}

}  // namespace

bool wave_spectrum_bins(WaveModel& m, bool from_calm_input) {
  WaveState& w = m.wave;
  if (!from_calm_input) {
    // Bin width: 180 / (ndir + 1) degrees, 180 / ndir with two passes.
    w.dth = (w.iview == 1 ? 180.0f / static_cast<float>(w.ndir) : 180.0f / static_cast<float>(w.ndir + 1)) *
            w.deg2radw;
    if (w.wdir > 270.0f) w.wdir -= 360.0f;
    if (w.wdir < -270.0f) w.wdir += 360.0f;
    wave_bin_widths(w);
    w.hsin = wave_input_height(w, 1, w.ndir);
  } else {
    wave_bin_widths(w);  // the widths of the frequencies in use, not those the first pass regrouped
  }

  // Calm input.
  if (w.hsin < 0.01f && w.fpk > w.freqw(1)) w.fpk = 0.04f;
  if (w.hsin < 0.02f && w.wspd >= 0.1f) wind_sea_frequencies(w);

  // Wind floor: a light wind over calm input (or in a two-pass step) blows at 4 m/s.
  if ((w.hsin < 0.01f || w.iview == 1) && std::fabs(w.wspd - 2.0f) < 1.99f) w.wspd = 4.0f;

  if (w.iprpw == -1 && w.ndir == 35) wave_fast_mode(m);

  // Bin directions: angd(k) = k dth - pi/2 (half a bin lower with two passes).
  const float offset = w.halfpiw + (w.iview == 1 ? 0.5f * w.dth : 0.0f);
  for (int k = 1; k <= w.jd2; ++k) {
    w.angd(k) = static_cast<float>(k) * w.dth - offset;
    w.cosd(k) = std::cos(w.angd(k));
    w.sind(k) = std::sin(w.angd(k));
  }

  // Seed of an empty spectrum.
  float total = 0.0f;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int f = 1; f <= w.nfw; ++f) total += w.spec(f, d);
  if (total < 1.0e-4f) {
    w.omwind = w.wspd != 0.0f ? std::fmin(0.9f * w.gravw / w.wspd, 0.36f) : 0.36f;
    int kf = w.nfw;
    for (int k = 1; k <= w.nfw; ++k)
      if (w.freqw(k) > w.omwind) {
        kf = k;
        break;
      }
    w.spec(kf, (w.jd1 + w.jd2) / 2) = 1.0e-4f;
  }

  if (w.ipass == 2) return true;  // the second pass turns by 180 degrees and marches

  if (w.ibnd >= 1) wave_nested_spectra(m);

  // Peak direction: the bin of the largest energy (the first on ties; bin 1 when none).
  int kpeak = 1;
  float best = 0.0f;
  for (int d = w.jd1; d <= w.jd2; ++d) {
    float s = 0.0f;
    for (int f = 1; f <= w.nfw; ++f) s += w.spec(f, d);
    if (s > best) {
      best = s;
      kpeak = d;
    }
  }
  w.thpk = w.angd(kpeak);

  wave_bin_widths(w);
  w.hsin = wave_input_height(w, w.jd1, w.jd2);

  // Cap of the input height.
  if (w.hbmax < 1.0e-4f) w.hbmax = w.hsin;
  if (w.hsin > w.hbmax) {
    const float s = (w.hbmax / w.hsin) * (w.hbmax / w.hsin);
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int f = 1; f <= kMaxWaveBins; ++f) w.spec(f, d) *= s;
    w.hsin = w.hbmax;
  }
  wave_say(m, "Original 4*sqrt(E) : " + free_num(w.hsin) + " m");

  // Calm test.
  if (w.iwindf >= 1) w.wspd = 1.0f;
  if (w.wspd < 0.1f && w.hsin < w.hcalm) {
    calm_pass(m);
    return false;
  }
  return true;
}

}  // namespace hov
