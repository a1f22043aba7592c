#include "hydro/wet_dry.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "platform/threads.h"

namespace hov {

namespace {

// Step 1: d = p/grav − zb; dry (h = hmin) when d <= hmin, else h = d and, in mode 0, wet.
void depth_and_wet_flags(Model& m, int imode) {
  FlowState& f = m.flow;
  const int nd = m.grid.ncellsD;
  const float grav = f.grav, hmin = f.hmin;
  const bool wet_again = imode == 0;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= nd; ++c) {
    const float d = f.p(c) / grav - f.zb(c);
    if (d <= hmin) {
      f.h(c) = hmin;
      f.idry(c) = 0;
    } else {
      f.h(c) = d;
      if (wet_again) f.idry(c) = 1;
    }
  }
}

// Step 2: the ghost cells behind walls are dry.
void close_wall_ghosts(Model& m) {
  const BoundaryState& b = m.bnd;
  for (int e = 1; e <= b.nwallbnd; ++e) m.flow.idry(m.grid.cell2cell(b.iwallbnd_cell(e), b.iwallbnd_face(e))) = 0;
}

// Step 3: gate schedules; a gate cell is wet when its gate is open, dry when closed.
void tidal_gates(Model& m) {
  BoundaryState& b = m.bnd;
  FlowState& f = m.flow;
  b.gateopen.fill(0);
  for (int j = 1; j <= b.ngate; ++j) {
    if (tidal_gate_open(b, j, m.run.timehrs, m.run.timesec) == 0) continue;
    for (int e = b.igateptr(j - 1) + 1; e <= b.igateptr(j); ++e) b.gateopen(e) = 1;
  }
  for (int e = 1; e <= b.igateptr(b.ngate); ++e) {
    f.idry(b.gatecell(e)) = b.gateopen(e);
    f.iqghost(b.gatecell(e)) = 1;
  }
}

// A neighbour counts as wet when its idry is 1; a ghost cell has no neighbours.
struct WetView {
  const GridState& g;
  const Array1<int>& idry;
  int ncells;

  bool wet(int c, int k) const {
    const int nb = g.cell2cell(c, k);
    return nb > 0 && idry(nb) == 1;
  }
  // Some neighbour across a face of c in direction d is wet.
  bool wet_across(int c, int d) const {
    if (c > ncells) return false;
    for (int k = 1; k <= g.ncface(c); ++k)
      if (g.idirface(c, k) == d && wet(c, k)) return true;
    return false;
  }

  // The isolation test of step 4 for a wet active cell c.
  bool isolated(int c, bool lonecell) const {
    int nwet = 0;
    for (int k = 1; k <= g.ncface(c); ++k) nwet += wet(c, k) ? 1 : 0;
    if (lonecell) return nwet == 0;
    if (nwet < 2) return true;
    if (!wet_across(c, 1) && !wet_across(c, 3)) return true;
    if (!wet_across(c, 2) && !wet_across(c, 4)) return true;
    // A strip one or two cells long: nothing wet across the d faces, and nothing wet
    // beyond the neighbours across the opposite (e) faces.
    for (int d = 1; d <= 4; ++d) {
      if (wet_across(c, d)) continue;
      const int e = FaceDirTable::iopposite(d);
      bool closed = true;
      for (int k = 1; k <= g.ncface(c) && closed; ++k) {
        if (g.idirface(c, k) != e) continue;
        const int nb = g.cell2cell(c, k);
        if (nb > 0 && wet_across(nb, e)) closed = false;
      }
      if (closed) return true;
    }
    return false;
  }
};

// A ring of at most ncells queued cells, each at most once (mark 1 while queued).
struct CellQueue {
  Array1<int>& mark;
  Array1<int>& ring;
  int n;
  int head = 1, tail = 1, count = 0;

