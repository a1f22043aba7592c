// Transport capacity of the VAN_RIJN formula, and the van Rijn bed and
// suspended loads that the WATANABE and SOULSBY formulas share.
#pragma once

namespace hov {

struct Model;

// Critical depth-averaged velocity (m/s) of grains of diameter d over a bed
// whose roughness size is dl, in depth h (m):
//   Ucr,c = 0.19 d^0.1 log10(4 h/dl)  (d < 0.5 mm),  8.5 d^0.6 log10(4 h/dl)  otherwise.
// A depth below dl/4 gives a negative critical velocity (the class moves at any speed).
float vanrijn_critical_velocity(float d, float dl, float h);

// Bed load qb and suspended load qs (m2/s, no scale factors) of van Rijn for a
// class of diameter d and dimensionless size dstar, hiding factor varsigma, in
// depth h with current speed U, over a bed of roughness size dl; sgsub =
// rhos/rhow - 1, g gravity:
//   K = 1/sqrt(sgsub g d)
//   currents: Me = max((U - varsigma Ucr,c(dl)) K, 0)
//   waves (orbital velocity Uw, period T):
//     Ucr,w = 0.24 (sgsub g)^0.66 d^0.33 T^0.33  (d < 0.5 mm),  0.95 (sgsub g)^0.57 d^0.43 T^0.14 otherwise
//     beta = U/(1e-20 + U + Uw),  Ucr = beta Ucr,c(dl) + (1 - beta) Ucr,w
//     Me = max((U + 0.4 Uw - varsigma Ucr) K, 0)
//   qb = 0.015 U h (d/h)^1.2 Me^1.5,  qs = 0.012 U d Me^2.4 D*^-0.6
// A depth of 0 is taken as 1e-15 m, so that a dry cell stays finite.
struct VanRijnLoads {
  float qb = 0.0f, qs = 0.0f;
};
VanRijnLoads vanrijn_loads(float d, float dl, float dstar, float varsigma, float h, float U, float sgsub, float g);
VanRijnLoads vanrijn_loads(float d, float dl, float dstar, float varsigma, float h, float U, float Uw, float T,
                           float sgsub, float g);

// The van Rijn loads over the cell's d90 (the split of the WATANABE formula).
VanRijnLoads VANRIJN_CURRENT_LOAD(float d, float d90, float dstar, float varsigma, float h, float U, float sgsub,
                                  float g);
VanRijnLoads VANRIJN_WAVE_LOAD(float d, float d90, float dstar, float varsigma, float h, float U, float Uw, float T,
                               float sgsub, float g);

// Capacity by VAN_RIJN for every active cell i and class k (the class diameter
// in the logarithm of the critical velocity):
//   qs = suspscale 0.012 U d Me^2.4 D*^-0.6,  qb = bedscale 0.015 U h (d/h)^1.2 Me^1.5
//   CtstarP = rhos (qb + qs) idry/(U h + tiny),  rsk = qs/(qb + qs + tiny)
// With waves (m.run.waveon) the wave form of the mobility with waveob and wavet.
// Reads m.flow (h, uv, idry, grav, tiny), m.flow.waves (waveob, wavet), m.sed (diam,
// dstar, varsigma, rhosed, sgsub, bedscale, suspscale). Writes m.sed CtstarP, rsk.
void SEDTRANS_VANRIJN(Model& m);

}  // namespace hov
