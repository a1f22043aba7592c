// The wave model's single entry.
#pragma once

#include "wave/state.h"

namespace hov {

struct WaveModel;

// The constants of the wave model: gravw 9.806 m/s2, piw, halfpiw, twopiw, deg2radw.
void wave_constants(WaveState& w);

// The wave model. In run mode 1 it finds its files through the ".sim" file, sets up
// and runs every record of the spectrum file; in run mode 3 the first call
// (call.ncycle 1) sets up and runs one step, and each later call runs the next
// step on that set-up with the steering's depin, etain, uin, vin. The caller tells
// all the wave model reads of the run around it: the steering cycle, the flow run's
// start kind and its sediment switch (the wave data file of a steered run with a
// moving bed holds the depth too), the run mode, the ".sim" file, the steering
// interval, the model time and the reference time, the model time the run belongs
// to (the step's stamp in the wave data file) and, at a hot start that continues the
// wave runs of an earlier run, their number (call.continued: the call then only sets
// up, passing over their spectrum records, and the steps that follow count on from
// them); they are kept in m.wave.call.
// Reads call; reads and writes m.wave; writes the console (and the diagnostics file
// in run mode 3).
void HOV_WAVE(WaveModel& m, const WaveCall& call);

}  // namespace hov
