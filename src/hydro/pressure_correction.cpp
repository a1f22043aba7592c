#include "hydro/pressure_correction.h"

#include <cmath>
#include <string>

#include "hydro/cell_passes.h"
#include "hydro/face_fluxes.h"
#include "hydro/face_gradients.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// The x or y quantities of a face: velocity-correction coefficient d, neighbour sum
// over the diagonal s, pressure-gradient-free velocity w and 1/aP r, as arrays (for
// the face rule of the joint cells) and as views.
struct AxisFields {
  const Array1<float>& dfield;
  const Array1<float>& sfield;
  const Array1<float>& wfield;
  Vec<const float> d, s, w, r;
  AxisFields(const Array1<float>& d_, const Array1<float>& s_, const Array1<float>& w_, const Array1<float>& r_)
      : dfield(d_), sfield(s_), wfield(w_), d(d_), s(s_), w(w_), r(r_) {}
};

// The arrays of the owned-face pass, held in views for the length of one pass; the
// face tables share one shape, so one position serves all of them at a face.
struct OwnedFaces {
  const Model& m;
  int ncells;
  float one;  // 1 + tiny, the start of the SIMPLEC divisor 1 + tiny − s
  Slots slot;
  Vec<const int> cell2cell, idjface;
  Vec<const float> hk, ds, fofs2, fintp;
  Vec<float> acoef, cdflux;
  const Array2<int>& ijfacex;
  const Array2<int>& ijfacey;
  Vec<const int> njfacex, njfacey;
  Vec<const int> idry;
  Vec<const float> p;
  AxisFields ax, ay;

  explicit OwnedFaces(Model& mm)
      : m(mm),
        ncells(mm.grid.ncells),
        one(1.0f + mm.flow.tiny),
        slot(mm.grid.cell2cell.extent(1), mm.grid.cell2cell.extent(2)),
        cell2cell(slot.view(mm.grid.cell2cell)),
        idjface(slot.view(mm.grid.idjface)),
        hk(slot.view(mm.flow.hk)),
        ds(slot.view(mm.grid.ds)),
        fofs2(slot.view(mm.grid.fofs2)),
        fintp(slot.view(mm.grid.fintp)),
        acoef(slot.view(mm.flow.acoef)),
        cdflux(slot.view(mm.flow.cdflux)),
        ijfacex(mm.grid.ijfacex),
        ijfacey(mm.grid.ijfacey),
        njfacex(mm.grid.njfacex),
        njfacey(mm.grid.njfacey),
        idry(mm.flow.idry),
        p(mm.flow.p),
        ax(mm.flow.dcu, mm.flow.sanbu, mm.flow.uhat, mm.flow.rapu),
        ay(mm.flow.dcv, mm.flow.sanbv, mm.flow.vhat, mm.flow.rapv) {}

  // Coefficient and provisional flux of face k of cell c (owner), stored on both
  // sides. With nb = cell2cell(c,k), hkf = hk(c,k), L = ds·hkf, n = fofs2 and the
  // SIMPLEC factor 1/(1 + tiny − s):
  //   nb wet ghost   acoef = d(c)·hkf·L/(1 + tiny − s(c))/|n|,  F = L·w(c) − d(c)·hkf·L·(p(nb) − p(c))/n
  //   nb wet active  acoef = d_f·hkf·L/(1 + tiny − s_f)/|n|,    F = L·w_f − d_f·hkf·L·G
  //                  (regular: φ_f = fintp·φ(nb) + (1 − fintp)·φ(c), G = (p(nb) − p(c))/n;
  //                   joint: φ_f = INTERP2FACE_TEL, G = FACE_GRADIENT)
  //   nb dry         acoef = r(c)·L²/(1 + tiny − s(c)),          F = 0
  template <bool Joint>
  void face(const AxisFields& a, int c, int k) const {
    const std::ptrdiff_t at = slot.at(c, k);
    const int nb = cell2cell(at);
    const float hkf = hk(at);
    const float L = ds(at) * hkf;
    const float n = fofs2(at);
    float ac, fl;
    if (idry(nb) == 0) {
      ac = a.r(c) * L * L / (one - a.s(c));
      fl = 0.0f;
    } else if (nb > ncells) {
      ac = a.d(c) * hkf * L / (one - a.s(c)) / std::abs(n);
      fl = L * a.w(c) - a.d(c) * hkf * L * (p(nb) - p(c)) / n;
    } else {
      float df, sf, wf, G;
      if constexpr (Joint) {
        df = INTERP2FACE_TEL(m, c, k, a.dfield);
        sf = INTERP2FACE_TEL(m, c, k, a.sfield);
        wf = INTERP2FACE_TEL(m, c, k, a.wfield);
        G = FACE_GRADIENT(m, c, k, m.flow.p, m.flow.dpx, m.flow.dpy);
      } else {
        const float w = fintp(at);
        df = w * a.d(nb) + (1.0f - w) * a.d(c);
        sf = w * a.s(nb) + (1.0f - w) * a.s(c);
        wf = w * a.w(nb) + (1.0f - w) * a.w(c);
        G = (p(nb) - p(c)) / n;
      }
      ac = df * hkf * L / (one - sf) / std::abs(n);
      fl = L * wf - df * hkf * L * G;
    }
    const std::ptrdiff_t opp = slot.at(nb, idjface(at));
    acoef(at) = ac;
    acoef(opp) = ac;
    cdflux(at) = fl;
    cdflux(opp) = fl;
  }

