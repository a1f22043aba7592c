// Wetting and drying.
#pragma once

namespace hov {

struct Model;

// Total depth h = p/grav - zb and wet flags idry (dry where the depth is not
// above hmin), wall ghost cells dry, tidal gates, isolated wet cells by the
// ponding and one-cell-channel settings. The flow start-up passes mode 0.
void DRYWET(Model& m, int imode);

}  // namespace hov
