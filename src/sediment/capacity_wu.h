// Transport capacity of the WU formula (non-uniform sediment: a critical stress
// per class, bed and suspended load apart; with waves two half-cycles).
#pragma once

namespace hov {

struct Model;

// Bed load qb,k and suspended load qs,k (m2/s) of one class by WU.
struct WuLoads {
  float qb = 0.0f, qs = 0.0f;
};

// The cell's quantities shared by its classes.
struct WuCell {
  bool with_waves = false;
  float U = 0.0f;
  float r15 = 0.0f;                   // currents: (n'/n)^1.5
  float taub = 0.0f;                  // currents: bed shear stress, N/m2
  float tauon = 0.0f, tauoff = 0.0f;  // waves: half-cycle skin stresses, N/m2
  float cosonoff = 1.0f;              // waves: cos(theta_on + theta_off)
  float taucw = 0.0f;                 // waves: total current-wave stress, N/m2
};

// Per cell (waves: the wave branch), with n' = d50^(1/6)/20 and r = n'/max(n, tiny):
//   currents: r15 = r^1.5, taub as given
//   waves: Urms = Uw/sqrt 2, Aw = max(Urms T/(2 pi), 1e-6), Delta = Aw/d50,
//          ripples lambda = Aw/(1 + 0.00187 Delta (1 - exp(-(2e-4 Delta)^1.5))),
//                  eta = 0.15 lambda (1 - exp(-(5000/Delta)^3.5));
//          a = U^2/(Urms^2/2 + 1e-13 + U^2); uon^2 = Urms^2/2 |1 + sin(2t)/(12 t)|,
//          uoff^2 = Urms^2/2 |-1 - sin(2t')/(12 t')| with t = t' = pi/2 (Ton = Toff = T/2);
//          Won^2 = uon^2 + U^2 + 2 U uon cos phi, Woff^2 = uoff^2 + U^2 + 2 U uoff cos(pi - phi),
//          theta_on|off = acos(clamp((U + u cos(.))/(W + 1e-13), -1, 1));
//          fw' = 0.237 (Aw/(1.5 d90))^-0.52, fc' = 2 g n^2 r^1.5 h^(-1/3), f' = (1 - a) fw' + a fc',
//          tau_on|off = rhow f' W^2/2;
//          tau_c = g rhow n^2 U^2 h^(-1/3), fw = 0.237 (Aw/(1.5 d90 + 12 eta^2/lambda))^-0.52,
//          tau_w = rhow fw Urms^2/4, tau_cw = sqrt(tau_c^2 + tau_w^2 + 2 tau_c tau_w cos phi)
// A depth of 0 is taken as 1e-15 m.
WuCell wu_cell(bool waves, float h, float U, float phi, float Uw, float T, float taub, float n, float d50, float d90,
               float rhow, float g, float tiny);

// Per class of diameter dk, fall velocity ws, hiding factor varsigma, with
// tau_c,k = 0.03 (rhos - rhow) g dk varsigma and Phi = sqrt(sgsub g dk^3):
//   currents: qb = 0.0053 Phi max(r^1.5 taub/tau_c,k - 1, 0)^2.2
//   waves:    Z = 0.0053 (1/2) max(tau/tau_c,k - 1, 0)^2.2 for each half-cycle,
//             qb = Phi sqrt(Zon^2 + Zoff^2 + 2 Zon Zoff cos(theta_on + theta_off))
//   qs = 2.62e-5 Phi (max(tau/tau_c,k - 1, 0) U/max(ws, tiny))^1.74, tau = taub (currents), tau_cw (waves)
WuLoads wu_loads(const WuCell& c, float dk, float ws, float varsigma, float rhos, float rhow, float sgsub, float g,
                 float tiny);

// Capacity by WU for every active cell i and class k:
//   qt = bedscale qb + suspscale qs,  CtstarP = rhos qt idry/(U h + tiny),  rsk = suspscale qs/(qt + tiny)
// Reads m.flow (h, u, v, uv, idry, taub, cmann, rhow, grav, tiny), m.flow.waves
// (waveob, wavet, wunitx, wunity), m.sed (d50, d90, diam, wsfall, varsigma,
// rhosed, sgsub, bedscale, suspscale). Writes m.sed CtstarP, rsk.
void SEDTRANS_WU(Model& m);

}  // namespace hov
