#include "hydro/momentum_boundaries.h"

#include <algorithm>
#include <cmath>

#include "hydro/bed_shear.h"
#include "hydro/cell_passes.h"
#include "model.h"

namespace hov {

namespace {

// The component a boundary routine works on: u (equation 2) or v (equation 3).
struct Component {
  bool isu;                 // u: faces normal to it are east and west
  Array1<float>& phi;       // solved velocity
  const Array1<float>& bndvel;  // prescribed velocity of multi-velocity segments
  Array1<float>& bal;       // longshore-balance velocity of the strings it balances
  Array1<float>& other;     // the other component's balance velocity
  const Array1<float>& spacing;  // dy for u, dx for v
  const Array1<float>& force;    // forcex for u, forcey for v
  const Array1<float>& stokes;   // us for u, vs for v

  // A face normal to this component (east/west for u, north/south for v).
  bool normal(int d) const { return isu ? FaceDirTable::along_x(d) : FaceDirTable::along_y(d); }
};

Component component(Model& m, bool isu) {
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  return isu ? Component{true, f.u, b.ubnd, b.ucsbnd, b.vcsbnd, m.grid.dy, f.forcex, f.us}
             : Component{false, f.v, b.vbnd, b.vcsbnd, b.ucsbnd, m.grid.dx, f.forcey, f.vs};
}

// Prescribed ghost value φg at face k of c: su += acoef·φg, sp −= acoef, acoef = 0.
inline void prescribe(FlowState& f, int c, int k, float value) {
  f.su(c) += f.acoef(c, k) * value;
  f.sp(c) -= f.acoef(c, k);
  f.acoef(c, k) = 0.0f;
}
// Prescribed zero: sp −= acoef, acoef = 0.
inline void prescribe_zero(FlowState& f, int c, int k) {
  f.sp(c) -= f.acoef(c, k);
  f.acoef(c, k) = 0.0f;
}

// φ(g) = φ(c)·h(c)/h(g)·idry(g): the cell's unit discharge carried into the ghost.
inline float mirrored(const FlowState& f, const Array1<float>& phi, int c, int gh) {
  return phi(c) * f.h(c) / f.h(gh) * static_cast<float>(f.idry(gh));
}

// Water enters the grid through cross-shore entry e's face of direction d: across an
// east/west face (d − 3)·ucsbnd > 0, across a north/south face (d − 2)·vcsbnd > 0.
inline bool inflow(const BoundaryState& b, int d, int e) {
  return FaceDirTable::along_x(d) ? static_cast<float>(d - 3) * b.ucsbnd(e) > 0.0f
                                  : static_cast<float>(d - 2) * b.vcsbnd(e) > 0.0f;
}

// Longshore balance along cross-shore string s, Gauss-Seidel in place over its
// entries, nsweep = max(5, 30 − iter²) sweeps; for entry e with cell c and its string
// neighbours n (entries e − 1, e + 1 that exist):
//   Dn = idry(n)·(h(c) + h(n))·½(vis(c) + vis(n))/Δ(c)/(Δ(c) + Δ(n))   (Δ = dy for u, dx for v)
//   cf = WCSTRESS_CELL of the cell with the balance velocity and the ghost's other component
//   bal(e) = idry(c)·½·((Σ bal(n)·Dn + force(c) + cf·stokes(c))/(tiny + cf + Σ Dn) + bal(e)).
// As in the cell's momentum equation the bed friction acts on the velocity less the
// Stokes velocity (us for u, vs for v): with the wave mass flux on, the balance velocity
// carries the Stokes velocity besides the current the forcing drives.
// A string of one entry has no neighbours: the bed friction alone balances the forcing.
void longshore_balance(Model& m, const Component& cp, int s) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  const BoundaryState& b = m.bnd;
  const WaveForcing& wf = m.flow.waves;
  const int first = b.icsbnd_ptr(s - 1) + 1, last = b.icsbnd_ptr(s);
  const int it = m.solver.iter;
  const int nsweep = std::max(5, 30 - it * it);
  for (int sw = 1; sw <= nsweep; ++sw) {
    for (int e = first; e <= last; ++e) {
      const int c = b.icsbnd_cell(e);
      const int gh = g.cell2cell(c, b.icsbnd_face(e));
      float num = cp.force(c), den = 0.0f;
      for (int en : {e - 1, e + 1}) {
        if (en < first || en > last) continue;
        const int n = b.icsbnd_cell(en);
        const float D = static_cast<float>(f.idry(n)) * (f.h(c) + f.h(n)) * 0.5f * (f.vis(c) + f.vis(n)) /
                        cp.spacing(c) / (cp.spacing(c) + cp.spacing(n));
        num += cp.bal(en) * D;
        den += D;
      }
      const float uu = cp.isu ? cp.bal(e) : f.u(gh);
      const float vv = cp.isu ? f.v(gh) : cp.bal(e);
      const float cf = WCSTRESS_CELL(m, f.h(c), f.cfrict(c), f.z0(c), uu, vv, f.us(c), f.vs(c), wf.waveob(c),
                                     wf.wavet(c), wf.waveangle(c));
      const float estimate = (num + cf * cp.stokes(c)) / (f.tiny + cf + den);
      cp.bal(e) = static_cast<float>(f.idry(c)) * 0.5f * (estimate + cp.bal(e));
    }
  }
  for (int e = first; e <= last; ++e) cp.other(e) = 0.0f;
}

// Steps 1 to 3 of bound_component: the flux, water-level and cross-shore entries. They
// read and write the rows and velocities of their cells and of their ghosts only.
void listed_entries(Model& m, const Component& cp) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  Array1<float>& phi = cp.phi;

