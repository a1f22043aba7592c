// In-memory grids with the sediment fields of the bed-slope, wave-induced
// transport and avalanching terms (kernel tests of src/sediment).
#pragma once

#include <vector>

#include "support/cell_grid.h"

namespace hov {
struct Model;
}

namespace hov::test {

// The grid of the cells (build_grid) with every ghost face a wall (BND_SETUP
// with no strings); every active cell wet (h 1 m, uv 0), the ghosts dry; zb and
// zb1 0, no hard bottom (-999); nsed classes with Ctk, Ctkstar, rsk, qbk, Sb,
// qwk, qwsk 0 and one bed layer of fraction 1; waves along x (wunitx 1).
void build_sediment_grid(Model& m, const std::vector<Rect>& cells, int nsed = 1);

// The settings and fields of a single-size sediment step on a prescribed
// capacity (no formula) over the grid and flow fields already in m: 0.2 mm sand
// (ws 25 mm/s, D* 5, tau_cr 0.153 N/m2, d90 0.5 mm), no diffusion (constant mixing
// coefficient 0), CONSTANT_LENGTH adaptation over `length` m, btk 1, the capacity
// CtstarP = cstar and the suspended share rsk everywhere, no load yet, the bed of
// the step and of the run zb1 = zb0 = m.flow.zb, no hard bottom, the totals, the
// mixing-layer thickness and the eddy viscosity at rest; Gauss-Seidel for
// the concentration equation, the clock at 1 h after the ramp.
void prescribed_single_size(Model& m, float length, float cstar, float rsk);

}  // namespace hov::test
