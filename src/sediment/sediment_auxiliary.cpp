#include "sediment/sediment_auxiliary.h"

#include <algorithm>
#include <cmath>

namespace hov {

std::complex<double> EXPINT_E1Z(std::complex<double> z) {
  constexpr double euler = 0.57721566490153286;
  constexpr double pi = 3.14159265358979324;
  const double a = std::abs(z);
  if (a == 0.0) return {1e30, 0.0};
  if (a <= 2.0 || (z.real() < 0.0 && a < 20.0)) {
    std::complex<double> s = 1.0, r = 1.0;
    for (int k = 1; k <= 150; ++k) {
      r = -r * static_cast<double>(k) * z / (static_cast<double>(k + 1) * (k + 1));
      s += r;
      if (std::abs(r) <= 1e-15 * std::abs(s)) break;
    }
    return -euler - std::log(z) + z * s;
  }
  std::complex<double> t = 0.0;
  for (int k = 120; k >= 1; --k) t = static_cast<double>(k) / (1.0 + static_cast<double>(k) / (z + t));
  std::complex<double> e1 = std::exp(-z) / (z + t);
  if (z.real() <= 0.0 && z.imag() == 0.0) e1 -= std::complex<double>(0.0, pi);
  return e1;
}

std::complex<double> EXPINT_E1(double x) { return EXPINT_E1Z({x, 0.0}); }

float BTK_EXP_ANALYTIC(float a, float A) {
  const double d = 30.0 * a * A;
  const double L = std::log(1.0 / a);
  const double ed = std::exp(-d), eA = std::exp(-static_cast<double>(A));
  const double f = (std::log(30.0) * ed - L * eA + EXPINT_E1(d).real() - EXPINT_E1(A).real()) / ((L - 1.0) * (ed - eA));
  return static_cast<float>(std::clamp(f, 1e-5, 1.0));
}

}  // namespace hov
