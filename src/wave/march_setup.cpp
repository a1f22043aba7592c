/*
 * Gives the wave state its starting values for one march from the incident height, the peak
 * frequency and the turned grid, reporting progress on the console.
 */
#include "wave/march_setup.h"

#include <cmath>

#include "platform/io.h"
#include "wave/state.h"
#include "wave/step_fields.h"
#include "wave/wave_messages.h"

namespace hov {

void wave_march_setup(WaveModel& m) {
  WaveState& w = m.wave;
  w.hfac = 4.0f;
  w.hrow.fill(w.hsin);
  m.io.con.line(" ");
  if (w.ipass <= 1 || w.lwavspc == 1) {
    m.io.con.line(" *** Completion of Reading Spectrum ***");
    m.io.con.line(" ");
  }
  w.wsetup.fill(0.0f);
  w.wsetup.reshape(w.ni, w.nj);

  // Peak period and the deep-water length of the reduced period: wl0 = 1.56 (tpk/1.05)^2.
  w.tpk = 1.0f / w.fpk;
  // An fpk of 0.2 Hz gives tpk = 5 s, ts = 4.76 s and wl0 = 35.4 m.
  const float ts = w.tpk / 1.05f;
  m.io.con.line(" TS(=TP/1.05) " + free_num(ts));
  w.wl0 = 1.56f * ts * ts;

  wave_current_slope(m);

  w.kfpk = 1;
  float best = 1.0f;
  for (int k = 1; k <= w.nfw; ++k) {
    const float diff = std::fabs(w.freqw(k) - w.fpk);
    // The strict comparison keeps the lower bin when two are equally near.
    if (diff < best) {
      best = diff;
      w.kfpk = k;
    }
  }
  w.nim = w.nip1 - 1;
  w.njm = w.njp1 - 1;
  w.lfrefl = w.iark >= 1 ? 1 : 0;
  w.lbrefl = w.iarkr >= 1 ? 1 : 0;
  for (int j = 1; j <= w.njm; ++j) w.rowth(j) = w.thpk;
}

}  // namespace hov