  // Step 1: flux boundaries prescribe their ghost velocity.
  for (int e = 1; e <= list_entries(b.iqbnd_ptr, b.nqbnd); ++e) {
    const int c = b.iqbnd_cell(e), k = b.iqbnd_face(e);
    prescribe(f, c, k, phi(g.cell2cell(c, k)));
  }

  // Step 2: water-level segments.
  for (int s = 1; s <= b.nwsebnd; ++s) {
    for (int e = b.iwsebnd_ptr(s - 1) + 1; e <= b.iwsebnd_ptr(s); ++e) {
      const int c = b.iwsebnd_cell(e), k = b.iwsebnd_face(e);
      const int gh = g.cell2cell(c, k);
      if (b.ibndkind(s) == 3) {
        const float ub = static_cast<float>(f.idry(c)) * cp.bndvel(s);
        phi(gh) = ub;
        prescribe(f, c, k, ub);
      } else if (cp.normal(g.idirface(c, k))) {
        const float ub =
            static_cast<float>(f.idry(c) * f.idry(gh)) * f.cdflux(c, k) / (g.ds(c, k) * f.hk(c, k));
        phi(gh) = ub;
        prescribe(f, c, k, ub);
      } else {
        phi(gh) = mirrored(f, phi, c, gh);
        prescribe_zero(f, c, k);
      }
    }
  }

  // Step 3: cross-shore strings, the longshore balance (wave runs) and the moves.
  const bool waves = m.run.irunmode == RunMode::flow_with_waves || m.run.irunmode == RunMode::flow_with_wave_datasets;
  for (int s = 1; s <= b.ncsbnd; ++s) {
    const int a = b.icsbnd_ptr(s - 1), z = b.icsbnd_ptr(s);
    if (z <= a || !cp.normal(b.icsbnd_dir((a + z + 1) / 2))) continue;
    if (waves) {
      longshore_balance(m, cp, s);
    } else {
      for (int e = a + 1; e <= z; ++e) cp.bal(e) = 0.0f;
    }
  }
  for (int e = 1; e <= list_entries(b.icsbnd_ptr, b.ncsbnd); ++e) {
    const int c = b.icsbnd_cell(e), k = b.icsbnd_face(e);
    const int gh = g.cell2cell(c, k);
    const int d = g.idirface(c, k);
    const bool in = inflow(b, d, e);
    if (in) {
      const float value = cp.normal(d) ? cp.bal(e) : 0.0f;
      phi(gh) = value;
      prescribe(f, c, k, value);
    } else {
      phi(gh) = mirrored(f, phi, c, gh);
      f.acoef(c, k) = 0.0f;
    }
  }
}

