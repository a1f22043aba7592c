// Radiation stresses of the wave march: the stresses of each march column, the energy
// flux or the energy-limit dissipation of a column, and the stress gradients (the wave
// forcing rsgx, rsgy that the steering hands to the flow model).
#pragma once

namespace hov {

struct WaveModel;

// Sizes sxx .. dsyydy, eflx, efly and the two work fields to ni x nj (0), crunup to
// max(ni, nj) rows (1.0). Called at set-up by wave_solver_allocate.
void rstress_allocate(WaveModel& m, int ni, int nj);

// Column i's stresses, rows 2 .. njm - 1 (rows with dwt < 0.001: 0), summed over the bins
// in use with k = wnum(j, f, d) > 1e-10, t = 2 k h, n = (t / sinh(min(t, 10)) + 1) / 2:
//   Sxx = g sum E ((cos^2 + 1) n - 1/2), Syy = g sum E ((sin^2 + 1) n - 1/2), Sxy = g sum E n sin cos;
// set in the forward march, added (Sxy subtracted) in the backward sweep (ibackpass 1);
// then rows 1 and njm copy rows 2 and njm - 1. Reads espec, wnum, dwt, cosd, sind, bins,
// ibackpass; writes sxx, syy, sxy of column i.
void RSTRESS_COLUMN(WaveModel& m, int i);

// Column i's energy flux E cg (g times) along (eflx) and across (efly) the march, rows
// 2 .. njm - 1 (0 where dwt < 0.001), set on a single or first pass and added on the second;
// rows 1 and njm copy their neighbours. Reads espec, wnum, dwt, freqw, cosd, sind, ipass.
void COLUMN_ENERGY_FLUX(WaveModel& m, int i);

// Column i's energy-limit dissipation (ibk 3): where Hs = qwork exceeds
// Hmax = min(0.64 h, 0.2 pi tanh(kh)/k) (k of the peak frequency in the row's mean
// direction), wdiss = g (Hmax^2 - H^2) cg / 16 / path, path the cell's width along the
// row's direction; rows 1 and njm copy their neighbours. Reads qwork, wperiod, wnum, rowth,
// dwt, dxm, dym, kfpk; writes wdiss of column i.
void BREAK_LIMIT_COLUMN(WaveModel& m, int i);

// The wave forcing of the pass: F = -(dSxx/dx + dSxy/dy, dSxy/dx + dSyy/dy) on the march's
// widths (centred inside, second-order one-sided at the edges; on two columns or rows the
// difference over the mean width, on one 0), 0 in cells shallower than 0.01 m, limited to
// 0.0005 |diagonal| / count next to dry side (else diagonal) neighbours. Pass 1 leaves it
// turned by 180 degrees and negated for pass 2, which adds its own. Reads sxx, sxy, syy,
// dwt, dxm, dym, nim, njm, nip1, njp1, ipass; writes dsxxdx .. dsyydy, rsgx, rsgy.
void RSTRESS_GRADIENT(WaveModel& m);

}  // namespace hov
