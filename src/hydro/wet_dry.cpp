#include "hydro/wet_dry.h"

#include <algorithm>

#include "model.h"

namespace hov {

// Placeholder until wetting and drying is built: the wall ghost cells are dry and
// the other wet flags are left as they are; a cell whose depth is below the drying
// depth (never computed yet) gets h = max(hmin, p/grav − zb), so that the flow step
// has depths to work with.
void DRYWET(Model& m, int /*imode*/) {
  FlowState& f = m.flow;
  const int nd = m.grid.ncellsD;
  for (int c = 1; c <= nd; ++c)
    if (f.h(c) < f.hmin) f.h(c) = std::max(f.hmin, f.p(c) / f.grav - f.zb(c));
  const BoundaryState& b = m.bnd;
  for (int e = 1; e <= b.nwallbnd; ++e) f.idry(m.grid.cell2cell(b.iwallbnd_cell(e), b.iwallbnd_face(e))) = 0;
}

}  // namespace hov