// Step 4 without wall friction at row c with nf faces, w = idry(c):
//   acoef(c,k) ·= dry_cut(idry(c), idry(nb_k)),  u(c), v(c), su(c) ·= w,  sp(c) = dry_cut_sp(sp(c), w).
struct DryCutRow {
  Slots slot;
  Vec<const int> c2c, idry;
  Vec<float> a, u, v, su, sp;

  explicit DryCutRow(Model& m)
      : slot(m.grid.cell2cell.extent(1), m.grid.cell2cell.extent(2)),
        c2c(slot.view(m.grid.cell2cell)),
        idry(m.flow.idry),
        a(slot.view(m.flow.acoef)),
        u(m.flow.u),
        v(m.flow.v),
        su(m.flow.su),
        sp(m.flow.sp) {}

  template <class Nf>
  void operator()(int c, Nf nf) const {
    const int wc = idry(c);
    const float w = static_cast<float>(wc);
    for (int k = 1; k <= nf; ++k) {
      const std::ptrdiff_t at = slot.at(c, k);
      a(at) *= dry_cut(wc, idry(c2c(at)));
    }
    u(c) *= w;
    v(c) *= w;
    sp(c) = dry_cut_sp(sp(c), w);
    su(c) *= w;
  }
};

// Step 4 of bound_component over every active cell.
void walls_and_dry_cells(Model& m, bool isu) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const Component cp = component(m, isu);
  const int n = g.ncells;
  if (f.lwallfric) {
#pragma omp parallel for schedule(static)
    for (int c = 1; c <= n; ++c) {
      const int nf = g.ncface(c);
      if (f.idry(c) == 0) {
        f.u(c) = 0.0f;
        f.v(c) = 0.0f;
        for (int k = 1; k <= kMaxFaces; ++k) f.acoef(c, k) = 0.0f;
        f.su(c) = 0.0f;
        f.sp(c) = -1.0f;
        continue;
      }
      for (int k = 1; k <= nf; ++k) {
        if (f.idry(g.cell2cell(c, k)) != 0) continue;
        if (cp.normal(g.idirface(c, k))) {
          f.sp(c) -= f.acoef(c, k);
        } else {
          const float yw = 0.5f * (isu ? g.dy(c) : g.dx(c));
          const float speed = std::sqrt(f.u(c) * f.u(c) + f.v(c) * f.v(c));
          const float cw = WALL_FUNCTION(m, yw, speed, c, k);
          f.sp(c) -= cw * g.ds(c, k) * f.h(c);
        }
        f.acoef(c, k) = 0.0f;
      }
    }
  } else {
    const DryCutRow cut(m);
    for_cells_by_faces(g.ncface, n, [&](int c, auto nf) { cut(c, nf); });
  }
}

// Step 5 of bound_component: open tidal gates read the mean of their wet ordinary
// neighbours, which no longer see them except as a prescribed outflow velocity.
void tidal_gates(Model& m, const Component& cp) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const BoundaryState& b = m.bnd;
  for (int i = 1; i <= b.ngate; ++i) {
    for (int j = b.igateptr(i - 1) + 1; j <= b.igateptr(i); ++j) {
      if (b.gateopen(j) != 1) continue;
      const int gc = b.gatecell(j);
      f.sp(gc) = -f.tiny;
      f.su(gc) = 0.0f;
      for (int k = 1; k <= g.ncface(gc); ++k) {
        const int nb = g.cell2cell(gc, k);
        const int mk = f.idry(nb) * f.icellmask(nb);
        f.acoef(gc, k) = static_cast<float>(mk);
        if (mk != 1) continue;
        const int kk = g.idjface(gc, k);
        const int d = g.idirface(gc, k);
        const float F = f.cdflux(gc, k);
        const bool out = cp.normal(d) && ((d <= 2 && F > 0.0f) || (d >= 3 && F < 0.0f));
        if (out) {
          f.su(nb) += F * f.acoef(nb, kk) / (g.ds(gc, k) * f.h(nb));
          f.sp(nb) -= f.acoef(nb, kk);
        }
        f.acoef(nb, kk) = 0.0f;
      }
    }
  }
}

