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

}  // namespace hov::test
