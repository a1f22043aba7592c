// Totals of the size classes: concentration, capacity, suspended share and the
// total transport vector.
#pragma once

namespace hov {

struct Model;

// Per active cell i:
//   Ct = sum_k Ctk, Ctstar = sum_k Ctkstar, rstot = sum_k rsk Ctk / max(Ct, tiny)
//   qt = (u, v) Ct h - (h vis/schmidt) sum_k rsk grad Ctk - slopecoef (sum_k qbk) grad zb
//        [+ (wunitx, wunity) sum_k qwk with wave-induced transport]
//   qt = qt idry icellmask / rhosed (a volume rate per unit width, m2/s)
//   frict1 = sqrt(1 + zbx^2 + zby^2) with BED_SLOPE_FRICTION_FACTOR (lbedslope).
// Reads m.sed (Ctk, Ctkstar, rsk, qbk, qwk, schmidt, slopecoef, rhosed, wavesed),
// m.flow (u, v, h, zb, vis, idry, icellmask, tiny, lbedslope), m.flow.waves (wunitx,
// wunity). Writes m.sed (Ct, Ctstar, rstot, qtx, qty), m.flow.frict1. Parallel over cells.
void SEDTOTAL(Model& m);

}  // namespace hov
