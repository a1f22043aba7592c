#include "hydro/momentum_coefficients.h"

#include <algorithm>
#include <cmath>

#include "hydro/cell_passes.h"
#include "hydro/momentum_boundaries.h"
#include "hydro/momentum_terms.h"
#include "hydro/vegetation.h"
#include "model.h"

namespace hov {

namespace {

enum class Scheme { kHybrid, kExponential, kLinear };

template <Scheme S>
float coefficient(float D, float F, float tiny) {
  if constexpr (S == Scheme::kHybrid) return hybrid_coefficient(D, F, tiny);
  if constexpr (S == Scheme::kExponential) return exponential_coefficient(D, F, tiny);
  return linear_coefficient(D, F);
}

// Coefficient-and-source pass over the active cells:
//   acoef(c,k) = D·A(|F|/D) + max(0, −F),  D = visk·hkf·dsdn,  F = sign·cdflux
//   sp(c), su(c) = the cell sources of MomentumTerms.
// A cell's coefficients and sources are formed in one iteration; over cells with
// four faces the compiler vectorises the cell loop (each slot's column is
// contiguous across cells). With Cut, each chunk of rows is cut right after it is
// formed, while it is still in the caches, by the momentum boundaries' dry cut
// (dry_cut, dry_cut_sp; u and v of the cell times w = idry(c)), by the same
// operations as that step, except the rows marked in `listed`, which stay as formed.
// A cell's own v (u) is read for its sources before it is cut, as when the cut
// follows the pass.
template <Scheme S, bool Cut>
void coefficient_pass(Model& m, const MomentumTerms& t, const Vec<const unsigned char>& listed) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const Slots slot(g.idirface.extent(1), g.idirface.extent(2));
  const Vec<const float> visk = slot.view(f.visk), hk = slot.view(f.hk), dsdn = slot.view(g.dsdn),
                         cdflux = slot.view(f.cdflux);
  const Vec<const int> dir = slot.view(g.idirface), c2c = slot.view(g.cell2cell), idry(f.idry), ncface(g.ncface);
  const Vec<float> a = slot.view(f.acoef), su(f.su), sp(f.sp), u(f.u), v(f.v);
  const float tiny = f.tiny;
  // The exponential scheme calls expm1 (a library call): its cell loop does not vectorise.
  constexpr bool vectorises = S != Scheme::kExponential;
  auto form = [&](int c, auto nf) {
    for (int k = 1; k <= nf; ++k) {
      const std::ptrdiff_t at = slot.at(c, k);
      const float D = visk(at) * hk(at) * dsdn(at);
      const float F = FaceDirTable::sign_of(dir(at)) * cdflux(at);
      a(at) = coefficient<S>(D, F, tiny);
    }
    t.sources(c, sp(c), su(c));
  };
  if constexpr (!Cut) {
    for_cells_by_faces<vectorises>(ncface, g.ncells, form);
  } else {
    // The cut of the chunk's rows right after they are formed (still in the caches).
    // A marked row (keep = 1) takes the wet factors 1 (x·1 = x) and its sp terms of
    // dry_cut_sp, w and 1, are −0 and +0 (x + (−0) − (+0) = x). The factors come from
    // max(idry, keep) and selections between values, not between stores: a
    // conditional store of a loaded value would keep the loop from vectorising. (With
    // flush to zero x·1 turns a subnormal into 0, as the cut that follows for a marked
    // row does.)
    auto cut = [&](int c, auto nf) {
      const int keep = listed(c) != 0 ? 1 : 0;
      const int wc = std::max(idry(c), keep);
      for (int k = 1; k <= nf; ++k) {
        const std::ptrdiff_t at = slot.at(c, k);
        a(at) *= dry_cut(wc, std::max(idry(c2c(at)), keep));
      }
      const float w = static_cast<float>(wc);
      const float add = keep != 0 ? -0.0f : w, one = keep != 0 ? 0.0f : 1.0f;
      u(c) *= w;
      v(c) *= w;
      sp(c) = sp(c) * w + add - one;  // dry_cut_sp(sp, w) for an unmarked row
      su(c) *= w;
    };
    for_cell_chunks<512>(g.ncells, [&](int c0, int c1) {
      cells_by_faces_chunk<vectorises>(ncface, c0, c1, form);
      cells_by_faces_chunk(ncface, c0, c1, cut);
    });
  }
}

// Deferred correction of the LINEAR scheme. Per face of cell c with outflow F,
// upwind cell Up (c when F > 0, else nb) and its normal derivative G(Up), the
// face value extrapolated from Up is φf = φ(Up) + G(Up)·(xf − x(Up)); the part of
// the convective flux that acoef does not carry moves into the source:
//   su(c) −= F·G(Up)·(xf − x(Up)),
// with |xf − x(Up)| = |fofs2|·size(Up)/(size(c) + size(nb)), sizes across the face.
// Every cell takes each of its faces itself: the value a face gives the two cells
// is the same with opposite signs, bit for bit, so the loop is race-free and
// conservative.
void linear_deferred_correction(Model& m, const MomentumTerms& t) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const auto& cdflux = f.cdflux;
  auto& su = f.su;
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    float corr = 0.0f;
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) {
      const int d = g.idirface(c, k);
      const float F = FaceDirTable::sign(d) * cdflux(c, k);
      if (F == 0.0f) continue;
      const int nb = g.cell2cell(c, k);
      if (nb > g.ncells && F < 0.0f) continue;  // inflow from a ghost cell: no gradient there
      const bool xf = FaceDirTable::along_x(d);
      const auto& sizes = xf ? g.dx : g.dy;
      const auto& G = xf ? t.nrmx : t.nrmy;
      const float nrm = g.fofs2(c, k);
      const int up = F > 0.0f ? c : nb;
      const float dist = std::abs(nrm) * sizes(up) / (sizes(c) + sizes(nb));
      // Offset of the face centre from the upwind centre along the axis.
      const float offset = (up == c) == (nrm > 0.0f) ? dist : -dist;
      corr -= F * G(up) * offset;
    }
    su(c) += corr;
  }
}

