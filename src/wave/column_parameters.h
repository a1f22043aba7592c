// Per-cell wave parameters of one march column: height with the breaking cap, peak
// frequency and period, peak and mean direction, sea and swell, first-pass values, the
// spectra of output and nest cells, and the mean-height line.
#pragma once

namespace hov {

struct WaveModel;

// Spectra of the output cells and nest points lying in march column ic:
// specsave(cell, f, d) = espec(j, f, d) / (dfreq(f) dth). Reads the cell lists, imod.
void save_cell_spectra(WaveModel& m, int ic);

// Derives the fields of column ic from the column spectrum: qwork, ibr, wperiod, wdirec,
// the first-pass fields (ipass 1), sea and swell (iwet < 0), and the row values hsrow,
// fprow, pkdir, rowth, hqprow, hsteady, hrun, hbrow (hrow, with wind). A wet cell whose
// rms height Hs/sqrt(2) reaches 1.01 times the breaker height is capped at sqrt(2) Hb
// and flagged (its spectrum scaled, m0row kept). Writes the line "Average wave height = "
// (or "Seaward wave height = " in pass 2). t0 is the period of the last frequency in
// use. Returns the row of the largest height, or 0 when the column has no wet row.
int column_wave_parameters(WaveModel& m, int ic, float t0);

}  // namespace hov
