#include "steering/wave_interpolation.h"

#include "core/wave_levels.h"
#include "model.h"
#include "steering/flow_to_wave.h"
#include "steering/lateral_shadow.h"
#include "steering/tide_level.h"
#include "steering/wave_datasets.h"
#include "steering/wave_forcing.h"
#include "steering/wave_to_flow.h"
#include "wave/wave_model.h"

namespace hov {

namespace {

// Lines to the console and then the diagnostics file, each exactly as given.
void both(Model& m, std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) m.io.con.line(l);
  m.io.diag.append(lines);
}

// One wave run per call: when the flow time still lies beyond the new wave time the
// wave forcing lags the flow, which the run says once.
void warn_if_lagging(Model& m) {
  SteeringState& s = m.steer;
  if (s.lagwarned || !(m.run.timesec > wave_level(m, 2).time)) return;
  s.lagwarned = true;
  m.io.say_both(
      "WARNING: The flow time step is longer than the steering interval: one wave run is made per flow "
      "step, so the wave forcing lags the flow time");
}

}  // namespace

WaveCall wave_call(const Model& m, int ncycle, bool coldstart) {
  const RunState& r = m.run;
  return {.ncycle = ncycle,
          .coldstart = coldstart,
          .lsediment = m.sed.lsediment,
          .steered = r.irunmode == RunMode::flow_with_waves,
          .simdir = r.simdir,
          .wavsimfile = r.wavsimfile,
          .dtsteer = r.dtsteer,
          .timesec = r.timesec,
          .reftime = m.flow.reftime};
}

void steered_wave_step(Model& m) {
  SteeringState& s = m.steer;
  const RunState& r = m.run;
  m.io.con.line("");
  m.io.con.line("*** HOV-Flow run succesful ***");
  m.io.diag.append({"", "*** HOV-Flow run succesful ***"});
  s.ncycle += 1;
  copy_wave_level(m, 2, 1);
  TIDE_LEVEL(m, r.timesec, s.tide1);
  const WaveLevel next = wave_level(m, 2);
  next.time = next.time + static_cast<double>(r.dtsteer);
  TIDE_LEVEL(m, next.time, s.tide2);
  FLOW_TO_WAVE(m);
  both(m, {"*** Starting HOV-Wave run ***", ""});
  // A later cycle: the start kind is the one the first call was told.
  WaveModel wave{m.wave, m.io};
  WaveCall call = wave_call(m, s.ncycle, m.wave.call.coldstart);
  call.time = next.time / 3600.0;
  HOV_WAVE(wave, call);
  both(m, {"", "*** HOV-Wave run succesful ***", ""});
  GETWAVE(m);
  check_lateral_shadow(m);
  if (m.sed.lsediment) s.wetwav.fill(0.0f);
  both(m, {"", "*** Starting HOV-Flow Run ***"});
  if (next.time < wave_level(m, 1).time) {
    const std::string line = "Wave boundary input time series is wrong at " + std::to_string(s.ncycle);
    m.io.con.say(line);
    m.io.diag.append({" " + line, ""});
    throw RunStop(line);
  }
}

void dataset_wave_step(Model& m) {
  SteeringState& s = m.steer;
  // Without a height dataset (the start-up then made the forcing constant) nothing is read.
  if (s.wvdsetend || s.wvdsetpath[kWaveHeightDset].empty()) return;
  WaveDatasets(m).levels_around(m.run.timesec);
}

void WAVEINTERPOL(Model& m) {
  const RunMode mode = m.run.irunmode;
  if (mode != RunMode::flow_with_waves && mode != RunMode::flow_with_wave_datasets) return;
  if (m.run.timesec > wave_level(m, 2).time) {
    if (mode == RunMode::flow_with_waves) {
      steered_wave_step(m);
      warn_if_lagging(m);
    } else {
      dataset_wave_step(m);
    }
  }
  wave_time_interpolation(m);
  wave_forcing_step(m);
}

}  // namespace hov
