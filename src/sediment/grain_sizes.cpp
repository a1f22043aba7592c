/*
 * Builds the size classes of a sediment mixture, spreads a log-normal bed over them, reads
 * percentile sizes back from the fractions and computes fall velocities. Limits and diameters are
 * linked by geometric means, and the fraction routines need both to be current. SEDPERCENT goes
 * the other way and overwrites d35, d50 and d90 from the surface layer, for which dlimlog must
 * match dlim. Of the fall velocity routines, FALLVEL_WU depends on coefficients that
 * FALLVEL_WU_COEF has to store first.
 */
#include "sediment/grain_sizes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model.h"
#include "sediment/bed_datasets.h"

namespace hov {

// Diameters 1 and 4 give the inner limit 2 and the end limits 1/2 = 0.5 and 16/2 = 8, so each
// diameter is again the geometric mean of its limits. With unevenly spaced diameters this holds
// for the end classes but not for the inner ones: 1, 2, 8 give limits 1.41 and 4 around the 2,
// whose mean is 2.38.
void class_limits(const Array1<float>& diam, Array1<float>& dlim) {
  const auto n = diam.size();
  dlim.assign(n + 1);
  if (n == 0) return;
  if (n == 1) {
    // One class: a factor of two wide, centred on its diameter in ln d.
    dlim(1) = diam(1) / std::sqrt(2.0f);
    dlim(2) = diam(1) * std::sqrt(2.0f);
    return;
  }
  // The inner limits come first because the two end limits are mirrored from dlim(2) and dlim(n).
  for (std::ptrdiff_t k = 2; k <= n; ++k) dlim(k) = std::sqrt(diam(k - 1) * diam(k));
  dlim(1) = diam(1) * diam(1) / dlim(2);
  dlim(n + 1) = diam(n) * diam(n) / dlim(n);
}

void class_diameters(const Array1<float>& dlim, Array1<float>& diam) {
  // The lower bound of 0 covers an empty dlim, for which size - 1 would be negative.
  const auto n = std::max<std::ptrdiff_t>(dlim.size() - 1, 0);
  diam.assign(n);
  for (std::ptrdiff_t k = 1; k <= n; ++k) diam(k) = std::sqrt(dlim(k) * dlim(k + 1));
}

// Reads m.sed.diam; writes m.sed.dlim.
void CLASS_LIMITS(Model& m) { class_limits(m.sed.diam, m.sed.dlim); }

// Reads m.sed.dlim; writes m.sed.diam.
void CLASS_DIAMETERS(Model& m) { class_diameters(m.sed.dlim, m.sed.diam); }

namespace {

// Closed-form inverse error function (a = 0.140012) for an argument whose
// L = ln(1 - x^2) is given: sqrt(sqrt(t^2 - L/a) - t), t = 2/(pi a) + L/2.
double erfinv_from_log(double L) {
  // L is not positive for |x| < 1, so the inner root is at least |t| and the outer root stays
  // real.
  const double t = 4.546894 + L / 2.0;
  return std::sqrt(std::sqrt(t * t - L / 0.140012) - t);
}

}  // namespace

// Writes the limits only; CLASS_DIAMETERS has to follow before the fraction routines can use the
// new classes.
void SIZECLASS_FROM_D50(Model& m) {
  auto& s = m.sed;
  float dmin = 1000.0f, dmax = -1000.0f;
  for (int i = 1; i <= m.grid.ncells; ++i) {
    dmin = std::min(dmin, s.d50(i));
    dmax = std::max(dmax, s.d50(i));
  }
  const double sl = std::log(static_cast<double>(s.sigmag));
  // The logarithm's argument is 1 - 0.998^2: a share of 0.001 below the size means an error
  // function of 2 * 0.001 - 1 = -0.998, hence the minus sign before the deviation.
  const double dlo = std::exp(std::log(dmin) - 1.4142135 * sl * erfinv_from_log(std::log(0.003995955)));
  const double G = std::log(std::max(dlo, 0.05));
  // Likewise 1 - 0.96^2, since 2 * 0.98 - 1 = 0.96.
  const double E = std::log(dmax) + 1.4142135 * sl * erfinv_from_log(std::log(0.078399956));
  const double F = s.nsed > 1 ? (E - G) / (s.nsed - 1) : 0.0;
  s.dlim.assign(s.nsed + 1);
  if (s.nsed == 1) {
    // One class: centred on the midpoint of the span in ln d, a factor of two wide.
    const double mid = 0.5 * (G + E);
    s.dlim(1) = static_cast<float>(std::exp(mid) / std::sqrt(2.0));
    s.dlim(2) = static_cast<float>(std::exp(mid) * std::sqrt(2.0));
    return;
  }
  // G and E are the centres of the first and last class, so the outer limits lie half a step
  // beyond them. With three classes, G = 0 and E = 2, F is 1 and the limits are exp(-0.5),
  // exp(0.5), exp(1.5) and exp(2.5).
  for (int i = 1; i <= s.nsed + 1; ++i) s.dlim(i) = static_cast<float>(std::exp(G + (i - 1.5) * F));
}

namespace {

// Log-normal fractions of cell i with median d50 and ln-deviation sigma, in every layer.
void lognormal_fractions(SedimentState& s, int i, float d50, float sigma, float twopi) {
  const int nlay = static_cast<int>(s.pbk.extent(3));
  const float mu = std::log(d50);
  float sum = 0.0f;
  for (int k = 1; k <= s.nsed; ++k) {
    const float h = (std::log(s.diam(k)) - mu) / sigma;
    // Density at the class diameter times the class width, an estimate of the class integral; the
    // shares therefore do not add up to 1 by themselves and are divided by their sum below.
    const float f = std::exp(-h * h / 2.0f) * (s.dlim(k + 1) - s.dlim(k)) / (s.diam(k) * std::sqrt(twopi) * sigma);
    // The floor keeps the sum above zero when the median lies far from the classes. A negative
    // sigma makes f negative in each class, so all get the floor and end up equal, 0.25 each for
    // four classes.
    const float p = std::max(f, 1e-20f);
    for (int l = 1; l <= nlay; ++l) s.pbk(i, k, l) = p;
    sum += p;
  }
  for (int k = 1; k <= s.nsed; ++k)
    for (int l = 1; l <= nlay; ++l) s.pbk(i, k, l) /= sum;
}

}  // namespace

// Needs sigmag above 1, because its logarithm is the divisor in lognormal_fractions.
void BEDFRAC_D50_SIGMA(Model& m) {
  auto& s = m.sed;
  const float sigma = std::log(s.sigmag);
  for (int i = 1; i <= m.grid.ncells; ++i) lognormal_fractions(s, i, s.d50(i), sigma, m.flow.twopi);
}

namespace {

// Log-normal fractions of every active cell with its own sigma: a zero (or not
// finite) sigma stops the run; a negative one keeps equal fractions with a
// warning (the first 10 cells by number, then a count).
template <class Sigma>
void lognormal_by_cell(Model& m, const char* upper, const char* lower, Sigma sigma_of) {
  auto& s = m.sed;
  int negative = 0;
  for (int i = 1; i <= m.grid.ncells; ++i) {
    const float sigma = sigma_of(i);
    // Equal percentiles give ln 1 = 0, and a zero percentile gives an infinite or undefined
    // logarithm; either would spoil the fractions of the cell.
    if (!std::isfinite(sigma) || sigma == 0.0f)
      sediment_setup_stop(m, {std::string("ERROR: ") + upper + " equals " + lower + " in cell " + std::to_string(i) +
                              ": the spread of the grain sizes is zero"});
    // The count goes on past 10 because the increment runs for every negative sigma: 13 such cells
    // give 10 warnings and a closing line for 3 more.
    if (sigma < 0.0f && ++negative <= 10)
      m.io.say_both(std::string("WARNING: ") + upper + " is below " + lower + " in cell " + std::to_string(i) +
                    ": equal fractions are used");
    lognormal_fractions(s, i, s.d50(i), sigma, m.flow.twopi);
  }
  if (negative > 10)
    m.io.say_both(std::string("WARNING: ") + upper + " is below " + lower + " in " + std::to_string(negative - 10) +
                  " more cells: equal fractions are used");
}

}  // namespace

// In a log-normal bed D16 and D84 lie one deviation either side of the median, so the square root
// halves the logarithm of their ratio: d84 = 4 d16 gives sigma = ln 2 = 0.693.
void BEDFRAC_D16_D50_D84(Model& m) {
  const auto& s = m.sed;
  lognormal_by_cell(m, "D84", "D16", [&](int i) { return std::log(std::sqrt(s.d84(i) / s.d16(i))); });
}

void BEDFRAC_D35_D50_D90(Model& m) {
  const auto& s = m.sed;
  lognormal_by_cell(m, "D90", "D35", [&](int i) { return std::log(std::pow(s.d90(i) / s.d35(i), 0.61f)); });
}

void SEDPERCENT(Model& m) {
  auto& s = m.sed;
  const int nsed = s.nsed;
  const int ncells = m.grid.ncells;
  const float targets[3] = {0.35f, 0.5f, 0.9f};
  Array1<float>* sizes[3] = {&s.d35, &s.d50, &s.d90};
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    float result[3] = {s.dlim(1), s.dlim(1), s.dlim(1)};
    float before = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      const float c = before + s.pbk(i, k, 1);
      for (int t = 0; t < 3; ++t) {
        const float p = targets[t];
        // The strict test on the lower side picks a single class per target and makes c - before
        // positive for the division. Fractions 0.2, 0.4, 0.4 reach 0.5 in class 2 with n = 0.1/0.4
        // = 0.25, so the upper limit weighs 0.75.
        if (c >= p && before < p) {
          const float n = (c - p) / (c - before);
          result[t] = std::exp((1.0f - n) * s.dlimlog(k + 1) + n * s.dlimlog(k));
        }
      }
      before = c;
    }
    for (int t = 0; t < 3; ++t) {
      // Also catches a sum that rounding leaves just short of the target.
      if (before <= targets[t]) result[t] = s.dlim(nsed + 1);
      (*sizes[t])(i) = result[t];
    }
  }
}

