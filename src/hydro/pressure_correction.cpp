#include "hydro/pressure_correction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "hydro/cell_passes.h"
#include "hydro/face_fluxes.h"
#include "hydro/face_gradients.h"
#include "model.h"
#include "platform/format.h"
#include "platform/simd.h"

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

// Coefficient ac and provisional flux fl of one face.
struct FaceCoef {
  float ac, fl;
};

// A face toward a wet active neighbour, from the face values df, sf, wf of d, s, w
// and the normal pressure gradient G (hkf face depth, L = ds·hkf, n = fofs2):
//   ac = df·hkf·L/(1 + tiny − sf)/|n|,  fl = L·wf − df·hkf·L·G.
inline FaceCoef wet_face(float one, float hkf, float L, float n, float df, float sf, float wf, float G) {
  return {df * hkf * L / (one - sf) / std::abs(n), L * wf - df * hkf * L * G};
}

// The face rule of a regular cell c with neighbour nb (OwnedFaces::face), branch-free:
// every case is formed and the face's case picked, each by the same operations as
// the rule, so the values are those of the rule and a vector loop can use it. The
// c and nb values of d, s, w, r and p are passed in (those of a ghost neighbour are
// read but only its p is used); w = fintp.
inline FaceCoef regular_face(float one, bool dry, bool ghost, float hkf, float L, float n, float w, float dc,
                             float sc, float wc, float rc, float pc, float dn, float sn, float wn, float pn) {
  const float ac_dry = rc * L * L / (one - sc);
  const float ac_ghost = dc * hkf * L / (one - sc) / std::abs(n);
  const float fl_ghost = L * wc - dc * hkf * L * (pn - pc) / n;
  const FaceCoef wet = wet_face(one, hkf, L, n, w * dn + (1.0f - w) * dc, w * sn + (1.0f - w) * sc,
                                w * wn + (1.0f - w) * wc, (pn - pc) / n);
  return {pick(dry, ac_dry, pick(ghost, ac_ghost, wet.ac)), pick(dry, 0.0f, pick(ghost, fl_ghost, wet.fl))};
}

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
  // Stores the face's coefficient and flux in the owner's slot at and the
  // neighbour's slot opp. With Cut, each slot of an active cell also takes the later
  // passes' factors, by the same operations: the flux dry_face_factor of both wet flags
  // (BND_FACE_FLUX), the coefficient the wet flag of the cell across (BOUND_PP's cut
  // of couplings to dry cells). Ghost cells' slots take neither.
  template <bool Cut>
  void store(std::ptrdiff_t at, std::ptrdiff_t opp, int c, int nb, FaceCoef fc) const {
    if constexpr (Cut) {
      const int wc = idry(c), wn = idry(nb);
      const float fl = fc.fl * dry_face_factor(wc, wn);
      acoef(at) = fc.ac * static_cast<float>(wn);
      cdflux(at) = fl;
      const bool ghost = nb > ncells;
      acoef(opp) = ghost ? fc.ac : fc.ac * static_cast<float>(wc);
      cdflux(opp) = ghost ? fc.fl : fl;
    } else {
      acoef(at) = fc.ac;
      acoef(opp) = fc.ac;
      cdflux(at) = fc.fl;
      cdflux(opp) = fc.fl;
    }
  }

  template <bool Joint, bool Cut>
  void face(const AxisFields& a, int c, int k) const {
    const std::ptrdiff_t at = slot.at(c, k);
    const int nb = cell2cell(at);
    const float hkf = hk(at);
    const float L = ds(at) * hkf;
    const float n = fofs2(at);
    const FaceCoef fc =
        Joint && idry(nb) != 0 && nb <= ncells
            ? wet_face(one, hkf, L, n, INTERP2FACE_TEL(m, c, k, a.dfield), INTERP2FACE_TEL(m, c, k, a.sfield),
                       INTERP2FACE_TEL(m, c, k, a.wfield), FACE_GRADIENT(m, c, k, m.flow.p, m.flow.dpx, m.flow.dpy))
            : regular_face(one, idry(nb) == 0, nb > ncells, hkf, L, n, fintp(at), a.d(c), a.s(c), a.w(c), a.r(c),
                           p(c), a.d(nb), a.s(nb), a.w(nb), p(nb));
    store<Cut>(at, slot.at(nb, idjface(at)), c, nb, fc);
  }

  // The owned east and west faces of cell c (x quantities), or its owned north and
  // south faces (y quantities).
  template <bool Joint, bool Cut>
  void faces_x(int c) const {
    const int nx = njfacex(c);
    for (int j = 1; j <= nx; ++j) face<Joint, Cut>(ax, c, ijfacex(c, j));
  }
  template <bool Joint, bool Cut>
  void faces_y(int c) const {
    const int ny = njfacey(c);
    for (int j = 1; j <= ny; ++j) face<Joint, Cut>(ay, c, ijfacey(c, j));
  }
};

