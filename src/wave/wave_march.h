// The spectral march of a pass: the seaward boundary column, the column-by-column
// march with its limiters and step sizes, and the radiation-stress gradients.
#pragma once

#include "wave/radiation_stress.h"  // RSTRESS_GRADIENT, called after the march

namespace hov {

struct WaveModel;

// Sizes the march's spectral, per-row and solver members to a grid of ni x nj cells
// (rows and columns up to max(ni, nj), corners one more each way). Called at set-up.
void wave_solver_allocate(WaveModel& m, int ni, int nj);

// Fills the seaward column: espec = especold = spec(f, d) rowfac(j) for the bins in
// use, turned row by row by rowshift(j) bins when ibnd = 2; otherwise hsrow = hsin,
// rowth = thpk, m0rowold = (hsin/4)^2. dxstep := dxm(1). Reads spec, rowfac, rowshift,
// ibnd, nfw, jd1, jd2, njm, dxm, hsin, thpk.
void WAVE_BOUNDARY_INIT(WaveModel& m);

// Marches the wave solution across the step's grid; kdeep is the last column of the
// deep-water run from column 2 (1 when it was not searched), forwarded to every
// SOLVE_COLUMN. Writes the per-cell results (qwork, wperiod, wdirec, ibr, wsetup and
// the pass fields) and the spectral and per-row state; writes "Column " and the
// mean-height line per column (every tenth also to the diagnostics file) and, when a
// column solver failed, one summary line.
void WAVE_MARCH(WaveModel& m, int& kdeep);

// Size of the next march step from column icol: 1 once the march is locked (a dry or
// breaking interior cell in column icol locks it, setting isteplock), else 1 + the
// number of columns from icol + 2 on whose interior rows are all at least 25 m deep
// (before the first structure column), at most 10 with wind, with the strong-wind
// rules, never past nim, and never wider than 250 m unless one column is. Sets dxstep.
int march_step_size(WaveModel& m, int icol);

// Block cells of column icol (lblock = 1): a kind-2 cell of rows 5 .. njm - 4 with a dry
// cell above takes the spectrum of the row below, one with a dry cell below that of the
// row above, but never the empty spectrum of a dry or blocked row.
void march_block_cells(WaveModel& m, int icol);


}  // namespace hov
