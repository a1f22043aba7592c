// Transport capacity of the SOULSBY formula (Soulsby-van Rijn).
#pragma once

namespace hov {

struct Model;

// Drag coefficient of the Soulsby wave branch in depth h:
//   CD = (0.4/(ln(h/z0) - 1))^2, z0 = min(0.0006, h)   (0.16 at h <= 0.0006 m)
float soulsby_drag(float h);

// Capacity by SOULSBY for every active cell i and class k (d = diam(k)):
//   Delta = (sgsub g d)^1.2, Ass = 0.012 d D*^-0.6/Delta, Asb = 0.005 h (d/h)^1.2/Delta, As = Asb + Ass
//   currents: Ue = U, Ucr = varsigma Ucr,c(d90)
//   waves:    Ue = sqrt(U^2 + (0.018/CD) Urms^2), Urms = Uw/sqrt 2, Ucr = varsigma Ucr,c(d)
//   q = As U max(Ue - Ucr, 0)^2.4,  qs = suspscale q Ass/As,  qt = bedscale q (1 - Ass/As) + qs
//   CtstarP = rhos qt idry/(U h + tiny),  rsk = qs/(qt + tiny)
// Reads m.flow (h, uv, idry, grav, tiny), m.flow.waves (waveob), m.sed (d90, diam,
// dstar, varsigma, rhosed, sgsub, bedscale, suspscale). Writes m.sed CtstarP, rsk.
void SEDTRANS_SOULSBY(Model& m);

}  // namespace hov
