#include "wave/grid_orientation.h"

#include <cmath>
#include <utility>

#include "platform/io.h"
#include "wave/spectrum_bins.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {

WaveCellIndex wave_file_cell(int imod, int ni, int nj, int i, int j) {
  switch (imod) {
    case 1: return {nj + 1 - j, i};
    case 2: return {ni + 1 - i, nj + 1 - j};
    case 3: return {j, ni + 1 - i};
    default: return {i, j};
  }
}

WaveCellIndex wave_turned_cell(int imod, int ni, int nj, int x, int y) {
  switch (imod) {
    case 1: return {y, nj + 1 - x};
    case 2: return {ni + 1 - x, nj + 1 - y};
    case 3: return {ni + 1 - y, x};
    default: return {x, y};
  }
}

void wave_step_views(WaveState& w, int n1, int n2) {
  for (Array2<float>* f : {&w.dwt, &w.fricw, &w.mudw, &w.ucur, &w.vcur, &w.uwnd, &w.vwnd, &w.wheight, &w.wperiod,
                           &w.wdirec, &w.qwork, &w.wdiss, &w.rsgx, &w.rsgy, &w.hsave, &w.tsave, &w.dsave, &w.hswell,
                           &w.tswell, &w.dswell, &w.hsea, &w.tsea, &w.dsea, &w.turnwork, &w.sxx, &w.syy, &w.sxy,
                           &w.dsxxdx, &w.dsxydx, &w.dsxydy, &w.dsyydy, &w.eflx, &w.efly, &w.rsgwork1, &w.rsgwork2})
    f->reshape(n1, n2);
  w.kcell.reshape(n1, n2);
  w.ibr.reshape(n1, n2);
  for (Array2<float>* f : {&w.dwtn, &w.ucurn, &w.vcurn}) f->reshape(n1 + 1, n2 + 1);
}

void wave_file_counts(WaveState& w) {
  if (w.turned) std::swap(w.ni, w.nj);
  w.turned = false;
}

void wave_unturn(WaveState& w) {
  wave_file_counts(w);
  w.imod = 0;
}

namespace {

// Mean of the positive values of a line of depths (10 m when there is none).
template <class Depth>
float mean_positive(int n, Depth depth) {
  float sum = 0.0f;
  int count = 0;
  for (int k = 1; k <= n; ++k)
    if (depth(k) > 0.0f) {
      sum += depth(k);
      ++count;
    }
  return count > 0 ? sum / static_cast<float>(count) : 10.0f;
}

const char* const kOriginMessage[] = {"*** Set Local Lower-Left Corner as Origin",
                                      "*** Set Local Lower-Right Corner as Origin",
                                      "*** Set Local Upper-Right Corner as Origin",
                                      "*** Set Local Upper-Left Corner as Origin"};

// The wind chooses the orientation (wdir in degrees): the march starts from the side the
// wind blows from; the spectrum turns with the grid, energy from behind is dropped.
void wind_orientation(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.wdir > 180.0f) w.wdir -= 360.0f;
  if (w.wdir < -180.0f) w.wdir += 360.0f;
  const int ni = w.ni, nj = w.nj;
  const float d1 = mean_positive(nj, [&](int j) { return w.depw(1, j); });
  const int mb = w.kmid;  // middle direction bin
  const int nb = w.jd2;   // bins in use
  if (std::fabs(w.wdir) <= 45.0f) {
    w.imod = 0;
  } else if (std::fabs(w.wdir - 90.0f) < 45.0f) {
    w.imod = 1;
    w.wdir -= 90.0f;
    const float d2 = mean_positive(ni, [&](int i) { return w.depw(i, 1); });
    const float r = std::fmin(std::sqrt(d2 / d1), 1.0f);
    // Bins k + m (waves towards increasing rows) become bins k of the turned grid.
    for (int f = 1; f <= kMaxWaveBins; ++f) {
      for (int k = 1; k <= mb - 1; ++k) {
        w.spec(f, k) = r * w.spec(f, k + mb);
        w.spec(f, k + mb) = 0.0f;
      }
      if (nb != 2 * mb) {
        w.spec(f, mb) = 0.0f;
      } else {
        w.spec(f, mb) = r * w.spec(f, 2 * mb);
        w.spec(f, 2 * mb) = 0.0f;
      }
    }
  } else if (std::fabs(w.wdir + 90.0f) < 45.0f) {
    w.imod = 3;
    w.wdir += 90.0f;
    const float d2 = mean_positive(ni, [&](int i) { return w.depw(i, nj); });
    const float r = std::fmin(std::sqrt(d2 / d1), 1.0f);
    for (int f = 1; f <= kMaxWaveBins; ++f) {
      for (int k = w.jd1; k <= mb - 1; ++k) {
        w.spec(f, k + mb) = r * w.spec(f, k);
        w.spec(f, k) = 0.0f;
      }
      if (nb != 2 * mb) {
        w.spec(f, mb) = 0.0f;
      } else {
        w.spec(f, 2 * mb) = r * w.spec(f, mb);
        w.spec(f, mb) = 0.0f;
      }
    }
  } else {
    w.imod = 2;
    if (w.wdir < 0.0f) w.wdir += 360.0f;
    w.wdir -= 180.0f;
    w.spec.fill(0.0f);  // waves arriving from behind the turned grid are dropped
    w.hsin = 0.0f;
  }
  m.io.con.line(std::string(" ") + kOriginMessage[w.imod]);
  if (w.imod != 0) {
    w.hsin = w.imod == 2 ? 0.0f : wave_input_height(w, w.jd1, nb);
    m.io.con.line(" Original 4*sqrt(E) = " + free_num(w.hsin) + " m");
  }
}

