/*
 * One scratch array serves four passes, each turning a list of boundary cells into a 0/1 field and
 * writing it before the next begins.
 */
#include "output/boundary_ids.h"

#include "model.h"
#include "output/debug_output.h"

namespace hov {

// Reads and writes: see the header.
void write_boundary_ids(Model& m) {
  const BoundaryState& b = m.bnd;
  const float time = static_cast<float>(m.run.timehrs);
  Array1<float> ids(m.grid.ncellsD, 0.0f);
  auto write = [&](const char* name, const Array1<int>& cells, int n) {
    // Clears the previous list's marks; a cell listed twice still gets 1.
    ids.assign(m.grid.ncellsD, 0.0f);
    for (int e = 1; e <= n; ++e) ids(cells(e)) = 1.0f;
    // With true, dry boundary cells keep their 1 instead of becoming -999.
    WRITE_CELL_IDSET(m, time, "Boundaries", name, true, ids);
  };
  write("Land_BC", b.iwallbnd_cell, b.nwallbnd);
  write("River_BC", b.iqbnd_cell, list_entries(b.iqbnd_ptr, b.nqbnd));
  write("WSE_BC", b.iwsebnd_cell, list_entries(b.iwsebnd_ptr, b.nwsebnd));
  write("WAV_BC", b.icsbnd_cell, list_entries(b.icsbnd_ptr, b.ncsbnd));
  m.io.con.wait_for_return();
}

}  // namespace hov
