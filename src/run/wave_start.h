// The first wave forcing of a steered run: the wave run of run mode 3 and the
// first wave datasets of run mode 4, each giving the two wave forcing levels,
// their times and the current forcing at the start time.
#pragma once

namespace hov {

struct Model;

// Run mode 3: the first wave run (HOV_WAVE), the steering set-up (STEER_SETUP,
// ROLLER_ALLOC, INTPCOEF_FLWAV, INTPCOEF_WAVFL, GETWAVE, which leaves the wave
// results in the level-2 fields), the console lines "*** Finished HOV-Wave Run
// ***", an empty line and "*** Starting HOV-Flow Run ***", then
// wave_levels_after_first_run. Raises m.steer.ncycle. A hot start whose file held the
// wave state (m.out.hotwaves.levels; READ_HOTSTART read the levels and their times
// into the forcing) continues it instead: the wave model set up to continue, the
// steering set-up, the file's count of wave runs, cells wet since the last wave run,
// roller energy and wave-grid depths, and the current forcing the blend of the levels
// at the clock with the ramp. The forcing fields are allocated before (PRESTART).
void steering_start(Model& m);

// The levels after the first wave run: ramp = min(timehrs/rampdur, 1); both
// level times at the clock and both tide levels TIDE_LEVEL there; level 1 := level
// 2 in every cell; the current forcing from level 2 with the ramp (height x
// sqrt(ramp); forcing and dissipation x ramp; period, direction and breaking
// index as they are). Reads m.run (timesec, rampdur), writes m.run (timehrs,
// ramp), m.flow.waves and m.steer (tide1, tide2).
void wave_levels_after_first_run(Model& m);

// Run mode 4: the steering's arrays (ALLOC_WAVE_FORCING; the forcing fields exist
// since PRESTART allocated them) and the two steps of the wave datasets (grid file,
// paths of the wave dataset cards) around the clock, cold or hot start alike
// (WaveDatasets::levels_around): level 1 the last step before timesec, level 2 the
// first at or after it, at least steps 1 and 2; height, period, direction (read into
// the work array wavedir and turned into unit vectors in the flow grid's frame),
// dissipation and the radiation-stress forcing (a vector
// dataset). The dataset times are converted from their time units (hours in the
// files the system writes) to seconds. A start before the first step warns, naming
// the height dataset and its first time: the forcing holds the first step until
// then. Datasets of one step, or a start after the last, give both levels that step
// (constant forcing; after the last the end is reported). A dataset whose card is
// not given is not read (its fields stay at their start values; without a height
// dataset the forcing is step 1 of the others, constant). A dataset that cannot be
// read stops the run naming file, path and step. The current fields take the blend
// of the levels at the clock with the ramp, waveangle in radians.
// Reads m.run (gridfile, timesec, rampdur), m.steer.wvdsetpath, m.grid.anglefl;
// writes m.run (timehrs, ramp), m.flow.waves (tswave1, tswave2, fields) and
// m.steer (ncycle, wavedir, wvdsettimes, wvdsetend).
void wave_dataset_start(Model& m);

}  // namespace hov
