/*
 * Lays out the steering's copy of the wave grid and places each grid's points in the other grid's
 * frame. STEER_SETUP sizes the arrays, copies depths and cell widths from the wave model, sums the
 * widths into centres, and passes those centres and the flow cells through one GridFrames object.
 * The wave model's sizes, widths and depths must therefore be filled before it runs.
 */
#include "steering/steering_setup.h"

#include <cmath>
#include <numbers>

#include "model.h"

namespace hov {

namespace {

// Centres of n cells of widths w(1..n) from 0: c(1) = w(1)/2, c(i) = c(i-1) + (w(i-1) + w(i))/2.
void cell_centres(const Array1<float>& w, int n, Array1<float>& c) {
  c.assign(n, 0.0f);
  if (n < 1) return;
  c(1) = 0.5f * w(1);
  // Neighbouring centres lie half of each cell's width apart: widths 10, 20, 30 give centres 5,
  // 20, 45.
  for (int i = 2; i <= n; ++i) c(i) = c(i - 1) + 0.5f * (w(i - 1) + w(i));
}

}  // namespace

void GridFrames::flow_to_wave(double x, double y, double& xw, double& yw) const {
  // X and Y are world offsets from the wave origin, so the large origin coordinates cancel before
  // the second turn. With equal origins and both angles 90 degrees, (10, 0) becomes the offset (0,
  // 10) and returns as (10, 0).
  const double X = xorigfl + x * cosf - y * sinf - xorigw;
  const double Y = yorigfl + x * sinf + y * cosf - yorigw;
  xw = X * cosw + Y * sinw;
  yw = -X * sinw + Y * cosw;
}

void GridFrames::wave_to_flow(double xw, double yw, double& x, double& y) const {
  const double X = xorigw + xw * cosw - yw * sinw - xorigfl;
  const double Y = yorigw + xw * sinw + yw * cosw - yorigfl;
  x = X * cosf + Y * sinf;
  y = -X * sinf + Y * cosf;
}

GridFrames grid_frames(const Model& m) {
  constexpr double deg2rad = std::numbers::pi / 180.0;
  const double af = static_cast<double>(m.grid.anglefl) * deg2rad;
  const double az = static_cast<double>(m.wave.azimuth) * deg2rad;
  return GridFrames{m.grid.xoriginfl, m.grid.yoriginfl, std::cos(af), std::sin(af),
                    m.wave.xorig,     m.wave.yorig,     std::cos(az), std::sin(az)};
}

void STEER_SETUP(Model& m) {
  SteeringState& s = m.steer;
  const WaveState& w = m.wave;
  const GridState& g = m.grid;

  s.wavflfile = m.run.simdir + "Intpcoef_wavfl.bin";
  s.flwavfile = m.run.flowpath + "Intpcoef_flwav.bin";
  // This sizes xcellwav and ycellwav, so it has to come before the loop over the flow cells below.
  ALLOC_WAVE_FORCING(m);
  s.niw = w.ni;
  s.njw = w.nj;
  s.nijw = s.niw * s.njw;
  const int ni = s.niw, nj = s.njw;

  // The wave-grid arrays: the hand-over and result fields start at 0.
  for (Array2<float>* a : {&s.uwav, &s.vwav, &s.etawav, &s.strxwav, &s.strywav, &s.hgtwav, &s.perwav, &s.brkwav,
                           &s.disswav, &s.wunitxwav, &s.wunitywav, &s.xwav, &s.ywav, &s.depwav})
    a->assign(ni, nj, 0.0f);
  // The third index starts at 0 because slot 0 holds the stencil count, while the weights have
  // only slots 1 to 4.
  s.iflwav.assign(ni, nj, 5, 0, 0);
  s.wflwav.assign(ni, nj, 4, 0.0f);
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) s.depwav(i, j) = w.depin(i, j);
  if (m.sed.lsediment) {
    s.depwav0 = s.depwav;
  } else {
    s.depwav0.clear();
  }
  s.dxwav.assign(ni, 0.0f);
  s.dywav.assign(nj, 0.0f);
  for (int i = 1; i <= ni; ++i) s.dxwav(i) = w.dxa(i);
  for (int j = 1; j <= nj; ++j) s.dywav(j) = w.dya(j);
  cell_centres(s.dxwav, ni, s.xcolwav);
  cell_centres(s.dywav, nj, s.yrowwav);

  const GridFrames frames = grid_frames(m);
  const int nd = g.ncellsD;
  for (int c = 1; c <= nd; ++c) {
    double xw = 0.0, yw = 0.0;
    frames.flow_to_wave(g.x(c), g.y(c), xw, yw);
    s.xcellwav(c) = static_cast<float>(xw);
    s.ycellwav(c) = static_cast<float>(yw);
  }
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      double x = 0.0, y = 0.0;
      frames.wave_to_flow(s.xcolwav(i), s.yrowwav(j), x, y);
      s.xwav(i, j) = static_cast<float>(x);
      s.ywav(i, j) = static_cast<float>(y);
    }
  }
}

void ALLOC_WAVE_FORCING(Model& m) {
  SteeringState& s = m.steer;
  const int nd = m.grid.ncellsD;
  s.xcellwav.assign(nd, 0.0f);
  s.ycellwav.assign(nd, 0.0f);
  s.iwavfl.assign(nd, 2, 0);
  s.wwavfl.assign(nd, 4, 0.0f);
  s.wetwav.assign(nd, 0.0f);
  // Only the bed level is tested, not the water level: with hmin 0.05, a bed at zb = -2 counts as
  // wet and one at zb = 0.5 does not. Entries past ncells keep 0.
  for (int i = 1; i <= m.grid.ncells; ++i)
    if (-m.flow.zb(i) > m.flow.hmin) s.wetwav(i) = 1.0f;
  s.wavedir.assign(nd, 0.0f);
}

}  // namespace hov