  void push(int c) {
    mark(c) = 1;
    ring(tail) = c;
    tail = tail % n + 1;
    ++count;
  }
  int pop() {
    const int c = ring(head);
    head = head % n + 1;
    --count;
    mark(c) = 0;
    return c;
  }
};

// Step 4: one ascending sweep, then, from a queue, the cells whose test reads the flag
// of a newly dried cell (its active neighbours and theirs) until none dries. Drying a
// cell only makes the tests of the others more true, so this ends at the same set as
// sweeps repeated until one dries nothing.
void dry_isolated_cells(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const int n = g.ncells;
  const bool lonecell = f.lonecell;
  m.hydro.wdmark.fill(0);
  CellQueue queue{m.hydro.wdmark, m.hydro.wdqueue, n};
  const WetView view{g, f.idry, n};
  auto queue_if_wet = [&](int c) {
    if (c >= 1 && c <= n && f.idry(c) == 1 && queue.mark(c) == 0) queue.push(c);
  };
  auto dry = [&](int x) {
    f.idry(x) = 0;
    for (int k = 1; k <= g.ncface(x); ++k) {
      const int a = g.cell2cell(x, k);
      if (a < 1 || a > n) continue;
      queue_if_wet(a);
      for (int j = 1; j <= g.ncface(a); ++j) queue_if_wet(g.cell2cell(a, j));
    }
  };
  for (int c = 1; c <= n; ++c)
    if (f.idry(c) == 1 && view.isolated(c, lonecell)) dry(c);
  while (queue.count > 0) {
    const int c = queue.pop();
    if (f.idry(c) == 1 && view.isolated(c, lonecell)) dry(c);
  }
}

// Step 5: wet cells without a path of wet active cells to an open boundary are dried.
void dry_disconnected(Model& m) {
  const GridState& g = m.grid;
  const BoundaryState& b = m.bnd;
  FlowState& f = m.flow;
  const int n = g.ncells, nd = g.ncellsD;
  Array1<int>& conn = m.hydro.wdmark;
  Array1<int>& queue = m.hydro.wdqueue;
  conn.fill(0);
  int tail = 0;
  auto reach = [&](int c) {
    if (c < 1 || conn(c) == 1 || f.idry(c) != 1) return;
    conn(c) = 1;
    if (c <= n) queue(++tail) = c;
  };
  auto seed = [&](const Array1<int>& cell, const Array1<int>& face, int count) {
    for (int e = 1; e <= count; ++e) {
      reach(cell(e));
      reach(g.cell2cell(cell(e), face(e)));
    }
  };
  seed(b.iqbnd_cell, b.iqbnd_face, b.nqbnd > 0 ? b.iqbnd_ptr(b.nqbnd) : 0);
  seed(b.iwsebnd_cell, b.iwsebnd_face, b.nwsebnd > 0 ? b.iwsebnd_ptr(b.nwsebnd) : 0);
  seed(b.icsbnd_cell, b.icsbnd_face, b.ncsbnd > 0 ? b.icsbnd_ptr(b.ncsbnd) : 0);
  for (int head = 1; head <= tail; ++head) {
    const int c = queue(head);
    for (int k = 1; k <= g.ncface(c); ++k) reach(g.cell2cell(c, k));
  }
  for (int c = 1; c <= nd; ++c)
    if (f.idry(c) == 1 && conn(c) == 0) f.idry(c) = 0;
}

// Step 6: a wet active cell with at least two dry neighbours is a shore cell.
void shore_flags(Model& m) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  Array1<int>& ishore = m.hydro.ishore;
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    int ndry = 0;
    for (int k = 1; k <= g.ncface(c); ++k) ndry += f.idry(g.cell2cell(c, k)) == 0 ? 1 : 0;
    ishore(c) = f.idry(c) == 1 && ndry >= 2 ? 1 : 0;
  }
}

// Distance from the centre of cell l to dry cell j less half the smaller side of j.
inline float dry_distance(const GridState& g, int l, int j) {
  const float ddx = g.x(l) - g.x(j), ddy = g.y(l) - g.y(j);
  return std::sqrt(ddx * ddx + ddy * ddy) - 0.5f * std::min(g.dx(j), g.dy(j));
}

constexpr int kLeaf = 8;  // most cells in a leaf of the dry-cell tree

// Builds node `node` of the tree over drytree(lo..hi): bounding box and largest half
// size, then (more than kLeaf cells) splits at the middle along the longer side.
void build_dry_tree(const GridState& g, Array1<int>& idx, Array2<float>& node, int id, int lo, int hi) {
  float x0 = g.x(idx(lo)), x1 = x0, y0 = g.y(idx(lo)), y1 = y0, s = 0.0f;
  for (int i = lo; i <= hi; ++i) {
    const int j = idx(i);
    x0 = std::min(x0, g.x(j));
    x1 = std::max(x1, g.x(j));
    y0 = std::min(y0, g.y(j));
    y1 = std::max(y1, g.y(j));
    s = std::max(s, 0.5f * std::min(g.dx(j), g.dy(j)));
  }
  node(id, 1) = x0;
  node(id, 2) = x1;
  node(id, 3) = y0;
  node(id, 4) = y1;
  node(id, 5) = s;
  if (hi - lo + 1 <= kLeaf) return;
  const int mid = lo + (hi - lo + 1) / 2;  // first index of the upper half
  int* first = &idx(lo);
  const bool along_x = x1 - x0 >= y1 - y0;
  std::nth_element(first, &idx(mid), first + (hi - lo + 1), [&](int a, int b) {
    const float pa = along_x ? g.x(a) : g.y(a), pb = along_x ? g.x(b) : g.y(b);
    return pa < pb || (pa == pb && a < b);
  });
  build_dry_tree(g, idx, node, 2 * id, lo, mid - 1);
  build_dry_tree(g, idx, node, 2 * id + 1, mid, hi);
}

// Nodes a tree over n cells uses (heap numbering from 1).
int dry_tree_nodes(int n) {
  int nodes = 1, size = n;
  while (size > kLeaf) {
    size = size - size / 2;
    nodes = 2 * nodes + 1;
  }
  return nodes;
}

