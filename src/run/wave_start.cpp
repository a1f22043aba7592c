#include "run/wave_start.h"

#include <algorithm>

#include "core/wave_levels.h"
#include "model.h"
#include "platform/format.h"
#include "steering/flow_to_wave_coefficients.h"
#include "steering/lateral_shadow.h"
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

// The wave-grid state of the run a hot start continues, which the file held beside the
// levels (READ_HOTSTART read those into the forcing itself): the cells wet since its last
// wave run, its roller energy and its wave model's depths.
void continued_wave_grid_state(Model& m) {
  SteeringState& s = m.steer;
  HotStartWaves& hw = m.out.hotwaves;
  if (hw.wet)
    for (int i = 1; i <= m.grid.ncells; ++i) s.wetwav(i) = hw.wetwav(i);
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
  const WaveLevel two = wave_level(m, 2);
  s.ncycle = m.out.hotwaves.ncycle;
  WaveModel wave{m.wave, m.io};
  WaveCall call = wave_call(m, s.ncycle, false);
  call.time = two.time / 3600.0;
  call.continued = s.ncycle;
  HOV_WAVE(wave, call);
  STEER_SETUP(m);
  ROLLER_ALLOC(m);
  INTPCOEF_FLWAV(m);
  INTPCOEF_WAVFL(m);
  continued_wave_grid_state(m);
  m.io.say_both("Continuing the wave forcing of the hot start file: wave run " + std::to_string(s.ncycle) + " at " +
                fw::F(two.time / 3600.0, 0, 4) + " hrs");
  m.io.con.line("");
  m.io.con.line("*** Starting HOV-Flow Run ***");
  r.timehrs = r.timesec / 3600.0;
  r.ramp = start_ramp(r);
  TIDE_LEVEL(m, two.time, s.tide2);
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
  check_lateral_shadow(m);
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
  const WaveLevel first = wave_level(m, 2);
  first.time = r.timesec;
  TIDE_LEVEL(m, first.time, s.tide2);
  s.tide1 = s.tide2;
  copy_wave_level(m, 2, 1);
  apply_wave_level(m, 2, r.ramp);
}

void wave_dataset_start(Model& m) {
  RunState& r = m.run;
  SteeringState& s = m.steer;
  r.timehrs = r.timesec / 3600.0;
  r.ramp = start_ramp(r);
  ALLOC_WAVE_FORCING(m);
  WaveDatasets wave(m);

  if (!wave.given(kWaveHeightDset)) {
    // No clock: step 1 of the other datasets, constant.
    const WaveLevel one = wave_level(m, 1);
    wave.read_level(1, one);
    one.time = r.timesec;
    copy_wave_level(m, 1, 2);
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
