// The special cells of the march: transmission through breakwater cells, the wave set-up
// with its shoreline rules, run-up and flooding at run-up cells, and the raised depths over
// and behind bottom mounds. List cells are in the depth file's orientation and lie in the
// march column and row that wave_turned_cell(imod, nim, njm, I, J) gives.
#pragma once

namespace hov {

struct WaveModel;

// Breakwater cells of column ic, before its heights: the row's energy divided by D, with
// kind 3 (and 1..5) D = 1 + X^2, X = k w sinh(min(kh, 10)) / cosh(min(k |h - vs|, 10))
// (k of the peak frequency in the row's direction, w the cell's width along the file's x
// axis), kinds 6 and 7 D = 1/Kt^2, Kt = clamp(0.64 (Hp/w)^0.31 + 0.4 max(0, ws)/(Hp + 0.01),
// 0.01, 0.99), or 1.25 R^2 (kind 6, R > 0.9) and 1.5 R^2 (kind 7, R > 1.01) with
// R = 4 sqrt(m0)/(Hp + 0.01); Hp the previous column's height (hsin in column 1).
// Reads stranslist, wnum, dwt, qwork, rowth, kfpk, dxm, dym; writes m0row, espec.
void march_structure_cells(WaveModel& m, int ic);

// Set-up (irs >= 2, 2 <= ic < nim) after the column's stresses: per wet row
// s = clamp(F/(g h), -0.001, 0.001), F = Sxx(ic) - Sxx(ic-1) + dx/2 (Sxy(j+1) - Sxy(j-1))/dy,
// wsetup = wsetup(ic-1) - s (breaking: max(0, wsetup(ic-1) + (h(ic-1) - h)/5)), at most
// 0.01 m deeper than 2 m; the dry-neighbour rules (0.085 (H(ic-1) + H) ahead of a dry cell)
// and the three-row smoothing; then the run-up cells ahead (flooding, the run-up height) and
// the last column's copies. Reads and writes wsetup, dwt, dwtn, kcell, qwork, m0row, espec,
// crunup; reads sxx, sxy, ibr, hsteady, hrun, hqprow, runuplist, wlev, tpk, dmax.
void march_setup_runup(WaveModel& m, int ic);

// Bottom-mound cells ahead of column ic (every column): a dry crest carries 0.89 H (kind 4)
// or 0.73 H (kind 5) over the set-up and crest level, a wet one is raised by a min(1, a/d)
// (a = H/2), the corners follow and the dry cells behind take 0.38 H or 0.27 H. Reads
// moundlist, bmsub, bmflag, qwork, wsetup; writes dwt, dwtn.
void march_mound_cells(WaveModel& m, int ic);

}  // namespace hov
