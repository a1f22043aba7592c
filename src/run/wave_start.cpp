#include "run/wave_start.h"

#include <algorithm>

#include "core/wave_levels.h"
#include "model.h"
#include "steering/flow_to_wave_coefficients.h"
#include "steering/roller.h"
#include "steering/steering_setup.h"
#include "steering/tide_level.h"
#include "steering/wave_datasets.h"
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
  check_wave_coverage(m);
  GETWAVE(m);
  m.io.con.line("*** Finished HOV-Wave Run ***");
  m.io.con.line("");
  m.io.con.line("*** Starting HOV-Flow Run ***");
  wave_levels_after_first_run(m);
}

void wave_levels_after_first_run(Model& m) {
  RunState& r = m.run;
  SteeringState& s = m.steer;
  WaveForcing& wf = m.flow.waves;
  r.timehrs = r.timesec / 3600.0;
  r.ramp = start_ramp(r);
  wf.tswave1 = wf.tswave2 = r.timesec;
  TIDE_LEVEL(m, wf.tswave2, s.tide2);
  s.tide1 = s.tide2;
  wave_level1_from_level2(m);
  apply_wave_level(m, 2, r.ramp);
}

void wave_dataset_start(Model& m) {
  RunState& r = m.run;
  SteeringState& s = m.steer;
  WaveForcing& wf = m.flow.waves;
  r.timehrs = r.timesec / 3600.0;
  s.ncycle += 1;
  r.ramp = start_ramp(r);
  ALLOC_WAVE_FORCING(m);
  WaveDatasets wave(m);

  // Level 1: step ncycle; a dataset that cannot be read stops the run.
  const int step1 = s.ncycle;
  const WaveLevel level1 = wave_level(wf, 1);
  if (wave.given(kWaveHeightDset) && !wave.scalar(kWaveHeightDset, step1, wf.waveh1, wf.tswave1))
    wave.stop(kWaveHeightDset, step1);
  wave.rest_of_step(step1, level1);

  apply_wave_level(m, 1, r.ramp);

  wf.tswave2 = std::max(wf.tswave1, r.timesec);
  wf.tswave1 = std::min(wf.tswave1, r.timesec);
  s.ncycle += 1;

  // Level 2: step ncycle, timed by the height dataset; a height dataset without it
  // keeps the forcing constant.
  const int step2 = s.ncycle;
  if (!wave.given(kWaveHeightDset) || !wave.scalar(kWaveHeightDset, step2, wf.waveh2, wf.tswave2)) {
    s.wvdsetend = true;
    wf.waveh2 = wf.waveh1;
    wf.wavet2 = wf.wavet1;
    wf.wavestrx2 = wf.wavestrx1;
    wf.wavestry2 = wf.wavestry1;
    wf.wavediss2 = wf.wavediss1;
    wf.wunitx2 = wf.wunitx1;
    wf.wunity2 = wf.wunity1;
    return;
  }
  wave.rest_of_step(step2, wave_level(wf, 2));
}

}  // namespace hov
