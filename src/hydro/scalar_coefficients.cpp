/*
 * Fills the face coefficients of a scalar's cell equation: one loop over the active cells works
 * out each face's conductance and outflow and hands both to an interchangeable rule. The
 * diffusivity is the flow's eddy viscosity or an array of the caller's. The coefficient routines
 * overwrite m.flow.acoef, so the wet/dry adjustment has to come after them.
 */
#include "hydro/scalar_coefficients.h"

#include <algorithm>
#include <cmath>

#include "core/face_geometry.h"
#include "hydro/momentum_coefficients.h"
#include "model.h"

namespace hov {

namespace {

// acoef(c,k) = rule(D, F) for every face of every active cell, su = sp = 0.
template <class Rule>
void scalar_coefficients(Model& m, const Array2<float>& visk, Rule rule) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const auto& hk = f.hk;
  const auto& cdflux = f.cdflux;
  const auto& dsdn = g.dsdn;
  auto& acoef = f.acoef;
  auto& su = f.su;
  auto& sp = f.sp;
  const float tiny = f.tiny;
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) {
      const float D = visk(c, k) * hk(c, k) * dsdn(c, k);
      // F must be positive for flow out of c, because the rules add max(0, −F) as the inflow part.
      const float F = FaceDirTable::sign(g.idirface(c, k)) * cdflux(c, k);
      acoef(c, k) = rule(D, F, tiny);
    }
    su(c) = 0.0f;
    sp(c) = 0.0f;
  }
}

// The face rules as function objects, so that the loops inline them.
constexpr auto hybrid_rule = [](float D, float F, float tiny) { return hybrid_coefficient(D, F, tiny); };
// With D = 2 and F = −1, P = 0.5 and P⁵ = 0.03125, so the coefficient is 1.9375 + 1 = 2.9375; F =
// 1 gives 1.9375.
constexpr auto exponential_rule = [](float D, float F, float tiny) { return scalar_exponential_coefficient(D, F, tiny); };

}  // namespace

void COEFFHYBRID(Model& m) { scalar_coefficients(m, m.flow.visk, hybrid_rule); }
void COEFFHYBRID(Model& m, const Array2<float>& diff) { scalar_coefficients(m, diff, hybrid_rule); }

void COEFFEXPON(Model& m) { scalar_coefficients(m, m.flow.visk, exponential_rule); }
void COEFFEXPON(Model& m, const Array2<float>& diff) { scalar_coefficients(m, diff, exponential_rule); }

// A dry cell with two wet and two dry active neighbours gets 1, 1, 0, 0. The returned neighbour
// index is dropped here.
void scalar_wet_dry_faces(Model& m, int c) {
  FlowState& f = m.flow;
  wet_dry_cell_faces(m.grid, f.idry, f.acoef, f.su, f.sp, c);
}

void COEFFUPWIND(Model& m) { upwind_face_lengths(m.grid, m.flow.cdflux, m.flow.acoef); }

}  // namespace hov
