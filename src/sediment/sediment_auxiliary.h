// Auxiliary routines of the sediment module that the run sequence does not call.
#pragma once

#include <complex>

namespace hov {

// The exponential integral E1(z) in 64 bits: 1e30 at z = 0; the series
//   E1(z) = -gamma - ln z + z sum_k (-1)^(k+1) z^(k-1) / (k k!)
// for |z| <= 2 (and for Re z < 0 with |z| < 20), else the continued fraction
//   E1(z) = e^(-z) / (z + t), t = 1/(1 + 1/(z + 2/(1 + 2/(z + ...)))) (120 terms),
// lowered by i pi on the negative real axis.
std::complex<double> EXPINT_E1Z(std::complex<double> z);
// E1 of a real argument (x + 0i).
std::complex<double> EXPINT_E1(double x);

// The suspended-load factor of an exponential concentration profile under a
// logarithmic velocity profile, for the relative roughness a = z0/h and the
// profile parameter A = ws h / eps_s, with d = 30 a A and L = ln(1/a):
//   F = (ln 30 e^(-d) - L e^(-A) + E1(d) - E1(A)) / ((L - 1)(e^(-d) - e^(-A))),
// limited to [1e-5, 1] (the integral of ln(z/z0) e^(-A z/h) from 30 z0 to h over
// (ln(h/z0) - 1) times that of e^(-A z/h)).
float BTK_EXP_ANALYTIC(float a, float A);

}  // namespace hov
