/*
 * Turns rectangles or a row-and-column count into grid records, links each record to its
 * neighbours through eight side slots, and passes the records to the model's own numbering and
 * face set-up. Both builders end in finish_grid, so they differ only in how they find neighbours.
 * The remaining functions either produce rectangle lists for build_grid or work on a finished
 * grid, so a builder must run before a field is filled or a face or cell is looked up.
 */
#include "support/cell_grid.h"

#include <algorithm>
#include <cmath>

#include "core/cell_numbering.h"
#include "core/face_geometry.h"
#include "model.h"

namespace hov::test {

namespace {

bool same(double a, double b) { return std::abs(a - b) < 1e-9; }
// Length shared by two intervals: zero when they only touch, negative when they lie apart.
double overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

}  // namespace

namespace {

// The grid set-up shared by the builders once the records are filled.
void finish_grid(Model& m, GridRecords& rec) {
  m.run.irunmode = RunMode::flow_alone;  // unless a test adds waves
  // Numbering comes first because the arrays below are sized by ncellsD, the cell count with
  // ghosts.
  number_cells(m, rec);
  FACEGEOM_SETUP(m);
  // The Stokes velocities, which the flow initialisation creates.
  m.flow.us.assign(m.grid.ncellsD, 0.0f);
  m.flow.vs.assign(m.grid.ncellsD, 0.0f);
}

}  // namespace

void build_cartesian_grid(Model& m, int nx, int ny, double size) {
  const int n = nx * ny;
  GridRecords rec(n);
  rec.source = "test grid";
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      // Records count from 1 with x fastest: for nx = 6, column 2 of row 3 is record 14.
      const int k = (j - 1) * nx + i;
      rec.active(k) = 1;
      rec.x(k) = static_cast<float>((i - 0.5) * size);
      rec.y(k) = static_cast<float>((j - 0.5) * size);
      rec.dx(k) = static_cast<float>(size);
      rec.dy(k) = static_cast<float>(size);
      rec.depth(k) = 5.0f;
      // Same-size neighbours take the first slot of their side: north 1, east 3, south 5, west 7.
      if (j < ny) rec.nbrec(k, 1) = k + nx;
      if (i < nx) rec.nbrec(k, 3) = k + 1;
      if (j > 1) rec.nbrec(k, 5) = k - nx;
      if (i > 1) rec.nbrec(k, 7) = k - 1;
    }
  finish_grid(m, rec);
}

void build_grid(Model& m, const std::vector<Rect>& cells) {
  const int n = static_cast<int>(cells.size());
  GridRecords rec(n);
  rec.source = "test grid";
  for (int k = 1; k <= n; ++k) {
    const Rect& r = cells[static_cast<std::size_t>(k - 1)];
    rec.active(k) = 1;
    rec.x(k) = static_cast<float>(0.5 * (r.x0 + r.x1));
    rec.y(k) = static_cast<float>(0.5 * (r.y0 + r.y1));
    rec.dx(k) = static_cast<float>(r.x1 - r.x0);
    rec.dy(k) = static_cast<float>(r.y1 - r.y0);
    rec.depth(k) = 5.0f;
    // Neighbours per side; two on a side go to the slots of their halves:
    // north (1 west, 2 east), east (3 north, 4 south), south (5 east, 6 west), west (7 south, 8 north).
    for (int j = 1; j <= n; ++j) {
      if (j == k) continue;
      const Rect& q = cells[static_cast<std::size_t>(j - 1)];
      const double ox = overlap(r.x0, r.x1, q.x0, q.x1), oy = overlap(r.y0, r.y1, q.y0, q.y1);
      int a = 0, b = 0;
      bool first = false;  // which of the side's two slots, when the neighbour is a half
      // A shared edge needs a positive overlap, so cells that meet only at a corner are not
      // linked.
      if (same(q.y0, r.y1) && ox > 1e-9) {
        a = 1, b = 2, first = q.x0 < r.x0 + 1e-9;
      } else if (same(q.x0, r.x1) && oy > 1e-9) {
        // For a cell spanning y 40 to 60, an east neighbour spanning 50 to 60 takes slot 3 and one
        // spanning 40 to 50 takes slot 4. A neighbour as long as the side or longer and covering
        // it passes the test too, so it lands in the first slot.
        a = 3, b = 4, first = q.y1 > r.y1 - 1e-9;
      } else if (same(q.y1, r.y0) && ox > 1e-9) {
        a = 5, b = 6, first = q.x1 > r.x1 - 1e-9;
      } else if (same(q.x1, r.x0) && oy > 1e-9) {
        a = 7, b = 8, first = q.y0 < r.y0 + 1e-9;
      } else {
        continue;
      }
      rec.nbrec(k, first ? a : b) = j;
    }
  }
  finish_grid(m, rec);
}

std::vector<Rect> cartesian_cells(int nx, int ny, double size) {
  std::vector<Rect> out;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) out.push_back({i * size, j * size, (i + 1) * size, (j + 1) * size});
  return out;
}

std::vector<Rect> refined_patch(bool coarse_first) {
  std::vector<Rect> coarse, fine;
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) {
      // Leaves the hole from 40 to 80 m that the fine cells fill, so 32 of the 36 coarse cells
      // remain.
      if (i >= 2 && i <= 3 && j >= 2 && j <= 3) continue;
      coarse.push_back({i * 20.0, j * 20.0, (i + 1) * 20.0, (j + 1) * 20.0});
    }
  }
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) fine.push_back({40 + i * 10.0, 40 + j * 10.0, 50 + i * 10.0, 50 + j * 10.0});
  std::vector<Rect> out = coarse_first ? coarse : fine;
  const std::vector<Rect>& rest = coarse_first ? fine : coarse;
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

void fill_field(const Model& m, Array1<float>& phi, const std::function<double(double, double)>& f) {
  phi.assign(m.grid.ncellsD, 0.0f);
  for (int c = 1; c <= m.grid.ncellsD; ++c) phi(c) = static_cast<float>(f(m.grid.x(c), m.grid.y(c)));
}

void face_centre(const Model& m, int c, int k, double& x, double& y) {
  const GridState& g = m.grid;
  const int nb = g.cell2cell(c, k);
  const int d = g.idirface(c, k);
  const bool xf = FaceDirTable::along_x(d);
  const double s = FaceDirTable::sign(d);
  // On equal sides c itself is taken. For a 20 m cell centred at (30, 50) with a 10 m east
  // neighbour at (45, 55), the neighbour is the shorter one and the face centre is (40, 55).
  const int small = (xf ? g.dy(nb) < g.dy(c) : g.dx(nb) < g.dx(c)) ? nb : c;
  x = xf ? g.x(c) + s * 0.5 * g.dx(c) : g.x(small);
  y = xf ? g.y(small) : g.y(c) + s * 0.5 * g.dy(c);
}

// Searches the cells up to ncells, leaving out ghosts; 0 means no match, as cell numbers start at
// 1.
int cell_at(const Model& m, double x, double y) {
  for (int c = 1; c <= m.grid.ncells; ++c)
    if (same(m.grid.x(c), x) && same(m.grid.y(c), y)) return c;
  return 0;
}

}  // namespace hov::test
