#include "sediment/bed_change.h"

#include "model.h"

namespace hov {

void BEDCHANGE(Model& m) {
  auto& s = m.sed;
  const auto& b = m.bnd;
  const int ncells = m.grid.ncells;
  const float c = s.morfac * m.run.dtime / ((1.0f - s.porosity) * s.rhosed);
  const float ws = s.wsfall(1);
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) s.dz(i) = c * (s.alphat(i) * ws * (s.Ctk(i, 1) - s.Ctkstar(i, 1)) + s.Sb(i, 1));
  for (int g = 1; g <= b.ngate; ++g)
    for (int e = b.igateptr(g - 1) + 1; e <= b.igateptr(g); ++e) {
      const int i = b.gatecell(e);
      s.dz(i) = 0.0f;
      if (!s.dzk.empty())
        for (int k = 1; k <= s.nsed; ++k) s.dzk(i, k) = 0.0f;
    }
  for (int j = 1; j <= s.nhard; ++j) {
    const int i = s.idhard(j);
    if (s.hardzb(i) > s.zb1(i) + s.dz(i))
      for (int k = 1; k <= s.nsed; ++k) s.CtstarP(i, k) *= 0.7f;
  }
}

}  // namespace hov
