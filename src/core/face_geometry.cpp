#include "core/face_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/boundary_faces.h"
#include "core/cell_classification.h"
#include "model.h"

namespace hov {

namespace {

// A face whose geometry cannot be derived: named by the grid record of its cell
// (and the record's line in a text grid file) and the face's place in the cell.
[[noreturn]] void face_failure(Model& m, const char* what, int i, int k) {
  const GridState& g = m.grid;
  const int rec = i >= 1 && i <= g.mapid.size() ? g.mapid(i) : 0;
  std::string where = "record " + std::to_string(rec);
  long line = 0;
  if (rec >= 1 && rec <= g.recline.size()) {
    line = g.recline(rec);
    where += " (line " + std::to_string(line) + ")";
  }
  if (!g.source.empty()) where += " of " + g.source;
  fatal(m.io, std::string("problem in deriving ") + what + " at " + where + ", face " + std::to_string(k) + " of the cell",
        g.source, line > 0 ? line : rec);
}

}  // namespace

void FACEGEOM_SETUP(Model& m) {
  GridState& g = m.grid;
  const int ncells = g.ncells;
  const auto& dx = g.dx;
  const auto& dy = g.dy;
  const auto& x = g.x;
  const auto& y = g.y;

  // Areas and their mean over the active cells.
  for (int i = 1; i <= g.ncellsD; ++i) g.area(i) = dx(i) * dy(i);
  float dmin = ncells > 0 ? std::min(dx(1), dy(1)) : 0.0f;
  float asum = 0.0f;
  for (int i = 1; i <= ncells; ++i) {
    dmin = std::min({dmin, dx(i), dy(i)});
    asum += g.area(i);
  }
  const float tol = 0.1f * dmin;  // sizes closer than this count as equal
  g.areamean = ncells > 0 ? asum / static_cast<float>(ncells) : 0.0f;

  // Slot of each face in the neighbour's list.
  for (int i = 1; i <= ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(i, k);
      const int d = g.idirface(i, k);
      int slot = 0;
      if (n > ncells) {
        if (d >= 1 && d <= 4) slot = FaceDirTable::iopposite(d);
      } else {
        for (int kk = 1; kk <= g.ncface(n); ++kk)
          if (g.cell2cell(n, kk) == i) slot = kk;
      }
      g.idjface(i, k) = slot;
      if (slot == 0) face_failure(m, "idjface", i, k);
    }
  }

  // Face lengths: the smaller size along the face.
  for (int i = 1; i <= ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(i, k);
      const int d = g.idirface(i, k);
      float len = 0.0f;
      if (FaceDirTable::along_y(d)) len = std::min(dx(i), dx(n));
      if (FaceDirTable::along_x(d)) len = std::min(dy(i), dy(n));
      g.ds(i, k) = len;
      if (!(len > 0.0f)) face_failure(m, "ds", i, k);
    }
  }

  for (int i = 1; i <= ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(i, k);
      const int d = g.idirface(i, k);
      if (FaceDirTable::along_x(d) || FaceDirTable::along_y(d)) {
        // a: sizes along the face, b: sizes across it.
        const bool xf = FaceDirTable::along_x(d);
        const float ai = xf ? dy(i) : dx(i), an = xf ? dy(n) : dx(n);
        const float bi = xf ? dx(i) : dy(i), bn = xf ? dx(n) : dy(n);
        // Twice the distances of the two centres from the face centre.
        if (ai > an + tol) {
          const float q = std::sqrt(bi * bi + an * an);
          g.fintp(i, k) = q / (q + bn);
        } else if (an > ai + tol) {
          g.fintp(i, k) = bi / (bi + std::sqrt(ai * ai + bn * bn));
        } else {
          g.fintp(i, k) = bi / (bi + bn);
        }
        g.dsdn(i, k) = g.ds(i, k) / (0.5f * (bi + bn));
      }
      const float ox = x(n) - x(i), oy = y(n) - y(i);
      g.fvar6b(i, k) = std::sqrt(ox * ox + oy * oy);
      g.fofs1(i, k) = FaceDirTable::along_x(d) ? oy : ox;
      g.fofs2(i, k) = FaceDirTable::along_x(d) ? ox : oy;
    }
  }

  CLASSIFY_CELLS(m);
  boundary_face_steps(m);

  // Owned faces: each cell claims the faces its neighbours have not claimed yet.
  Array2<int> claim(g.ncellsD, kMaxFaces, 1);
  for (int i = 1; i <= ncells; ++i) {
    g.njface(i) = g.njfacex(i) = g.njfacey(i) = 0;
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (claim(i, k) == 0) continue;
      claim(g.cell2cell(i, k), g.idjface(i, k)) = 0;
      g.ijface(i, ++g.njface(i)) = k;
      if (FaceDirTable::along_x(g.idirface(i, k))) {
        g.ijfacex(i, ++g.njfacex(i)) = k;
      } else {
        g.ijfacey(i, ++g.njfacey(i)) = k;
      }
    }
  }
}

void upwind_face_lengths(const GridState& g, const Array2<float>& cdflux, Array2<float>& acoef) {
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) {
      const float F = FaceDirTable::sign(g.idirface(c, k)) * cdflux(c, k);
      acoef(c, k) = F < 0.0f ? g.ds(c, k) : 0.0f;
    }
  }
}

}  // namespace hov