// Regular cells per chunk of the regular-cell list.
constexpr int kOwnedChunk = 256;

// The owned faces of one axis of the consecutive regular cells c0..c1 (at most
// kOwnedChunk): the first owned face of each cell formed for all cells at once in a
// vector loop (face positions in 32 bits), then a cell's further owned faces of the
// axis (cells beside a ghost own two) one by one. Where every cell of the chunk has
// its first face in one slot k, with the neighbour c + off in its slot kn (a run of
// regular cells of one row or column), every position is contiguous and both slots
// are stored by the vector loop; otherwise the positions are gathered and the stores
// follow cell by cell. Cut as for OwnedFaces::store.
template <bool Cut>
[[gnu::always_inline]] inline void owned_axis(const OwnedFaces& o, const AxisFields& a, const Vec<const int>& nj,
                                              const Array2<int>& ij, int c0, int c1) {
  // Local copies of the views, so the vector loops hold their bases in registers.
  const int n1 = static_cast<int>(o.slot.column_length()), ncells = o.ncells;
  const float one = o.one;
  const Vec<const int> first(ij.data(), ij.extent(1));  // column 1 of ij
  const Vec<const int> c2c = o.cell2cell, jf = o.idjface, idry = o.idry;
  const Vec<const float> hk = o.hk, ds = o.ds, fofs2 = o.fofs2, fintp = o.fintp, p = o.p;
  const Vec<const float> d = a.d, sa = a.s, w = a.w, r = a.r;
  const Vec<float> acoef = o.acoef, cdflux = o.cdflux;

  const int k = first(c0);
  bool uniform = k >= 1, further = true;  // further: a cell owns a second face of the axis
  int off = 0, kn = 1;
  if (uniform) {
    const int base = (k - 1) * n1;
    off = c2c(base + c0) - c0;
    kn = jf(base + c0);
    int same = 1, most = 0;
    for (int c = c0; c <= c1; ++c) {
      // Each test 0 or 1, combined without branches.
      same &= (first(c) == k ? 1 : 0) & (c2c(base + c) - c == off ? 1 : 0) & (jf(base + c) == kn ? 1 : 0);
      most = std::max(most, nj(c));
    }
    uniform = same != 0 && kn >= 1;
    further = most > 1;
  }
  if (uniform) {
    const int base = (k - 1) * n1, basen = (kn - 1) * n1 + off;
#pragma omp simd
    for (int c = c0; c <= c1; ++c) {
      const int at = base + c, nb = c + off;
      const float hkf = hk(at);
      const int wc = idry(c), wn = idry(nb);
      const bool ghost = nb > ncells;
      const FaceCoef fc = regular_face(one, wn == 0, ghost, hkf, ds(at) * hkf, fofs2(at), fintp(at), d(c), sa(c),
                                       w(c), r(c), p(c), d(nb), sa(nb), w(nb), p(nb));
      if constexpr (Cut) {  // OwnedFaces::store, branch-free
        const float fl = fc.fl * dry_face_factor(wc, wn);
        acoef(at) = fc.ac * static_cast<float>(wn);
        acoef(basen + c) = pick(ghost, fc.ac, fc.ac * static_cast<float>(wc));
        cdflux(at) = fl;
        cdflux(basen + c) = pick(ghost, fc.fl, fl);
      } else {
        acoef(at) = fc.ac;
        acoef(basen + c) = fc.ac;
        cdflux(at) = fc.fl;
        cdflux(basen + c) = fc.fl;
      }
    }
    if (further)
      for (int c = c0; c <= c1; ++c)
        for (int j = 2; j <= nj(c); ++j) o.face<false, Cut>(a, c, ij(c, j));
    return;
  }

  float bac[kOwnedChunk], bfl[kOwnedChunk];
  int bat[kOwnedChunk], bopp[kOwnedChunk];
#pragma omp simd
  for (int c = c0; c <= c1; ++c) {
    // Without conditions (a branch keeps the loop from vectorising): a cell that
    // owns no face of the axis (its first entry 0) reads valid positions and is not
    // stored.
    const int k0 = first(c);
    const int kc = k0 > 1 ? k0 : 1;
    const int at = (kc - 1) * n1 + c;
    const int nb0 = c2c(at), kn0 = jf(at);
    const int nb = nb0 > 1 ? nb0 : 1;
    const int knb = kn0 > 1 ? kn0 : 1;
    const float hkf = hk(at);
    const FaceCoef fc = regular_face(one, idry(nb) == 0, nb > ncells, hkf, ds(at) * hkf, fofs2(at), fintp(at), d(c),
                                     sa(c), w(c), r(c), p(c), d(nb), sa(nb), w(nb), p(nb));
    const int i = c - c0;
    bac[i] = fc.ac;
    bfl[i] = fc.fl;
    bat[i] = at;
    bopp[i] = (knb - 1) * n1 + nb;
  }
  for (int c = c0; c <= c1; ++c) {
    const int nf = nj(c);
    if (nf < 1) continue;
    const int i = c - c0;
    o.store<Cut>(bat[i], bopp[i], c, c2c(bat[i]), FaceCoef{bac[i], bfl[i]});
    for (int j = 2; j <= nf; ++j) o.face<false, Cut>(a, c, ij(c, j));
  }
}

