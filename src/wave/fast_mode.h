// Fast mode for 35-bin spectra (option iprp -1): a window of 7 bins around a narrow
// swell, or all directions regrouped into 5 or 7 wider bins.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct WaveModel;

// Sums the 35 input bins of `spec` (frequencies 1..nfw) in groups of 35 / nn into bins
// 1..nn and scales every entry of the array by the old bin width over the new: (nn + 1) / 36,
// or nn / 35 with iview 1 (the bins then keep their energy).
void fast_mode_regroup(Array2<float>& spec, int nfw, int nn, int iview);

// The fast mode of a pass (ndir 35, iprpw -1), before the bin directions are computed:
// console "* FAST MODE SELECTED * " between two lines of stars; with the mean direction
// and spread of the per-bin energy sums (theta(d) = d dth - pi/2): a narrow swell (spread
// below 0.2) without wind (wspd below 0.1) keeps the window of 7 bins jd1..jd2 around
// bin k = int((mean + pi/2) / dth) (at least 1), scaled to carry all of hsin when it holds
// more than 0.01 m, ifast 1 and "New Bin Indices ="; otherwise the spectrum is regrouped
// into nn = 5 bins (7 with wind), jd2 := nn, dth := 180 / (nn + 1) degrees (180 / nn with
// iview 1), kmid := (nn + 1) / 2, ifast 2 and "New Total Direction Bins =".
// Reads m.wave spec, nfw, dfreq, dth, hsin, wspd, iview; writes spec, jd1, jd2, dth,
// kmid, ifast.
void wave_fast_mode(WaveModel& m);

}  // namespace hov
