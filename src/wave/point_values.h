// Wave values at the regular point set of "simgrid.dat", appended to "wave.pts".
#pragma once

namespace hov {

struct WaveModel;
struct WaveState;

// Height, period and direction (world frame) at grid-frame position (x, y), m from the
// grid's origin corner, interpolated bilinearly between the four cell centres around it
// (dry corners, H < 0.001 and T < 1.01, weigh nothing); 0, 1.0, 0 when the corners
// weigh 0.01 or less or the point lies outside the centres. Reads m.wave xcen, ycen,
// wheight, wperiod, wdirec, azimuth, nim, njm.
struct WavePointValue {
  float h = 0.0f, t = 1.0f, d = 0.0f;
};
WavePointValue wave_point_value(const WaveState& w, float x, float y);

// Steps with imod 0: the column and row centres xcen, ycen; when "simgrid.dat" is
// readable and the pass is not pass 1 of a two-pass step, the step label (I8, widened
// for a longer stamp) and one record per point (p outer, q inner) to "wave.pts"
// (2F12.3, F7.2, 2F7.1). Reads m.wave; writes xcen, ycen, ptsout.
void wave_point_values(WaveModel& m);

}  // namespace hov