// All inputs must share one length unit. In metres and seconds, d = 0.0002, sgsub = 1.65, grav =
// 9.81 and viskin = 1e-6 give about 5.06.
float dimensionless_grain_size(float d, float sgsub, float grav, float viskin) {
  return d * std::cbrt(sgsub * grav) / std::pow(viskin, 2.0f / 3.0f);
}

void FALLVEL_SOULSBY(Model& m, int n, const Array1<float>& d, const Array1<float>& dstar, Array1<float>& ws) {
  const float nu = m.flow.viskin;
  for (int j = 1; j <= n; ++j) {
    const float ds = dstar(j);
    ws(j) = (std::sqrt(107.32959f + 1.049f * ds * ds * ds) - 10.36f) * nu / d(j);
  }
}

// The stored values contain viskin and coreysf, so a change of either calls for another run before
// FALLVEL_WU.
void FALLVEL_WU_COEF(Model& m) {
  auto& s = m.sed;
  const float sp = s.coreysf;
  const float cm = 53.5f * std::exp(-0.65f * sp);
  const float cn = 5.65f * std::exp(-2.5f * sp);
  const float en = 0.7f + 0.9f * sp;
  s.wwexpn = en;
  s.wwexpinv = 1.0f / en;
  s.wwcoefa = m.flow.viskin * cm / cn;
  s.wwcoefb = 1.333333f * cn / (cm * cm);
}

void FALLVEL_WU(Model& m, int n, const Array1<float>& d, const Array1<float>& dstar, Array1<float>& ws) {
  const auto& s = m.sed;
  for (int j = 1; j <= n; ++j) {
    const float ds = dstar(j);
    ws(j) = (s.wwcoefa / d(j)) *
            std::pow(std::sqrt(0.25f + std::pow(s.wwcoefb * ds * ds * ds, s.wwexpinv)) - 0.5f, s.wwexpn);
  }
}

}  // namespace hov
