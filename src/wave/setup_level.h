// Wave set-up and the step's water-level field, and the pass exchange file "setup.dat".
#pragma once

namespace hov {

struct WaveModel;

// The water-level field wlevel of the pass: wsetup + H/2 + wlev (wlev left out with
// irunup 2); with set-up (irs >= 2) the shallow start, run-up limiter and dry test
// against the depths read again from the depth file, and in a two-pass step the
// exchange through "setup.dat" (pass 1 writes, pass 2 keeps the larger of the two
// passes and takes pass 1's label into istamp). Reads m.wave wheight, dwt, kcell, hsin,
// wlev, irs, irunup, ipass, ixmdf, imod, names.depfile and the structure, run-up and
// mound lists; writes wlevel, wsetup, dwt, depcopy, xchg, ibr and istamp (pass 2), the
// set-up field file's label.
void wave_setup_level(WaveModel& m);

}  // namespace hov
