#include "wave/frequency_regrouping.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/io.h"
#include "wave/pass_setup.h"
#include "wave/spectrum_bins.h"
#include "wave/state.h"
#include "wave/wave_messages.h"
#include "wave/wind_sea.h"

namespace hov {
namespace {

// Console lines of the regrouping, free format; with run mode 3 in the first steering
// cycle the lines of the peak search also go to the diagnostics file.
struct Report {
  WaveModel& m;
  bool diag = false;
  void line(const std::string& text) {
    m.io.con.line(text);
    if (diag) m.io.diag.append(text);
  }
  void values(const std::string& label, const Array1<float>& v, int k1, int k2, float scale = 1.0f) {
    std::string s = " " + label;
    for (int k = k1; k <= k2; ++k) s += " " + free_num(v(k) * scale);
    line(s);
  }
  void normalized(const Array1<float>& e1d, int k1, int k2, float epk) {
    std::string s = " Normalized 1-D spec =";
    for (int k = k1; k <= k2; ++k) s += " " + free_num(epk > 0.0f ? e1d(k) / epk : 0.0f);
    line(s);
  }
};

// Moves bins k1.. of freqw, dfreq, e1d and spec(., d) down so that bin k1 becomes 1.
void shift_down(WaveState& w, int k1, int n) {
  for (int k = 1; k <= n; ++k) {
    const int s = k + k1 - 1;
    w.freqw(k) = w.freqw(s);
    w.dfreq(k) = w.dfreq(s);
    w.e1d(k) = w.e1d(s);
    for (int d = w.jd1; d <= w.jd2; ++d) w.spec(k, d) = w.spec(s, d);
  }
}

// Folds weak tails into the peak bin: bins below kpk - 1 and above kpk + 1 whose e1d is
// at most 5 % of the peak, from the ends inwards, with weight dfreq(k) / dfreq(kpk).
void fold_tails(WaveModel& m, Report& rep, int& kpk, float& epk) {
  WaveState& w = m.wave;
  const auto fold = [&](int k) {
    const float c = w.dfreq(k) / w.dfreq(kpk);
    for (int d = w.jd1; d <= w.jd2; ++d) w.spec(kpk, d) += c * w.spec(k, d);
    return c * w.e1d(k);
  };
  const auto weak = [](float e, float peak) { return !(peak > 0.0f && e / peak > 0.05f); };
  int first = 1;
  float low = 0.0f;
  for (int k = 1; k <= kpk - 2; ++k) {
    if (!weak(w.e1d(k), epk)) break;
    low += fold(k);
    first = k + 1;
  }
  const float ep = epk + low;
  int last = w.nfw;
  float high = 0.0f;
  if (w.nfw >= kpk + 2) {
    for (int k = w.nfw; k >= kpk + 2; --k) {
      if (!weak(w.e1d(k), ep)) break;
      high += fold(k);
      last = k - 1;
    }
  }
  epk = ep + high;
  w.e1d(kpk) = epk;
  const int n = last - first + 1;
  if (n >= w.nfw) {
    rep.line(" NO CHANGE OF INPUT SPECTRUM");
    return;
  }
  float s = 0.0f;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int k = first; k <= last; ++k) s += w.spec(k, d) * w.dfreq(k);
  rep.line(" ");
  rep.line(" Renew frequency bin = " + free_num(n));
  rep.values("Write frequency bin =", w.freqw, first, last);
  rep.normalized(w.e1d, first, last, epk);
  rep.line(" New Peak Index= " + free_num(kpk - first + 1) + " " + free_num(w.freqw(kpk)));
  rep.line(" Truncated 4*sqrt(E) = " + free_num(4.0f * std::sqrt(std::fmax(w.dth * s, 0.0f))) + " m");
  w.nfw = n;
  kpk = kpk - first + 1;
  if (first > 1) shift_down(w, first, n);
}

// Merges the bins three by three around centres M = r, r + 3, ... (r = kpk mod 3, or 3):
// bin g := (wl e(M-1) + wm e(M) + wu e(M+1)) / (wl + wm + wu), the weights being the
// bins' own widths, so that energy e dfreq is kept on a uniform axis.
void group_three(WaveModel& m, Report& rep, int& kpk, float& epk) {
  WaveState& w = m.wave;
  if (w.dfreq(2) > 2.0f) return;
  const int nfw = w.nfw;
  int r = kpk % 3;
  if (r == 0) {
    r = 3;
    for (int d = w.jd1; d <= w.jd2; ++d) w.spec(2, d) += w.spec(1, d);
    w.e1d(2) += w.e1d(1);
  }
  const int ng = (nfw - r) / 3 + 1;
  int newpk = kpk;
  float wu = 0.0f, wsum = 1.0f;
  int mlast = r;
  for (int g = 1; g <= ng; ++g) {
    const int mc = r + 3 * (g - 1);
    mlast = mc;
    if (mc == 1) {
      w.e1d(1) = (w.e1d(1) + w.e1d(2)) / 3.0f;
      for (int d = w.jd1; d <= w.jd2; ++d) w.spec(1, d) = (w.spec(1, d) + w.spec(2, d)) / 3.0f;
    } else if (mc == nfw) {
      w.e1d(g) = (w.e1d(nfw - 1) + w.e1d(nfw)) / 3.0f;
      for (int d = w.jd1; d <= w.jd2; ++d) w.spec(g, d) = (w.spec(nfw - 1, d) + w.spec(nfw, d)) / 3.0f;
      w.freqw(g) = w.freqw(nfw);
    } else {
      const float wm = 0.5f * (w.freqw(mc + 1) - w.freqw(mc - 1));
      const float wl = mc == 2 ? wm : 0.5f * (w.freqw(mc) - w.freqw(mc - 2));
      wu = mc + 1 == nfw ? wm : 0.5f * (w.freqw(mc + 2) - w.freqw(mc));
      wsum = wm + wl + wu;
      w.e1d(g) = (wm * w.e1d(mc) + wl * w.e1d(mc - 1) + wu * w.e1d(mc + 1)) / wsum;
      for (int d = w.jd1; d <= w.jd2; ++d)
        w.spec(g, d) = (wm * w.spec(mc, d) + wl * w.spec(mc - 1, d) + wu * w.spec(mc + 1, d)) / wsum;
      w.freqw(g) = w.freqw(mc);
      if (mc == kpk) {
        newpk = g;
        epk = w.e1d(g);
      }
    }
  }
  if (nfw == mlast + 2) {  // the highest bin is left over: it joins the last group
    w.e1d(ng) += wu * w.e1d(nfw) / wsum;
    for (int d = w.jd1; d <= w.jd2; ++d) w.spec(ng, d) += wu * w.spec(nfw, d) / wsum;
  }
  w.nfw = ng;
  kpk = std::min(ng, newpk);
  rep.line(" ");
  rep.line(" New group total frequency bin = " + free_num(w.nfw));
  rep.values("New group fixed frequency bin =", w.freqw, 1, w.nfw);
  rep.normalized(w.e1d, 1, w.nfw, epk);
  rep.line(" New Peak Index= " + free_num(kpk) + " " + free_num(w.freqw(kpk)));
}

// Wind tail bins: one above the highest frequency with half its energy, and at 25 m/s
// or more one below a lowest frequency above 0.1 Hz, as far as the 50 bins allow.
void wind_bins(WaveModel& m, Report& rep, int& kpk, float epk) {
  WaveState& w = m.wave;
  if (w.nfw >= kMaxWaveBins || w.nfw < 2) {
    rep.line(" No free frequency bin: no wind tail bin added");
  } else {
    const int n = w.nfw;
    for (int d = w.jd1; d <= w.jd2; ++d) w.spec(n + 1, d) = 0.5f * w.spec(n, d);
    w.freqw(n + 1) = 2.0f * w.freqw(n) - w.freqw(n - 1);
    w.nfw = n + 1;
    w.e1d(w.nfw) = 0.5f * w.e1d(n);
  }
  const float f0 = 2.0f * w.freqw(1) - w.freqw(2);
  if (w.wspd >= 25.0f && f0 > 0.001f && w.freqw(1) > 0.1f) {
    if (w.nfw >= kMaxWaveBins) {
      rep.line(" No free frequency bin: no low wind bin added");
    } else {
      for (int k = w.nfw + 1; k >= 2; --k) {
        w.freqw(k) = w.freqw(k - 1);
        w.e1d(k) = w.e1d(k - 1);
        for (int d = w.jd1; d <= w.jd2; ++d) w.spec(k, d) = w.spec(k - 1, d);
      }
      w.freqw(1) = f0;
      for (int d = w.jd1; d <= w.jd2; ++d) w.spec(1, d) = 0.0f;
      w.e1d(1) = 0.0f;
      w.nfw += 1;
      kpk += 1;
    }
  }
  rep.line(" ");
  rep.line(" Final total frequency bin = " + free_num(w.nfw));
  rep.values("Final fixed frequency bin =", w.freqw, 1, w.nfw);
  rep.normalized(w.e1d, 1, w.nfw, epk);
  rep.line(" New Peak Index= " + free_num(kpk) + " " + free_num(w.freqw(kpk)));
}

}  // namespace

