// The column equations of one row segment and frequency bin: the steady wave-action
// balance with upwinding along the march, across rows and across direction bins,
// diffraction across rows, and forward reflection at the segment's end rows.
#pragma once

namespace hov {

struct WaveModel;
struct ColumnWork;

// Assembles the equations of rows js..je of column i for frequency f (Hz), bin width df
// and bin index n into the equation store cw.eqs; N returns their number
// nd (je - js + 1), equation e = (j - js) nd + (d - jd1) + 1. Diffraction is off up to
// column icdeep. Reads the corner speeds ccor, cgcor, the corner depth and current,
// the cell depth and current, the kinds, the bins, dxstep, dym, akap, nonuni2, igrav,
// wspd, qwork of the column behind, the forward-reflection list, and cw's corner
// speeds ccor, cgcor and action wact (the inflow). Writes amat, jamat, brhs of
// equations 1..N.
void WAVE_SOURCES(WaveModel& m, ColumnWork& cw, int i, int js, int je, int& N, float f, float df, int n, int icdeep);

// WAVE_SOURCES for the rows j0..j1 of the segment js..je alone (the equations of those
// rows, numbered within the segment): rows are assembled independently of each other,
// so the rows of a segment can be shared by threads.
void wave_sources_rows(WaveModel& m, ColumnWork& cw, int i, int js, int je, int j0, int j1, float f, float df, int n,
                       int icdeep);

// Constants of one call of the source terms (frequency f, bin width df, column i).
struct SourceConstants {
  float sig = 0.0f, k1 = 0.0f, k2 = 0.0f, bf = 0.0f, aw = 0.0f, cw = 0.0f, ramp = 0.0f, av = 1.0f, pm = 0.0f,
        jm = 10.0f, w0 = 0.0f, th0 = 0.0f;
};

// The call's constants for frequency f (Hz), bin width df, column i: reads dth, dxm,
// wspd, wdir, ifast, ndir, jd2, omwind, hsin.
SourceConstants source_constants(const WaveModel& m, int i, float f, float df);

// Values of row j that every direction bin's sources share.
struct SourceRow {
  float wind = 0.0f, thw = 0.0f;  // wind speed and direction of the row
  float scale = 0.0f;             // wind input scale
  bool nl = false;                // nonlinear terms on
  float q2 = 0.0f, q3 = 0.0f;
  float fm0 = 0.0f;               // mud factor
  float hh = 0.01f;               // previous height over the root of the depth
  float db = 0.0f;                // breaking loss rate
};

// Row j's values (h its depth): reads wperiod and qwork of column i - 1, tpk, dmax1,
// iwindf and the wind field, nonln, hsin, mudw, rowdb.
SourceRow source_row(const WaveModel& m, const SourceConstants& k, int i, int j, float h);

// Wave numbers, speeds at the bin edges and the south face of one direction bin.
struct SourceBin {
  float cs = 0.0f, cgs = 0.0f;  // phase speed and group velocity on the south face
  float kbar = 0.0f;            // mean wave number of the bin edges
  float nr = 0.0f;              // (cg- + cg+)/(c- + c+)
};

// Source sum S(j, d) of row j, direction bin d, frequency bin n (loss adds, input
// subtracts). Reads angd, hrow, pkdir, dwt, wspread, fricw, kcell, tpk, the options and
// especold (the column behind); raises cw.wact(j, d) to the wind-sea level.
float source_sum(const WaveModel& m, const SourceConstants& k, const SourceRow& r, const SourceBin& b, ColumnWork& cw,
                 int i, int j, int d, int n, float h);

// Face angle (degrees) of the first forward-reflection entry at march cell (i, j); 0
// when the cell is not listed.
float FWD_REFL_VALUE(const WaveModel& m, int i, int j);
// Reflection coefficient of that entry; 0 when the cell is not listed.
float FWD_REFL_COEF(const WaveModel& m, int i, int j);

}  // namespace hov
