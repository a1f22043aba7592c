// Observation-cell time series: one text file per variable of each observation
// group, flowpath + projname + "_" + variable + ".txt", a header line of the
// cell ids ("% time(hrs)", I9 each) and one data line per output time (" ",
// F10.4 time in hours, then " ", F9.4 per cell), at most 255 ids or values to a
// line (continuation lines repeat "% time(hrs)" in the header, hold values only
// in the data).
#pragma once

#include "core/hydro_summary.h"
#include "platform/arrays.h"

namespace hov {

struct Model;

// Prepares the files of the active observation groups: unit numbers and file
// names; each file that applies (group 3: "Csus", "qtx", "qty" with sediment,
// "sal" with salinity; group 4 only with sediment) is created (cold start) or
// opened for appending (hot start) and given its header line. Ids that are not
// grid records of active cells are dropped with a warning naming id and group;
// the kept ids become model cells. Inactive groups get the increment -1.
// Reads: m.out.obsgroup, coldstart, m.run (flowpath, projname), m.grid
// (ncellsfull, grid2cell, ncells), m.sed.lsediment, m.sal.lsalinity.
// Writes: m.out.obsgroup (units, filenames, cells, ids, ncells, increment), the
// files, warnings to the console and the diagnostics file.
void OBS_FILES_SETUP(Model& m);

// The observation cells as the hydrodynamic summary shows them: any when an
// observation cell was read (lobscells), and the increment of each active group.
// Reads: m.out (lobscells, obsgroup).
SummaryObservations summary_observations(const Model& m);

// Appends one data line per variable (group 4: one per size class) to the files
// of each group that is due: active, with the remainder of timesec by its
// increment (32-bit, seconds) below 0.5 s.
// Reads: m.out.obsgroup, m.run (timesec, timehrs), m.flow (u, v, eta, h, idry,
// tiny), m.sed (Ct, Ctk, rsk, qtx, qty, pbk, nsed), m.sal.sal. Writes: the files.
void WRITE_OBS_CELLS(Model& m);

// Appends one data line of variable j of group k: the time and the values at the
// group's cells (values indexed by model cell). Reads: m.out.obsgroup(k),
// m.run.timehrs. Writes: the variable's file.
void WRITE_OBS_CELLS_OLD(Model& m, int k, int j, const Array1<float>& values);

}  // namespace hov
