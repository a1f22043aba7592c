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
// wave_levels_after_first_run. Raises m.steer.ncycle.
void steering_start(Model& m);

// The levels after the first wave run: ramp = min(timehrs/rampdur, 1); both
// level times at the clock and both tide levels TIDE_LEVEL there; level 1 := level
// 2 in every cell; the current forcing from level 2 with the ramp (height x
// sqrt(ramp); forcing and dissipation x ramp; period, direction and breaking
// index as they are). Reads m.run (timesec, rampdur), writes m.run (timehrs,
// ramp), m.flow.waves and m.steer (tide1, tide2).
void wave_levels_after_first_run(Model& m);

// Run mode 4: creates the wave forcing fields (ALLOC_WAVE_FORCING) and reads
// time step ncycle of the wave datasets (grid file, paths of the wave dataset
// cards) as level 1 and the next step as level 2: height, period, direction
// (read into the work array wavedir and turned into unit vectors in the flow
// grid's frame), dissipation and the radiation-stress forcing (a vector
// dataset). The dataset times are converted from their time units (hours in the
// files the system writes) to seconds; level 2 takes the height dataset's time.
// A dataset whose card is not given is not read (its fields stay at their start
// values). A dataset of level 1 that cannot be read stops the run naming file and
// path; when the height has no further step (or no card), level 2 is a copy of
// level 1 (constant forcing, and the driver reads no further step); when it has, a
// level-2 dataset that cannot be read stops the run as well. The current fields
// take level 1 with the ramp, waveangle in radians.
// Reads m.run (gridfile, timesec, rampdur), m.steer.wvdsetpath, m.grid.anglefl;
// writes m.run (timehrs, ramp), m.flow.waves (tswave1, tswave2, fields) and
// m.steer (ncycle, wavedir, wvdsetend).
void wave_dataset_start(Model& m);

}  // namespace hov
