// Transport capacity of the LUND-BRAX formula (currents and waves, bed and
// suspended load, grain, ripple and sheet-flow roughness).
#pragma once

namespace hov {

struct Model;

// Friction factors and bed shear stresses (N/m2) of one cell from the total
// roughness (grain + ripples + sheet flow) and from the skin roughness (grain +
// sheet flow).
struct LundStresses {
  float tauc = 0.0f, tauwmax = 0.0f, taucwm = 0.0f, taucwmax = 0.0f;  // total roughness
  float taucs = 0.0f, taucwms = 0.0f, taucwmaxs = 0.0f;               // skin roughness
  float fc = 0.0f, fw = 0.0f;                                         // current and wave friction factors
};

// Roughness and stresses for depth h, current speed U, orbital velocity Uw,
// period T, angle phi (radians) between waves and current, densities rhos and
// rhow, median grain size d50 (m), gravity g:
//   ripples (wave mobility psi = Uw^2/((s-1) g d50)): k_rw = 7.5 eta^2/lambda, k_rc = 7.5 (1000 d50/7)^2/(1000 d50)
//   sheet flow k_wsf = Aw e^y(ln(Uw/((s-1) g T))), k_csf = h e^y(ln(U^2/((s-1) g h))), k_g = 2 d50
//   fc = min(2 (0.4/(ln(k/(30 h)) + 1))^2, 0.3), fw = min(exp(5.2 max(Aw/k, 1)^-0.194 - 5.98), 0.3)
//   tau_c = rhow fc U^2/2, tau_wm = rhow fw Uw^2/4, tau_wmax = rhow fw Uw^2/2,
//   tau_cw = sqrt(tau_w^2 + 2 tau_w tau_c |cos phi| + tau_c^2)
// A ripple height of 0 (mobility 250 or more, period 0) gives no ripple roughness.
LundStresses LUND_ROUGHNESS(float h, float U, float Uw, float T, float phi, float rhos, float rhow, float d50,
                            float g);

// Potential capacity CtstarP (kg/m3) and suspended share rsk of every active
// cell and class, and with waves and wave-induced transport qwsk (kg/m/s):
//   tau_cr' = taucr (max(0, 1 + sl/0.5774))^0.75 (max(0, 1 - |st|/0.5774))^0.37,
//     sl = (u dzb/dx + v dzb/dy)/U, st = (u dzb/dy - v dzb/dx)/U (0 for U < tiny)
//   crcw = 0.0035 e^(-0.3 D*) theta_cwm exp(-4.5 theta_cr/theta_cwmax),
//   qs = U crcw (eps/ws)(1 - exp(-ws h/eps)),
//   qb = 12 tau_cwms sqrt(tau_cs/rhow) exp(-4.5 tau_cr'/tau_cwmaxs)/((rhos - rhow) g)
//   qt = (qb bedscale + qs suspscale)/varsigma, CtstarP = rhos qt idry/(U h + tiny),
//   rsk = max(qs', tiny)/max(qt, tiny)
// Reads m.flow (h, u, v, uv, zb, idry, rhow, grav, hmin, tiny), m.grid, m.sed
// (d50, taucr, diam, dstar, wsfall, varsigma, rhosed, scale and wave factors),
// m.run.waveon, m.flow.waves (waveob, wavet, waveangle (radians, flow grid frame),
// waveh, wlen, wavediss). Writes m.sed CtstarP, rsk, qwsk (0 where the wave test
// fails). A non-finite result stops the run with the divergence stop, naming
// cell, mapid and class, before anything else changes.
void SEDTRANS_LUND(Model& m);

}  // namespace hov