  // The owned east and west faces of cell c (x quantities), or its owned north and
  // south faces (y quantities).
  template <bool Joint>
  void faces_x(int c) const {
    const int nx = njfacex(c);
    for (int j = 1; j <= nx; ++j) face<Joint>(ax, c, ijfacex(c, j));
  }
  template <bool Joint>
  void faces_y(int c) const {
    const int ny = njfacey(c);
    for (int j = 1; j <= ny; ++j) face<Joint>(ay, c, ijfacey(c, j));
  }
};

// Opposite-face coefficient f of a boundary face F of cell c (the sum over every face
// whose direction is opposite to F's), then the imposed level η at the ghost g:
//   pp(g) = grav·η − p(g);  su(c) += f·pp(g);  sp(c) −= f;  acoef(c, F) = 0.
void impose_level(Model& m, int c, int F, float eta) {
  const GridState& g = m.grid;
  FlowState& fl = m.flow;
  const int gh = g.cell2cell(c, F);
  const int o = FaceDirTable::iopposite(g.idirface(c, F));
  float f = 0.0f;
  for (int k = 1; k <= g.ncface(c); ++k)
    if (g.idirface(c, k) == o) f += fl.acoef(c, k);
  fl.pp(gh) = fl.grav * eta - fl.p(gh);
  fl.su(c) += f * fl.pp(gh);
  fl.sp(c) -= f;
  fl.acoef(c, F) = 0.0f;
}

// Set-up of the level between two cells a (known) and b (new) by the along-boundary
// forcing: η(b) = η(a) + (X(b) − X(a))·(F(b) + F(a))/(h(b) + h(a))/grav, with X, F
// = x, forcex along a boundary running in x (alongx), else y, forcey.
float level_step(const Model& m, float eta_a, int a, int b, bool alongx) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  const Array1<float>& X = alongx ? g.x : g.y;
  const Array1<float>& F = alongx ? f.forcex : f.forcey;
  return eta_a + (X(b) - X(a)) * (F(b) + F(a)) / (f.h(b) + f.h(a)) / f.grav;
}