// Step 7: drydist(l) = min(1e9, min over dry j ≠ l of dry_distance(l, j)), found with
// the tree: a node is skipped when no cell in it can come closer than the best so far.
void dry_distances(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  HydroState& hs = m.hydro;
  const int n = g.ncells, nd = g.ncellsD;
  Array1<int>& idx = hs.drytree;
  int ndry = 0;
  for (int j = 1; j <= nd; ++j)
    if (f.idry(j) == 0) idx(++ndry) = j;
  if (ndry == 0) {
    for (int l = 1; l <= n; ++l) f.drydist(l) = 1e9f;
    return;
  }
  Array2<float>& node = hs.drynode;
  build_dry_tree(g, idx, node, 1, 1, ndry);
#pragma omp parallel for schedule(static)
  for (int l = 1; l <= n; ++l) {
    const double xl = g.x(l), yl = g.y(l);
    float best = 1e9f;
    struct Item {
      int id, lo, hi;
    };
    Item stack[128];
    int top = 0;
    stack[top++] = {1, 1, ndry};
    while (top > 0) {
      const Item it = stack[--top];
      const double bx = std::max({0.0, node(it.id, 1) - xl, xl - node(it.id, 2)});
      const double by = std::max({0.0, node(it.id, 3) - yl, yl - node(it.id, 4)});
      // The 32-bit distance of any cell in the box is at least this (rounding allowed for).
      const double bound = std::sqrt(bx * bx + by * by) * (1.0 - 1e-6) - node(it.id, 5) - 1e-6;
      if (bound > best) continue;
      if (it.hi - it.lo + 1 <= kLeaf) {
        for (int i = it.lo; i <= it.hi; ++i) {
          const int j = idx(i);
          if (j != l) best = std::min(best, dry_distance(g, l, j));
        }
        continue;
      }
      const int mid = it.lo + (it.hi - it.lo + 1) / 2;
      const Item lower{2 * it.id, it.lo, mid - 1}, upper{2 * it.id + 1, mid, it.hi};
      // The nearer half is searched first.
      const double cl = 0.5 * (node(lower.id, 1) + node(lower.id, 2)) - xl;
      const double cu = 0.5 * (node(upper.id, 1) + node(upper.id, 2)) - xl;
      const double dl = cl * cl + std::pow(0.5 * (node(lower.id, 3) + node(lower.id, 4)) - yl, 2);
      const double du = cu * cu + std::pow(0.5 * (node(upper.id, 3) + node(upper.id, 4)) - yl, 2);
      if (dl <= du) {
        stack[top++] = upper;
        stack[top++] = lower;
      } else {
        stack[top++] = lower;
        stack[top++] = upper;
      }
    }
    f.drydist(l) = best;
  }
}

// Sizes the work arrays once per grid.
void size_work_arrays(Model& m) {
  HydroState& hs = m.hydro;
  const int nd = m.grid.ncellsD;
  if (hs.wdmark.size() != nd) hs.wdmark.assign(nd, 0);
  if (hs.wdqueue.size() != nd) hs.wdqueue.assign(nd, 0);
  if (m.flow.turbul == 4) {
    if (hs.drytree.size() != nd) hs.drytree.assign(nd, 0);
    const int nodes = dry_tree_nodes(nd);
    if (hs.drynode.size() != static_cast<std::ptrdiff_t>(nodes) * 5) hs.drynode.assign(nodes, 5, 0.0f);
  }
}

}  // namespace

int tidal_gate_open(const BoundaryState& b, int j, double timehrs, double timesec) {
  if (b.igatescheme == 1) {
    const double period = b.gateperiod(j);
    const double q = (timehrs - b.gatestart(j)) / period;
    return (q - std::floor(q)) * period <= b.gateopenlen(j) ? 1 : 0;
  }
  if (b.igatescheme == 2) {
    const double t = timesec / 3600.0;
    for (int k = b.igateopptr(j - 1) + 1; k <= b.igateopptr(j); ++k)
      if (b.gatestart(k) <= t && t <= b.gatestart(k) + static_cast<double>(b.gateopenlen(k))) return 1;
  }
  return 0;
}

void DRYWET(Model& m, int imode) {
  size_work_arrays(m);
  depth_and_wet_flags(m, imode);
  close_wall_ghosts(m);
  if (m.bnd.ngate >= 1) tidal_gates(m);
  dry_isolated_cells(m);
  if (!m.flow.lponding) dry_disconnected(m);
  shore_flags(m);
  if (imode == 0 && m.flow.turbul == 4) dry_distances(m);
}

// Reads: x, y, dx, dy, idry. Writes nothing.
float MINDIST(const Model& m, int c) {
  const GridState& g = m.grid;
  const Array1<int>& idry = m.flow.idry;
  return threads::ordered_blocks(
      1, g.ncellsD, 1e10f,
      [&](std::ptrdiff_t b, std::ptrdiff_t e, float& best) {
        for (std::ptrdiff_t j = b; j < e; ++j)
          if (idry(j) == 0 && j != c) best = std::min(best, dry_distance(g, c, static_cast<int>(j)));
      },
      [](float& total, const float& part) { total = std::min(total, part); });
}

void DRY_DISCONNECTED(Model& m) {
  size_work_arrays(m);
  dry_disconnected(m);
}

}  // namespace hov
