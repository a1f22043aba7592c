// Vegetation drag.
#pragma once

namespace hov {

struct Model;

// Creates the per-cell stem-density array and reads its dataset (called by the
// flow start-up when m.hydro.lveg is on).
void VEG_INIT(Model& m);

// Stem drag of the vegetation: lowers sp of every active cell of the momentum
// equation being assembled.
void VEG_DRAG(Model& m);

}  // namespace hov
