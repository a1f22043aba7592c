// Pieces of the per-step outputs of the wave model (WAVE_STEP_OUTPUT is declared in
// wave_outputs.h).
#pragma once

#include <string>

namespace hov {

struct WaveModel;
struct WaveState;

// The step's field counts in the depth file's orientation: NI, NJ.
int wave_file_ni(const WaveState& w);
int wave_file_nj(const WaveState& w);

// The label of the total, swell, sea and set-up files and of "setup.dat": the steering
// cycle number ncycsw when it was taken from the ".sim" name (isteer 1) and the stamp
// is below 10000, else the stamp istamp.
long long wave_cycle_label(const WaveState& w);

// A direction as the field files and "selhts.out" write it: with iview 0 a value below
// -99.9 is written as -99.9 (the state keeps the value).
float wave_written_direction(const WaveState& w, float d);

// The final fields of the pass from the march's heights (the reflected wave, or the
// first pass of a two-pass step, combined in). Reads m.wave qwork, hsave, tsave, dsave,
// lbrefl, iview, ipass, nip1, njp1; writes wheight, wperiod, wdirec.
void wave_final_fields(WaveModel& m);

// Copies the middle row of each column into every row when the case is laterally
// uniform (no current, wind direction 0, no reflection, blocked or structure cells),
// from column 1 to the column before the first with nonuni2 set; column nim never.
// Writes m.wave wheight, wperiod, wdirec and ibr or wdiss, rsgx, rsgy.
void wave_lateral_fill(WaveModel& m);

}  // namespace hov
