// The column equations of one row segment and frequency bin: the steady wave-action
// balance with upwinding along the march, across rows and across direction bins,
// diffraction across rows, and forward reflection at the segment's end rows.
#pragma once

namespace hov {

struct Model;
struct ColumnWork;

// Assembles the equations of rows js..je of column i for frequency f (Hz), bin width df
// and bin index n into the equation store cw.eqs; N returns their number
// nd (je - js + 1), equation e = (j - js) nd + (d - jd1) + 1. Diffraction is off up to
// column icdeep. Reads the corner speeds ccor, cgcor, the corner depth and current,
// the cell depth and current, the kinds, the bins, dxstep, dym, akap, nonuni2, igrav,
// wspd, qwork of the column behind, the forward-reflection list, and cw's corner
// speeds ccor, cgcor and action wact (the inflow). Writes amat, jamat, brhs of
// equations 1..N.
void WAVE_SOURCES(Model& m, ColumnWork& cw, int i, int js, int je, int& N, float f, float df, int n, int icdeep);

// Face angle (degrees) of the first forward-reflection entry at march cell (i, j); 0
// when the cell is not listed.
float FWD_REFL_VALUE(const Model& m, int i, int j);
// Reflection coefficient of that entry; 0 when the cell is not listed.
float FWD_REFL_COEF(const Model& m, int i, int j);

}  // namespace hov
