// Spectra and summaries at the output cells ("spec.out", "selhts.out") and the nest
// output ("nest.out", "nst.dat") of a wave step.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct WaveModel;
struct WaveState;

// The spectrum row of saved cell c at input frequency f, on the input's ndir direction
// bins (resampled from the step's bins when they were regrouped, ifast >= 2): zeros
// below the first computed frequency, linear between computed frequencies, a taper to
// zero at the last input frequency above the computed range. Writes row(1..ndir).
void wave_cell_spectrum_row(const WaveState& w, int c, float f, Array1<float>& row);

// The mean discharge Q of the summary at step cell (i, j) (file cell fi, fj): 0 unless
// dwt > 0.001 and a current is on or the cell is a run-up or mound cell; else the mean
// over the cells max(1, i - 14)..i of row j with dwt >= 0.01 of dwt |u| (current on) or
// c g^0.55 H^1.45 T^0.1 (c 2.2 breaking, 0.18 otherwise); 0 when no cell qualifies.
float wave_mean_discharge(const WaveState& w, int i, int j, int fi, int fj);

// The records of the output cells (kout > 0, ixmdf not 2) and of the nest points.
// Reads m.wave; writes obsout, selhtsout, nestout, nstout.
void wave_cell_spectra_output(WaveModel& m);

}  // namespace hov
