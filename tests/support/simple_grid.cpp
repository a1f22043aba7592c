/*
 * Fills a Model's grid and flow arrays in one sweep over a rectangle of equal cells, creating
 * ghosts as outer faces are met. Links between active cells need no second pass, because a
 * neighbour's number follows from its column and row alone.
 */
#include "support/simple_grid.h"

#include "core/hydro_settings.h"
#include "model.h"

namespace hov::test {

void make_cartesian_grid(Model& m, int nx, int ny, float dx, float dy) {
  GridState& g = m.grid;
  const int n = nx * ny;
  // A corner cell gets two ghosts: a 3 x 2 grid has 6 active cells and 10 ghosts, so nd is 16.
  const int nghost = 2 * nx + 2 * ny;
  const int nd = n + nghost;
  g.ncells = n;
  g.ncellsD = nd;
  g.ncellsfull = n;
  g.ncface.assign(nd, 0);
  g.cell2cell.assign(nd, kMaxFaces, 0);
  g.idirface.assign(nd, kMaxFaces, 0);
  g.idjface.assign(nd, kMaxFaces, 0);
  g.x.assign(nd);
  g.y.assign(nd);
  g.dx.assign(nd, dx);
  g.dy.assign(nd, dy);
  g.area.assign(nd, dx * dy);
  g.mapid.assign(nd, 0);
  g.icell.assign(nd, 0);
  g.jcell.assign(nd, 0);

  // Offsets of the neighbour in directions 1 north, 2 east, 3 south, 4 west.
  const int di[5] = {0, 0, 1, 0, -1};
  // Element 0 is padding, so that k runs from 1 as the face slots do.
  const int dj[5] = {0, 1, 0, -1, 0};
  int next_ghost = n;
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) {
      const int c = cartesian_cell(nx, i, j);
      g.x(c) = (static_cast<float>(i) - 0.5f) * dx;
      g.y(c) = (static_cast<float>(j) - 0.5f) * dy;
      g.mapid(c) = c;
      g.icell(c) = i;
      g.jcell(c) = j;
      g.ncface(c) = 4;
      for (int k = 1; k <= 4; ++k) {
        const int ni = i + di[k], nj = j + dj[k];
        const int opp = FaceDirTable::iopposite(k);
        int nb;
        if (ni >= 1 && ni <= nx && nj >= 1 && nj <= ny) {
          nb = cartesian_cell(nx, ni, nj);
        } else {
          // The increment comes first: ghosts run from n + 1 and the last one is nd.
          nb = ++next_ghost;
          g.ncface(nb) = 4;
          g.cell2cell(nb, opp) = c;
          // ni or nj lies one step outside the grid here, so a west ghost (ni = 0) has its centre
          // at -0.5 dx.
          g.x(nb) = (static_cast<float>(ni) - 0.5f) * dx;
          g.y(nb) = (static_cast<float>(nj) - 0.5f) * dy;
        }
        g.cell2cell(c, k) = nb;
        g.idirface(c, k) = k;
        g.idjface(c, k) = opp;
      }
    }
  }

  FlowState& f = m.flow;
  for (Array1<float>* a : {&f.su, &f.sp, &f.rapu, &f.rapv, &f.sanbu, &f.sanbv, &f.resnp, &f.resnu, &f.resnv})
    a->assign(nd, 0.0f);
  f.acoef.assign(nd, kMaxFaces, 0.0f);
  f.idry.assign(nd, 1);
}

}  // namespace hov::test
