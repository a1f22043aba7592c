#include "hydro/face_fluxes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "hydro/cell_passes.h"
#include "hydro/face_gradients.h"
#include "hydro/pressure_correction.h"
#include "model.h"
#include "platform/simd.h"

namespace hov {

namespace {

// The ghost cell's own transport across boundary face F of cell c:
// (xn·u(g)·dy(g) + yn·v(g)·dx(g))·h(g), for the active cell's slot only.
float ghost_transport(const Model& m, int c, int F) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  const int gh = g.cell2cell(c, F);
  const int d = g.idirface(c, F);
  return (FaceDirTable::xnormal(d) * f.u(gh) * g.dy(gh) + FaceDirTable::ynormal(d) * f.v(gh) * g.dx(gh)) * f.h(gh);
}

// Ghost value = cell value of phi at every wall face, flux-boundary entry and
// cross-shore entry (zero gradient).
void mirror_to_ghosts(Model& m, Array1<float>& phi) {
  const GridState& g = m.grid;
  const BoundaryState& b = m.bnd;
  for (int e = 1; e <= b.nwallbnd; ++e) {
    const int c = b.iwallbnd_cell(e);
    phi(g.cell2cell(c, b.iwallbnd_face(e))) = phi(c);
  }
  for (int e = 1; e <= list_entries(b.iqbnd_ptr, b.nqbnd); ++e) {
    const int c = b.iqbnd_cell(e);
    phi(g.cell2cell(c, b.iqbnd_face(e))) = phi(c);
  }
  for (int e = 1; e <= list_entries(b.icsbnd_ptr, b.ncsbnd); ++e) {
    const int c = b.icsbnd_cell(e);
    phi(g.cell2cell(c, b.icsbnd_face(e))) = phi(c);
  }
}

// The unit discharge of cell c carried into its ghost g: u(g) = u(c)·h(c)/h(g)·idry(g),
// the same for v.
void carry_unit_discharge(Model& m, int c, int gh) {
  FlowState& f = m.flow;
  const float r = f.h(c) / f.h(gh) * static_cast<float>(f.idry(gh));
  f.u(gh) = f.u(c) * r;
  f.v(gh) = f.v(c) * r;
}

// Submergence factor of a gate: 1 for r ≤ 0.67, else max(0.1, 1 − 27.8·(r − 0.67)³).
float submergence(float r) {
  if (r <= 0.67f) return 1.0f;
  const float x = r - 0.67f;
  return std::max(0.1f, 1.0f - 27.8f * x * x * x);
}

// Discharge per unit width of gate i from the mean levels zO and zD on its two sides,
// positive from the O side to the D side.
float gate_discharge(const Model& m, int i, float zO, float zD) {
  const BoundaryState& b = m.bnd;
  const FlowState& f = m.flow;
  const float sill = b.gatesill(i), tiny = f.tiny;
  const float coef = b.gatecoef1(i) * f.sqrtgrav * b.gatecoef2(i);
  if (zO > zD + tiny) {
    const float H = std::max(0.0f, zO - sill);
    return coef * std::sqrt(H) * H * submergence((zD - sill) / (H + tiny));
  }
  if (zD > zO + tiny) {
    const float H = std::max(0.0f, zD - sill);
    return -coef * std::sqrt(H) * H * submergence((zO - sill) / (H + tiny));
  }
  return 0.0f;
}

// The arrays of PVFC's flux and velocity correction, as flat views (one position
// serves every face table of one shape).
struct CorrectionViews {
  const GridState& g;
  Slots slot;
  int n1;     // column length of the face tables
  float one;  // 1 + tiny
  Vec<const int> cell2cell, idjface, idirface, idry;
  Vec<const float> acoef, pp, h, dcu, dcv, sanbu, sanbv, ppx, ppy;
  Vec<float> cdflux, u, v;

  explicit CorrectionViews(Model& m)
      : g(m.grid),
        slot(m.grid.cell2cell.extent(1), m.grid.cell2cell.extent(2)),
        n1(static_cast<int>(slot.column_length())),
        one(1.0f + m.flow.tiny),
        cell2cell(slot.view(m.grid.cell2cell)),
        idjface(slot.view(m.grid.idjface)),
        idirface(slot.view(m.grid.idirface)),
        idry(m.flow.idry),
        acoef(slot.view(m.flow.acoef)),
        pp(m.flow.pp),
        h(m.flow.h),
        dcu(m.flow.dcu),
        dcv(m.flow.dcv),
        sanbu(m.flow.sanbu),
        sanbv(m.flow.sanbv),
        ppx(m.flow.ppx),
        ppy(m.flow.ppy),
        cdflux(slot.view(m.flow.cdflux)),
        u(m.flow.u),
        v(m.flow.v) {}

