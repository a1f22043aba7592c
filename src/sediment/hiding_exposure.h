// Hiding and exposure of the grain sizes of a mixture.
#pragma once

namespace hov {

struct Model;

// The hiding and exposure factor varsigma(i, k) of every active cell and class, by
// the first form that applies (m = hidexp, d = diam, p = pbk(i, ., 1)):
//   vard50:  varsigma = (d50(i)/d(k))^m
//   nsed > 1: varsigma = (H/E)^m, H = sum_j p(j) d(j)/(d(k) + d(j)), E = sum_j p(j) d(k)/(d(k) + d(j))
//   ltracer: varsigma = max(0.1, min(10, R^m)),
//            R = ((1 - p) d50 + p d(1))/((1 - p) d(1) + 1e-6 + p d50), p = pbk(i, 1, 1)
// otherwise nothing. Reads m.sed (hidexp, vard50, nsed, ltracer, d50, diam, pbk),
// m.grid.ncells. Writes m.sed.varsigma of the active cells. Parallel over cells.
void HIDING_EXPOSURE(Model& m);

}  // namespace hov
