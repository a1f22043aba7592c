#include "steering/wave_to_flow.h"

#include <algorithm>
#include <cmath>

#include "core/wave_levels.h"
#include "model.h"
#include "platform/format.h"
#include "steering/grid_transfer.h"
#include "steering/roller.h"
#include "steering/wave_celerity.h"

namespace hov {

namespace {

// The model field position (i', j') of unturned node (i, j) in a step turned by imod.
inline void model_node(int imod, int niw, int njw, int i, int j, int& ip, int& jp) {
  switch (imod) {
    case 1:
      ip = j, jp = niw + 1 - i;
      break;
    case 2:
      ip = niw + 1 - i, jp = njw + 1 - j;
      break;
    case 3:
      ip = njw + 1 - j, jp = i;
      break;
    default:
      ip = i, jp = j;
  }
}

// The components (x, y) of a vector of the axes of a step turned by imod, in the
// unturned wave grid's axes: the march's x axis is the grid's x axis turned by 90 imod
// degrees. Exact: a quarter turn only exchanges and negates components.
inline void to_wave_grid_axes(int imod, float x, float y, float& gx, float& gy) {
  switch (imod) {
    case 1:
      gx = -y, gy = x;
      break;
    case 2:
      gx = -x, gy = -y;
      break;
    case 3:
      gx = y, gy = -x;
      break;
    default:
      gx = x, gy = y;
  }
}

// Step 2: the wave model's results on the unturned wave grid. The forcing is taken into
// the wave grid's axes at once, where the Stokes-drift terms and the roller force that are
// added to it are formed.
void take_over(Model& m) {
  SteeringState& s = m.steer;
  const WaveState& w = m.wave;
  const int niw = s.niw, njw = s.njw, imod = w.imod;
  const float deg2rad = m.flow.deg2rad;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= niw; ++i)
    for (int j = 1; j <= njw; ++j) {
      int ip = 0, jp = 0;
      model_node(imod, niw, njw, i, j, ip, jp);
      s.hgtwav(i, j) = w.wheight(ip, jp);
      s.perwav(i, j) = w.wperiod(ip, jp);
      to_wave_grid_axes(imod, w.rsgx(ip, jp), w.rsgy(ip, jp), s.strxwav(i, j), s.strywav(i, j));
      s.brkwav(i, j) = static_cast<float>(std::max(w.ibr(ip, jp), 0));
      const float a = w.wdirec(ip, jp) * deg2rad;
      s.wunitxwav(i, j) = std::cos(a);
      s.wunitywav(i, j) = std::sin(a);
    }
}

// Step 4: smoothing with the surf-zone masks of the smoothed breaking index B.
void smooth_with_surf_masks(Model& m) {
  SteeringState& s = m.steer;
  const FlowState& f = m.flow;
  Array2<float>& B = s.brksmooth;
  Array2<float>& S = s.smoothwork;
  B = s.brkwav;
  SMOOTH_WAVEGRID_VAR(B, f.nsmoothbrk);
  s.brkwav = B;
  S = s.disswav;
  SMOOTH_WAVEGRID_VAR(S, f.nsmoothbrk);
  for (std::ptrdiff_t k = 0; k < B.size(); ++k)
    if (B.data()[k] < 0.9f) s.disswav.data()[k] = S.data()[k];
  for (Array2<float>* str : {&s.strxwav, &s.strywav}) {
    S = *str;
    SMOOTH_WAVEGRID_VAR(S, f.nsmoothstr);
    float* v = str->data();
    for (std::ptrdiff_t k = 0; k < B.size(); ++k) {
      const float b = B.data()[k];
      if (b > 0.2f && b < 0.9f) {
        v[k] = S.data()[k];
      } else if (b <= 0.2f) {
        v[k] = 0.0f;
      }
    }
  }
  SMOOTH_WAVEGRID_VAR(s.perwav, f.nsmoothper);
}

}  // namespace

// Reads: the wave model's imod, azimuth, wheight, wperiod, wdirec, ibr, rsgx, rsgy;
// the steering's wave-grid fields, maps and settings. Writes: hgtwav, perwav,
// wunitxwav, wunitywav, brkwav, disswav, strxwav, strywav and wave level 2.
void GETWAVE(Model& m) {
  SteeringState& s = m.steer;
  const WaveState& w = m.wave;
  m.io.con.line(" Starting wave-to-flow interpolation");
  m.io.con.line("  imod=" + fw::I(w.imod, 3));
  take_over(m);
  WAVE_CELERITY(m);
  smooth_with_surf_masks(m);
  if (s.calcroller) ROLLER(m);
  const WaveLevel next = wave_level(m, 2);
  INTPOLATE_WAVFL(m, s.strxwav, next.wavestrx);
  INTPOLATE_WAVFL(m, s.strywav, next.wavestry);
  INTPOLATE_WAVFL(m, s.hgtwav, next.waveh);
  INTPOLATE_WAVFL(m, s.perwav, next.wavet);
  INTPOLATE_WAVFL(m, s.wunitxwav, next.wunitx);
  INTPOLATE_WAVFL(m, s.wunitywav, next.wunity);
  INTPOLATE_WAVFL(m, s.brkwav, next.wbrk);
  INTPOLATE_WAVFL(m, s.disswav, next.wavediss);
  // Both vectors are in the wave grid's axes.
  const float base = m.grid.anglefl - w.azimuth;
  ROTATE_VECTOR(m, base, next.wavestrx, next.wavestry);
  ROTATE_VECTOR(m, base, next.wunitx, next.wunity);
  m.io.con.line(" Wave-to-flow interpolation complete");
}

}  // namespace hov