  // True when every position of the face tables fits the 32 bits of the run loops.
  bool fits() const { return owned_run_positions_fit(n1); }

  // Face k of cell c (its owner): F −= sign·acoef·(pp(nb) − pp(c)), stored on both
  // sides; with Cut an active cell's slot takes F times dry_face_factor, as
  // BND_FACE_FLUX's last pass would (a ghost cell's slot keeps F).
  template <bool Cut>
  void face(int c, int k) const {
    const std::ptrdiff_t at = slot.at(c, k);
    const int nb = cell2cell(at);
    const float fl = cdflux(at) - FaceDirTable::sign(idirface(at)) * acoef(at) * (pp(nb) - pp(c));
    const float cut = Cut ? fl * dry_face_factor(idry(c), idry(nb)) : fl;
    cdflux(at) = cut;
    cdflux(slot.at(nb, idjface(at))) = nb > g.ncells ? fl : cut;
  }
};

// Cells per chunk of the flux and velocity correction.
constexpr int kCorrectionChunk = 512;

// The owned faces of one axis of the cells c0..c1: runs of a row or column in one
// vector loop each (for_owned_runs), the rest face by face; Cut as for
// CorrectionViews::face.
template <bool Cut>
[[gnu::always_inline]] inline void corrected_axis(const CorrectionViews& o, const Array1<int>& nj,
                                                  const Array2<int>& ij, int c0, int c1) {
  const Vec<const int> idir = o.idirface, idry = o.idry;
  const Vec<const float> acoef = o.acoef, pp = o.pp;
  const Vec<float> cdflux = o.cdflux;
  const int ncells = o.g.ncells;
  const auto run = [&](int r0, int r1, int, int off, int at0, int opp0) {
#pragma omp simd
    for (int c = r0; c <= r1; ++c) {
      const int at = at0 + c, nb = c + off;
      const float fl = cdflux(at) - FaceDirTable::sign_of(idir(at)) * acoef(at) * (pp(nb) - pp(c));
      if constexpr (Cut) {
        const float cut = fl * dry_face_factor(idry(c), idry(nb));
        cdflux(at) = cut;
        cdflux(opp0 + c) = pick(nb > ncells, fl, cut);
      } else {
        cdflux(at) = fl;
        cdflux(opp0 + c) = fl;
      }
    }
  };
  for_owned_runs(o.cell2cell, o.idjface, nj, ij, o.n1, c0, c1, run, [&](int c, int k) { o.face<Cut>(c, k); });
}

// Step 3 of PVFC on the cells c0..c1 (each owned face written once, by its owner;
// the cells' own u and v); Cut as for CorrectionViews::face.
template <bool Cut>
void corrected_chunk(const CorrectionViews& o, int c0, int c1) {
  if (o.fits()) {
    corrected_axis<Cut>(o, o.g.njfacex, o.g.ijfacex, c0, c1);
    corrected_axis<Cut>(o, o.g.njfacey, o.g.ijfacey, c0, c1);
  } else {
    for (int c = c0; c <= c1; ++c)
      for (int j = 1; j <= o.g.njface(c); ++j) o.face<Cut>(c, o.g.ijface(c, j));
  }
  const Vec<const int> idry = o.idry;
  const Vec<const float> h = o.h, dcu = o.dcu, dcv = o.dcv, sanbu = o.sanbu, sanbv = o.sanbv, ppx = o.ppx, ppy = o.ppy;
  const Vec<float> u = o.u, v = o.v;
  const float one = o.one;
#pragma omp simd
  for (int c = c0; c <= c1; ++c) {
    const float wh = static_cast<float>(idry(c)) * h(c);
    u(c) -= wh * dcu(c) / (one - sanbu(c)) * ppx(c);
    v(c) -= wh * dcv(c) / (one - sanbv(c)) * ppy(c);
  }
}

}  // namespace

