// Grid orientation of a pass: which way the march looks across the wave grid.
//
// imod 0: the grid as read; 1: turned so that the lower-right corner is the origin;
// 2: turned by 180 degrees; 3: turned so that the upper-left corner is the origin.
// With 1 and 3 the turned grid has the column and row counts exchanged.
#pragma once

namespace hov {

struct WaveModel;
struct WaveState;
struct WaveCellIndex;

// The file-orientation cell (x, y) that cell (i, j) of a grid turned by imod takes;
// ni, nj are the counts of the turned grid:
//   imod 0: (i, j);  1: (nj + 1 - j, i);  2: (ni + 1 - i, nj + 1 - j);  3: (j, ni + 1 - i).
WaveCellIndex wave_file_cell(int imod, int ni, int nj, int i, int j);
// The inverse: the cell of the turned grid (counts ni, nj) that holds file cell (x, y).
WaveCellIndex wave_turned_cell(int imod, int ni, int nj, int x, int y);

// Views the per-cell fields of the step's orientation (depth, kinds, forcing, corner
// fields and the results of the march) as an n1 x n2 grid; the storage is kept.
void wave_step_views(WaveState& w, int n1, int n2);

// The counts ni, nj of the file orientation again (exchanged back after a pass with
// imod 1 or 3); imod and the fields keep the last pass's orientation, which the readers
// of the results undo.
void wave_file_counts(WaveState& w);
// The same, and imod := 0: the grid as read, before a new record.
void wave_unturn(WaveState& w);

// The orientation of a pass: chooses imod (pass 1 of a two-pass step 0, pass 2 the
// 180-degree turn, a single pass by the wind when it blows and iprp asks for it or the
// input is calm), turns the spectrum with it, lays the total depth dwt = depw + wlev,
// the widths dxm, dym and kcell = 1 out on the turned grid and cleans dwt up.
// Reads m.wave.ipass, iprpw, wspd, hsin, depw, dxa, dya, kmid, jd1, jd2, nfw, dth;
// writes imod, ni, nj (exchanged for 1 and 3), wdir, spec, hsin, thpk, iprpw, dwt,
// kcell, dxm, dym.
void wave_orientation(WaveModel& m);

}  // namespace hov
