#include "run/wave_start.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "platform/format.h"
#include "steering/flow_to_wave_coefficients.h"
#include "steering/roller.h"
#include "steering/steering_setup.h"
#include "steering/tide_level.h"
#include "steering/wave_datasets.h"
#include "steering/wave_forcing.h"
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
  HotStartWaves& hw = m.out.hotwaves;
  const int n = m.grid.ncells;
  const auto put = [n](const Array1<float>& from, Array1<float>& to) {
    for (int i = 1; i <= n; ++i) to(i) = from(i);
  };
  for (int k = 1; k <= 2; ++k) {
    const HotStartWaveLevel& l = k == 1 ? hw.level1 : hw.level2;
    put(l.waveh, k == 1 ? s.waveh1 : s.waveh2);
    put(l.wavet, k == 1 ? s.wavet1 : s.wavet2);
    put(l.wavestrx, k == 1 ? s.wavestrx1 : s.wavestrx2);
    put(l.wavestry, k == 1 ? s.wavestry1 : s.wavestry2);
    put(l.wunitx, k == 1 ? s.wunitx1 : s.wunitx2);
    put(l.wunity, k == 1 ? s.wunity1 : s.wunity2);
    put(l.wbrk, k == 1 ? s.wbrk1 : s.wbrk2);
    put(l.wavediss, k == 1 ? s.wavediss1 : s.wavediss2);
  }
  s.tswave1 = hw.tswave1;
  s.tswave2 = hw.tswave2;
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
  s.ncycle = m.out.hotwaves.ncycle;
  HOV_WAVE(m, {.ncycle = s.ncycle,
               .coldstart = false,
               .lsediment = m.sed.lsediment,
               .time = m.out.hotwaves.tswave2 / 3600.0,
               .continued = s.ncycle});
  STEER_SETUP(m);
  ROLLER_ALLOC(m);
  INTPCOEF_FLWAV(m);
  INTPCOEF_WAVFL(m);
  continued_wave_levels(m);
  m.io.say_both("Continuing the wave forcing of the hot start file: wave run " + std::to_string(s.ncycle) + " at " +
                fw::F(s.tswave2 / 3600.0, 0, 4) + " hrs");
  m.io.con.line("");
  m.io.con.line("*** Starting HOV-Flow Run ***");
  r.timehrs = r.timesec / 3600.0;
  r.ramp = start_ramp(r);
  TIDE_LEVEL(m, s.tswave2, s.tide2);
  s.tide1 = s.tide2;
  wave_time_interpolation(m);
  const float ramp = r.ramp;
  const float sqrtramp = std::sqrt(ramp);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    s.waveh(i) *= sqrtramp;
    s.wavestrx(i) *= ramp;
    s.wavestry(i) *= ramp;
    s.wavediss(i) *= ramp;
  }
}

void steering_start(Model& m) {
  if (m.out.hotwaves.levels) {
    steering_continue(m);
    return;
  }
  m.steer.ncycle += 1;
  HOV_WAVE(m, {.ncycle = m.steer.ncycle,
               .coldstart = m.out.coldstart,
               .lsediment = m.sed.lsediment,
               .time = m.run.timesec / 3600.0});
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