// Steps 4 and 5 of BOUND_PP: water-level segments and cross-shore strings.
void impose_boundary_levels(Model& m) {
  const GridState& g = m.grid;
  BoundaryState& b = m.bnd;
  for (int k = 1; k <= b.nwsebnd; ++k) {
    const int A = b.iwsebnd_ptr(k - 1), B = b.iwsebnd_ptr(k);
    if (B <= A) continue;
    if (b.ibndkind(k) == 3) {
      for (int i = A + 1; i <= B; ++i) impose_level(m, b.iwsebnd_cell(i), b.iwsebnd_face(i), b.wsebnd(k));
      continue;
    }
    const int M = (A + B + 1) / 2;
    b.etabnd(M) = b.wsebnd(k);
    // The boundary runs along x where the new entry's boundary face is north or south.
    auto alongx = [&](int i) { return g.idirface(b.iwsebnd_cell(i), b.iwsebnd_face(i)) % 2 == 1; };
    for (int i = M; i <= B - 1; ++i)
      b.etabnd(i + 1) = level_step(m, b.etabnd(i), b.iwsebnd_cell(i), b.iwsebnd_cell(i + 1), alongx(i + 1));
    for (int i = M - 1; i >= A + 1; --i)
      b.etabnd(i) = level_step(m, b.etabnd(i + 1), b.iwsebnd_cell(i + 1), b.iwsebnd_cell(i), alongx(i));
    for (int i = A + 1; i <= B; ++i) impose_level(m, b.iwsebnd_cell(i), b.iwsebnd_face(i), b.etabnd(i));
  }

  for (int s = 1; s <= b.ncsbnd; ++s) {
    const int a = b.icsbnd_ptr(s - 1), e = b.icsbnd_ptr(s);
    if (e <= a) continue;
    const int seg = b.icsbnd_seg(s);
    b.etacsbnd(a + 1) = b.ibndkind(seg) == 3 ? b.wsebnd(seg) : b.etabnd(b.icsbnd_wse(s));
    const bool alongx = b.icsbnd_dir((a + e + 1) / 2) % 2 == 1;
    for (int j = a + 2; j <= e; ++j)
      b.etacsbnd(j) = level_step(m, b.etacsbnd(j - 1), b.icsbnd_cell(j - 1), b.icsbnd_cell(j), alongx);
    for (int j = a + 1; j <= e; ++j) impose_level(m, b.icsbnd_cell(j), b.icsbnd_face(j), b.etacsbnd(j));
  }
}

}  // namespace

bool tangential_pp_derivative(const Model& m, int c, int k, float& t) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  const int nb = g.cell2cell(c, k);
  const bool xf = FaceDirTable::along_x(g.idirface(c, k));
  const float rho = xf ? g.dy(c) / g.dy(nb) : g.dx(c) / g.dx(nb);
  if (rho > 1.2f) {
    t = xf ? f.ppy(c) : f.ppx(c);
  } else if (rho < 0.8f) {
    t = xf ? f.ppy(nb) : f.ppx(nb);
  } else {
    t = 0.0f;
    return false;
  }
  return true;
}

// Step 1, every active cell: dcu = rapu·area, dcv = rapv·area,
//   uhat = u + dcu·h·dpx, vhat = v + dcv·h·dpy.
// Step 2, every owned face (regular cells, then joint cells): acoef and the provisional
//   flux cdflux (OwnedFaces::face). Step 3 (run modes 3, 4): at joint cells two faces of
//   one side with wet neighbours carry the same flux per unit depth,
//   q = ½·(F_j/hk_j + F_j+1/hk_j+1), F_j = hk_j·q. Step 4: BND_FACE_FLUX.
// Reads m.grid, m.flow rapu, rapv, sanbu, sanbv, area, u, v, h, p, dpx, dpy, hk, idry;
// writes dcu, dcv, uhat, vhat, acoef and cdflux (both slots of every face).
void COEFCON(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const int n = g.ncells;
#pragma omp parallel for simd schedule(static)
  for (int c = 1; c <= n; ++c) {
    f.dcu(c) = f.rapu(c) * g.area(c);
    f.dcv(c) = f.rapv(c) * g.area(c);
    f.uhat(c) = f.u(c) + f.dcu(c) * f.h(c) * f.dpx(c);
    f.vhat(c) = f.v(c) + f.dcv(c) * f.h(c) * f.dpy(c);
  }

  const OwnedFaces owned(m);
  const Vec<const int> reg(g.idregcell), joint(g.idjointcell);
  const int nreg = g.nregcell, njoint = g.njointcell;
  // The x faces and the y faces are disjoint sets of slots, so the four loops need
  // no barrier between them; each pass streams half the face columns.
#pragma omp parallel
  {
#pragma omp for schedule(static) nowait
    for (int i = 1; i <= nreg; ++i) owned.faces_x<false>(reg(i));
#pragma omp for schedule(static) nowait
    for (int i = 1; i <= nreg; ++i) owned.faces_y<false>(reg(i));
#pragma omp for schedule(static) nowait
    for (int i = 1; i <= njoint; ++i) owned.faces_x<true>(joint(i));
#pragma omp for schedule(static)
    for (int i = 1; i <= njoint; ++i) owned.faces_y<true>(joint(i));
  }

  if (m.run.irunmode == RunMode::flow_with_waves || m.run.irunmode == RunMode::flow_with_wave_datasets) {
    // Each joint cell writes its own slots and the neighbours' slots of its faces;
    // run on one thread, since two joint cells can share a face.
    for (int i = 1; i <= njoint; ++i) {
      const int c = g.idjointcell(i);
      for (int j = 1; j <= g.ncface(c) - 1; ++j) {
        const int nj = g.cell2cell(c, j), nj1 = g.cell2cell(c, j + 1);
        if (g.idirface(c, j) != g.idirface(c, j + 1) || f.idry(nj) != 1 || f.idry(nj1) != 1) continue;
        const float q = 0.5f * (f.cdflux(c, j) / f.hk(c, j) + f.cdflux(c, j + 1) / f.hk(c, j + 1));
        f.cdflux(c, j) = f.hk(c, j) * q;
        f.cdflux(c, j + 1) = f.hk(c, j + 1) * q;
        f.cdflux(nj, g.idjface(c, j)) = f.cdflux(c, j);
        f.cdflux(nj1, g.idjface(c, j + 1)) = f.cdflux(c, j + 1);
      }
    }
  }

  BND_FACE_FLUX(m);
}

