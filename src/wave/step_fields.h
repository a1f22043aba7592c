// The per-step forcing fields of a pass, laid out on the pass's turned grid: bottom
// friction and mud, the cell and corner currents with their adjustments, and the wind.
//
// Field files are given in the file orientation, top row first; a value of file cell
// (x, y) lands in the turned cell that holds it (grid_orientation.h), and vector fields
// turn their components with the grid: imod 0 (u, v), 1 (v, -u), 2 (-u, -v), 3 (-v, u).
// Pass 2 of a two-pass step reads nothing: it sees the first pass's current and wind
// turned by 180 degrees with both components negated, as a read in orientation 2 gives.
#pragma once

namespace hov {

struct WaveModel;

// Bottom friction and mud of the pass. Friction from the friction file when ibf != 0 and
// lfric (opened at record 1 at every pass; an unreadable record closes it, writes
// " *** Error reading friction field data ***" and falls back), else the constant bf
// ("Use friction coef=", and ibf 1 -> 3 when hsin bf > 0.05). Then, per cell,
// fricw = max(fricw, 0.001) and, with ibf >= 3, fricw = fricw^2 / max(dwt, 0.3)^0.333333;
// fmax = the largest value. The mud field (lmud and imud 0) from the mud file; an
// unreadable record stops the run naming file and record.
// Reads m.wave.ibf, bf, lfric, lmud, imud, hsin, dwt, imod, ni, nj, names; writes fricw,
// mudw, fmax, ibf.
void wave_friction_mud(WaveModel& m);

// The cell current of the pass. Run mode 3: uin, vin (a value below -900 is 0), turned.
// Otherwise, with icur >= 1, one field of the current file per step (the file stays open
// while icur is 1; with icur 2 or 3 every step opens it at record 1 and closes it; after
// the last field icur becomes 3), checked against the grid (" current field size does
// not match depth grid size" stops), then the lateral-edge copy of the across-current
// and, with hsin >= 0.002, imod 0 and fmax >= 0.01, ucur = -|vcur| where |vcur| > |ucur|.
// Reads m.wave.call.steered, m.wave.uin, vin, icur, itms, ipass, imod, ni, nj, dwt, hsin, fmax;
// writes ucur, vcur, icur, ncx, ncy, curin.
void wave_current_field(WaveModel& m);

// Currents at the cell corners (run mode 3, or icur >= 1): each corner (i, j),
// i = 1..ni+1, j = 1..nj+1, takes the mean of those of the cells (i-1, j-1), (i, j-1),
// (i-1, j), (i, j) that lie in the grid. Reads ucur, vcur; writes ucurn, vcurn.
void wave_corner_current(WaveModel& m);

// Slope adjustment of the current (hsin >= 0.001, imod 0, icur >= 1, fmax < 0.005):
// with Q = hsin fpk^2 and s = max(0.02, (dwt(i, j) - dwt(i+1, j)) / dxm(i)), cells
// i = 1..ni-1 with Q / s^2 < 20 and |vcur| > |ucur| get ucur = -|vcur|, ucurn = -|vcurn|.
// Reads hsin, fpk, imod, icur, fmax, dwt, dxm; writes ucur, ucurn.
void wave_current_slope(WaveModel& m);

// The wind field of the pass (iwindf 1; otherwise the wind file is closed): at the first
// step after the set-up (itms 1) the ncycwind records of earlier cycles are passed over,
// then the step's index record ("Wind Index =") and field are read, turned. A wspd of
// exactly 1.0 becomes (1 + the sum of the cell speeds) / (2 ni nj); "max wind (m/sec)="
// the largest speed. An unreadable record stops the run naming file and record.
// Reads m.wave.iwindf, windin, ipass, itms, ncycwind, imod, ni, nj, wspd; writes uwnd,
// vwnd, wspd.
void wave_wind_field(WaveModel& m);

}  // namespace hov