// The owned faces of the regular cells reg(i0..i1), i1 − i0 < kOwnedChunk.
// Consecutive cell numbers (the common case) go through
// owned_axis; other chunks cell by cell.
template <bool Cut>
void owned_regular_chunk(const OwnedFaces& o, const Vec<const int>& reg, int i0, int i1) {
  const int c0 = reg(i0), c1 = reg(i1);
  if (c1 - c0 == i1 - i0 && o.slot.column_length() * kMaxFaces < std::numeric_limits<int>::max()) {
    owned_axis<Cut>(o, o.ax, o.njfacex, o.ijfacex, c0, c1);
    owned_axis<Cut>(o, o.ay, o.njfacey, o.ijfacey, c0, c1);
    return;
  }
  for (int i = i0; i <= i1; ++i) {
    o.faces_x<false, Cut>(reg(i));
    o.faces_y<false, Cut>(reg(i));
  }
}

// Steps 1 and 2 of COEFCON (see there). With Cut the stored values take the factors of
// BND_FACE_FLUX's and BOUND_PP's later passes over every face (OwnedFaces::store).
template <bool Cut>
void coefficients_and_owned_faces(Model& m) {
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
  // Each face is written once, by its owner, and the regular and joint cells' faces
  // are disjoint sets of slots, so the three loops need no barrier between them.
  const int nchunk = (nreg + kOwnedChunk - 1) / kOwnedChunk;
#pragma omp parallel
  {
#pragma omp for schedule(static) nowait
    for (int q = 0; q < nchunk; ++q) {
      const int i0 = q * kOwnedChunk + 1;
      owned_regular_chunk<Cut>(owned, reg, i0, std::min(nreg, i0 + kOwnedChunk - 1));
    }
#pragma omp for schedule(static) nowait
    for (int i = 1; i <= njoint; ++i) owned.faces_x<true, Cut>(joint(i));
#pragma omp for schedule(static)
    for (int i = 1; i <= njoint; ++i) owned.faces_y<true, Cut>(joint(i));
  }
}

// COEFCON's step 3 runs (run modes 3, 4).
bool joint_fluxes_averaged(const Model& m) {
  return m.run.irunmode == RunMode::flow_with_waves || m.run.irunmode == RunMode::flow_with_wave_datasets;
}

// SOURCE_PP's step 2 runs (the later half of the outer iterations).
bool joint_tangential_terms(const Model& m) { return m.solver.iter > m.flow.maxit / 2; }

// SOURCE_PP's step 1 of one cell c with nf faces, a body for for_cells_by_faces.
auto source_cells(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const float rgdt = 1.0f / (f.grav * m.run.dtime);
  const Slots slot(g.idirface.extent(1), g.idirface.extent(2));
  const Vec<const int> dir = slot.view(g.idirface), idry(f.idry), mask(f.icellmask);
  const Vec<const float> cd = slot.view(f.cdflux), area(g.area), p(f.p), p1(f.p1);
  const Vec<float> su(f.su), sp(f.sp);
  return [=](int c, auto nf) {
    const float mk = static_cast<float>(idry(c) * mask(c));
    const float A = area(c) * mk * rgdt;
    float out = 0.0f;
    for (int k = 1; k <= nf; ++k) {
      const std::ptrdiff_t at = slot.at(c, k);
      out += FaceDirTable::sign_of(dir(at)) * cd(at);
    }
    sp(c) = -A;
    su(c) = -mk * out - (p(c) - p1(c)) * A;
  };
}

// SOURCE_PP's step 2 (see there).
void source_joint_terms(Model& m);

