// Auxiliary routines of the sediment module that the run sequence does not call.
#pragma once

#include <complex>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Sets the parameters of ALPHAT_FACTORS (m.sed.alphatfac) to their defaults:
// grain factor on (2.15e-5, 1.8), concentration factor off (0.53, 3.5, 0.008,
// 4.65, 0, 0.513, salinity 28), shear factor off (0.17 N/m2, 0.165, 1.5, 0.165),
// stress limits 0.5 and 0.2 N/m2, class offset 0.
void ALPHAT_FACTORS_DEFAULTS(Model& m);

// Rewrites m.sed.alphat (every element 1, then per active cell, with the class
// c = nsed + class offset):
//   grain:  d50 <= diam(c): alphat *= (grainref/diam(c))^grainexp
//   conc:   C = Ctk(i,c) <= concthresh: *= lowerfac C^concexp, else *= upperfac (1 - uppercoef C)^upperexp;
//           sal <= salthresh: *= (sal/salthresh)^concexp (when salinity is carried)
//   shear:  taub <= tau1: *= 1 + shearcoef (taub/tau1)^shearexpbelow, else *= (1 + shearcoef)(taub/tau1)^-shearexpabove
//   always: taub >= upperstress: 0; lowerstress <= taub < upperstress: *= 1 - (taub - lowerstress)/(upperstress - lowerstress)
// `sal` is the salinity per cell (ppt) where the run carries it, else empty: its caller,
// which knows both transports, hands it in.
// Reads m.sed (alphatfac, nsed, d50, diam, Ctk), sal, m.flow.taub.
void ALPHAT_FACTORS(Model& m, const Array1<float>& sal);

// Maximum bed shear stress under waves and current, N/m2, for the depth h, the
// current speed U, the orbital velocity Uw, the wave period T, the angle phi
// (radians) between waves and current and the bed roughness height ks:
//   fc = 0.24/log10(12 h/ks)^2, tau_c = 0.125 rhow fc U^2,
//   fw = exp(5.5 max(Uw T/(2 pi ks), 1)^-0.2 - 6.3), tau_w = 0.5 rhow fw Uw^2,
//   tau_m = tau_c (1 + 1.2 (tau_w/(tau_c + tau_w + 1e-15))^3.2),
//   result = sqrt((tau_m + tau_w cos phi)^2 + (tau_w sin phi)^2). Reads m.flow.rhow.
float BEDSTRESS_WAVECURRENT(const Model& m, float h, float U, float Uw, float T, float phi, float ks);

// Storage and hard-bottom terms of the concentration equation of class k, per active cell:
//   k <= nsed: g = idry mask area/dt; su += g h1 Ctk1/btk1; sp -= g ((1/btk - 1) h + h1);
//              above the hard bottom: su += idry a alphat area Ctkstar, sp -= idry a alphat area
//   k >  nsed: g = idry h1 area/dt; su += g Ctk1; sp -= g; above the hard bottom: alphat > 0:
//              sp -= idry a alphat area, else su += idry Ctkstar area
// with a = m.sed.exchcoef. Reads m.sed, m.flow (idry, icellmask, h, h1, tiny), m.grid.area,
// m.run.dtime; writes m.flow.su, m.flow.sp. The arrays must hold class k.
void CONC_STORAGE_TERMS(Model& m, int k);

// Bed-load velocity 1.64 sqrt(sgsub grav d max(tau/taucr - 1, 1e-15)), m/s. Reads m.sed.sgsub, m.flow.grav.
float BEDLOAD_VELOCITY(const Model& m, float tau, float taucr, float d);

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
// The same in 64 bits (also used by the generator of the built-in tables).
double exp_profile_factor(double a, double A);

}  // namespace hov
