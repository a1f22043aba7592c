// Frequency regrouping of the step spectrum before the march.
#pragma once

namespace hov {

struct WaveModel;

// Seeds an empty spectrum, finds the peak of the one-dimensional spectrum e1d, folds
// weak tails (at most 5 % of the peak) into the peak bin when there is no wind, merges
// 18 or more bins three by three around the peak, adds the wind's tail bin (and, at
// 25 m/s or more, a low bin), recomputes the widths dfreq and turns the spectrum into
// bin energies spec(k, d) := dth spec(k, d) dfreq(k), with hsin = 4 sqrt(sum). Each
// change is reported on the console. wdir leaves in radians; a peak frequency fpk of 0
// (or below) becomes the peak bin's frequency.
// Reads and writes m.wave.spec, freqw, dfreq, nfw, e1d, hsin, fpk, wdir, wspd (read);
// calls the wind-sea spreading and spectrum.
void wave_frequency_regroup(WaveModel& m);

}  // namespace hov
