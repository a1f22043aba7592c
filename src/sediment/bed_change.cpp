#include "sediment/bed_change.h"

#include <algorithm>
#include <cmath>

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

// Per wet active cell, with delta = db1(i,1), delta' = max(dbmin0, dz_old + dbmin/2),
// Ddelta = delta' - delta, e = Ddelta - dz_old, pex = pbk1 (e <= 0) or pbk(.,.,2),
// A = (1 - porosity) rhosed, P = Ctkstar/max(pbk1_now, 1e-20), w = alphat ws(k):
//   a = dt w P + A delta', b = dt (Sb delta' + w (Ctk delta' - P (pex Ddelta + pbk1 delta))),
//   c = dt w P pex; D = (sum b/a)/(1 - sum c/a); dz = morfac D; dzk = morfac (b + c D)/a
//   p = (pex e + pbk1 delta + dzk)/delta'; pbk(.,.,1) = (p + p_old)/2, floored at 1e-20, normalised.
void BEDCHANGESORT(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int ncells = m.grid.ncells, nd = m.grid.ncellsD, nsed = s.nsed;
  if (s.pbkold.extent(1) != nd || s.pbkold.extent(2) != nsed) s.pbkold.assign(nd, nsed, 0.0f);
  const float dt = m.run.dtime, A = (1.0f - s.porosity) * s.rhosed, morfac = s.morfac, halfmin = 0.5f * s.dbmin;
  float err = -3.4028235e38f;
#pragma omp parallel for schedule(static) reduction(max : err)
  for (int i = 1; i <= ncells; ++i) {
    if (f.idry(i) == 0) {
      s.dz(i) = 0.0f;
      for (int k = 1; k <= nsed; ++k) s.dzk(i, k) = 0.0f;
      continue;
    }
    const float delta = s.db1(i, 1), dzold = s.dz(i);
    const float delta1 = std::max(s.dbmin0(i), dzold + halfmin);
    s.db(i, 1) = delta1;
    const float ddelta = delta1 - delta, e = ddelta - dzold;
    for (int k = 1; k <= nsed; ++k) s.pbkex(i, k) = e <= 0.0f ? s.pbk1(i, k) : s.pbk(i, k, 2);
    // The class terms a, b, c of the closed form.
    auto terms = [&](int k, float& a, float& b, float& c) {
      const float P = s.Ctkstar(i, k) / std::max(s.pbk(i, k, 1), 1e-20f);
      const float w = s.alphat(i) * s.wsfall(k), pex = s.pbkex(i, k);
      a = dt * w * P + A * delta1;
      b = dt * (s.Sb(i, k) * delta1 + w * (s.Ctk(i, k) * delta1 - P * (pex * ddelta + s.pbk1(i, k) * delta)));
      c = dt * w * P * pex;
    };
    float sb = 0.0f, sc = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      float a, b, c;
      terms(k, a, b, c);
      sb += b / a;
      sc += c / a;
    }
    const float D = sb / (1.0f - sc);
    s.dz(i) = morfac * D;
    float sum = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      float a, b, c;
      terms(k, a, b, c);
      s.dzk(i, k) = morfac * (b + c * D) / a;
      const float pold = s.pbk(i, k, 1);
      s.pbkold(i, k) = pold;
      const float p = (s.pbkex(i, k) * e + s.pbk1(i, k) * delta + s.dzk(i, k)) / delta1;
      const float relaxed = std::max(0.5f * p + 0.5f * pold, 1e-20f);
      s.pbk(i, k, 1) = relaxed;
      sum += relaxed;
    }
    float cell = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      s.pbk(i, k, 1) /= sum;
      cell = std::max(cell, std::abs(s.pbk(i, k, 1) - s.pbkold(i, k)));
    }
    err = std::max(err, cell);
  }
  s.errpbk = std::max(s.errpbk, err);
  for (int j = 1; j <= s.nhard; ++j) {
    const int i = s.idhard(j);
    if (s.hardzb(i) > s.zb1(i) + s.dz(i))
      for (int k = 1; k <= nsed; ++k) s.CtstarP(i, k) *= 0.7f;
  }
}

}  // namespace hov
