// Breaking dissipation from the gradient of the wave energy flux, and the Stokes-drift
// momentum-flux terms of the wave forcing, on the wave grid.
#pragma once

namespace hov {

struct Model;

// First, at every node, with h = depwav + etawav, H = hgtwav, T = max(perwav, 1 s)
// (a two-pass step can leave a period of 0), theta = atan2(wunitywav, wunitxwav):
// k from DISPERSION_CURRENT(theta, h, uwav, vwav, 2 pi/T), L = 2 pi/k, C = L/T,
// n = kh/sinh(2kh) + 0.5, E = rhow g H^2/16, flux F = n C E, Stokes drift
// U = (wunitxwav, wunitywav) E iwavflux/(rhow C h), Mxx = h Ux^2, Mxy = h Ux Uy,
// Myy = h Uy^2. A node with h < 0.01 m or H <= 1e-6 m carries no flux and no drift.
// Then, with centred differences over dxspanwav(i), dyspanwav(j) (one-sided on the edges):
//   disswav = |-dF/dx - dF/dy| brkwav (the sum of the partial derivatives of the scalar flux);
//   strxwav -= dMxx/dx + dMxy/dy;  strywav -= dMyy/dy + dMxy/dx.
// Parallel over the nodes.
void WAVE_CELERITY(Model& m);

// Breaking dissipation rate of a wave of height H, period T and length L in depth h:
// Hm = 0.14 L tanh(0.78 k h/0.88), k = 2 pi/L; r = (H/sqrt 2)^2/Hm^2; Q = exp((0.9698 r - 1)/
// (0.6574 r)); 0 when Q < 0.5, else Q rhow g Hm^2/(4 T). Nothing in the system calls it.
float BREAK_DISS_RATE(const Model& m, float h, float H, float T, float L);

}  // namespace hov
