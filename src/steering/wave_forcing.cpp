#include "steering/wave_forcing.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "wave/dispersion.h"

namespace hov {

void wave_forcing_step(Model& m) {
  SteeringState& s = m.steer;
  WaveForcing& wf = m.flow.waves;
  FlowState& f = m.flow;
  const int n = m.grid.ncells;
  const int nd = m.grid.ncellsD;

  // 1. Roller energy on the flow cells, by the wave-to-flow map. Run mode 4 has no
  //    wave grid: rollflow keeps its start value 0.
  if (s.calcroller && f.iwavflux == 1 && m.run.irunmode == RunMode::flow_with_waves && !s.rollwav.empty()) {
    const int niw = s.niw, njw = s.njw;
    const Array2<float>& F = s.rollwav;
#pragma omp parallel for schedule(static)
    for (int c = 1; c <= nd; ++c) {
      const int i = s.iwavfl(c, 1), j = s.iwavfl(c, 2);
      if (i < 1 || j < 1) {
        wf.rollflow(c) = 0.0f;
        continue;
      }
      const int ip = std::min(i + 1, niw), jp = std::min(j + 1, njw);
      wf.rollflow(c) =
          s.wwavfl(c, 1) * F(i, j) + s.wwavfl(c, 2) * F(ip, j) + s.wwavfl(c, 3) * F(ip, jp) + s.wwavfl(c, 4) * F(i, jp);
    }
  }

  // 2. Period floor.
  Array1<float>& wavet = wf.wavet;
  for (int i = 1; i <= nd; ++i)
    if (wavet(i) < 1.0f) wavet(i) = 1.0f;

  // 3. Depth limit, wave length, orbital velocity, ramp and wet factors, Stokes velocities:
  //      H = min(waveh, 1.5 h),  k, c from sigma = 2 pi / T,  L = 2 pi / k,
  //      waveob = pi H / (T sinh(kh)) s d,  F *= ramp d,  waveh = H s d,
  //      (us, vs) = (wunitx, wunity) g waveh^2 / (16 h c)  (wet cells with the mass flux).
  //    A dry cell (often h = 0) is given the dispersion at 0.01 m and no division.
  const float ramp = m.run.ramp;
  const float sr = std::sqrt(ramp);
  const float grav = f.grav, twopi = f.twopi;
  const bool massflux = f.iwavflux == 1;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) {
    const float h = f.h(i);
    const float H = std::min(wf.waveh(i), 1.5f * h);
    const float sigma = twopi / wavet(i);
    const WaveComponent wc = DISPERSION_CURRENT(wf.waveangle(i), std::max(h, 0.01f), f.u(i), f.v(i), sigma);
    wf.wlen(i) = twopi / wc.k;
    const bool wet = f.idry(i) == 1;
    const float d = wet ? 1.0f : 0.0f;
    wf.waveob(i) = wet ? ORBITAL_VELOCITY(h, H, wavet(i), wf.wlen(i)) * sr * d : 0.0f;
    wf.wavestrx(i) = wf.wavestrx(i) * ramp * d;
    wf.wavestry(i) = ramp * wf.wavestry(i) * d;
    wf.waveh(i) = H * sr * d;
    const float q = massflux && wet ? grav * 0.0625f * wf.waveh(i) * wf.waveh(i) / h / wc.c : 0.0f;
    f.us(i) = wf.wunitx(i) * q;
    f.vs(i) = wf.wunity(i) * q;
  }

  // 4. Wet since the last wave run (kept with sediment transport only).
  if (m.sed.lsediment) {
    for (int i = 1; i <= n; ++i) s.wetwav(i) = std::max(s.wetwav(i), static_cast<float>(f.idry(i)));
  }
}

}  // namespace hov
