#include "core/cell_numbering.h"

#include <array>

#include "core/flow_arrays.h"
#include "core/hydro_settings.h"
#include "model.h"

namespace hov {

namespace {

// Centre of the half-size ghost cell made in slot s, in units of the cell's dx and dy.
constexpr std::array<float, 9> kHalfX{0.0f, -0.25f, 0.25f, 0.75f, 0.75f, 0.25f, -0.25f, -0.75f, -0.75f};
constexpr std::array<float, 9> kHalfY{0.0f, 0.75f, 0.75f, 0.25f, -0.25f, -0.75f, -0.75f, -0.25f, 0.25f};

// Direction (1 north, 2 east, 3 south, 4 west) of the side that slot s belongs to.
constexpr int slot_direction(int s) { return (s + 1) / 2; }
// The other slot of the same side.
constexpr int partner_slot(int s) { return s % 2 == 1 ? s + 1 : s - 1; }

}  // namespace

GridRecords::GridRecords(int n) {
  active.assign(n, 0);
  x.assign(n, 0.0f);
  y.assign(n, 0.0f);
  dx.assign(n, 0.0f);
  dy.assign(n, 0.0f);
  depth.assign(n, 0.0f);
  nbrec.assign(n, 8, 0);
}

int plan_side(const Array1<int>& active, int& a, int& b) {
  const bool a_active = a > 0 && active(a) != 0;
  const bool b_active = b > 0 && active(b) != 0;
  const bool a_inactive = a > 0 && !a_active;
  const bool b_inactive = b > 0 && !b_active;
  if (!a_active && !b_active) {
    a = kGhostSlot;
    b = 0;
    return 1;
  }
  if (a_inactive) {
    a = kGhostSlot;
    return 1;
  }
  if (b_inactive) {
    b = kGhostSlot;
    return 1;
  }
  return 0;
}

void number_cells(Model& m, GridRecords& rec) {
  GridState& g = m.grid;
  const int nrec = rec.count();
  const bool has_fric = !rec.fric.empty();
  HOV_VERIFY(!has_fric || rec.fric.size() == nrec, "friction values do not match the grid records");

  g.ncellsfull = nrec;
  g.source = rec.source;
  g.recline.clear();
  g.grid2cell.assign(static_cast<std::ptrdiff_t>(nrec) + 1, 0, 0);
  g.anglefl = m.flow.gridangle;
  g.xoriginfl = m.flow.xorigin;
  g.yoriginfl = m.flow.yorigin;

  // First pass: number the active cells and plan the ghost cells.
  int ncells = 0, nghost = 0;
  for (int k = 1; k <= nrec; ++k) {
    if (rec.active(k) == 0) continue;
    g.grid2cell(k) = ++ncells;
    for (int s = 1; s <= 7; s += 2) nghost += plan_side(rec.active, rec.nbrec(k, s), rec.nbrec(k, s + 1));
  }
  if (ncells == 0) fatal(m.io, "ERROR: The grid in " + rec.source + " has no active cells", rec.source);
  g.ncells = ncells;
  g.ncellsD = ncells + nghost;
  ALLOC_FLOW_ARRAYS(m);
  g.mapid.assign(g.ncellsD, 0);

  // Second pass: cell geometry, faces and ghost cells.
  auto& x = g.x;
  auto& y = g.y;
  auto& dx = g.dx;
  auto& dy = g.dy;
  auto& zb = m.flow.zb;
  auto& cmann = m.flow.cmann;
  int last = ncells;  // number of the last ghost cell made
  for (int k = 1; k <= nrec; ++k) {
    const int n = g.grid2cell(k);
    if (n == 0) continue;
    g.mapid(n) = k;
    x(n) = rec.x(k);
    y(n) = rec.y(k);
    dx(n) = rec.dx(k);
    dy(n) = rec.dy(k);
    zb(n) = 0.0f - rec.depth(k);
    if (has_fric) cmann(n) = rec.fric(k);
    for (int s = 1; s <= 8; ++s) {
      const int v = rec.nbrec(k, s);
      const int d = slot_direction(s);
      int nb = 0;
      if (v == kGhostSlot) {
        nb = ++last;
        HOV_VERIFY(nb <= g.ncellsD, "more ghost cells than planned");
        g.ncface(nb) = 4;
        g.cell2cell(nb, FaceDirTable::iopposite(d)) = n;
        zb(nb) = zb(n);
        cmann(nb) = cmann(n);
        if (rec.nbrec(k, partner_slot(s)) <= 0) {
          // The whole side is open: a cell of the same size beyond it.
          const float sx = FaceDirTable::sign(d) * FaceDirTable::xnormal(d);
          const float sy = FaceDirTable::sign(d) * FaceDirTable::ynormal(d);
          x(nb) = x(n) + sx * dx(n);
          y(nb) = y(n) + sy * dy(n);
          dx(nb) = dx(n);
          dy(nb) = dy(n);
        } else {
          // Half the side is open: a half-size cell on that half.
          x(nb) = x(n) + kHalfX[s] * dx(n);
          y(nb) = y(n) + kHalfY[s] * dy(n);
          dx(nb) = 0.5f * dx(n);
          dy(nb) = 0.5f * dy(n);
        }
      } else if (v > 0 && g.grid2cell(v) > 0) {
        nb = g.grid2cell(v);
      } else {
        continue;
      }
      const int f = ++g.ncface(n);
      HOV_VERIFY(f <= kMaxFaces, "a cell with more than six faces");
      g.cell2cell(n, f) = nb;
      g.idirface(n, f) = d;
    }
  }
  HOV_VERIFY(last == g.ncellsD, "fewer ghost cells than planned");
}

int first_isolated_cell(const GridState& g) {
  for (int n = 1; n <= g.ncells; ++n) {
    bool isolated = true;
    for (int k = 1; k <= g.ncface(n) && isolated; ++k) isolated = g.cell2cell(n, k) > g.ncells;
    if (isolated) return n;
  }
  return 0;
}

}  // namespace hov
