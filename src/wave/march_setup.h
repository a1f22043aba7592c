// The values the march of a pass starts from.
#pragma once

namespace hov {

struct WaveModel;

// hfac = 4; hrow = hsin in every row; the completion lines; wsetup cleared (and viewed
// on the turned grid, where the march integrates the set-up); tpk = 1 / fpk, the line
// "TS(=TP/1.05)" with TS = tpk / 1.05 and wl0 = 1.56 TS^2; the current's slope
// adjustment; kfpk, the frequency bin nearest fpk (1 when none lies within 1 Hz);
// nim = nip1 - 1, njm = njp1 - 1; lfrefl, lbrefl from iark, iarkr; rowth = thpk.
// Reads m.wave.hsin, fpk, freqw, nfw, nip1, njp1, thpk, ipass, lwavspc, iark, iarkr;
// writes the march set-up members.
void wave_march_setup(WaveModel& m);

}  // namespace hov