// The total depth of the turned grid cleaned up for the march: land at -2.0002, the
// seaward column at least 0.01 m, and lone wet or dry slivers along the edges and
// between dry rows removed (a rule whose neighbour lies outside the grid does not apply).
void clean_depth(WaveState& w) {
  const int ni = w.ni, nj = w.nj;
  Array2<float>& d = w.dwt;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i)
      if (d(i, j) <= -0.01f) d(i, j) = -2.0002f;
  if (w.hsin < 0.005f && w.wspd >= 0.1f) w.thpk = w.wdir * w.deg2radw;
  for (int j = 1; j <= nj; ++j)
    if (d(1, j) < 0.01f) d(1, j) = 0.01f;
  for (int j = 2; j <= nj - 1; ++j)
    if (d(ni, j) < 0.01f && d(ni, j - 1) >= 0.0f && d(ni, j + 1) >= 0.0f)
      d(ni, j) = std::fmax(0.5f * (d(ni, j - 1) + d(ni, j + 1)), 0.01f);
  if (nj >= 2) {
    if (d(ni, nj) > 0.0f && d(ni, nj - 1) <= 0.0f) d(ni, nj) = 0.0f;
    if (d(ni, 1) > 0.0f && d(ni, 2) <= 0.0f) d(ni, 1) = 0.0f;
    for (int i = 2; i <= ni; ++i) {
      if (d(i, 1) >= 0.01f && d(i, 2) < 0.01f) d(i, 1) = 0.0f;
      if (d(i, nj) >= 0.01f && d(i, nj - 1) < 0.01f) d(i, nj) = 0.0f;
    }
  }
  for (int j = 2; j <= nj - 1; ++j)
    for (int i = 2; i <= ni; ++i)
      if (d(i, j) >= 0.0f && d(i, j) < 0.01f) d(i, j) = 0.0f;
  for (int j = 2; j <= nj - 1; ++j)
    for (int i = 2; i <= ni; ++i)
      if (d(i, j) >= 0.01f && d(i, j - 1) <= 0.0f && d(i, j + 1) <= 0.0f) d(i, j) = 0.0f;
}

}  // namespace

void wave_orientation(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.ipass == 1) {
    w.imod = 0;
  } else if (w.ipass == 2) {
    m.io.con.line(" ");
    m.io.con.line(std::string(" ") + kOriginMessage[2]);
    w.imod = 2;
  } else {
    if (w.wspd >= 0.1f && w.hsin < 0.01f) w.iprpw = 2;
    if (w.wspd >= 0.1f && w.iprpw >= 2)
      wind_orientation(m);
    else
      w.imod = 0;
    m.io.con.line(" ");
    if (steered(m)) m.io.diag.say("imod= " + free_num(w.imod));
  }

  // The fields of the pass on the turned grid: dwt(i', j') = depw(file cell) + wlev.
  const int nif = w.ni, njf = w.nj;  // file orientation
  if (w.imod == 1 || w.imod == 3) {
    std::swap(w.ni, w.nj);
    w.turned = true;
  }
  wave_step_views(w, w.ni, w.nj);
  w.kcell.fill(1);
  for (int j = 1; j <= w.nj; ++j)
    for (int i = 1; i <= w.ni; ++i) {
      const WaveCellIndex c = wave_file_cell(w.imod, w.ni, w.nj, i, j);
      w.dwt(i, j) = w.depw(c.i, c.j) + w.wlev;
    }
  for (int i = 1; i <= w.ni; ++i) {
    switch (w.imod) {
      case 1: w.dxm(i) = w.dya(i); break;
      case 2: w.dxm(i) = w.dxa(nif + 1 - i); break;
      case 3: w.dxm(i) = w.dya(njf + 1 - i); break;
      default: w.dxm(i) = w.dxa(i);
    }
  }
  for (int j = 1; j <= w.nj; ++j) {
    switch (w.imod) {
      case 1: w.dym(j) = w.dxa(nif + 1 - j); break;
      case 2: w.dym(j) = w.dya(njf + 1 - j); break;
      case 3: w.dym(j) = w.dxa(j); break;
      default: w.dym(j) = w.dya(j);
    }
  }
  clean_depth(w);
  m.io.con.line(" ");
}

}  // namespace hov
