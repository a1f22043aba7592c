/*
 * Turns wave heights, periods and directions into an energy flux and drift momentum fluxes, then
 * differences these into dissipation and corrections to the wave forcing. The work is split into
 * two passes because the second reads neighbouring nodes that the first must have finished.
 * WAVE_CELERITY subtracts from the forcing already in strxwav and strywav, so it must run once per
 * fresh forcing field.
 */
#include "steering/wave_celerity.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "wave/dispersion.h"

namespace hov {

// Reads: depwav, etawav, uwav, vwav, wunitxwav, wunitywav, perwav, hgtwav, brkwav,
// dxspanwav, dyspanwav, rhow, grav, twopi, iwavflux. Writes: disswav, strxwav,
// strywav, and the work fields fluxwav, mxxwav, mxywav, myywav.
void WAVE_CELERITY(Model& m) {
  SteeringState& s = m.steer;
  const FlowState& f = m.flow;
  const int niw = s.niw, njw = s.njw;
  const float rhow = f.rhow, grav = f.grav, twopi = f.twopi;
  const float flux_on = static_cast<float>(f.iwavflux);
  // Old values may remain when the sizes match; the first loop overwrites every node, so none of
  // them reach the differences.
  for (Array2<float>* a : {&s.fluxwav, &s.mxxwav, &s.mxywav, &s.myywav})
    if (a->extent(1) != niw || a->extent(2) != njw) a->assign(niw, njw, 0.0f);
  auto& F = s.fluxwav;
  auto& Mxx = s.mxxwav;
  auto& Mxy = s.mxywav;
  auto& Myy = s.myywav;
  const std::ptrdiff_t nodes = static_cast<std::ptrdiff_t>(niw) * njw;

#pragma omp parallel for schedule(static)
  for (std::ptrdiff_t t = 0; t < nodes; ++t) {
    const int i = static_cast<int>(t % niw) + 1, j = static_cast<int>(t / niw) + 1;
    const float h = s.depwav(i, j) + s.etawav(i, j);
    const float H = s.hgtwav(i, j);
    // The depth test keeps the divisions by h below away from zero, and the negated height test
    // also catches a height that is not a number.
    if (h < 0.01f || !(H > 1e-6f)) {
      F(i, j) = Mxx(i, j) = Mxy(i, j) = Myy(i, j) = 0.0f;
      continue;
    }
    const float theta = std::atan2(s.wunitywav(i, j), s.wunitxwav(i, j));
    const float T = std::max(s.perwav(i, j), 1.0f);
    const float omega = twopi / T;
    const float k = DISPERSION_CURRENT(theta, h, s.uwav(i, j), s.vwav(i, j), omega).k;
    const float L = twopi / k;
    const float kh = (twopi / L) * h;
    const float C = L / T;
    // The ratio n falls from 1 in very shallow water to 0.5 in deep water; at kh = 1 it is about
    // 0.78.
    const float n = kh / std::sinh(2.0f * kh) + 0.5f;
    const float E = rhow * 0.0625f * grav * H * H;
    F(i, j) = n * C * E;
    const float ux = s.wunitxwav(i, j) * E * flux_on / (rhow * C * h);
    const float uy = s.wunitywav(i, j) * E * flux_on / (rhow * C * h);
    Mxx(i, j) = h * ux * ux;
    Mxy(i, j) = h * ux * uy;
    Myy(i, j) = h * uy * uy;
  }

#pragma omp parallel for schedule(static)
  for (std::ptrdiff_t t = 0; t < nodes; ++t) {
    const int i = static_cast<int>(t % niw) + 1, j = static_cast<int>(t / niw) + 1;
    // At an edge the index is clamped to the node itself, so the difference covers one spacing
    // there and dxspanwav and dyspanwav must hold that shorter distance.
    const int ip = std::min(i + 1, niw), im = std::max(i - 1, 1);
    const int jp = std::min(j + 1, njw), jm = std::max(j - 1, 1);
    const float dx = s.dxspanwav(i), dy = s.dyspanwav(j);
    s.disswav(i, j) = std::fabs(-(F(ip, j) - F(im, j)) / dx - (F(i, jp) - F(i, jm)) / dy) * s.brkwav(i, j);
    s.strxwav(i, j) = s.strxwav(i, j) - (Mxx(ip, j) - Mxx(im, j)) / dx - (Mxy(i, jp) - Mxy(i, jm)) / dy;
    s.strywav(i, j) = s.strywav(i, j) - (Myy(i, jp) - Myy(i, jm)) / dy - (Mxy(ip, j) - Mxy(im, j)) / dx;
  }
}

float BREAK_DISS_RATE(const Model& m, float h, float H, float T, float L) {
  const FlowState& f = m.flow;
  const float k = f.twopi / L;
  const float hm = 0.14f * L * std::tanh(0.78f * k * h / 0.88f);
  const float hr = H / 1.4142135f;
  const float r = hr * hr / (hm * hm);
  const float q = std::exp((0.9698f * r - 1.0f) / (0.6574f * r));
  // The cut at 0.5 corresponds to r of about 0.70, so smaller waves give no dissipation; H = 0
  // makes the exponent minus infinity and q zero, which also ends here.
  if (q < 0.5f) return 0.0f;
  return q * 0.25f * f.rhow * f.grav * hm * hm / T;
}

}  // namespace hov
