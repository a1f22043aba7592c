// Known answers of linear wave theory and of a 1-D surf-zone energy balance, in double
// precision, for the wave model's physics tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace hov::test {

// Linear theory (g 9.806): wave number, phase speed, group velocity.
struct Linear {
  double k, c, cg;
};
inline Linear linear(double period, double h) {
  const double g = 9.806, om = 2.0 * M_PI / period;
  double k = om * om / g;
  for (int it = 0; it < 100; ++it) k -= (g * k * std::tanh(k * h) - om * om) /
                                        (g * std::tanh(k * h) + g * k * h / (std::cosh(k * h) * std::cosh(k * h)));
  const double c = om / k;
  return {k, c, c * (0.5 + k * h / std::sinh(2.0 * k * h))};
}

// The 1-D energy balance of a monochromatic wave of period T marching over columns of
// width dx: d(cg E)/dx = -fm Q Hb2^2 / 4 (E = Hrms^2 / 8) once Hs > 0.72 Hb2, with the
// cap Hs <= sqrt2 Hb at each column. depth(col) is the depth of column col; column 1
// holds Hs = hs1. Returns Hs per column (index 0 unused); first_breaking receives the
// first column where the loss acts.
inline std::vector<double> surf_zone_heights(double T, double hs1, double dx, int ncol,
                                             const std::function<double(int)>& depth, int* first_breaking = nullptr,
                                             double fm = 0.1) {
  const double sq2 = std::sqrt(2.0);
  const auto hb2 = [](double h, double k) {
    const double gm = std::max(0.64, 0.76 * k * h + 0.29);
    return std::max(0.88 / k * std::tanh(gm * k * h / 0.88), 0.64 * h);
  };
  std::vector<double> hs(static_cast<std::size_t>(ncol) + 1, 0.0);
  hs[1] = hs1;
  double e = hs1 * hs1 / 16.0;
  bool breaking = false;
  const int nsub = 100;
  if (first_breaking) *first_breaking = ncol + 1;
  for (int i = 1; i < ncol; ++i) {
    const double h0 = depth(i), h1 = depth(i + 1);
    for (int s = 0; s < nsub; ++s) {
      const double ha = h0 + (h1 - h0) * s / nsub, hb = h0 + (h1 - h0) * (s + 1) / nsub, hm = 0.5 * (ha + hb);
      const Linear lm = linear(T, hm);
      const double hbr = hb2(hm, lm.k), h = 4.0 * std::sqrt(e), hrms = h / sq2;
      double loss = 0.0;
      if (h > 0.72 * hbr || breaking) {
        if (!breaking && first_breaking) *first_breaking = i + 1;
        breaking = true;
        const double x = (hrms / hbr) * (hrms / hbr);
        const double q = hrms >= hbr ? 1.0 : std::exp((0.9698 * x - 1.0) / (0.6574 * x)) / 0.9551;
        loss = fm * q * hbr * hbr / 4.0;
      }
      e = std::max(0.0, e * linear(T, ha).cg - loss * dx / nsub) / linear(T, hb).cg;
    }
    double h = 4.0 * std::sqrt(e);
    const double hbc = hb2(h1, linear(T, h1).k);
    if (h / sq2 >= 1.01 * hbc) {
      h = sq2 * hbc;
      e = h * h / 16.0;
    }
    hs[static_cast<std::size_t>(i) + 1] = h;
  }
  return hs;
}

}  // namespace hov::test
