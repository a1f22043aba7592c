#include "core/boundary_faces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model.h"

namespace hov {

namespace {

// ifluxcell = 1 at the ghost cell of every flux-boundary entry, 0 elsewhere.
void flux_ghost_marks(Model& m) {
  const BoundaryState& b = m.bnd;
  auto& ifluxcell = m.flow.ifluxcell;
  ifluxcell.fill(0);
  for (int e = 1; e <= b.iqbnd_cell.size(); ++e) ifluxcell(m.grid.cell2cell(b.iqbnd_cell(e), b.iqbnd_face(e))) = 1;
}

// Puts every cross-shore string in order from the cell it shares with a
// water-level segment (its offshore end) along the string's axis, and records
// that segment and entry in icsbnd_seg and icsbnd_wse.
void order_cross_shore(Model& m) {
  BoundaryState& b = m.bnd;
  const GridState& g = m.grid;
  if (b.ncsbnd <= 0) return;
  const Array1<int> cell = b.icsbnd_cell, face = b.icsbnd_face, dir = b.icsbnd_dir;  // work copies
  Array1<int> placed(cell.size(), 0);
  for (int s = 1; s <= b.ncsbnd; ++s) {
    const int a = b.icsbnd_ptr(s - 1), last = b.icsbnd_ptr(s);
    if (last <= a) continue;  // never built by the boundary set-up
    const int mid = (a + last + 1) / 2;
    const bool along_x = dir(mid) % 2 == 1;  // north or south side: the string runs along x
    auto coord = [&](int e) { return along_x ? g.x(cell(e)) : g.y(cell(e)); };

    int emin = a + 1, emax = a + 1;
    for (int e = a + 1; e <= last; ++e) {
      if (coord(e) < coord(emin)) emin = e;
      if (coord(e) > coord(emax)) emax = e;
    }
    // Join: the last match over the segments and their entries stands.
    int start = 0;
    for (int w = 1; w <= b.nwsebnd; ++w) {
      for (int e2 = b.iwsebnd_ptr(w - 1) + 1; e2 <= b.iwsebnd_ptr(w); ++e2) {
        for (int end : {emax, emin}) {
          if (b.iwsebnd_cell(e2) == cell(end)) {
            b.icsbnd_seg(s) = w;
            b.icsbnd_wse(s) = e2;
            start = end;
          }
        }
      }
    }
    if (start == 0) {
      fatal(m.io, "Cross-shore bnd No. " + std::to_string(s) + "  is not connected to any offshore bnd",
            m.run.paramsfile);
    }
    // Order: from the start, each time the nearest cell not yet placed.
    auto put = [&](int p, int e) {
      b.icsbnd_cell(p) = cell(e);
      b.icsbnd_face(p) = face(e);
      b.icsbnd_dir(p) = dir(e);
      placed(e) = 1;
    };
    put(a + 1, start);
    const float bound = coord(emax) - coord(emin) + 0.1f;
    for (int p = a + 2; p <= last; ++p) {
      const float cprev = along_x ? g.x(b.icsbnd_cell(p - 1)) : g.y(b.icsbnd_cell(p - 1));
      float best = bound;
      int choice = 0;
      for (int e = a + 1; e <= last; ++e) {
        if (placed(e) != 0) continue;
        const float dist = std::fabs(coord(e) - cprev);
        if (dist < best) {  // strictly nearer: the earliest entry wins a tie
          best = dist;
          choice = e;
        }
      }
      put(p, choice);
    }
  }
}

// Gate cells: no mask, bed raised to at least the gate's sill.
void gate_cells(Model& m) {
  const BoundaryState& b = m.bnd;
  for (int j = 1; j <= b.ngate; ++j) {
    for (int e = b.igateptr(j - 1) + 1; e <= b.igateptr(j); ++e) {
      const int c = b.gatecell(e);
      m.flow.icellmask(c) = 0;
      m.flow.zb(c) = std::max(m.flow.zb(c), b.gatesill(j));
    }
  }
}

// The walls, then the flux, water-level and cross-shore entries.
void combined_list(Model& m) {
  const BoundaryState& b = m.bnd;
  GridState& g = m.grid;
  const int nq = b.nqbnd > 0 ? b.iqbnd_ptr(b.nqbnd) : 0;
  const int nw = b.nwsebnd > 0 ? b.iwsebnd_ptr(b.nwsebnd) : 0;
  const int nc = b.ncsbnd > 0 ? b.icsbnd_ptr(b.ncsbnd) : 0;
  g.nbndface = b.nwallbnd + nq + nw + nc;
  g.ibndface_cell.assign(g.nbndface, 0);
  g.ibndface_face.assign(g.nbndface, 0);
  g.ibndface_dir.assign(g.nbndface, 0);
  int p = 0;
  auto append = [&](int n, const Array1<int>& c, const Array1<int>& f, const Array1<int>& d) {
    for (int e = 1; e <= n; ++e) {
      ++p;
      g.ibndface_cell(p) = c(e);
      g.ibndface_face(p) = f(e);
      g.ibndface_dir(p) = d(e);
    }
  };
  append(b.nwallbnd, b.iwallbnd_cell, b.iwallbnd_face, b.iwallbnd_dir);
  append(nq, b.iqbnd_cell, b.iqbnd_face, b.iqbnd_dir);
  append(nw, b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir);
  append(nc, b.icsbnd_cell, b.icsbnd_face, b.icsbnd_dir);
}

}  // namespace

void boundary_face_steps(Model& m) {
  flux_ghost_marks(m);
  order_cross_shore(m);
  gate_cells(m);
  combined_list(m);
}

}  // namespace hov