void wave_frequency_regroup(WaveModel& m) {
  WaveState& w = m.wave;
  const float hsin_in = w.hsin;
  Report rep{m};

  // Seed of an empty spectrum: 1e-4 at the highest frequency, in the middle bin or the
  // bin of the wind.
  if (w.hsin < 0.0001f) {
    int target = w.kmid;
    if (w.wspd >= 0.1f) {
      target = static_cast<int>((w.wdir * w.deg2radw + w.halfpiw) / w.dth);
      target = std::clamp(target, w.jd1, w.jd2);
    }
    w.spec(w.nfw, target) = 0.0001f;
    w.fpk = w.freqw(w.nfw);
  }

  // One-dimensional spectrum and its peak.
  float epk = 0.0f;
  for (int k = 1; k <= w.nfw; ++k) {
    float s = 0.0f;
    for (int d = w.jd1; d <= w.jd2; ++d) s += w.spec(k, d);
    w.e1d(k) = s;
    epk = std::fmax(epk, s);
  }
  int kpk = w.nfw;
  if (epk > 0.0f)
    for (int k = 1; k <= w.nfw; ++k)
      if (w.e1d(k) == epk) {
        kpk = k;
        break;
      }
  rep.diag = steered(m) && w.call.ncycle == 1;
  rep.line(" Total frequency bin = " + free_num(w.nfw));
  rep.values("exist frequency bin =", w.freqw, 1, w.nfw);
  rep.normalized(w.e1d, 1, w.nfw, epk);
  rep.line(" Peak Index= " + free_num(kpk) + " " + free_num(w.fpk) + " " + free_num(w.freqw(kpk)));
  rep.diag = false;

  if (w.fpk <= 0.0f) w.fpk = w.freqw(kpk);
  w.wdir *= w.deg2radw;
  w.wdir_rad = true;

  if (w.wspd >= 0.1f) {
    wave_wind_spreading(m);
    if (w.hsin < 0.05f) wave_wind_sea(m);
    if (w.nfw >= 18) group_three(m, rep, kpk, epk);
    wind_bins(m, rep, kpk, epk);
  } else {
    fold_tails(m, rep, kpk, epk);
    if (w.nfw >= 18) group_three(m, rep, kpk, epk);
  }

  // Widths and bin energies: spec(k, d) := dth spec(k, d) dfreq(k);  hsin = 4 sqrt(sum).
  wave_bin_widths(w);
  float e = 0.0f;
  for (int d = w.jd1; d <= w.jd2; ++d)
    for (int k = 1; k <= w.nfw; ++k) {
      w.spec(k, d) = w.dth * w.spec(k, d) * w.dfreq(k);
      e += w.spec(k, d);
    }
  w.hsin = 4.0f * std::sqrt(std::fmax(e, 0.0f));
  if (hsin_in > 0.01f) m.io.con.line(" Check 4*sqrt(E) = " + free_num(w.hsin) + " m");
}

}  // namespace hov
