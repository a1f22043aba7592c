#include "hydro/vegetation.h"

#include <algorithm>

#include "core/dataset_readers.h"
#include "model.h"
#include "platform/io.h"

namespace hov {

// Reads m.hydro stemdensfile, stemdenspath, m.grid. Writes m.hydro stemdens (ncellsD;
// cells the dataset does not cover, ghosts included, hold 0). A dataset that cannot
// be read stops the run naming the file and the path.
void VEG_INIT(Model& m) {
  HydroState& h = m.hydro;
  h.stemdens.assign(m.grid.ncellsD, 0.0f);
  int ierr = 0;
  READ_SCALAR_DSET(m, h.stemdensfile, h.stemdenspath, h.stemdens, ierr);
  if (ierr < 0) {
    fatal(m.io,
          {"ERROR: Could not read the vegetation stem density dataset", "       File: " + h.stemdensfile,
           "       Path: " + h.stemdenspath, "Check input files and restart"},
          h.stemdensfile);
  }
}

// Stem drag over the submerged stem height hs = min(vegheight, h), weighted by the
// submerged share hs/h, implicit in the velocity, with a = 0.5·cdveg·vegfactor·stemdiam:
//   sp(c) −= a·stemdens(c)·min(vegheight, h(c))²/h(c)·uv(c)·area(c)
// Reads m.hydro (cdveg, vegfactor, stemdiam, vegheight, stemdens), m.flow h, uv,
// m.grid area. Writes m.flow sp of the active cells.
void VEG_DRAG(Model& m) {
  const HydroState& hy = m.hydro;
  const float a = 0.5f * hy.cdveg * hy.vegfactor * hy.stemdiam;
  const float hv = hy.vegheight;
  const auto& stemdens = hy.stemdens;
  const auto& h = m.flow.h;
  const auto& uv = m.flow.uv;
  const auto& area = m.grid.area;
  auto& sp = m.flow.sp;
  const int n = m.grid.ncells;
  for (int c = 1; c <= n; ++c) {
    const float hs = std::min(hv, h(c));
    sp(c) -= a * stemdens(c) * hs * hs / h(c) * uv(c) * area(c);
  }
}

}  // namespace hov
