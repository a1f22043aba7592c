#include "wave/nested_spectra.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/io.h"
#include "wave/fast_mode.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {

void nest_row_factors(WaveState& w) {
  const int nn = w.nnest;
  double len = 0.0;
  for (int j = 1; j <= w.nj; ++j) len += w.dya(j);
  // The ends of the boundary take the values of their nearest point (the first on ties).
  w.xnest(nn + 1) = w.xorig;
  w.ynest(nn + 1) = w.yorig;
  w.xnest(nn + 2) = static_cast<float>(w.xorig - len * w.azsin);
  w.ynest(nn + 2) = static_cast<float>(w.yorig + len * w.azcos);
  auto dist2 = [&](int p, double x, double y) {
    const double dx = static_cast<double>(w.xnest(p)) - x, dy = static_cast<double>(w.ynest(p)) - y;
    return dx * dx + dy * dy;
  };
  for (int end = nn + 1; end <= nn + 2; ++end) {
    int best = 1;
    for (int p = 2; p <= nn; ++p)
      if (dist2(p, w.xnest(end), w.ynest(end)) < dist2(best, w.xnest(end), w.ynest(end))) best = p;
    w.enest(end) = w.enest(best);
    w.dnest(end) = w.dnest(best);
  }
  // Row j at s along the boundary: the last point nearer than 5 m, else
  //   rowfac = sum(enest / q) / sum(1 / q), rowshift = sum(dnest / q) / sum(1 / q).
  double s = 0.0;
  for (int j = 1; j <= w.nj; ++j) {
    const double xr = w.xorig - s * w.azsin, yr = w.yorig + s * w.azcos;
    int near = 0;
    double sw = 0.0, se = 0.0, sd = 0.0;
    for (int p = 1; p <= nn + 2; ++p) {
      const double q = dist2(p, xr, yr);
      if (q < 25.0) {
        near = p;
        continue;
      }
      sw += 1.0 / q;
      se += w.enest(p) / q;
      sd += w.dnest(p) / q;
    }
    if (near != 0) {
      w.rowfac(j) = w.enest(near);
      w.rowshift(j) = w.dnest(near);
    } else {
      w.rowfac(j) = static_cast<float>(se / sw);
      w.rowshift(j) = static_cast<float>(sd / sw);
    }
    s += w.dya(j);
  }
}

void turn_spectrum_bins(Array2<float>& spec, int nfw, int jd1, int nb, float v) {
  if (std::fabs(v) < 0.01f) return;
  const int vi = static_cast<int>(v);  // (truncated)
  const float t = v - static_cast<float>(vi);
  std::array<float, kMaxWaveBins + 2> nw{};
  for (int f = 1; f <= nfw; ++f) {
    if (vi != 0) {
      for (int d = jd1; d <= nb; ++d) nw[static_cast<std::size_t>(d)] = 0.0f;
      for (int d = jd1; d <= nb; ++d) nw[static_cast<std::size_t>(std::clamp(d + vi, jd1, nb))] += spec(f, d);
      for (int d = jd1; d <= nb; ++d) spec(f, d) = nw[static_cast<std::size_t>(d)];
    }
    if (std::fabs(t) >= 0.01f) {
      if (t > 0.0f) {
        // new(d) = t E(d-1) + (1 - t) E(d); new(jd1) = (1 - t) E(jd1)
        nw[static_cast<std::size_t>(jd1)] = (1.0f - t) * spec(f, jd1);
        for (int d = jd1 + 1; d <= nb; ++d) nw[static_cast<std::size_t>(d)] = t * spec(f, d - 1) + (1.0f - t) * spec(f, d);
      } else {
        // new(d) = (1 - u) E(d) + u E(d+1); new(nb) = (1 - u) E(nb), u = -t
        const float u = -t;
        for (int d = jd1; d <= nb - 1; ++d) nw[static_cast<std::size_t>(d)] = (1.0f - u) * spec(f, d) + u * spec(f, d + 1);
        nw[static_cast<std::size_t>(nb)] = (1.0f - u) * spec(f, nb);
      }
      for (int d = jd1; d <= nb; ++d) spec(f, d) = nw[static_cast<std::size_t>(d)];
    }
  }
}

void wave_nested_spectra(WaveModel& m) {
  WaveState& w = m.wave;
  const int nn = w.nnest, jd1 = w.jd1, nb = w.jd2, nfw = w.nfw;
  // Energy and mean direction of a spectrum over the bins in use:
  //   e = sum E(f, d), sy = sum E sin(theta_d), sx = sum E cos(theta_d).
  auto sums = [&](const Array2<float>& s, int p, double& sy, double& sx) {
    double e = 0.0, y = 0.0, x = 0.0;
    for (int d = jd1; d <= nb; ++d)
      for (int f = 1; f <= nfw; ++f) {
        e += s(f, d);
        y += s(f, d) * w.sind(d);
        x += s(f, d) * w.cosd(d);
      }
    w.enest(p) = static_cast<float>(e);
    w.dnest(p) = static_cast<float>(std::atan2(y, x));
    sy += y;
    sx += x;
  };
  double sy = 0.0, sx = 0.0;
  sums(w.spec, 1, sy, sx);
  Array2<float>& sc = w.specwork;
  for (int p = 2; p <= nn; ++p) {
    w.wspd = std::max(w.wspd, w.wspdnest(p));
    w.fpk = std::min(w.fpk, w.fpknest(p));
    w.wlev = std::max(w.wlev, w.wlevnest(p));
    sc.fill(0.0f);
    for (int d = 1; d <= w.ndir; ++d)
      for (int f = 1; f <= std::min(nfw, w.nfreq); ++f) sc(f, d) = w.nestspec(f, d, p);
    if (w.ifast == 2) fast_mode_regroup(sc, nfw, nb, w.iview);
    for (int d = jd1; d <= nb; ++d)
      for (int f = 1; f <= nfw; ++f) w.spec(f, d) += sc(f, d);
    sums(sc, p, sy, sx);
  }
  // The mean spectrum; each point's energy over the mean and direction offset in bins.
  const float dm = static_cast<float>(std::atan2(sy, sx));
  for (int d = jd1; d <= nb; ++d)
    for (int f = 1; f <= nfw; ++f) w.spec(f, d) /= static_cast<float>(nn);
  float hsum = 0.0f, esum = 0.0f;
  for (int p = 1; p <= nn; ++p) {
    w.dnest(p) = (w.dnest(p) - dm) / w.dth;
    hsum += w.hnest(p);
    esum += w.enest(p);
  }
  w.hbmax = hsum / static_cast<float>(nn);
  const float em = esum / static_cast<float>(nn);
  for (int p = 1; p <= nn; ++p) w.enest(p) = em > 0.0f ? w.enest(p) / em : 1.0f;  // (no energy: factor 1)
  nest_row_factors(w);

  // The turn from the parent grid: v = r / dth bins, dth in degrees.
  float r = w.aznest - w.azimuth;
  w.wdir += r;
  if (r > 360.0f) r -= 360.0f;
  if (r < -360.0f) r += 360.0f;
  const int bins = (w.ifast == 2 ? nb : w.ndir) + (w.iview == 1 ? 0 : 1);  // 180 / dth
  const float v = r * static_cast<float>(bins) / 180.0f;
  if (std::fabs(v) >= 0.01f) {
    wave_console(m, " ");
    wave_console(m, " Child Grid total rotation bin(s) = " + free_num(static_cast<int>(std::lround(v))));
    wave_console(m, " ");
    turn_spectrum_bins(w.spec, nfw, jd1, nb, v);
  }
}

}  // namespace hov
