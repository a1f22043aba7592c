#include "steering/wave_forcing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model.h"
#include "wave/dispersion.h"

namespace hov {

namespace {

constexpr int kLevelFields = 8;

// The eight interpolated wave fields: current values and levels 1 and 2.
struct LevelField {
  Vec<float> cur, lv1;
  Vec<const float> lv2;
};
std::array<LevelField, kLevelFields> level_fields(WaveForcing& wf) {
  return {LevelField{wf.waveh, wf.waveh1, wf.waveh2},          LevelField{wf.wavet, wf.wavet1, wf.wavet2},
          LevelField{wf.wavestrx, wf.wavestrx1, wf.wavestrx2}, LevelField{wf.wavestry, wf.wavestry1, wf.wavestry2},
          LevelField{wf.wavediss, wf.wavediss1, wf.wavediss2}, LevelField{wf.wbrk, wf.wbrk1, wf.wbrk2},
          LevelField{wf.wunitx, wf.wunitx1, wf.wunitx2},       LevelField{wf.wunity, wf.wunity1, wf.wunity2}};
}

enum class Blend { level1, level2, weighted };

}  // namespace

void wave_level1_from_level2(Model& m) {
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  const std::array<LevelField, kLevelFields> fields = level_fields(wf);
#pragma omp parallel
  for (const LevelField& f : fields) {
    const Vec<float> f1 = f.lv1;
    const Vec<const float> f2 = f.lv2;
#pragma omp for schedule(static) nowait
    for (int i = 1; i <= nd; ++i) f1(i) = f2(i);
  }
}

void wave_time_interpolation(Model& m) {
  WaveForcing& wf = m.flow.waves;
  const double t = m.run.timesec;
  const int nd = m.grid.ncellsD;
  HOV_VERIFY(wf.waveh.size() >= nd && wf.waveangle.size() >= nd, "the wave forcing fields are not allocated");
  const Blend how = t <= wf.tswave1 ? Blend::level1 : t >= wf.tswave2 ? Blend::level2 : Blend::weighted;
  const float w =
      how == Blend::weighted
          ? static_cast<float>((t - wf.tswave1) / (wf.tswave2 - wf.tswave1 + static_cast<double>(m.flow.tiny)))
          : 0.0f;
  const std::array<LevelField, kLevelFields> fields = level_fields(wf);
  const Vec<float> ux = wf.wunitx, uy = wf.wunity, angle = wf.waveangle;

  // The field loops and the direction loop share one static schedule, so each
  // thread finishes its own cells' fields before it reads them again.
#pragma omp parallel
  {
    for (const LevelField& f : fields) {
      const Vec<float> cur = f.cur;
      const Vec<const float> f1 = f.lv1, f2 = f.lv2;
      if (how == Blend::level1) {
#pragma omp for schedule(static) nowait
        for (int i = 1; i <= nd; ++i) cur(i) = f1(i);
      } else if (how == Blend::level2) {
#pragma omp for schedule(static) nowait
        for (int i = 1; i <= nd; ++i) cur(i) = f2(i);
      } else {
#pragma omp for schedule(static) nowait
        for (int i = 1; i <= nd; ++i) cur(i) = f1(i) + w * (f2(i) - f1(i));
      }
    }
    const bool renormalise = how == Blend::weighted;
#pragma omp for schedule(static)
    for (int i = 1; i <= nd; ++i) {
      if (renormalise) {
        const float mag = std::max(std::sqrt(ux(i) * ux(i) + uy(i) * uy(i)), 1e-5f);
        ux(i) = ux(i) / mag;
        uy(i) = uy(i) / mag;
      }
      angle(i) = std::atan2(uy(i), ux(i));
    }
  }
}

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
