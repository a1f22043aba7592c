// Grain-size classes, bed fractions from grain-size statistics, percentile
// sizes from fractions, and fall velocities.
//
// The class and fraction routines work in whatever length unit their inputs
// carry (the set-up passes millimetres); SEDPERCENT returns sizes in the unit of
// the class limits.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// dlim(k) = sqrt(diam(k-1) diam(k)), k = 2..n; the end limits mirror their inner
// neighbours about the end diameters: dlim(1) = diam(1)^2 / dlim(2),
// dlim(n+1) = diam(n)^2 / dlim(n). One class spans diam/sqrt(2) to diam sqrt(2).
// dlim is re-created with n + 1 elements.
void class_limits(const Array1<float>& diam, Array1<float>& dlim);
// diam(k) = sqrt(dlim(k) dlim(k+1)), k = 1..n (n = number of limits - 1); diam re-created.
void class_diameters(const Array1<float>& dlim, Array1<float>& diam);

// CLASS_LIMITS: m.sed.dlim from m.sed.diam. CLASS_DIAMETERS: m.sed.diam from m.sed.dlim.
void CLASS_LIMITS(Model& m);
void CLASS_DIAMETERS(Model& m);

// SIZECLASS_FROM_D50: nsed + 1 limits evenly spaced in ln d from the 0.1 % size
// of the log-normal bed (geometric deviation sigmag) with the smallest median of
// the active cells (at least 0.05) to the 98 % size of the largest, limits
// halfway between the diameters:
//   G = ln max(exp(ln dmin - sqrt(2) s erfinv(0.998)), 0.05), E = ln dmax + sqrt(2) s erfinv(0.96),
//   F = (E - G)/(nsed - 1), dlim(i) = exp(G + (i - 1.5) F), s = ln sigmag.
// Reads m.grid.ncells, m.sed (d50, sigmag, nsed); writes m.sed.dlim (re-created).
void SIZECLASS_FROM_D50(Model& m);

// Log-normal bed fractions of every active cell, in every layer:
//   pbk(i,k,l) = max(exp(-H^2/2) (dlim(k+1) - dlim(k)) / (diam(k) sqrt(2 pi) sigma), 1e-20) / S,
//   H = (ln diam(k) - ln d50(i)) / sigma, S the sum over the classes,
// sigma = ln sigmag (D50_SIGMA), ln sqrt(d84/d16) (D16_D50_D84), ln (d90/d35)^0.61
// (D35_D50_D90). Reads m.grid.ncells, m.sed (nsed, diam, dlim, d50 and the
// method's percentiles); writes m.sed.pbk of the active cells.
void BEDFRAC_D50_SIGMA(Model& m);
void BEDFRAC_D16_D50_D84(Model& m);
void BEDFRAC_D35_D50_D90(Model& m);

// d35, d50, d90 of every active cell from its surface fractions, interpolated in
// ln d inside the class where the running sum C reaches the target p:
//   d = exp((1 - N) dlimlog(k+1) + N dlimlog(k)), N = (C_k - p) / (C_k - C_{k-1});
// dlim(1) when the target falls below the first class, dlim(nsed+1) when the sum
// never reaches it. Reads m.grid.ncells, m.sed (nsed, pbk, dlim, dlimlog);
// writes m.sed (d35, d50, d90) of the active cells.
void SEDPERCENT(Model& m);

// D* = d ((s - 1) g)^(1/3) / nu^(2/3) for one diameter.
float dimensionless_grain_size(float d, float sgsub, float grav, float viskin);

// Soulsby: ws = (sqrt(10.36^2 + 1.049 D*^3) - 10.36) nu / d, for elements 1..n.
void FALLVEL_SOULSBY(Model& m, int n, const Array1<float>& d, const Array1<float>& dstar, Array1<float>& ws);
// Wu and Wang coefficients from the Corey shape factor Sp = coreysf:
// M = 53.5 exp(-0.65 Sp), N = 5.65 exp(-2.5 Sp), n = 0.7 + 0.9 Sp; writes
// m.sed (wwexpn = n, wwexpinv = 1/n, wwcoefa = nu M / N, wwcoefb = 1.333333 N / M^2).
void FALLVEL_WU_COEF(Model& m);
// Wu and Wang: ws = (wwcoefa / d) (sqrt(0.25 + (wwcoefb D*^3)^(1/n)) - 0.5)^n.
void FALLVEL_WU(Model& m, int n, const Array1<float>& d, const Array1<float>& dstar, Array1<float>& ws);

}  // namespace hov
