#include "hydro/wet_dry.h"

#include <algorithm>

#include "model.h"

namespace hov {

// Placeholder until wetting and drying is built: wet flags are left as they are;
// a cell whose depth is below the drying depth (never computed yet) gets
// h = max(hmin, p/grav − zb), so that the flow step has depths to work with.
void DRYWET(Model& m, int /*imode*/) {
  FlowState& f = m.flow;
  const int nd = m.grid.ncellsD;
  for (int c = 1; c <= nd; ++c)
    if (f.h(c) < f.hmin) f.h(c) = std::max(f.hmin, f.p(c) / f.grav - f.zb(c));
}

}  // namespace hov
