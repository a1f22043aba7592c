// The sediment mass balance of the domain.
#pragma once

namespace hov {

struct Model;

// Volumes (m3 of solid material) of the step and since the start of the run:
//   bed B1 = sum dz solidfrac area (erosion E1 <= 0, deposition D1), B2 from the run's bed change
//   dzcum (64 bits: zb - zb0 in 32 bits loses a step's change below zb's resolution);
//   storage S = sum idry icellmask area h Ctk/(btk rhosed), dS = S - sum (h1 Ctk1/btk1);
//   efflux F = sum over the water-level, flux and cross-shore entries of
//     h dtime ds (u xn + v yn) sign sum_k Ctk(ghost)/rhosed; cumefflux += F;
//   balances Bc = B1/morfac + dS + F, Bt = B2/morfac + (S - S0) + cumefflux (S0 the storage
//   at the start of the run), percent errors 100 B/max(1e-25, |storage| + (D - E)/morfac + |F|).
// Report lines to the console and the diagnostics file (numbers " d.dddE+xx").
// Reads m.sed, m.flow, m.grid, m.bnd, m.run.dtime. Writes m.sed (cumefflux, balstore0).
void SED_BALANCE(Model& m);

}  // namespace hov