void bound_component(Model& m, bool isu) {
  const Component cp = component(m, isu);
  listed_entries(m, cp);
  walls_and_dry_cells(m, isu);
  tidal_gates(m, cp);
}

// Calls visit(c) for every active cell whose row or velocities steps 1 to 3 read or
// write: the cell of every flux, water-level and cross-shore entry and its neighbour
// across the entry's face where that is an active cell.
template <class Visit>
void for_listed_cells(const Model& m, Visit&& visit) {
  const GridState& g = m.grid;
  const BoundaryState& b = m.bnd;
  auto entries = [&](int count, const Array1<int>& cell, const Array1<int>& face) {
    for (int e = 1; e <= count; ++e) {
      const int c = cell(e);
      const int nb = g.cell2cell(c, face(e));
      visit(c);
      if (nb >= 1 && nb <= g.ncells) visit(nb);
    }
  };
  entries(list_entries(b.iqbnd_ptr, b.nqbnd), b.iqbnd_cell, b.iqbnd_face);
  entries(list_entries(b.iwsebnd_ptr, b.nwsebnd), b.iwsebnd_cell, b.iwsebnd_face);
  entries(list_entries(b.icsbnd_ptr, b.ncsbnd), b.icsbnd_cell, b.icsbnd_face);
}

}  // namespace

bool dry_cut_joinable(const Model& m) { return !m.flow.lwallfric; }

const Array1<unsigned char>& mark_listed_rows(Model& m) {
  Array1<unsigned char>& listed = m.hydro.uvlisted;
  if (listed.size() != m.grid.ncells) listed.assign(m.grid.ncells, 0);
  for_listed_cells(m, [&](int c) { listed(c) = 1; });
  return listed;
}

void bound_after_dry_cut(Model& m, int eq) {
  const Component cp = component(m, eq == 2);
  listed_entries(m, cp);
  // Step 4 for the rows the joined pass left as they were (each once; the marks cleared).
  Array1<unsigned char>& listed = m.hydro.uvlisted;
  const DryCutRow cut(m);
  for_listed_cells(m, [&](int c) {
    if (listed(c) == 0) return;
    listed(c) = 0;
    cut(c, m.grid.ncface(c));
  });
  tidal_gates(m, cp);
}

float WALL_FUNCTION(Model& m, float yw, float speed, int cell, int face) {
  FlowState& f = m.flow;
  const float nu = f.viskin, kappa = f.vonkarman, ewall = f.ewall, tiny = f.tiny;
  float t = f.cwall(cell, face);
  float c = t;
  for (int pass = 1; pass <= 5; ++pass) {
    const float ustar = std::sqrt(std::abs(t * speed));
    const float yplus = yw * ustar / nu + tiny;
    const float s = std::max(0.0f, (yplus - 11.63f) / (std::abs(yplus - 11.63f) + tiny));
    c = (1.0f - s) * nu / yw + s * ustar * kappa / std::log(ewall * yplus);
    if (std::abs(c - t) / t <= 0.001f) break;
    t = c;
  }
  f.cwall(cell, face) = c;
  return c;
}

void BOUND_U(Model& m) { bound_component(m, true); }
void BOUND_V(Model& m) { bound_component(m, false); }

}  // namespace hov
