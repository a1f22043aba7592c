#include "wave/wind_sea.h"

#include <algorithm>
#include <cmath>

#include "platform/io.h"
#include "wave/state.h"

namespace hov {
namespace {

// The bin faces the wind: within 90 degrees of it.
bool faces_wind(const WaveState& w, int d) { return std::fabs(w.angd(d) - w.wdir) < w.halfpiw; }

}  // namespace

// wspread(d) = c0 cos^40(angd(d) - wdir), c0 = 0.0016 g / pi; omwind = min(2 pi, 0.9 g / W).
void wave_wind_spreading(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.wspd < 0.1f) return;
  w.omwind = std::min(w.twopiw, 0.9f * w.gravw / w.wspd);
  const float c0 = 0.0016f * w.gravw / w.piw;
  for (int d = w.jd1; d <= w.jd2; ++d) {
    if (!faces_wind(w, d)) continue;
    const float c = std::cos(w.angd(d) - w.wdir);
    float c8 = c * c;
    c8 *= c8;
    c8 *= c8;
    const float c16 = c8 * c8;
    w.wspread(d) = c0 * c8 * c16 * c16;
  }
}

// E(f, d) = 2000 g wspread(d) dth df / (e^(0.74 min((fcut/f)^4, 10)) (2 pi f)^5).
void wave_wind_sea(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.wspd < 0.1f || w.hsin >= 0.05f || w.nfw < 2) return;
  const float fcut = std::min(3.0f * w.omwind / w.twopiw, 0.33f);
  const float df = w.freqw(w.nfw) - w.freqw(w.nfw - 1);
  for (int k = 1; k <= w.nfw; ++k) {
    const float f = w.freqw(k);
    const float om = w.twopiw * f;
    const float r = fcut / f;
    const float x = std::min(r * r * r * r, 10.0f);
    const float om2 = om * om;
    const float big = std::exp(0.74f * x) * om2 * om2 * om / (w.dth * df);
    for (int d = w.jd1; d <= w.jd2; ++d)
      if (faces_wind(w, d)) w.spec(k, d) = 2000.0f * w.gravw * w.wspread(d) / big;
  }
}

}  // namespace hov