// BOUND_PP's step 1 for the dry rows (the wet rows' cut of couplings to dry cells
// done before) and steps 2 to 6 (see BOUND_PP).
void dry_rows_and_boundaries(Model& m);
// The warning flags sized to the cells.
void prepare_warnings(Model& m);
// The dry row of cell c (idry(c) ≠ 1) of BOUND_PP's step 1; 1 where it is an identity
// row not warned of before (flagged 2 for boundary_rows), else 0.
int dry_row(Model& m, int c);
// The warnings of the nlow new identity rows and BOUND_PP's steps 2 to 6.
void boundary_rows(Model& m, int nlow);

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
  coefficients_and_owned_faces<false>(m);
  const int njoint = g.njointcell;

  if (joint_fluxes_averaged(m)) {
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
  for_cells_by_faces(g.ncface, g.ncells, source_cells(m));
  source_joint_terms(m);
}

namespace {

void source_joint_terms(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  if (!joint_tangential_terms(m)) return;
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

}  // namespace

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
  // Every cell drops its couplings to dry neighbours; a dry cell's row is then
  // rebuilt whole, so only the wet rows keep the product.
  const Slots slot(g.cell2cell.extent(1), g.cell2cell.extent(2));
  const Vec<const int> c2c = slot.view(g.cell2cell), idry(f.idry);
  const Vec<float> a = slot.view(f.acoef);
  for_cells_by_faces(g.ncface, g.ncells, [&](int c, auto nf) {
    for (int k = 1; k <= nf; ++k) {
      const std::ptrdiff_t at = slot.at(c, k);
      a(at) *= static_cast<float>(idry(c2c(at)));
    }
  });
  dry_rows_and_boundaries(m);
}

// COEFCON, SOURCE_PP and BOUND_PP in one: the last pass over every face of
// BND_FACE_FLUX (inside COEFCON) and BOUND_PP's cut of couplings to dry cells are
// applied as COEFCON's owned-face pass stores each face, by the same operations, and
// BND_FACE_FLUX's boundary part cuts the slots it writes itself; nothing between
// them reads the uncut values except COEFCON's step 3 and SOURCE_PP's step 2 at
// joint cells, so where those run the three routines are called one after another.
void assemble_pressure_correction(Model& m) {
  if (m.grid.njointcell > 0 && (joint_fluxes_averaged(m) || joint_tangential_terms(m))) {
    COEFCON(m);
    SOURCE_PP(m);
    BOUND_PP(m);
    return;
  }
  coefficients_and_owned_faces<true>(m);
  boundary_face_fluxes(m, true);

  // SOURCE_PP's step 1 and BOUND_PP's dry rows in one pass over the cells (a dry
  // cell's row is formed after its source, as when the routines run in turn).
  const GridState& g = m.grid;
  const int n = g.ncells;
  prepare_warnings(m);
  const Vec<const int> ncface(g.ncface), idry(m.flow.idry);
  auto source = source_cells(m);
  constexpr int kChunk = 512;
  const int nchunk = (n + kChunk - 1) / kChunk;
  int nlow = 0;
#pragma omp parallel for schedule(static) reduction(+ : nlow)
  for (int q = 0; q < nchunk; ++q) {
    const int c0 = q * kChunk + 1, c1 = std::min(n, c0 + kChunk - 1);
    cells_by_faces_chunk(ncface, c0, c1, source);
    for (int c = c0; c <= c1; ++c)
      if (idry(c) != 1) nlow += dry_row(m, c);
  }
  source_joint_terms(m);
  boundary_rows(m, nlow);
}

namespace {

void prepare_warnings(Model& m) {
  Array1<unsigned char>& warned = m.hydro.ppwarned;
  if (warned.size() != m.grid.ncells) warned.assign(m.grid.ncells, 0);
}

void dry_rows_and_boundaries(Model& m) {
  const int n = m.grid.ncells;
  const Vec<const int> idry(m.flow.idry);
  prepare_warnings(m);
  int nlow = 0;
#pragma omp parallel for schedule(static) reduction(+ : nlow)
  for (int c = 1; c <= n; ++c)
    if (idry(c) != 1) nlow += dry_row(m, c);
  boundary_rows(m, nlow);
}

int dry_row(Model& m, int c) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const int n = g.ncells;
  Array1<unsigned char>& warned = m.hydro.ppwarned;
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
    return 0;
  }
  for (int k = 1; k <= nf; ++k) f.acoef(c, k) = 0.0f;
  f.su(c) = 0.0f;
  f.sp(c) = -1.0f;
  if (warned(c) != 0) return 0;
  warned(c) = 2;
  return 1;
}

void boundary_rows(Model& m, int nlow) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  const int n = g.ncells;
  Array1<unsigned char>& warned = m.hydro.ppwarned;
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

}  // namespace

}  // namespace hov
