/*
 * Sets up a flow grid and a wave grid that may be turned and shifted against each other, and
 * samples test functions on both. World coordinates are the link: a point is turned and shifted
 * out of one grid's frame, then shifted and turned back into the other's. The flow grid must exist
 * before place_wave_grid, which reads its cell centres, and wave_field needs the sizes and centres
 * that place_wave_grid stores. The same Frames must be passed to each call, since the samplers
 * take the position from it and not from the model.
 */
#include "steering_grids.h"

#include <cmath>

#include "steering/roller.h"

namespace hov::test {

namespace {
constexpr double kDeg = M_PI / 180.0;
// Counter-clockwise by a degrees: with a = 90 the point (1, 0) goes to (0, 1).
void turn(double a, double x, double y, double& X, double& Y) {
  X = x * std::cos(a * kDeg) - y * std::sin(a * kDeg);
  Y = x * std::sin(a * kDeg) + y * std::cos(a * kDeg);
}
}  // namespace

void flow_to_world(const Frames& f, double x, double y, double& X, double& Y) {
  turn(f.anglefl, x, y, X, Y);
  X += f.xorigfl;
  Y += f.yorigfl;
}

void wave_to_world(const Frames& f, double x, double y, double& X, double& Y) {
  turn(f.azimuth, x, y, X, Y);
  X += f.xorig;
  Y += f.yorig;
}

std::vector<float> widths(int n, float w) { return std::vector<float>(static_cast<std::size_t>(n), w); }

void place_wave_grid(Model& m, const std::vector<float>& dxw, const std::vector<float>& dyw, const Frames& f,
                     float depth) {
  GridState& g = m.grid;
  SteeringState& s = m.steer;
  WaveForcing& wf = m.flow.waves;
  WaveState& w = m.wave;
  // The model holds the frames in single precision; the positions below are computed from the
  // doubles in f and rounded only when stored.
  g.anglefl = static_cast<float>(f.anglefl);
  g.xoriginfl = static_cast<float>(f.xorigfl);
  g.yoriginfl = static_cast<float>(f.yorigfl);
  w.azimuth = static_cast<float>(f.azimuth);
  w.xorig = static_cast<float>(f.xorig);
  w.yorig = static_cast<float>(f.yorig);
  const int niw = static_cast<int>(dxw.size()), njw = static_cast<int>(dyw.size());
  s.niw = w.ni = niw;
  s.njw = w.nj = njw;
  s.nijw = niw * njw;
  s.dxwav.assign(niw);
  s.dywav.assign(njw);
  s.xcolwav.assign(niw);
  s.yrowwav.assign(njw);
  double x = 0.0;
  for (int i = 1; i <= niw; ++i) {
    s.dxwav(i) = dxw[static_cast<std::size_t>(i - 1)];
    // From centre to centre is half of each neighbouring width, so widths 10, 12, 14 give centres
    // 5, 16, 29.
    x += i == 1 ? 0.5 * s.dxwav(1) : 0.5 * (s.dxwav(i - 1) + s.dxwav(i));
    s.xcolwav(i) = static_cast<float>(x);
  }
  double y = 0.0;
  for (int j = 1; j <= njw; ++j) {
    s.dywav(j) = dyw[static_cast<std::size_t>(j - 1)];
    y += j == 1 ? 0.5 * s.dywav(1) : 0.5 * (s.dywav(j - 1) + s.dywav(j));
    s.yrowwav(j) = static_cast<float>(y);
  }
  // Every point into the other frame through the world.
  s.xwav.assign(niw, njw);
  s.ywav.assign(niw, njw);
  const double af = f.anglefl * kDeg;
  for (int j = 1; j <= njw; ++j)
    for (int i = 1; i <= niw; ++i) {
      double X, Y;
      wave_to_world(f, s.xcolwav(i), s.yrowwav(j), X, Y);
      // The inverse of flow_to_world undoes its steps in reverse order: the origin comes off
      // first, then the transposed rotation turns the offset back. With anglefl 90 an offset of
      // (0, 1) becomes (1, 0).
      X -= f.xorigfl;
      Y -= f.yorigfl;
      s.xwav(i, j) = static_cast<float>(X * std::cos(af) + Y * std::sin(af));
      s.ywav(i, j) = static_cast<float>(-X * std::sin(af) + Y * std::cos(af));
    }
  s.xcellwav.assign(g.ncellsD);
  s.ycellwav.assign(g.ncellsD);
  const double az = f.azimuth * kDeg;
  // Runs to ncellsD, so ghost cells get a wave-frame position too.
  for (int c = 1; c <= g.ncellsD; ++c) {
    double X, Y;
    flow_to_world(f, g.x(c), g.y(c), X, Y);
    X -= f.xorig;
    Y -= f.yorig;
    s.xcellwav(c) = static_cast<float>(X * std::cos(az) + Y * std::sin(az));
    s.ycellwav(c) = static_cast<float>(-X * std::sin(az) + Y * std::cos(az));
  }
  for (Array2<float>* a : {&s.depwav, &s.etawav, &s.uwav, &s.vwav, &s.hgtwav, &s.perwav, &s.wunitxwav, &s.wunitywav,
                           &s.brkwav, &s.disswav, &s.strxwav, &s.strywav})
    a->assign(niw, njw, 0.0f);
  s.depwav.fill(depth);
  for (Array2<float>* a : {&w.depin, &w.etain, &w.uin, &w.vin}) a->assign(niw, njw, 0.0f);
  w.depin.fill(depth);
  ROLLER_ALLOC(m);
  const int n = g.ncellsD;
  for (Array1<float>* a : {&wf.waveh2, &wf.wavet2, &wf.wavestrx2, &wf.wavestry2, &wf.wunitx2, &wf.wunity2, &wf.wbrk2,
                           &wf.wavediss2, &s.wetwav})
    a->assign(n, 0.0f);
  // The stencils are only sized and zeroed here; no indices or weights are computed.
  s.iwavfl.assign(n, 2, 0);
  s.wwavfl.assign(n, 4, 0.0f);
  // Keeps the diagnostic file's folder with its slash. Without a slash, rfind gives npos, npos + 1
  // wraps to 0 and the name stays bare.
  s.flwavfile = m.io.diag.path().substr(0, m.io.diag.path().rfind('/') + 1) + "Intpcoef_flwav.bin";
  s.wavflfile = m.io.diag.path().substr(0, m.io.diag.path().rfind('/') + 1) + "Intpcoef_wavfl.bin";
}

SteeringModel::SteeringModel(const std::vector<Rect>& cells) { build_grid(m, cells); }
SteeringModel::SteeringModel(int nx, int ny, double size) { build_cartesian_grid(m, nx, ny, size); }

void flow_field(const Model& m, const Frames& f, const std::function<double(double, double)>& fn, Array1<float>& v) {
  v.assign(m.grid.ncellsD, 0.0f);
  for (int c = 1; c <= m.grid.ncellsD; ++c) {
    double X, Y;
    flow_to_world(f, m.grid.x(c), m.grid.y(c), X, Y);
    v(c) = static_cast<float>(fn(X, Y));
  }
}

// As fn takes world coordinates, one function given to this and to flow_field describes the same
// field on both grids, so interpolated values can be checked against it.
void wave_field(const Model& m, const Frames& f, const std::function<double(double, double)>& fn, Array2<float>& v) {
  const SteeringState& s = m.steer;
  v.assign(s.niw, s.njw, 0.0f);
  for (int j = 1; j <= s.njw; ++j)
    for (int i = 1; i <= s.niw; ++i) {
      double X, Y;
      wave_to_world(f, s.xcolwav(i), s.yrowwav(j), X, Y);
      v(i, j) = static_cast<float>(fn(X, Y));
    }
}

}  // namespace hov::test
