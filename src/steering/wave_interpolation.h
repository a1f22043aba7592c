// The steering driver: the wave clock, the two wave levels and the wave forcing
// on the flow grid at every flow step.
#pragma once

namespace hov {

struct Model;
struct WaveCall;

// What the wave model is told of the run for a call of HOV_WAVE: the steering cycle
// ncycle and the start kind coldstart given, the sediment switch, whether the
// steering runs it (run mode 3), the ".sim" file, the steering interval, the model
// time and the run's reference time. Reads m.run, m.sed.lsediment, m.flow.reftime.
WaveCall wave_call(const Model& m, int ncycle, bool coldstart);

// Called by the flow step through its hook, once per (re)start of a step while the
// waves are on; acts only in run modes 3 and 4:
// 1. when timesec > tswave2, one wave step: run mode 3 steered_wave_step (one per
//    call, even when timesec still lies beyond tswave2; the run then warns once that
//    the wave time lags the flow time), run mode 4 dataset_wave_step (the dataset
//    steps around timesec, however many steps the clock passed);
// 2. wave_time_interpolation; 3. wave_forcing_step.
// Reads and writes m.steer, m.wave (through the wave run), m.flow (waves, us, vs).
void WAVEINTERPOL(Model& m);

// The wave step of run mode 3: the messages around it; ncycle + 1; level 1 := level 2
// with its time (tswave1 := tswave2); tide1 := TIDE_LEVEL(timesec); tswave2 += dtsteer;
// tide2 := TIDE_LEVEL(tswave2); FLOW_TO_WAVE; HOV_WAVE; GETWAVE (level 2); wetwav :=
// 0 with sediment transport. A wave time that went back (tswave2 < tswave1, a
// negative steering interval) stops the run with "Wave boundary input time series is
// wrong at " and ncycle.
void steered_wave_step(Model& m);

// The wave step of run mode 4: the two dataset steps around the clock timesec into
// the levels (WaveDatasets::levels_around: level 1 the last step before timesec,
// level 2 the first at or after it, ncycle its index, tswave1 and tswave2 their
// times; only the steps the levels need are read). After the last step both levels
// hold it, the end is reported once and nothing is read again. A dataset that cannot
// be read at a step stops the run.
void dataset_wave_step(Model& m);

}  // namespace hov