void boundary_face_fluxes(Model& m, bool dry_cut) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const BoundaryState& b = m.bnd;

  // Stores q in slot k of cell c; with dry_cut, an active cell's slot takes q through
  // the dry-face factor, as BND_FACE_FLUX's last pass would (ghost cells' slots are
  // not cut). A slot written twice keeps its last value either way.
  auto put = [&](int c, int k, float q) {
    f.cdflux(c, k) = dry_cut && c <= g.ncells ? q * dry_face_factor(f.idry(c), f.idry(g.cell2cell(c, k))) : q;
  };
  auto transport = [&](int c, int k) { put(c, k, ghost_transport(m, c, k)); };

  for (int e = 1; e <= b.nwallbnd; ++e) put(b.iwallbnd_cell(e), b.iwallbnd_face(e), 0.0f);
  for (int e = 1; e <= list_entries(b.iqbnd_ptr, b.nqbnd); ++e) transport(b.iqbnd_cell(e), b.iqbnd_face(e));
  for (int k = 1; k <= b.nwsebnd; ++k) {
    if (b.ibndkind(k) != 3) continue;
    for (int e = b.iwsebnd_ptr(k - 1) + 1; e <= b.iwsebnd_ptr(k); ++e) transport(b.iwsebnd_cell(e), b.iwsebnd_face(e));
  }
  for (int e = 1; e <= list_entries(b.icsbnd_ptr, b.ncsbnd); ++e) transport(b.icsbnd_cell(e), b.icsbnd_face(e));

  for (int i = 1; i <= b.ngate; ++i) {
    for (int j = b.igateptr(i - 1) + 1; j <= b.igateptr(i); ++j) {
      if (b.gateopen(j) != 1) continue;
      const int u = b.gatecell(j);
      const int D = b.igatecelldir(j), O = b.igatecellopp(j);
      float sO = 0.0f, sD = 0.0f;
      int nO = 0, nD = 0;
      for (int k = 1; k <= g.ncface(u); ++k) {
        const int d = g.idirface(u, k);
        const float z = f.p(g.cell2cell(u, k)) / f.grav;
        if (d == O) sO += z, ++nO;
        if (d == D) sD += z, ++nD;
      }
      const float zO = nO > 0 ? sO / static_cast<float>(nO) : 0.0f;
      const float zD = nD > 0 ? sD / static_cast<float>(nD) : 0.0f;
      const float Q = gate_discharge(m, i, zO, zD);
      for (int k = 1; k <= g.ncface(u); ++k) {
        const int d = g.idirface(u, k);
        float q = 0.0f;
        if (d == D || d == O) q = O > 2 ? Q * g.ds(u, k) : -Q * g.ds(u, k);
        put(u, k, q);
        put(g.cell2cell(u, k), g.idjface(u, k), q);
      }
    }
  }
}

void BND_FACE_FLUX(Model& m) {
  boundary_face_fluxes(m, false);

  // Faces that touch a dry cell carry nothing (each cell its own slots).
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const Slots slot(g.cell2cell.extent(1), g.cell2cell.extent(2));
  const Vec<const int> c2c = slot.view(g.cell2cell), idry(f.idry);
  const Vec<float> cd = slot.view(f.cdflux);
  for_cells_by_faces(g.ncface, g.ncells, [&](int c, auto nf) {
    const int wc = idry(c);
    for (int k = 1; k <= nf; ++k) {
      const std::ptrdiff_t at = slot.at(c, k);
      cd(at) *= dry_face_factor(wc, idry(c2c(at)));
    }
  });
}

