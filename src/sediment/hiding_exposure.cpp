/*
 * Computes, from the surface fractions or the median size, a factor per cell and class that
 * compares a grain with the bed around it.
 */
#include "sediment/hiding_exposure.h"

#include <algorithm>
#include <cmath>

#include "model.h"

namespace hov {

void HIDING_EXPOSURE(Model& m) {
  auto& s = m.sed;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const float mexp = s.hidexp;
  const auto& d = s.diam;
  if (s.vard50) {
#pragma omp parallel for schedule(static)
    for (int i = 1; i <= ncells; ++i)
      for (int k = 1; k <= nsed; ++k) s.varsigma(i, k) = std::pow(s.d50(i) / d(k), mexp);
  } else if (nsed > 1) {
#pragma omp parallel for schedule(static)
    for (int i = 1; i <= ncells; ++i)
      for (int k = 1; k <= nsed; ++k) {
        float hidden = 0.0f, exposed = 0.0f;
        for (int j = 1; j <= nsed; ++j) {
          const float p = s.pbk(i, j, 1), sum = d(k) + d(j);
          hidden += p * d(j) / sum;
          exposed += p * d(k) / sum;
        }
        // Two equal fractions of sizes 1 and 3 give the finer class 0.625/0.375 = 1.67 and the
        // coarser one 0.6, so with a positive exponent the finer class gets the larger factor.
        s.varsigma(i, k) = std::pow(hidden / exposed, mexp);
      }
  } else if (s.ltracer) {
    for (int i = 1; i <= ncells; ++i) {
      const float p = s.pbk(i, 1, 1), d50 = s.d50(i);
      const float R = ((1.0f - p) * d50 + p * d(1)) / ((1.0f - p) * d(1) + 1e-6f + p * d50);
      s.varsigma(i, 1) = std::max(0.1f, std::min(10.0f, std::pow(R, mexp)));
    }
  }
}

}  // namespace hov
