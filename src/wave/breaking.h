// Depth-limited breaking of the column equations: five formulas chosen by the
// breaking option, evaluated once per row of a row segment and frequency bin.
#pragma once

namespace hov {

struct WaveModel;

// Each selector reads, for row j of march column i at place a of the segment, the row's
// local mean wave (rowdep, rowlen, rowcel, rowsig, rowslope at a), the row height
// hsrow(j) (Hrms = Hs/sqrt 2), dxstep, inobrk, wl0 and ibr of the previous column, and
// writes the breaking loss rate db (1/s), wdiss(i, j) (<= 0) and ibr(i, j).
// "No breaking" (db 0, wdiss 0, ibr 0) when inobrk is 1, the cell kind y is 6 or more,
// or Hrms <= 1e-6 (an empty row).
void BREAK_IWVBK0(WaveModel& m, float& db, int y, int i, int a, int j, float u, float v, float f);
void BREAK_IWVBK1(WaveModel& m, float& db, int y, int i, int a, int j, float f);
void BREAK_IWVBK2(WaveModel& m, float& db, int y, int i, int a, int j);
void BREAK_IWVBK3(WaveModel& m, float& db, int y, int i, int a, int j);
void BREAK_IWVBK4(WaveModel& m, float& db, int y, int i, int a, int j);

// The selector of m.wave.iwvbk (0 and any value not listed: selector 0).
void wave_breaking(WaveModel& m, float& db, int y, int i, int a, int j, float u, float v, float f);

// Scalar forms of the dissipation (not called by the march): breaker height hb, height
// hrms, mean frequency fm; d the dissipation (<= 0), flag 1, db the loss rate.
void BREAK_DISS_Q(float hb, float hrms, float fm, float& d, int& flag, float& db);
void BREAK_DISS_ERF(float h, float hb, float hrms, float fm, float& d, int& flag, float& db);

// erf(x) by its power series to a relative tolerance 1e-4 (1 for x > 3).
float ERF_SERIES(float x);

// Breaking fraction of a Rayleigh height distribution: Qb(x) = exp((0.9698 x - 1)/(0.6574 x))/0.9551.
float breaking_fraction(float x);

}  // namespace hov
