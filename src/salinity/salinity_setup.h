// Salinity set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Salinity at flow start-up (called when the run reads a card file and
// m.sal.lsalinity): the boundary series (SAL_BND_READ), then sal and sal1
// (ncellsD) from the constant (ghost cells included), the dataset (ghost cells of
// the boundary lists from their cells; a dataset that cannot be read stops the run
// naming file and path) or the measurement points (SAL_IC_SCATTER).
void SAL_INIT(Model& m);

// Fills sal from the measurement points of m.sal.salscatfile: the points (at most
// 1000, a warning beyond) in the grid frame, each in the first active cell that holds
// it, an inverse-squared-distance first guess, then at most 3·salmaxiter solves of
// the discrete Laplace equation (acoef = dsdn) with the point cells, the string
// cells and dry cells fixed (SAL_IC_FIXED); the ghost cells of the boundary lists
// then take their cells' values. A missing file, a file without a point, a line
// that is not three numbers, a point outside the grid and a NaN in the fill stop the
// run.
void SAL_IC_SCATTER(Model& m);

// The coefficient reset of every fill iteration as an operation of its own (the fill
// runs the same reset itself; nothing in a run calls this): for every active cell
// acoef = dsdn on its faces, su = 0, sp = 0.
void SAL_IC_COEFF(Model& m);

// The fixed rows of the fill, in this order: dry active cells (sal := 0, row fixed
// at 0); faces of wet cells toward dry cells (coefficient 0); the cells of every
// salinity string (fixed at salbnd); the cells of every measurement point (fixed at
// its salinity). A fixed row: acoef = 0 on all slots, sp = −1, su = the value.
void SAL_IC_FIXED(Model& m);

// Prints the salinity settings to the console and the diagnostics file: an
// empty line, "Salinity Transport:" ON or OFF and, when on, the initial
// condition (the constant in F13.3, the dataset's file and path, or the
// measurement-point file, names in full).
void SAL_SUMMARY(Model& m);

}  // namespace hov
