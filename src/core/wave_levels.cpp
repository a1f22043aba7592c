#include "core/wave_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model.h"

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

void wave_forcing_allocate(Model& m) {
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  for (Array1<float>* a : {&wf.waveh, &wf.waveh1, &wf.waveh2}) a->assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wavet, &wf.wavet1, &wf.wavet2}) a->assign(nd, 1.0f);
  wf.waveangle.assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wbrk, &wf.wbrk1, &wf.wbrk2, &wf.wavediss, &wf.wavediss1, &wf.wavediss2})
    a->assign(nd, 0.0f);
  wf.wlen.assign(nd, 1.0f);
  wf.waveob.assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wavestrx, &wf.wavestry, &wf.wavestrx1, &wf.wavestry1, &wf.wavestrx2, &wf.wavestry2})
    a->assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wunitx, &wf.wunitx1, &wf.wunitx2, &wf.wunity, &wf.wunity1, &wf.wunity2})
    a->assign(nd, 0.0f);
  wf.rollflow.assign(nd, 0.0f);
}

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

void apply_wave_level(Model& m, int level, float ramp) {
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  HOV_VERIFY(level == 1 || level == 2, "a wave forcing level is 1 or 2");
  HOV_VERIFY(wf.waveh.size() >= nd && wf.waveangle.size() >= nd, "the wave forcing fields are not allocated");
  const bool one = level == 1;
  const Vec<const float> h = one ? wf.waveh1 : wf.waveh2, t = one ? wf.wavet1 : wf.wavet2,
                         fx = one ? wf.wavestrx1 : wf.wavestrx2, fy = one ? wf.wavestry1 : wf.wavestry2,
                         diss = one ? wf.wavediss1 : wf.wavediss2, brk = one ? wf.wbrk1 : wf.wbrk2,
                         ux = one ? wf.wunitx1 : wf.wunitx2, uy = one ? wf.wunity1 : wf.wunity2;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    wf.waveh(i) = h(i);
    wf.wavet(i) = t(i);
    wf.wavestrx(i) = fx(i);
    wf.wavestry(i) = fy(i);
    wf.wavediss(i) = diss(i);
    wf.wunitx(i) = ux(i);
    wf.wunity(i) = uy(i);
    wf.wbrk(i) = brk(i);
    wf.waveangle(i) = std::atan2(uy(i), ux(i));
  }
  ramp_wave_forcing(m, ramp);
}

void ramp_wave_forcing(Model& m, float ramp) {
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  HOV_VERIFY(wf.waveh.size() >= nd, "the wave forcing fields are not allocated");
  const float sqrtramp = std::sqrt(ramp);
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    wf.waveh(i) *= sqrtramp;
    wf.wavestrx(i) *= ramp;
    wf.wavestry(i) *= ramp;
    wf.wavediss(i) *= ramp;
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

}  // namespace hov
