// The column solve of the march: for one column, every frequency bin's row segments are
// assembled (column_equations.h) and solved for the wave action, and the result is
// turned back into spectral energy.
#pragma once

#include <string>

namespace hov {

struct WaveModel;
struct ColumnWork;
struct SolverFailure;

// Turns the spectrum of the last solved column (m.wave.espec) into that of column i,
// frequency by frequency over the direction bins in use, with the step width dxstep;
// diffraction is off up to column icdeep. Normalises the kind codes of column i in
// place. Every frequency bin has a work of its own (colwork(n): wact, sigprev, sigcur,
// ccor, cgcor, the equation store); iproc threads share the rows of all bins up to the
// equations, then the solves, one bin's segment on one thread (GSR sweeping in order),
// so the result is the same on every thread count; solver failures are reported
// afterwards in frequency order and m0row is summed in frequency order. Reads the step's depth, currents, kinds, bins and row
// values; writes espec (bins in use), wnum, the row values of the local mean wave,
// m0row, segjs, segje, colwork and nsolvefail.
void SOLVE_COLUMN(WaveModel& m, int i, int icdeep);

// Sizes the works of the column solve (m.wave.colwork) for at least nworks frequency
// bins and the grid's rows, when they are not so sized yet.
void wave_column_work(WaveModel& m, int nworks);

// Kind codes of column i as the segment scan reads them: a code of 8 or more takes 2 or
// 1 from the column behind when that holds 2 or 1; a 1 in the first or last row becomes
// 2; with a dry first row the lowest row of kind >= 1 becomes 4, with a dry last row the
// highest such row becomes 5. Writes m.wave.kcell(i, .).
void normalise_column_kinds(WaveModel& m, int i);

// The next row segment of column i from row `row` on: it starts at the first row of
// kind >= 1 and ends at the next row of kind >= 2 other than 8, at a row whose next
// row is dry or blocked (kind <= 0), or at the last row. Returns false when no segment
// is left; otherwise sets js, je and moves `row` past the segment. Reads m.wave.kcell.
bool next_segment(const WaveModel& m, int i, int& row, int& js, int& je);

// Wave numbers wnum(j, n, d) and intrinsic frequencies sigcur(j, d) of rows js..je of
// column i for frequency bin n, and sigprev(j, d) of the same rows in column i - 1
// (column i itself for i = 1).
void COLUMN_WAVENUMBERS(WaveModel& m, ColumnWork& cw, int i, int js, int je, int n);

// Phase speed and group velocity at the corners of rows js..je of column i (node rows
// js..je + 1, west and east edge) for frequency f (Hz) into cw.ccor, cw.cgcor.
void COLUMN_CELERITIES(WaveModel& m, ColumnWork& cw, int i, int js, int je, float f);

// The per-row values of the local mean wave of rows js..je of column i (rowdep,
// rowslope, rowlen, rowcel, rowsig): the same for every frequency bin.
void column_row_values(WaveModel& m, int i, int js, int je);

// Breaking loss rate rowdb(j) of rows js..je of column i by the breaking option's formula
// (reads the row values above, hsrow, kcell, ibr of column i - 1; writes wdiss, ibr of
// column i and rowdb).
void column_breaking(WaveModel& m, int i, int js, int je);

// Solves the N equations of the segment js..je of column i in cw's equation store with
// the GSR sweeps (in order, on the calling thread); on success copies the solution into
// cw.wact. On failure sets status to 1 or 2, records the failure in cw.fails (reported
// by SOLVE_COLUMN) and leaves cw.wact.
void GSR(WaveModel& m, ColumnWork& cw, int i, int js, int je, int N, int& status);

// Solves the segment's equations in cw's equation store with the ADI line sweeps
// (adi_solver.h, on the calling thread, its work cw.adi); on success writes cw.wact of
// rows js..je. On failure sets status to 2, records it in cw.fails and leaves cw.wact.
void ADI(WaveModel& m, ColumnWork& cw, int i, int js, int je, int N, int& status);

// Solves the segment's N equations in cw's equation store with the GSM sweeps
// (gsm_solver.h); on success copies the solution into cw.wact. On failure sets status
// to 1 or 2, records it in cw.fails and leaves cw.wact.
void GSM(WaveModel& m, ColumnWork& cw, int i, int js, int je, int N, int& status);

// The line of a failed solve (free format): "GSR TYPE 1:" / "GSM TYPE 1:" and the
// column; "GSR TYPE 2:" / "GSM TYPE 2:" / "ADI TYPE 2", the column, the sweep count and
// the last relative change.
std::string solver_failure_line(const SolverFailure& f);

}  // namespace hov
