/*
 * For each sediment class, turns transport rates into face exchange factors, then sums these times
 * bed-level differences into the slope source Sb. The factors sit in the shared flow array acoef,
 * which every class overwrites, so one class must be finished, closures included, before the next
 * starts.
 */
#include "sediment/bed_slope.h"

#include "model.h"

namespace hov {

void close_exposed_hard_bottom(Model& m) {
  const auto& s = m.sed;
  const auto& g = m.grid;
  const auto& zb = m.flow.zb;
  auto& acoef = m.flow.acoef;
  for (int j = 1; j <= s.nhard; ++j) {
    const int c = s.idhard(j);
    if (zb(c) > s.hardzb(c)) continue;
    for (int f = 1; f <= g.ncface(c); ++f) {
      const int n = g.cell2cell(c, f);
      if (n < 1) continue;
      // An exposed cell has nothing to give, but a neighbour at or above its level that still has
      // bed over its hard bottom keeps the face open and can feed it.
      if (zb(n) <= s.hardzb(n) || zb(c) > zb(n)) {
        acoef(c, f) = 0.0f;
        const int fn = g.idjface(c, f);
        if (fn >= 1) acoef(n, fn) = 0.0f;
      }
    }
  }
}

void BEDLOAD_FACEFLUX(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const auto& g = m.grid;
  auto& acoef = m.flow.acoef;
  const int ncells = g.ncells;
  for (int k = 1; k <= s.nsed; ++k) {
#pragma omp parallel for schedule(static)
    // Needs its own loop, since the face loop below also reads the neighbour's rate.
    for (int i = 1; i <= ncells; ++i) s.qbk(i, k) = f.h(i) * f.uv(i) * (1.0f - s.rsk(i, k)) * s.Ctk(i, k);

#pragma omp parallel for schedule(static)
    for (int i = 1; i <= ncells; ++i) {
      const float wi = static_cast<float>(f.idry(i) * f.icellmask(i));
      for (int j = 1; j <= g.ncface(i); ++j) {
        const int n = g.cell2cell(i, j);
        if (n < 1) {
          acoef(i, j) = 0.0f;
          continue;
        }
        const float wn = static_cast<float>(f.idry(n) * f.icellmask(n));
        const float a = g.fintp(i, j);
        acoef(i, j) = wi * wn * g.dsdn(i, j) * ((1.0f - a) * s.qbk(i, k) + a * s.qbk(n, k));
      }
    }
    // No bed load crosses the boundary of the domain.
    for (int e = 1; e <= g.nbndface; ++e) acoef(g.ibndface_cell(e), g.ibndface_face(e)) = 0.0f;
    close_exposed_hard_bottom(m);

#pragma omp parallel for schedule(static)
    for (int i = 1; i <= ncells; ++i) {
      float sum = 0.0f;
      for (int j = 1; j <= g.ncface(i); ++j) {
        const int n = g.cell2cell(i, j);
        // A factor of 2 toward a neighbour 0.5 higher adds 1, a gain from upslope.
        if (n >= 1) sum += acoef(i, j) * (s.zb1(n) - s.zb1(i));
      }
      s.Sb(i, k) = s.slopecoef * sum / g.area(i);
    }
  }
}

}  // namespace hov
