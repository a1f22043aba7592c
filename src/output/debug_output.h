// Debug output after a failed solve, and the single-array writers for
// diagnostics.
#pragma once

#include <string>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Appends one time step, at the clock timehrs, of the debug datasets
// <simlabel>/<name>: the flow fields and residuals into solfile (every name ends
// in "_Debug", so no solution dataset or SUPER file gains a step), the sediment
// fields into the SED group's file and the SUPER files "Ct_Debug", "Qt_Debug"
// (sediment on), the wave fields (waves on) and the wind stress (wind on) into
// solfile. Called after a failed solve and before the divergence stop; the
// solvers reach it through the hook m.solver.DEBUG_OUTPUT.
// Reads: m.flow, m.grid, m.run (timehrs, solfile, waveon), m.out (SED group's
// file, lsuper), m.sed, m.steer, m.wind. Writes: the data and SUPER files;
// m.sed d16, d84 or d35, d90 (SEDPERCENTILE); m.out's work arrays.
void DEBUG_OUTPUT(Model& m);

// Appends one step (time in hours) of the per-cell values to the dataset
// <first word of path>/<name> in solfile (created when absent), with the units
// "Hours"; every cell when allcells, else dry cells are -999.
// Reads: m.run.solfile, m.grid, m.flow.idry. Writes: solfile.
void WRITE_CELL_IDSET(Model& m, float time, const std::string& path, const std::string& name, bool allcells,
                      const Array1<float>& values);
// The same for a vector field (x, y).
void WRITE_CELL_VECSET(Model& m, float time, const std::string& path, const std::string& name, bool allcells,
                       const Array1<float>& x, const Array1<float>& y);

// Prints the column and row of the cell, then appends one step of the values of
// the wet cells (a NaN stored as -99) to "Datasets/Simulation/phi" of
// "last_timestep.h5" in the working folder.
// Reads: m.grid (icell, jcell, ncellsfull, grid2cell), m.flow.idry. Writes: the
// console, last_timestep.h5, m.out.work3.
void WRITE_PHI_DEBUG(Model& m, float time, const Array1<float>& values, int cell);

}  // namespace hov
