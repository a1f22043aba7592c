// Forward- and backward-reflection cell lists of a pass.
#pragma once

namespace hov {

struct WaveModel;

// Rebuilds both reflection lists from the cell kinds of the pass (turned grid, ni x nj),
// on the main thread, at every pass whatever the options say.
//
// Forward list (rows 2..nj-1, columns 2..ni-1, row by row): every cell of kind 4 or 5
// with its face angle (degrees; 0, +-30 or +-45 from the kinds of its neighbours, "land"
// being kind 4 or more) and its coefficient (ark; with iark >= 2 the field frfl of the
// cell, or ark where the field exceeds 1). Backward list (rows 1..nj, columns 2..ni-1):
// every cell of non-zero kind whose neighbour ahead (i + 1, j) is dry (kind 0), with its
// angle and coefficient (arkr, brfl) likewise. At most 10000 (5000) entries are stored;
// one more cell sets the count to 10001 (5001), the overflow mark, and ends the list.
// With iark (iarkr) >= 1 the count is reported and an overflow stops the run.
// The coefficient fields are in the file's orientation and are read at the file cell of
// each turned cell.
// Reads m.wave.kcell, ni, nj, imod, iark, iarkr, ark, arkr, frfl, brfl; writes nfrc,
// ijfr, angfr, cfr, nbrc, ijbr, angbr, cbr.
void wave_reflection_cells(WaveModel& m);

}  // namespace hov