// Step 1, every active cell, with mk = idry·icellmask and A = area·mk/(grav·dtime):
//   sp = −A;  su = −mk·Σk sign(idirface)·cdflux − (p − p1)·A.
// Step 2 (iter > maxit/2), every owned face of a joint cell with size ratio ρ along the
//   face outside 0.8..1.2: q = t·acoef·fofs1·idry(c)·idry(nb), t the tangential
//   derivative of pp (ppy across east/west faces, ppx across north/south) of the larger
//   cell; su(c) −= q, su(nb) += q.
// Reads m.grid, m.flow cdflux, p, p1, idry, icellmask, acoef, ppx, ppy, m.run.dtime,
// m.solver.iter; writes su, sp of the active cells (su of ghost neighbours in step 2).
void SOURCE_PP(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const float rgdt = 1.0f / (f.grav * m.run.dtime);
  const Slots slot(g.idirface.extent(1), g.idirface.extent(2));
  const Vec<const int> dir = slot.view(g.idirface), idry(f.idry), mask(f.icellmask);
  const Vec<const float> cd = slot.view(f.cdflux), area(g.area), p(f.p), p1(f.p1);
  const Vec<float> su(f.su), sp(f.sp);
  for_cells_by_faces(g.ncface, g.ncells, [&](int c, auto nf) {
    const float mk = static_cast<float>(idry(c) * mask(c));
    const float A = area(c) * mk * rgdt;
    float out = 0.0f;
    for (int k = 1; k <= nf; ++k) {
      const std::ptrdiff_t at = slot.at(c, k);
      out += FaceDirTable::sign_of(dir(at)) * cd(at);
    }
    sp(c) = -A;
    su(c) = -mk * out - (p(c) - p1(c)) * A;
  });

  if (m.solver.iter <= f.maxit / 2) return;
  // Serial: two joint cells can add into the source of one neighbour.
  for (int i = 1; i <= g.njointcell; ++i) {
    const int c = g.idjointcell(i);
    for (int j = 1; j <= g.njface(c); ++j) {
      const int k = g.ijface(c, j);
      const int nb = g.cell2cell(c, k);
      float t;
      if (!tangential_pp_derivative(m, c, k, t)) continue;
      const float q = t * f.acoef(c, k) * g.fofs1(c, k) * static_cast<float>(f.idry(c) * f.idry(nb));
      f.su(c) -= q;
      f.su(nb) += q;
    }
  }
}