template <Scheme S>
void assemble(Model& m, int eq) {
  const MomentumTerms t = momentum_terms(m, eq);
  coefficient_pass<S, false>(m, t, Vec<const unsigned char>(nullptr, 0));
  const int iter = m.solver.iter;
  const int maxit = m.flow.maxit;
  if constexpr (S == Scheme::kLinear) {
    if (iter > maxit / 4) {
      linear_deferred_correction(m, t);
      joint_face_correction(m, eq);
    }
  } else {
    if (iter > maxit / 2) joint_face_correction(m, eq);
  }
  if (m.hydro.lveg) VEG_DRAG(m);
}

// The joined form for scheme S: the rows marked, the pass with the cut, then the
// rest of BOUND_U (BOUND_V).
template <Scheme S>
void assemble_with_dry_cut(Model& m, int eq) {
  const Vec<const unsigned char> listed = mark_listed_rows(m);
  coefficient_pass<S, true>(m, momentum_terms(m, eq), listed);
  bound_after_dry_cut(m, eq);
}

}  // namespace

bool joined_momentum_assembly(Model& m, int eq) {
  const FlowState& f = m.flow;
  if (!dry_cut_joinable(m) || m.hydro.lveg) return false;
  const int iter = m.solver.iter, maxit = f.maxit;
  const bool joint = m.grid.njointcell > 0 && iter > maxit / 2;
  switch (f.ndsch) {
    case 1:
      if (joint) return false;
      assemble_with_dry_cut<Scheme::kHybrid>(m, eq);
      return true;
    case 2:
      if (joint) return false;
      assemble_with_dry_cut<Scheme::kExponential>(m, eq);
      return true;
    case 4:
      if (iter > maxit / 4) return false;
      assemble_with_dry_cut<Scheme::kLinear>(m, eq);
      return true;
    default:
      return false;
  }
}

namespace {
// expm1 at the two clamps of P, by the same library call as for the values between
// them (the argument goes through a volatile so that the compiler does not fold the
// call with its own rounding).
float library_expm1(float x) {
  volatile float arg = x;
  return std::expm1(arg);
}
const float kExpm1AtMin = library_expm1(1e-6f);
const float kExpm1AtMax = library_expm1(30.0f);
}  // namespace

// D·P/(exp(P) − 1) with P clamped to 1e-6..30; exp(P) − 1 by expm1, so a face
// without flux gets D to single precision. About half the faces of a flow step sit
// at a clamp (no flux, or flux far above diffusion); they take expm1's value there
// from a constant, which saves the call and gives the same bits.
float exponential_coefficient(float D, float F, float tiny) {
  float P = std::abs(F) / std::max(D, tiny);
  P = std::min(P, 30.0f);
  P = std::max(P, 1e-6f);
  const float e = P == 30.0f ? kExpm1AtMax : P == 1e-6f ? kExpm1AtMin : std::expm1(P);
  return D * P / std::max(e, tiny) + std::max(0.0f, -F);
}

float linear_coefficient(float D, float F) { return D + std::max(0.0f, -F); }

void joint_face_correction(Model& m, int eq) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const MomentumTerms t = momentum_terms(m, eq);
  const auto& acoef = f.acoef;
  const auto& cdflux = f.cdflux;
  auto& su = f.su;
  for (int n = 1; n <= g.njointcell; ++n) {
    const int c = g.idjointcell(n);
    const int nown = g.njface(c);
    for (int j = 1; j <= nown; ++j) {
      const int k = g.ijface(c, j);
      const int nb = g.cell2cell(c, k);
      const int kn = g.idjface(c, k);
      const int d = g.idirface(c, k);
      const float s = FaceDirTable::sign(d);
      const bool xf = FaceDirTable::along_x(d);
      const float r = xf ? g.dy(c) / g.dy(nb) : g.dx(c) / g.dx(nb);
      const auto& T = xf ? t.tanx : t.tany;
      if (r > 1.2f) {
        const float tc = T(c) * g.fofs1(c, k);
        su(c) -= (s * cdflux(c, k) + acoef(c, k)) * tc;
        su(nb) += acoef(nb, kn) * tc;
      } else if (r < 0.8f) {
        const float tn = T(nb) * g.fofs1(c, k);
        su(c) -= acoef(c, k) * tn;
        su(nb) += (acoef(nb, kn) - s * cdflux(c, k)) * tn;
      }
    }
  }
}

void COEFFHYBRID_SOURCE_U(Model& m) { assemble<Scheme::kHybrid>(m, 2); }
void COEFFHYBRID_SOURCE_V(Model& m) { assemble<Scheme::kHybrid>(m, 3); }
void COEFFEXPON_SOURCE_U(Model& m) { assemble<Scheme::kExponential>(m, 2); }
void COEFFEXPON_SOURCE_V(Model& m) { assemble<Scheme::kExponential>(m, 3); }
void COEFFLINEAR_SOURCE_U(Model& m) { assemble<Scheme::kLinear>(m, 2); }
void COEFFLINEAR_SOURCE_V(Model& m) { assemble<Scheme::kLinear>(m, 3); }

}  // namespace hov
