// Backward reflection of a march: the incident spectra saved at the backward-reflection
// cells during the forward march, and the sweep that sends the reflected waves back.
#pragma once

namespace hov {

struct WaveModel;

// At the start of a march with backward reflection (lbrefl 1 and listed cells): sizes
// and clears the incident spectra (specinc) of the listed cells and keeps the cell kinds
// as the march starts (kcellmarch). Reads lbrefl, nbrc, kcell; writes specinc, kcellmarch.
void backward_sweep_prepare(WaveModel& m);

// Forward march, column ic (after its per-cell values): every backward-reflection cell of
// the column keeps the spectrum of its row, specinc(k, f, d) = espec(j, f, d) for the bins
// in use. Nothing without backward reflection. Reads lbrefl, nbrc, ijbr, espec, nfw, jd1,
// jd2; writes specinc.
void save_incident_spectra(WaveModel& m, int ic);

// Bin shift of the reflection at a wall of angle a (degrees) with bins of dth radians:
// the nearest whole number of bins to x/dth, x = 2 a pi/180.
int reflection_bin_shift(float angle_deg, float dth);

// The backward-reflection sweep after the forward march (lbrefl 1, listed cells): the
// grid is mirrored along the march (i' = nim + 1 - i: widths, depths, corner depths,
// currents with u changing sign, re-coded kinds, the forward list), breaking is switched
// off, and the reflected spectra, Kr^2 times the incident spectrum turned by the wall's
// bin shift, are started at the reflecting cells and marched back column by column with
// the column solve. Per backward column ic (forward column P = nim + 1 - ic) each row's
// energy is capped at (h^2 - H^2)/16 with the depth h and forward height H = qwork of the
// cell solved; then hsave(P, j) = 4 sqrt(m0row), tsave(P, j) = 1/fprow, dsave(P, j) the
// mean direction mirrored back (180 - q, or -180 - q for q < 0, degrees), and with irs >= 1
// the stresses of the reflected waves are added (Sxy subtracted) on the cell's own depth.
// Everything mirrored is restored at the end; inobrk stays 1. kdeep is handed to the
// column solve. Writes espec, especold, m0row, hsave, tsave, dsave, sxx, syy, sxy and the
// console lines of the sweep.
void backward_reflection_sweep(WaveModel& m, int kdeep);

}  // namespace hov
