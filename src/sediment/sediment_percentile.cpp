#include "sediment/sediment_percentile.h"

#include <cmath>

#include "model.h"

namespace hov {

// Per active cell, with f = p/100 and the cumulative fractions cum(k) of layer 1:
// in the class k with cum(k-1) < f <= cum(k), w = (cum(k) - f)/(cum(k) - cum(k-1)) and
//   d = exp((1 - w) ln dlim(k+1) + w ln dlim(k));
// dlim(1) when no class holds f, dlim(nsed+1) when f >= cum(nsed).
void SEDPERCENTILE(Model& m, int p, Array1<float>& result) {
  const auto& s = m.sed;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const float f = static_cast<float>(p) / 100.0f;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    float d = s.dlim(1), below = 0.0f, cum = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      cum = below + s.pbk(i, k, 1);
      if (cum >= f && f > below) {
        const float w = (cum - f) / (cum - below);
        d = std::exp((1.0f - w) * s.dlimlog(k + 1) + w * s.dlimlog(k));
      }
      below = cum;
    }
    if (f >= cum) d = s.dlim(nsed + 1);
    result(i) = d;
  }
}

}  // namespace hov
