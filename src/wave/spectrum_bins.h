// Direction and frequency bins of a pass, the input height and the calm test.
#pragma once

namespace hov {

struct WaveModel;
struct WaveState;

// Frequency bin widths of the frequencies in use: dfreq(k) = (freqw(k+1) - freqw(k-1)) / 2,
// the end bins copying their neighbour (one frequency: width 0). Writes w.dfreq(1..nfw).
void wave_bin_widths(WaveState& w);

// Input height 4 sqrt(dth S), S = sum over direction bins d1..d2 and frequencies
// 1..nfw of spec(f, d) dfreq(f).
float wave_input_height(const WaveState& w, int d1, int d2);

// The bins of a pass, in order: bin width dth, wind direction within +-270 degrees,
// frequency widths, input height hsin, calm-input frequencies (wind sea from 0.1 Hz),
// the wind floor, the fast mode, bin directions angd, cosd, sind, the seed of an empty
// spectrum; then (not in the second pass of a two-pass step) the nested spectra, the
// peak direction thpk, the height cap hbmax, the report "Original 4*sqrt(E) :" and the
// calm test. A calm pass gets its result fields (qwork 0.01, wperiod 1, ...) here and
// skips the march: the result is false. With `from_calm_input` (a second pass without
// "wave.spc") the pass starts at the calm-input step with the bins of the first pass.
// Reads m.wave spectrum, options, hbmax, hcalm, depw, wlev; writes the bins, hsin, fpk,
// wspd, thpk, omwind, and for a calm pass nim, njm, dwt and the result fields.
bool wave_spectrum_bins(WaveModel& m, bool from_calm_input = false);

}  // namespace hov
