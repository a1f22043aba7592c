// Salinity test models: a channel of square cells built through the model's own
// grid set-up, with a prescribed flow (uniform depth, a uniform current along x,
// constant eddy viscosity), wall ghost cells, and salinity strings at its ends.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydro/solver_calls.h"
#include "model.h"
#include "platform/threads.h"
#include "salinity/salinity_step.h"
#include "support/cell_grid.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov::test {

// Default iteration limits of the matrix solvers 1..5 (the flow initialisation's table).
inline FixedArray1<int, 5> solver_limits(int nsolv) {
  switch (nsolv) {
    case 1: return {100, 30, 30, 15, 15};
    case 2: return {80, 20, 20, 15, 15};
    case 3: return {15, 5, 5, 5, 5};
    default: return {20, 5, 5, 3, 2};
  }
}

struct SalChannel : TestModel {
  int nx, ny;
  float dx;

  // nx × ny cells of dx metres, depth h, eddy viscosity K, current U along x. Every
  // ghost cell is a dry wall ghost unless open_ends, which makes the west and east
  // ghosts wet (open) and puts the west and east columns on two salinity strings
  // (inflow value west_sal, outflow value east_sal).
  SalChannel(int nx_, int ny_, float dx_, float h, float K, float U, bool open_ends = false, float west_sal = 0.0f,
             float east_sal = 0.0f)
      : nx(nx_), ny(ny_), dx(dx_) {
    threads::set_count(1);
    build_grid(m, cartesian_cells(nx, ny, dx));
    GridState& g = m.grid;
    g.icell.assign(g.ncellsD, 0);  // row and column, as the Cartesian grid reader keeps them
    g.jcell.assign(g.ncellsD, 0);
    for (int c = 1; c <= g.ncells; ++c) {
      g.icell(c) = (c - 1) / nx + 1;
      g.jcell(c) = (c - 1) % nx + 1;
    }
    FlowState& f = m.flow;
    const int nd = g.ncellsD;
    f.h.fill(h);
    f.h1.fill(h);
    f.hk.fill(h);
    f.visk.fill(K);
    f.u.fill(U);
    f.v.fill(0.0f);
    f.idry.fill(1);
    f.icellmask.fill(1);
    m.run.dtime = 10.0f;
    m.sal.sal.assign(nd, 0.0f);
    m.sal.sal1.assign(nd, 0.0f);
    BoundaryState& b = m.bnd;
    std::vector<std::pair<int, int>> walls;
    for (int c = 1; c <= g.ncells; ++c) {
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int d = g.idirface(c, k);
        const bool xface = d == 2 || d == 4;
        f.cdflux(c, k) = xface ? U * h * g.ds(c, k) : 0.0f;
        const int nb = g.cell2cell(c, k);
        if (nb <= g.ncells) continue;
        if (open_ends && xface) continue;
        f.idry(nb) = 0;
        walls.emplace_back(c, k);
      }
    }
    b.nwallbnd = static_cast<int>(walls.size());
    b.iwallbnd_cell.assign(b.nwallbnd);
    b.iwallbnd_face.assign(b.nwallbnd);
    for (int e = 1; e <= b.nwallbnd; ++e) {
      b.iwallbnd_cell(e) = walls[static_cast<std::size_t>(e - 1)].first;
      b.iwallbnd_face(e) = walls[static_cast<std::size_t>(e - 1)].second;
    }
    if (open_ends) {
      SalinityState& s = m.sal;
      s.nsalstr = 2;
      s.salstr.assign(2);
      s.salbnd.assign(2, 0.0f);
      for (int r = 1; r <= 2; ++r) {
        SalStr& str = s.salstr(r);
        str.nscells = ny;
        str.ntimes = 1;
        str.cells.assign(ny);
        for (int j = 1; j <= ny; ++j) str.cells(j) = cartesian_cell(nx, r == 1 ? 1 : nx, j);
        str.times.assign(1, 0.0f);
        str.vals.assign(1, r == 1 ? west_sal : east_sal);
      }
    }
    set_solver(4);
  }

  void set_solver(int nsolv) {
    m.flow.nsolv = static_cast<MatrixSolver>(nsolv);
    m.solver.itlim = solver_limits(nsolv);
    m.flow.itlim0 = m.solver.itlim;
    if (nsolv >= 3) {
      CSR_ALLOC(m);
      CSR_BUILD(m);
    }
  }

  // The cell at the centre of column i, middle row.
  int mid(int i) const { return cartesian_cell(nx, i, (ny + 1) / 2); }

  // Steps of the salinity transport, each followed by the end-of-step copy sal1 := sal.
  void steps(int n) {
    for (int s = 1; s <= n; ++s) {
      SAL_TRANSPORT(m);
      m.sal.sal1 = m.sal.sal;
      m.run.timehrs += m.run.dtime / 3600.0;
    }
  }

  // Σ S·h·area over the active cells.
  double salt() const {
    double t = 0.0;
    for (int c = 1; c <= m.grid.ncells; ++c) t += double(m.sal.sal(c)) * m.flow.h(c) * m.grid.area(c);
    return t;
  }
  // Centre and variance along x of S over the active cells.
  void moments(double& centre, double& variance) const {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0;
    for (int c = 1; c <= m.grid.ncells; ++c) {
      const double w = m.sal.sal(c), x = m.grid.x(c);
      s0 += w;
      s1 += w * x;
      s2 += w * x * x;
    }
    centre = s1 / s0;
    variance = s2 / s0 - centre * centre;
  }
  // A Gaussian in x of amplitude a, centre x0 and width sigma, in sal and sal1.
  void gaussian(double a, double x0, double sigma) {
    for (int c = 1; c <= m.grid.ncellsD; ++c) {
      const double x = m.grid.x(c) - x0;
      m.sal.sal(c) = static_cast<float>(a * std::exp(-x * x / (2.0 * sigma * sigma)));
    }
    m.sal.sal1 = m.sal.sal;
  }
};

}  // namespace hov::test