// Step 1, every active cell: a wet cell drops its couplings to dry cells
//   (acoef(c,k) ·= idry(nb)); a dry cell gets the averaging equation acoef = w_k,
//   su = Σ w_k·p(nb) − T·p(c), sp = 0, T = Σ w_k, with w_k = idry(nb) when an active
//   neighbour is wet, else dsdn(c,k), and 0 toward ghost cells. T ≤ 1e-6 gives the
//   identity row pp = 0 (acoef = 0, su = 0, sp = −1) and, once per cell and run, the
//   line " ap= T at node c".
// Step 2, 3: acoef = 0 at flux-boundary entries and wall faces.
// Step 4: water-level segments: levels etabnd integrated outward from the middle entry
//   (kind 3: wsebnd), imposed at the ghosts (impose_level). Step 5: cross-shore strings
//   from their offshore level. Step 6: an open tidal-gate cell reads the mean of its
//   wet ordinary neighbours (sp = −tiny, su = 0, acoef = idry·icellmask of the
//   neighbour) and those neighbours drop it.
// Reads m.grid, m.flow idry, icellmask, p, h, forcex, forcey, dsdn; m.bnd lists, wsebnd,
// gates. Writes acoef, su, sp, pp of the imposed ghosts, m.bnd etabnd, etacsbnd,
// m.hydro.ppwarned.
void BOUND_PP(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  const int n = g.ncells;
  Array1<unsigned char>& warned = m.hydro.ppwarned;
  if (warned.size() != n) warned.assign(n, 0);

  // Every cell drops its couplings to dry neighbours; a dry cell's row is then
  // rebuilt whole below, so only the wet rows keep the product.
  {
    const Slots slot(g.cell2cell.extent(1), g.cell2cell.extent(2));
    const Vec<const int> c2c = slot.view(g.cell2cell), idry(f.idry);
    const Vec<float> a = slot.view(f.acoef);
    for_cells_by_faces(g.ncface, n, [&](int c, auto nf) {
      for (int k = 1; k <= nf; ++k) {
        const std::ptrdiff_t at = slot.at(c, k);
        a(at) *= static_cast<float>(idry(c2c(at)));
      }
    });
  }
  int nlow = 0;
#pragma omp parallel for schedule(static) reduction(+ : nlow)
  for (int c = 1; c <= n; ++c) {
    if (f.idry(c) == 1) continue;
    const int nf = g.ncface(c);
    int nwet = 0;
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb <= n && f.idry(nb) == 1) ++nwet;
    }
    float T = 0.0f, s = 0.0f;
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      float w = 0.0f;
      if (nb <= n) w = nwet >= 1 ? static_cast<float>(f.idry(nb)) : g.dsdn(c, k);
      f.acoef(c, k) = w;
      T += w;
      s += w * f.p(nb);
    }
    if (T > 1e-6f) {
      f.su(c) = s - T * f.p(c);
      f.sp(c) = 0.0f;
    } else {
      for (int k = 1; k <= nf; ++k) f.acoef(c, k) = 0.0f;
      f.su(c) = 0.0f;
      f.sp(c) = -1.0f;
      if (warned(c) == 0) {
        warned(c) = 2;
        ++nlow;
      }
    }
  }
  if (nlow > 0) {
    for (int c = 1; c <= n; ++c) {
      if (warned(c) != 2) continue;
      warned(c) = 1;
      float T = 0.0f;
      for (int k = 1; k <= g.ncface(c); ++k)
        if (g.cell2cell(c, k) <= n) T += f.idry(g.cell2cell(c, k)) == 1 ? 1.0f : g.dsdn(c, k);
      m.io.con.say("ap= " + fw::G(T) + " at node " + std::to_string(c));
    }
  }

  for (int e = 1; e <= list_entries(b.iqbnd_ptr, b.nqbnd); ++e)
    f.acoef(b.iqbnd_cell(e), b.iqbnd_face(e)) = 0.0f;
  for (int e = 1; e <= b.nwallbnd; ++e) f.acoef(b.iwallbnd_cell(e), b.iwallbnd_face(e)) = 0.0f;

  impose_boundary_levels(m);

  for (int i = 1; i <= b.ngate; ++i) {
    for (int j = b.igateptr(i - 1) + 1; j <= b.igateptr(i); ++j) {
      if (b.gateopen(j) != 1) continue;
      const int u = b.gatecell(j);
      f.sp(u) = -f.tiny;
      f.su(u) = 0.0f;
      for (int k = 1; k <= g.ncface(u); ++k) {
        const int nb = g.cell2cell(u, k);
        const int mk = f.idry(nb) * f.icellmask(nb);
        f.acoef(u, k) = static_cast<float>(mk);
        if (mk == 1) f.acoef(nb, g.idjface(u, k)) = 0.0f;
      }
    }
  }
}

}  // namespace hov
