#include "core/cell_classification.h"

#include <algorithm>

#include "model.h"

namespace hov {

namespace {

// True when cell i has a face toward a cell of another size.
bool is_joint(const GridState& g, int i) {
  for (int k = 1; k <= g.ncface(i); ++k) {
    const int n = g.cell2cell(i, k);
    const int d = g.idirface(i, k);
    // Sizes along the face: heights on an east or west face, widths otherwise.
    const float r = FaceDirTable::along_x(d) ? g.dy(i) / g.dy(n) : g.dx(i) / g.dx(n);
    if (static_cast<double>(r) > 1.2 || static_cast<double>(r) < 0.8) return true;
  }
  return false;
}

}  // namespace

void CLASSIFY_CELLS(Model& m) {
  GridState& g = m.grid;
  int nreg = 0, njoint = 0;
  for (int i = 1; i <= g.ncells; ++i) (is_joint(g, i) ? njoint : nreg) += 1;
  HOV_VERIFY(nreg + njoint == std::max(g.ncells, 0), "problem when classify simple and joint cells");

  g.idregcell.assign(nreg, 0);
  g.idjointcell.assign(njoint, 0);
  nreg = njoint = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    if (is_joint(g, i)) {
      g.idjointcell(++njoint) = i;
    } else {
      g.idregcell(++nreg) = i;
    }
  }
  g.nregcell = nreg;
  g.njointcell = njoint;
}

}  // namespace hov
