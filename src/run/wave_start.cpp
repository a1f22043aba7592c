#include "run/wave_start.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "steering/flow_to_wave_coefficients.h"
#include "steering/roller.h"
#include "steering/steering_setup.h"
#include "steering/tide_level.h"
#include "steering/wave_datasets.h"
#include "steering/wave_forcing.h"
#include "steering/wave_interpolation.h"
#include "steering/wave_to_flow.h"
#include "steering/wave_to_flow_coefficients.h"
#include "wave/wave_model.h"

namespace hov {

namespace {

// The ramp factor at the clock: the elapsed fraction of the ramp duration, at most 1.
float start_ramp(const RunState& r) {
  return r.rampdur > 0.0f ? static_cast<float>(std::min(r.timehrs / r.rampdur, 1.0)) : 1.0f;
}

}  // namespace

void steering_start(Model& m) {
  m.steer.ncycle += 1;
  WaveModel wave{m.wave, m.io};
  HOV_WAVE(wave, wave_call(m, m.steer.ncycle, m.out.coldstart));
  STEER_SETUP(m);
  ROLLER_ALLOC(m);
  INTPCOEF_FLWAV(m);
  INTPCOEF_WAVFL(m);
  GETWAVE(m);
  m.io.con.line("*** Finished HOV-Wave Run ***");
  m.io.con.line("");
  m.io.con.line("*** Starting HOV-Flow Run ***");
  wave_levels_after_first_run(m);
}

void wave_levels_after_first_run(Model& m) {
  RunState& r = m.run;
  SteeringState& s = m.steer;
  r.timehrs = r.timesec / 3600.0;
  r.ramp = start_ramp(r);
  s.tswave1 = s.tswave2 = r.timesec;
  TIDE_LEVEL(m, s.tswave2, s.tide2);
  s.tide1 = s.tide2;
  const float ramp = r.ramp;
  const float sqrtramp = std::sqrt(ramp);
  wave_level1_from_level2(m);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    s.waveh(i) = s.waveh2(i) * sqrtramp;
    s.wavet(i) = s.wavet2(i);
    s.wavestrx(i) = s.wavestrx2(i) * ramp;
    s.wavestry(i) = s.wavestry2(i) * ramp;
    s.wavediss(i) = s.wavediss2(i) * ramp;
    s.wunitx(i) = s.wunitx2(i);
    s.wunity(i) = s.wunity2(i);
    s.wbrk(i) = s.wbrk2(i);
    s.waveangle(i) = std::atan2(s.wunity2(i), s.wunitx2(i));
  }
}

void wave_dataset_start(Model& m) {
  RunState& r = m.run;
  SteeringState& s = m.steer;
  r.timehrs = r.timesec / 3600.0;
  s.ncycle += 1;
  r.ramp = start_ramp(r);
  ALLOC_WAVE_FORCING(m);
  WaveDatasets wave(m);

  // Level 1: step ncycle; a dataset that cannot be read stops the run.
  const int step1 = s.ncycle;
  const WaveLevel level1 = wave_level(s, 1);
  if (wave.given(kWaveHeightDset) && !wave.scalar(kWaveHeightDset, step1, s.waveh1, s.tswave1))
    wave.stop(kWaveHeightDset, step1);
  wave.rest_of_step(step1, level1, s.tswave1);

  const float ramp = r.ramp;
  const float sqrtramp = std::sqrt(ramp);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    s.waveh(i) = s.waveh1(i) * sqrtramp;
    s.wavet(i) = s.wavet1(i);
    s.wbrk(i) = s.wbrk1(i);
    s.wavediss(i) = s.wavediss1(i) * ramp;
    s.wavestrx(i) = s.wavestrx1(i) * ramp;
    s.wavestry(i) = s.wavestry1(i) * ramp;
    s.wunitx(i) = s.wunitx1(i);
    s.wunity(i) = s.wunity1(i);
    s.waveangle(i) = std::atan2(s.wunity(i), s.wunitx(i));
  }

  s.tswave2 = std::max(s.tswave1, r.timesec);
  s.tswave1 = std::min(s.tswave1, r.timesec);
  s.ncycle += 1;

  // Level 2: step ncycle, timed by the height dataset; a height dataset without it
  // keeps the forcing constant.
  const int step2 = s.ncycle;
  if (!wave.given(kWaveHeightDset) || !wave.scalar(kWaveHeightDset, step2, s.waveh2, s.tswave2)) {
    s.wvdsetend = true;
    s.waveh2 = s.waveh1;
    s.wavet2 = s.wavet1;
    s.wavestrx2 = s.wavestrx1;
    s.wavestry2 = s.wavestry1;
    s.wavediss2 = s.wavediss1;
    s.wunitx2 = s.wunitx1;
    s.wunity2 = s.wunity1;
    return;
  }
  double time = 0.0;
  wave.rest_of_step(step2, wave_level(s, 2), time);
}

}  // namespace hov
