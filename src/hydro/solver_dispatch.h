// The solver dispatcher: one entry for every linear cell equation of the flow,
// sediment and salinity steps.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Solves equation `ieq` (1 pressure correction, 2 U, 3 V, 4 sediment, 5 salinity)
// for `phi` (ncellsD values; the active cells are solved, the ghost cells are
// fixed boundary values).
// Reads: m.flow acoef, su, sp, idry, relax, tiny, wsor, nsolv, itlim0, rnorm(1);
//        m.grid ncells, ncface, cell2cell; m.solver itlim, iter.
// Writes: su (relaxed in place, equations 1..4), rapu/sanbu (2), rapv/sanbv (3),
//        resnp/resnu/resnv (1/2/3), rnorm(ieq) (the normalised residuals summed in
//        fixed blocks of cells: the same bits on every thread count), m.solver isolvstat (1, or 0 after a
//        non-finite solution, reported), m.solver itlim under HYBRID, phi.
void SOLVER(Model& m, Array1<float>& phi, int ieq);

}  // namespace hov
