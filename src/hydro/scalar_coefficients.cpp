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
      const float F = FaceDirTable::sign(g.idirface(c, k)) * cdflux(c, k);
      acoef(c, k) = rule(D, F, tiny);
    }
    su(c) = 0.0f;
    sp(c) = 0.0f;
  }
}

// The face rules as function objects, so that the loops inline them.
constexpr auto hybrid_rule = [](float D, float F, float tiny) { return hybrid_coefficient(D, F, tiny); };
constexpr auto exponential_rule = [](float D, float F, float tiny) { return scalar_exponential_coefficient(D, F, tiny); };

}  // namespace

void COEFFHYBRID(Model& m) { scalar_coefficients(m, m.flow.visk, hybrid_rule); }
void COEFFHYBRID(Model& m, const Array2<float>& diff) { scalar_coefficients(m, diff, hybrid_rule); }

void COEFFEXPON(Model& m) { scalar_coefficients(m, m.flow.visk, exponential_rule); }
void COEFFEXPON(Model& m, const Array2<float>& diff) { scalar_coefficients(m, diff, exponential_rule); }

ConcentrationTerms concentration_terms(Model& m, int ks) {
  FlowState& f = m.flow;
  SedimentState& s = m.sed;
  return {m.grid,   f.idry,   f.icellmask, f.h,     f.h1,    s.alphat,       s.btk,        s.btk1,
          s.Ctk1,   s.Ctkstar, s.Ctk,      f.acoef, f.su,    f.sp,           s.wsfall(ks), m.run.dtime,
          ks};
}

// Storage h·C/btk − h1·C1/btk1 over the step (depth change taken out) and the
// exchange with the bed alphat·wsfall·(Ctkstar − C) per unit area, implicit in C;
// the wet/dry rule and the start values of dry cells (concentration_cell).
void SOURCE_C(Model& m, int ks) {
  const ConcentrationTerms t = concentration_terms(m, ks);
  const int ncells = m.grid.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= ncells; ++c) concentration_cell(t, c);
}

void SOURCE_C_ADAPT(Model& m, int ks) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const SedimentState& s = m.sed;
  const float dtime = m.run.dtime, tiny = f.tiny;
  const bool field = s.adaptlenc.size() == g.ncellsD;
  const int ncells = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= ncells; ++c) {
    const float A = static_cast<float>(f.idry(c) * f.icellmask(c)) * g.area(c);
    const float At = A / dtime;
    const float L = std::max(field ? s.adaptlenc(c) : s.adaptlent, tiny);
    f.sp(c) = -At / std::max(s.stofac(c, ks), tiny) - A / L;
    f.su(c) = s.ctkold(c, ks) * At / std::max(s.stofac1(c, ks), tiny) +
              f.h(c) * f.uv(c) * (1.0f - s.rsk(c, ks)) * s.Ctkstar(c, ks) * A / L;
  }
}

void scalar_wet_dry_faces(Model& m, int c) {
  FlowState& f = m.flow;
  wet_dry_cell_faces(m.grid, f.idry, f.acoef, f.su, f.sp, c);
}

void COEFFUPWIND(Model& m) { upwind_face_lengths(m.grid, m.flow.cdflux, m.flow.acoef); }

}  // namespace hov
