#include "run/wave_start.h"

#include <algorithm>

#include "core/wave_levels.h"
#include "model.h"
#include "platform/format.h"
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

// A field of the wave grid from the hot-start file, when the file held it; one of
// another size than the wave grid stops the run naming it.
void wave_grid_field(Model& m, const HotStartWaveGridField& from, Array2<float>& to) {
  if (!from.read) return;
  const std::string icfile(fw::rtrim(m.out.icfile));
  const std::ptrdiff_t nodes = static_cast<std::ptrdiff_t>(m.steer.niw) * m.steer.njw;
  if (static_cast<std::ptrdiff_t>(from.values.size()) != nodes || to.size() != nodes)
    fatal(m.io,
          "ERROR: Dataset " + from.path + " of the initial-condition file " + icfile + " holds " +
              std::to_string(from.values.size()) + " values per time step, but the wave grid has " +
              std::to_string(nodes) + " nodes",
          icfile);
  std::copy(from.values.begin(), from.values.end(), to.data());
}

// The levels of the run a hot start continues, in place of a first wave run: the
// active cells of each field as the hot-start file holds them.
void continued_wave_levels(Model& m) {
  SteeringState& s = m.steer;
  WaveForcing& wf = m.flow.waves;
  HotStartWaves& hw = m.out.hotwaves;
  const int n = m.grid.ncells;
  const auto put = [n](const Array1<float>& from, Array1<float>& to) {
    for (int i = 1; i <= n; ++i) to(i) = from(i);
  };
  for (int k = 1; k <= 2; ++k) {
    const HotStartWaveLevel& l = k == 1 ? hw.level1 : hw.level2;
    const bool one = k == 1;
    put(l.waveh, one ? wf.waveh1 : wf.waveh2);
    put(l.wavet, one ? wf.wavet1 : wf.wavet2);
    put(l.wavestrx, one ? wf.wavestrx1 : wf.wavestrx2);
    put(l.wavestry, one ? wf.wavestry1 : wf.wavestry2);
    put(l.wunitx, one ? wf.wunitx1 : wf.wunitx2);
    put(l.wunity, one ? wf.wunity1 : wf.wunity2);
    put(l.wbrk, one ? wf.wbrk1 : wf.wbrk2);
    put(l.wavediss, one ? wf.wavediss1 : wf.wavediss2);
  }
  wf.tswave1 = hw.tswave1;
  wf.tswave2 = hw.tswave2;
  if (hw.wet) put(hw.wetwav, s.wetwav);
  wave_grid_field(m, hw.rollwav, s.rollwav);
  wave_grid_field(m, hw.depin, m.wave.depin);
  hw = HotStartWaves{};  // handed over
}

// Run mode 3, a hot start that continues the wave runs of the run that wrote its
// file: the wave model is set up (passing over the spectrum records of those runs),
// the steering set-up is made, and the two levels, their times and the count of wave
// runs are those of the file; the current forcing is their blend at the clock with the
// ramp of a start. The next wave run comes when the clock passes level 2's time.
void steering_continue(Model& m) {
  SteeringState& s = m.steer;
  RunState& r = m.run;
  WaveForcing& wf = m.flow.waves;
  s.ncycle = m.out.hotwaves.ncycle;
  WaveModel wave{m.wave, m.io};
  WaveCall call = wave_call(m, s.ncycle, false);
  call.time = m.out.hotwaves.tswave2 / 3600.0;
  call.continued = s.ncycle;
  HOV_WAVE(wave, call);
  STEER_SETUP(m);
  ROLLER_ALLOC(m);
  INTPCOEF_FLWAV(m);
  INTPCOEF_WAVFL(m);
  continued_wave_levels(m);
  m.io.say_both("Continuing the wave forcing of the hot start file: wave run " + std::to_string(s.ncycle) + " at " +
                fw::F(wf.tswave2 / 3600.0, 0, 4) + " hrs");
  m.io.con.line("");
  m.io.con.line("*** Starting HOV-Flow Run ***");
  r.timehrs = r.timesec / 3600.0;
  r.ramp = start_ramp(r);
  TIDE_LEVEL(m, wf.tswave2, s.tide2);
  s.tide1 = s.tide2;
  wave_time_interpolation(m);
  ramp_wave_forcing(m, r.ramp);
}

void steering_start(Model& m) {
  if (m.out.hotwaves.levels) {
    steering_continue(m);
    return;
  }
  m.steer.ncycle += 1;
  WaveModel wave{m.wave, m.io};
  WaveCall call = wave_call(m, m.steer.ncycle, m.out.coldstart);
  call.time = m.run.timesec / 3600.0;
  HOV_WAVE(wave, call);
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
  r.ramp = start_ramp(r);
  ALLOC_WAVE_FORCING(m);
  WaveDatasets wave(m);

  if (!wave.given(kWaveHeightDset)) {
    // No clock: step 1 of the other datasets, constant.
    wave.read_level(1, wave_level(wf, 1));
    wf.waveh2 = wf.waveh1;
    wf.wavet2 = wf.wavet1;
    wf.wavestrx2 = wf.wavestrx1;
    wf.wavestry2 = wf.wavestry1;
    wf.wavediss2 = wf.wavediss1;
    wf.wunitx2 = wf.wunitx1;
    wf.wunity2 = wf.wunity1;
    wf.tswave1 = wf.tswave2 = r.timesec;
    s.ncycle = 1;
    s.wvdsetend = true;
  } else {
    // The steps around the clock, cold or hot start alike; before the first step the
    // first holds until its time.
    const std::vector<double>& times = wave.step_times();
    if (!times.empty() && r.timesec < times.front())
      m.io.say_both("WARNING: The run starts at " + fw::G(r.timehrs) + " h, before the first time step of the wave " +
                    "height dataset \"" + s.wvdsetpath[kWaveHeightDset] + "\" of " + r.gridfile + " (at " +
                    fw::G(times.front() / 3600.0) + " h): the wave forcing holds that step until then");
    wave.levels_around(r.timesec);
  }
  // The current forcing: the levels' blend at the clock, with the ramp of a start.
  wave_time_interpolation(m);
  ramp_wave_forcing(m, r.ramp);
}

}  // namespace hov
