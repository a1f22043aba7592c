/*
 * Samples the wave field at the centres of a regular square mesh in world coordinates and writes
 * the values as a labelled text block. The cell-centre coordinates are rebuilt from the cell
 * widths first, because the interpolation searches them. Each mesh point is then turned into the
 * grid frame, interpolated there and written with its world position.
 */
#include "wave/point_values.h"

#include <array>
#include <cmath>

#include "platform/format.h"
#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/output_format.h"
#include "wave/state.h"
#include "wave/wave_outputs.h"

namespace hov {

// Corner weights by opposite areas: w(c, r) = |(x - xc(c+1)) (y - yc(r+1))|, ...;
// H = sum w H / W, T = sum w T / W, D = atan2(sum w H sin th, sum w H cos th),
// th = (wdirec + azimuth) deg2rad.
WavePointValue wave_point_value(const WaveState& w, float x, float y) {
  for (int r = 1; r <= w.njm - 1; ++r)
    for (int c = 1; c <= w.nim - 1; ++c) {
      // A product above zero puts both centres on the same side of the point; a point exactly on a
      // centre line gives zero and is accepted.
      if ((x - w.xcen(c)) * (x - w.xcen(c + 1)) > 0.0f || (y - w.ycen(r)) * (y - w.ycen(r + 1)) > 0.0f) continue;
      const std::array<std::array<int, 2>, 4> corner{{{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}}};
      const std::array<float, 4> weight{std::fabs((x - w.xcen(c + 1)) * (y - w.ycen(r + 1))),
                                        std::fabs((x - w.xcen(c)) * (y - w.ycen(r + 1))),
                                        std::fabs((x - w.xcen(c + 1)) * (y - w.ycen(r))),
                                        std::fabs((x - w.xcen(c)) * (y - w.ycen(r)))};
      float sw = 0.0f, sh = 0.0f, st = 0.0f, ss = 0.0f, sc = 0.0f;
      for (std::size_t k = 0; k < 4; ++k) {
        const int i = corner[k][0], j = corner[k][1];
        const float h = w.wheight(i, j), t = w.wperiod(i, j);
        // Skipped corners add nothing to sw either, so the remaining weights renormalise: with
        // weights 37.5, 12.5, 37.5, 12.5 and both 12.5 corners dry, the divisor is 75.
        if (h < 0.001f && t < 1.01f) continue;
        const float wk = weight[k];
        const float th = (w.wdirec(i, j) + w.azimuth) * w.deg2radw;
        sw += wk;
        sh += wk * h;
        st += wk * t;
        // Summing height-weighted vectors avoids the wrap at north: equal waves at 350 and 10
        // degrees average to 0, not 180.
        ss += wk * h * std::sin(th);
        sc += wk * h * std::cos(th);
      }
      if (sw > 0.01f) return {sh / sw, st / sw, std::atan2(ss, sc) / w.deg2radw};
      return {};
    }
  return {};
}

void wave_point_values(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.imod != 0) return;
  w.xcen(1) = 0.5f * w.dxm(1);
  // Neighbouring centres lie half of each width apart: widths 10 and 20 give centres 5 and 20.
  for (int k = 2; k <= w.nim; ++k) w.xcen(k) = w.xcen(k - 1) + 0.5f * (w.dxm(k - 1) + w.dxm(k));
  w.ycen(1) = 0.5f * w.dym(1);
  for (int k = 2; k <= w.njm; ++k) w.ycen(k) = w.ycen(k - 1) + 0.5f * (w.dym(k - 1) + w.dym(k));

  const std::string name = wave_work_name(m, "simgrid.dat");
  if (!file_exists(native_path(name))) return;
  RecordReader in(native_path(name));
  std::array<double, 3> corner{};
  std::array<long long, 2> counts{};
  std::array<double, 1> spacing{};
  if (!in.ok() || !in.read_reals(corner).ok() || !in.read_integers(counts).ok() ||
      !in.read_reals(spacing, true).ok())
    return;
  if (w.ipass == 1) return;
  // The stream stays open between calls, so truncation happens at the first opening and later
  // blocks follow on.
  if (!w.ptsout.is_open()) {
    w.ptsout.open(native_path(wave_work_name(m, "wave.pts")), std::ios::trunc);
    if (!w.ptsout) return;
  }
  w.ptsout << stamp_field(w.istamp, 8) << '\n';
  const float a = w.azimuth * w.deg2radw, ca = std::cos(a), sa = std::sin(a);
  const double d = spacing[0];
  for (long long p = 1; p <= counts[0]; ++p)
    for (long long q = 1; q <= counts[1]; ++q) {
      const double X = corner[0] + (static_cast<double>(p) - 0.5) * d;
      const double Y = corner[1] + (static_cast<double>(q) - 0.5) * d;
      const float dX = static_cast<float>(X) - w.xorig, dY = static_cast<float>(Y) - w.yorig;
      // Rotation by minus the azimuth: at 90 degrees a world offset (0, 10) becomes (10, 0).
      const WavePointValue v = wave_point_value(w, dX * ca + dY * sa, dY * ca - dX * sa);
      w.ptsout << fw::F(X, 12, 3) << fw::F(Y, 12, 3) << fw::F(v.h, 7, 2) << fw::F(v.t, 7, 1) << fw::F(v.d, 7, 1)
               << '\n';
    }
  w.ptsout.flush();
}

}  // namespace hov
