// The wave model's single entry.
#pragma once

namespace hov {

struct Model;
struct WaveState;

// The constants of the wave model: gravw 9.806 m/s2, piw, halfpiw, twopiw, deg2radw.
void wave_constants(WaveState& w);

// The wave model. In run mode 1 it finds its files through the ".sim" file, sets up
// and runs every record of the spectrum file; in run mode 3 the first call
// (m.steer.ncycle 1) sets up and runs one step, and each later call runs the next
// step on that set-up with the steering's depin, etain, uin, vin.
// Reads m.run (irunmode, simdir, wavsimfile, dtsteer, timesec), m.steer.ncycle,
// m.out.coldstart; reads and writes m.wave; writes the console (and the diagnostics
// file in run mode 3). lsediment is the caller's sediment switch (the wave data file
// of a steered run with a moving bed holds the depth too).
void HOV_WAVE(Model& m, bool lsediment);

}  // namespace hov
