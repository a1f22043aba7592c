#include "sediment/concentration_sources.h"

#include <algorithm>

#include "model.h"

namespace hov {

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

}  // namespace hov
