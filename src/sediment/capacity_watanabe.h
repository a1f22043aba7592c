// Transport capacity of the WATANABE formula (stress excess; the split into bed
// and suspended load from van Rijn).
#pragma once

namespace hov {

struct Model;

// Watanabe's wave friction factor for orbital semi-excursion Aw over grains of
// median size d50: fw = exp(5.5 max(Aw/(2.5 d50), 1)^-0.2 - 6.3), no upper cap.
float watanabe_wave_friction(float Aw, float d50);

// Capacity by WATANABE for every active cell i and class k:
//   currents: tau = taub
//   waves: Aw = T Uw/(2 pi), tau_w = rhow fw Uw^2/2, phi the angle between wave and current directions,
//          tau = sqrt((taub + tau_w cos phi)^2 + (tau_w sin phi)^2)
//   qt = awatfac max(tau - varsigma taucr, 0) U   (awatfac = A/(rhow g); no scale factors)
//   CtstarP = rhos qt idry/(U h + tiny)
//   rsk = suspscale qs/(bedscale qb + tiny + suspscale qs), qb and qs the van Rijn
//         loads over the cell's d90 (current or wave form)
// The wave direction is that of the unit vector (wunitx, wunity), in the flow
// grid's frame like atan2(v, u).
// Reads m.flow (h, u, v, uv, idry, taub, rhow, grav, tiny), m.flow.waves (waveob,
// wavet, wunitx, wunity), m.sed (d50, d90, diam, dstar, taucr, varsigma, rhosed,
// sgsub, awatfac, bedscale, suspscale). Writes m.sed CtstarP, rsk.
void SEDTRANS_WATANABE(Model& m);

}  // namespace hov
