// The wave forcing on the flow grid at every flow step, derived from the current
// fields after the time blend of the two wave levels (core/wave_levels.h).
#pragma once

namespace hov {

struct Model;

// The forcing step after the time interpolation, s = sqrt(ramp), d = idry; the
// forcing is written through core/wave_levels.h:
// 1. roller energy on the flow cells (roller and wave mass flux on, run mode 3):
//    roller_energy_on_cells, rollflow(c) = w1 F(i, j) + w2 F(ip, j) + w3 F(ip, jp) +
//    w4 F(i, jp) with the wave-to-flow map and F = rollwav; 0 where the map has no node;
// 2. and 3. wave_forcing_on_cells with the wave model's linear theory
//    (DISPERSION_CURRENT, ORBITAL_VELOCITY): wavet >= 1 s in every cell; every active
//    cell: H = min(waveh, 1.5 h); (k, c) of DISPERSION_CURRENT(waveangle, max(h, 0.01),
//    u, v, 2 pi / wavet); wlen = 2 pi / k; waveob = Uorb(h, H, wavet, wlen) s d (0 in a
//    dry cell); wavestrx, wavestry *= ramp d; waveh = H s d; (us, vs) = (wunitx, wunity)
//    g H^2 / (16 h c) with the new height when the wave mass flux is on and the cell
//    wet, else 0;
// 4. with sediment transport, every active cell: wetwav = max(wetwav, idry).
// Ghost cells keep the interpolated values (period floor aside).
// Reads m.flow (h, u, v, idry, grav, twopi, iwavflux), m.run (ramp, irunmode),
// m.sed.lsediment, m.grid, m.steer (roller, wave-to-flow map); writes m.flow.waves
// (current fields, wlen, waveob, rollflow), m.flow (us, vs) and m.steer.wetwav.
void wave_forcing_step(Model& m);

}  // namespace hov
