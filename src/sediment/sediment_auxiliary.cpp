/*
 * Supplies helper formulas for suspended sediment: the exponential integral behind a profile
 * factor, the bed adaptation factor, a combined wave and current stress, storage terms and a
 * bed-load velocity. ALPHAT_FACTORS fills alphat from the settings, and CONC_STORAGE_TERMS then
 * reads it to choose and scale the bed exchange. The storage routine adds to su and sp, so these
 * must hold their starting values before the call.
 */
#include "sediment/sediment_auxiliary.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "platform/errors.h"

namespace hov {

std::complex<double> EXPINT_E1Z(std::complex<double> z) {
  constexpr double euler = 0.57721566490153286;
  constexpr double pi = 3.14159265358979324;
  const double a = std::abs(z);
  // The integral is infinite at zero; a large finite number stands in for it.
  if (a == 0.0) return {1e30, 0.0};
  if (a <= 2.0 || (z.real() < 0.0 && a < 20.0)) {
    std::complex<double> s = 1.0, r = 1.0;
    for (int k = 1; k <= 150; ++k) {
      // Each term follows from the one before by -k z/(k+1)^2, which avoids factorials: the first
      // is -z/4.
      r = -r * static_cast<double>(k) * z / (static_cast<double>(k + 1) * (k + 1));
      s += r;
      if (std::abs(r) <= 1e-15 * std::abs(s)) break;
    }
    return -euler - std::log(z) + z * s;
  }
  std::complex<double> t = 0.0;
  // The continued fraction is evaluated from its deepest level outward, with no convergence test.
  for (int k = 120; k >= 1; --k) t = static_cast<double>(k) / (1.0 + static_cast<double>(k) / (z + t));
  std::complex<double> e1 = std::exp(-z) / (z + t);
  // On the negative real axis this matches the series branch, where the logarithm contributes the
  // same -pi.
  if (z.real() <= 0.0 && z.imag() == 0.0) e1 -= std::complex<double>(0.0, pi);
  return e1;
}

std::complex<double> EXPINT_E1(double x) { return EXPINT_E1Z({x, 0.0}); }

double exp_profile_factor(double a, double A) {
  const double d = 30.0 * a * A;
  const double L = std::log(1.0 / a);
  const double ed = std::exp(-d), eA = std::exp(-A);
  const double f = (std::log(30.0) * ed - L * eA + EXPINT_E1(d).real() - EXPINT_E1(A).real()) / ((L - 1.0) * (ed - eA));
  // The lower bound keeps the factor positive, so that it can serve as a divisor.
  return std::clamp(f, 1e-5, 1.0);
}

float BTK_EXP_ANALYTIC(float a, float A) { return static_cast<float>(exp_profile_factor(a, A)); }

void ALPHAT_FACTORS_DEFAULTS(Model& m) {
  auto& p = m.sed.alphatfac;
  // Resets the whole struct first, so members not set below, such as classoffset, return to their
  // initial values.
  p = AlphatFactorSettings{};
  p.grain = true;
  p.grainref = 2.15e-5f;
  p.grainexp = 1.8f;
  p.conc = false;
  p.concexp = 0.53f;
  p.concthresh = 3.5f;
  p.uppercoef = 0.008f;
  p.upperexp = 4.65f;
  p.upperfac = 0.0f;
  p.lowerfac = 0.513f;
  p.salthresh = 28.0f;
  p.shear = false;
  p.shearthresh = 0.17f;
  p.shearexpabove = 0.165f;
  p.shearcoef = 1.5f;
  p.shearexpbelow = 0.165f;
  p.upperstress = 0.5f;
  p.lowerstress = 0.2f;
}

void ALPHAT_FACTORS(Model& m, const Array1<float>& sal) {
  auto& s = m.sed;
  const auto& p = s.alphatfac;
  const auto& taub = m.flow.taub;
  // One class supplies the diameter and concentration for all cells.
  const int c = s.nsed + p.classoffset;
  HOV_VERIFY(c >= 1 && c <= s.diam.size(), "the class of the adaptation factors has no diameter");
  auto& alphat = s.alphat;
  alphat.fill(1.0f);
  const int ncells = m.grid.ncells;
  // A salinity array shorter than the cell count, such as an empty one, leaves the salinity factor
  // out.
  const bool salinity = sal.size() >= ncells;
  for (int i = 1; i <= ncells; ++i) {
    float a = alphat(i);
    if (p.grain && s.d50(i) <= s.diam(c)) a *= std::pow(p.grainref / s.diam(c), p.grainexp);
    if (p.conc) {
      const float C = s.Ctk(i, c);
      // With the default upperfac of 0, a concentration above the threshold turns the exchange
      // off.
      a *= C <= p.concthresh ? p.lowerfac * std::pow(C, p.concexp)
                             : p.upperfac * std::pow(1.0f - p.uppercoef * C, p.upperexp);
      if (salinity && sal(i) <= p.salthresh) a *= std::pow(sal(i) / p.salthresh, p.concexp);
    }
    if (p.shear) {
      // Both branches equal 1 + shearcoef at the threshold, 2.5 by default, so the factor peaks
      // there without a jump.
      const float r = taub(i) / p.shearthresh;
      a *= taub(i) <= p.shearthresh ? 1.0f + p.shearcoef * std::pow(r, p.shearexpbelow)
                                    : (1.0f + p.shearcoef) * std::pow(r, -p.shearexpabove);
    }
    // The ramp between the stress limits runs from 1 at the lower to 0 at the upper limit.
    if (taub(i) >= p.upperstress) {
      a = 0.0f;
    } else if (taub(i) >= p.lowerstress) {
      // With the default limits 0.2 and 0.5, a stress of 0.35 halves the factor.
      a *= 1.0f - (taub(i) - p.lowerstress) / (p.upperstress - p.lowerstress);
    }
    alphat(i) = a;
  }
}

float BEDSTRESS_WAVECURRENT(const Model& m, float h, float U, float Uw, float T, float phi, float ks) {
  constexpr float pi = 3.14159265f;
  const float rhow = m.flow.rhow;
  const float l = std::log10(12.0f * h / ks);
  const float fc = 0.24f / (l * l);
  const float tauc = 0.125f * rhow * fc * U * U;
  const float A = Uw * T / (2.0f * pi);
  // The floor of 1 limits fw to exp(-0.8) = 0.45 and avoids a negative power of zero when there
  // are no waves.
  const float r = std::max(A / ks, 1.0f);
  const float fw = std::exp(5.5f * std::pow(r, -0.2f) - 6.3f);
  const float tauw = 0.5f * rhow * fw * Uw * Uw;
  // The small addend prevents 0/0 when both stresses vanish.
  const float taum = tauc * (1.0f + 1.2f * std::pow(tauw / (tauc + tauw + 1e-15f), 3.2f));
  const float x = taum + tauw * std::cos(phi), y = tauw * std::sin(phi);
  return std::sqrt(x * x + y * y);
}

void CONC_STORAGE_TERMS(Model& m, int k) {
  auto& s = m.sed;
  auto& f = m.flow;
  HOV_VERIFY(k >= 1 && k <= s.Ctk.extent(2), "the concentration arrays do not hold the class");
  const int ncells = m.grid.ncells;
  const float dt = m.run.dtime, tiny = f.tiny, a = s.exchcoef;
  const auto& area = m.grid.area;
  const bool transported = k <= s.nsed;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    const float wet = static_cast<float>(f.idry(i));
    // Where no erodible layer lies above the hard bottom, storage still counts but the bed
    // exchange is skipped.
    const bool soft = s.zb1(i) - s.hardzb(i) > tiny;
    if (transported) {
      const float g = wet * static_cast<float>(f.icellmask(i)) * area(i) / dt;
      f.su(i) += g * f.h1(i) * s.Ctk1(i, k) / s.btk1(i, k);
      // With btk = 1 this reduces to h1 times g, the form used for the classes beyond nsed.
      f.sp(i) -= g * ((1.0f / s.btk(i, k) - 1.0f) * f.h(i) + f.h1(i));
      if (soft) {
        const float e = wet * a * s.alphat(i) * area(i);
        f.su(i) += e * s.Ctkstar(i, k);
        f.sp(i) -= e;
      }
    } else {
      const float g = wet * f.h1(i) * area(i) / dt;
      f.su(i) += g * s.Ctk1(i, k);
      f.sp(i) -= g;
      if (soft) {
        // For these classes alphat selects the direction: a positive value gives pure loss to the
        // bed, otherwise Ctkstar enters as a source per unit area, independent of the
        // concentration.
        if (s.alphat(i) > 0.0f) {
          f.sp(i) -= wet * a * s.alphat(i) * area(i);
        } else {
          f.su(i) += wet * s.Ctkstar(i, k) * area(i);
        }
      }
    }
  }
}

float BEDLOAD_VELOCITY(const Model& m, float tau, float taucr, float d) {
  // Below the critical stress the excess is held at a tiny positive value, which keeps the root
  // real and the velocity above zero. A stress of twice the critical one gives T = 1.
  const float T = std::max(tau / std::max(taucr, m.flow.tiny) - 1.0f, 1e-15f);
  return 1.64f * std::sqrt(m.sed.sgsub * m.flow.grav * d * T);
}

}  // namespace hov
