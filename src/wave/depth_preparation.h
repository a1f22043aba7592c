// Structure cells and the depth preparation of a pass.
#pragma once

namespace hov {

struct WaveModel;

// On the step's turned grid: nip1, njp1; the first structure column (icstr = that
// column - 1, 9999 without structures); the bottom-mound cells' submergence bmsub,
// their flags bmflag and their total depth max(bmsub, 0.01); the uniformity flags
// nonuni2, nonuni3; the corner depths dwtn and the column minima dcolmin.
// Reads m.wave.imod, ni, nj, wlev, wsetup (file orientation), dxm, the run-up,
// breakwater and mound lists; writes nip1, njp1, icstr, bmsub, bmflag, dwt (mound
// cells), nonuni2, nonuni3, dwtn, dcolmin.
void wave_depth_preparation(WaveModel& m);

}  // namespace hov
