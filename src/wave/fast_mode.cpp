#include "wave/fast_mode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/io.h"
#include "wave/spectrum_bins.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {

// spec(f, g) = sum of spec(f, d) over d = (g - 1) q + 1 .. g q, q = 35 / nn; then every
// entry times the old bin width over the new one.
void fast_mode_regroup(Array2<float>& spec, int nfw, int nn, int iview) {
  const int q = 35 / nn;
  for (int d = 1; d <= 35; ++d) {
    const int g = (d - 1) / q + 1;
    for (int f = 1; f <= nfw; ++f) spec(f, g) = (d - 1) % q == 0 ? spec(f, d) : spec(f, g) + spec(f, d);
  }
  const float scale = iview == 1 ? static_cast<float>(nn) / 35.0f : static_cast<float>(nn + 1) / 36.0f;
  for (int d = 1; d <= static_cast<int>(spec.extent(2)); ++d)
    for (int f = 1; f <= static_cast<int>(spec.extent(1)); ++f) spec(f, d) *= scale;
}

void wave_fast_mode(WaveModel& m) {
  WaveState& w = m.wave;
  const std::string stars = "********************** ";
  wave_console(m, stars);
  wave_console(m, "* FAST MODE SELECTED * ");
  wave_console(m, stars);

  // Mean direction and spread of the per-bin sums S(d), theta(d) = d dth - pi/2:
  //   mean = sum theta S / T, spread = sqrt(|sum theta^2 S / T - mean^2|), T = sum S + 1e-6.
  std::array<float, 36> sums{};
  float total = 1e-6f, first = 0.0f, second = 0.0f;
  for (int d = 1; d <= 35; ++d) {
    float s = 0.0f;
    for (int f = 1; f <= w.nfw; ++f) s += w.spec(f, d);
    sums[static_cast<std::size_t>(d)] = s;
    total += s;
  }
  for (int d = 1; d <= 35; ++d) {
    const float th = static_cast<float>(d) * w.dth - w.halfpiw;
    first += th * sums[static_cast<std::size_t>(d)];
    second += th * th * sums[static_cast<std::size_t>(d)];
  }
  const float mean = first / total;
  const float spread = std::sqrt(std::fabs(second / total - mean * mean));

  if (spread < 0.2f && w.wspd < 0.1f) {
    // A narrow swell without wind: the window of 7 bins around bin k.
    const int k = std::max(1, static_cast<int>((mean + w.halfpiw) / w.dth));
    if (std::abs(k - 18) < 7) {
      w.jd2 = std::min(std::max(k - 3, 1) + 6, 35);
      w.jd1 = w.jd2 - 6;
    } else if (k <= 10) {
      w.jd1 = k;
      w.jd2 = k + 6;
    } else {
      w.jd2 = k;
      w.jd1 = k - 6;
    }
    w.ifast = 1;
    wave_console(m, " New Bin Indices = " + free_num(w.jd1) + " " + free_num(w.jd2));
    // The window carries the whole input energy: spec *= (hsin / h7)^2.
    const float h7 = wave_input_height(w, w.jd1, w.jd2);
    if (h7 > 0.01f) {
      const float s = (w.hsin / h7) * (w.hsin / h7);
      for (int d = w.jd1; d <= w.jd2; ++d)
        for (int f = 1; f <= kMaxWaveBins; ++f) w.spec(f, d) *= s;
    }
    return;
  }

  // Otherwise every direction regrouped: 5 bins, 7 with wind.
  const int nn = w.wspd >= 0.1f ? 7 : 5;
  fast_mode_regroup(w.spec, w.nfw, nn, w.iview);
  w.jd2 = nn;
  w.dth = (w.iview == 1 ? 180.0f / static_cast<float>(nn) : 180.0f / static_cast<float>(nn + 1)) * w.deg2radw;
  w.kmid = (nn + 1) / 2;
  w.ifast = 2;
  wave_console(m, " New Total Direction Bins = " + free_num(nn));
}

}  // namespace hov
