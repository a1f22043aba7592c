// The wind sea of a record that carries wind: its directional spreading about the wind
// and, for calm input, a wind-sea spectrum of fixed shape. Both run inside the frequency
// regrouping of a pass (wdir already in radians).
#pragma once

namespace hov {

struct WaveModel;

// Spreading (wspd >= 0.1 m/s): omwind = min(2 pi, 0.9 g / wspd); for the bins d = jd1..jd2
// within 90 degrees of the wind (|angd(d) - wdir| < pi/2) wspread(d) = 0.0016 g/pi cos^40;
// the other bins keep their weight. Reads m.wave.wspd, wdir, angd, jd1, jd2, gravw;
// writes omwind, wspread.
void wave_wind_spreading(WaveModel& m);

// Wind-sea spectrum for calm input (wspd >= 0.1, hsin < 0.05, after the spreading): with
// fcut = min(3 omwind / (2 pi), 0.33), df the spacing of the two highest bins and, per
// frequency, x = min((fcut/f)^4, 10), D = e^(0.74 x) (2 pi f)^5 / (dth df):
// spec(k, d) = 2000 g wspread(d) / D for the bins facing the wind; the rest keep their
// values. Needs nfw >= 2 (with one frequency nothing is written). Reads m.wave.omwind,
// wspread, freqw, nfw, dth, angd, wdir, jd1, jd2; writes spec.
void wave_wind_sea(WaveModel& m);

}  // namespace hov
