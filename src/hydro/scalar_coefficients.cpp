#include "hydro/scalar_coefficients.h"

#include <algorithm>
#include <cmath>

#include "hydro/momentum_coefficients.h"
#include "model.h"

namespace hov {

namespace {

// The scalar form of the exponential option: D·max(0, 1 − P⁵) + max(0, −F),
// P = min(|F|/max(D, tiny), 50).
float scalar_exponential_coefficient(float D, float F, float tiny) {
  const float P = std::min(std::abs(F) / std::max(D, tiny), 50.0f);
  const float p2 = P * P;
  return D * std::max(0.0f, 1.0f - p2 * p2 * P) + std::max(0.0f, -F);
}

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

}  // namespace

void COEFFHYBRID(Model& m) { scalar_coefficients(m, m.flow.visk, hybrid_coefficient); }
void COEFFHYBRID(Model& m, const Array2<float>& diff) { scalar_coefficients(m, diff, hybrid_coefficient); }

void COEFFEXPON(Model& m) { scalar_coefficients(m, m.flow.visk, scalar_exponential_coefficient); }
void COEFFEXPON(Model& m, const Array2<float>& diff) { scalar_coefficients(m, diff, scalar_exponential_coefficient); }

void SOURCE_C(Model& m, int ks) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  SedimentState& s = m.sed;
  const auto& idry = f.idry;
  const auto& icellmask = f.icellmask;
  const auto& area = g.area;
  const auto& h = f.h;
  const auto& h1 = f.h1;
  const auto& btk = s.btk;
  const auto& btk1 = s.btk1;
  const auto& Ctk1 = s.Ctk1;
  const auto& Ctkstar = s.Ctkstar;
  const auto& alphat = s.alphat;
  auto& su = f.su;
  auto& sp = f.sp;
  const float wsfall = s.wsfall(ks);
  const float dtime = m.run.dtime;
  const int ncells = g.ncells;

  // Storage h·C/btk − h1·C1/btk1 over the step (depth change taken out) and the
  // exchange with the bed alphat·wsfall·(Ctkstar − C) per unit area, implicit in C.
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= ncells; ++c) {
    const float At = static_cast<float>(idry(c) * icellmask(c)) * area(c) / dtime;
    const float Se = area(c) * wsfall * alphat(c);
    if (idry(c) != 0) {
      sp(c) -= ((1.0f / btk(c, ks) - 1.0f) * h(c) + h1(c)) * At + Se;
      su(c) += Ctk1(c, ks) * h1(c) * At / btk1(c, ks) + Ctkstar(c, ks) * Se;
    }
    scalar_wet_dry_faces(m, c);
  }

  // A dry neighbour starts the solve from a wet cell's value: the wet cells in cell
  // order, so the last wet neighbour's value stands on every thread count.
  auto& Ctk = s.Ctk;
  for (int c = 1; c <= ncells; ++c) {
    if (idry(c) != 1) continue;
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      if (idry(nb) == 0) Ctk(nb, ks) = Ctk(c, ks);
    }
  }
}

void scalar_wet_dry_faces(Model& m, int c) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const auto& idry = f.idry;
  auto& acoef = f.acoef;
  const int ncells = g.ncells;
  const int nf = g.ncface(c);
  if (idry(c) == 1) {
    for (int k = 1; k <= nf; ++k)
      if (idry(g.cell2cell(c, k)) == 0) acoef(c, k) = 0.0f;
  } else if (idry(c) == 0) {
    int nwet = 0;
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb <= ncells && idry(nb) == 1) ++nwet;
    }
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      acoef(c, k) = nb > ncells ? 0.0f : nwet >= 1 ? static_cast<float>(idry(nb)) : g.dsdn(c, k);
    }
    f.su(c) = 0.0f;
    f.sp(c) = 0.0f;
  }
}

void COEFFUPWIND(Model& m) {
  const GridState& g = m.grid;
  const auto& cdflux = m.flow.cdflux;
  auto& acoef = m.flow.acoef;
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) {
      const float F = FaceDirTable::sign(g.idirface(c, k)) * cdflux(c, k);
      acoef(c, k) = F < 0.0f ? g.ds(c, k) : 0.0f;
    }
  }
}

}  // namespace hov
