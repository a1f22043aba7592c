// Thickness of the mixing (active) layer of the bed.
#pragma once

namespace hov {

struct Model;

// dbmin0 of every active cell, with d = d50(i), by the first case that applies:
//   constant thickness (lmixconst): max(dbmix, 2 d)
//   no waves:                       max(71.42857 d, 2 d, dbmin)
//   waves: psi = Uw^2/(sgsub g d + tiny), A = Uw T/(2 pi), ripple height eta = 0.22 A
//          (psi <= 10), 2.8e-13 (250 - psi)^5 A (10 < psi <= 250), 0 beyond;
//          eta = max(eta, 142.85715 d); dbmin0 = max(eta/2, 2 d, dbmin)
// Reads m.sed (lmixconst, dbmix, dbmin, d50, sgsub), m.run.waveon, m.flow.waves (waveob,
// wavet), m.flow (grav, twopi, tiny). Writes m.sed.dbmin0 of the active cells.
void MIXING_LAYER(Model& m);

}  // namespace hov