void PVFC(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const int n = g.ncells;

  // Steps 1, 2: zero-gradient ghosts of pp, its face values and gradients.
  mirror_to_ghosts(m, f.pp);
  INTERP2FACEGRAD(m, f.pp, f.ppx, f.ppy, f.ppk);

  // Step 3: F −= sign·acoef·(pp(nb) − pp(c)) on every owned face (both slots);
  //   u −= idry·h·dcu/(1 + tiny − sanbu)·ppx, v −= idry·h·dcv/(1 + tiny − sanbv)·ppy.
  // Without joint cells nothing reads the fluxes before step 8, so each face takes
  // BND_FACE_FLUX's dry-face factor as it is stored (the same operation) and step 8
  // is left with the boundary entries.
  const CorrectionViews views(m);
  const bool cut = g.njointcell == 0;
  for_cell_chunks<kCorrectionChunk>(n, [&](int c0, int c1) {
    if (cut) {
      corrected_chunk<true>(views, c0, c1);
    } else {
      corrected_chunk<false>(views, c0, c1);
    }
  });

  // Step 4: tangential term at refinement steps, F += sign·acoef·fofs1·t with t the
  //   tangential derivative of pp of the larger cell.
  const int njoint = g.njointcell;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= njoint; ++i) {
    const int c = g.idjointcell(i);
    const int no = g.njface(c);
    for (int j = 1; j <= no; ++j) {
      const int k = g.ijface(c, j);
      float t;
      if (!tangential_pp_derivative(m, c, k, t)) continue;
      const float fl = f.cdflux(c, k) + FaceDirTable::sign(g.idirface(c, k)) * f.acoef(c, k) * g.fofs1(c, k) * t;
      f.cdflux(c, k) = fl;
      f.cdflux(g.cell2cell(c, k), g.idjface(c, k)) = fl;
    }
  }

  // Step 5, every cell: p += pp, pp ·= 1 − relax(8), h = max(hmin, p/grav − zb).
  const int nd = g.ncellsD;
  const float keep = 1.0f - f.relax(8);
  const float rg = 1.0f / f.grav, hmin = f.hmin;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= nd; ++c) {
    const float p = f.p(c) + f.pp(c);
    f.p(c) = p;
    f.pp(c) *= keep;
    f.h(c) = std::max(hmin, p * rg - f.zb(c));
  }

  // Steps 6, 7, 8.
  mirror_to_ghosts(m, f.p);
  mirror_to_ghosts(m, f.h);
  INTERP2FACEGRAD_FOUR(m, {FaceGradField{&f.p, &f.dpx, &f.dpy, &f.pk}, FaceGradField{&f.h, &f.dhx, &f.dhy, &f.hk},
                           FaceGradField{&f.u, &f.dux, &f.duy, &f.uk}, FaceGradField{&f.v, &f.dvx, &f.dvy, &f.vk}});
  if (cut) {
    boundary_face_fluxes(m, true);
  } else {
    BND_FACE_FLUX(m);
  }
}

void CONVFLUX(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    const int no = g.njface(c);
    for (int j = 1; j <= no; ++j) {
      const int k = g.ijface(c, j);
      const int nb = g.cell2cell(c, k);
      const float w = g.fintp(c, k);
      const bool xf = FaceDirTable::along_x(g.idirface(c, k));
      const float qc = xf ? f.u(c) : f.v(c), qn = xf ? f.u(nb) : f.v(nb);
      const float fl = g.ds(c, k) * ((1.0f - w) * f.h(c) * qc + w * f.h(nb) * qn);
      f.cdflux(c, k) = fl;
      f.cdflux(nb, g.idjface(c, k)) = fl;
    }
  }
  BND_FACE_FLUX(m);
}

void VELFACE_ETA(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  const int n = g.ncells;
  const float rg = 1.0f / f.grav;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    float uc, vc;
    if (face_flux_velocity(m, c, uc, vc)) {
      f.u(c) = uc;
      f.v(c) = vc;
      f.eta(c) = f.p(c) * rg;
    } else {
      f.u(c) = f.v(c) = 0.0f;
      f.us(c) = f.vs(c) = 0.0f;
      f.eta(c) = -999.0f;
    }
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) f.fvar6a(c, k) = f.visk(c, k);
  }

  for (int k = 1; k <= b.nwsebnd; ++k) {
    if (b.ibndkind(k) == 3) continue;
    for (int e = b.iwsebnd_ptr(k - 1) + 1; e <= b.iwsebnd_ptr(k); ++e) {
      const int c = b.iwsebnd_cell(e);
      carry_unit_discharge(m, c, g.cell2cell(c, b.iwsebnd_face(e)));
    }
  }
  for (int e = 1; e <= list_entries(b.icsbnd_ptr, b.ncsbnd); ++e) {
    const int c = b.icsbnd_cell(e);
    const int F = b.icsbnd_face(e);
    bool out = false;
    switch (g.idirface(c, F)) {
      case 1:
        out = b.vcsbnd(e) >= 0.0f;
        break;
      case 2:
        out = b.ucsbnd(e) >= 0.0f;
        break;
      case 3:
        out = b.vcsbnd(e) <= 0.0f;
        break;
      case 4:
        out = b.ucsbnd(e) <= 0.0f;
        break;
      default:
        break;
    }
    if (out) carry_unit_discharge(m, c, g.cell2cell(c, F));
  }
}

}  // namespace hov
