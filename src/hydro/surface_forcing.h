// Surface forcing and the atmospheric pressure gradient.
#pragma once

namespace hov {

struct Model;

// Total surface forcing of every active cell, kinematic (m²/s²):
//   run modes 1, 2: forcex = tauwindx, forcey = tauwindy with wind (curve or field),
//                   untouched without;
//   run modes 3, 4: forcex = wavestrx (+ tauwindx with wind), likewise forcey.
// Reads m.run.irunmode, m.wind.lwindcurve, lwindfld, tauwindx, tauwindy and, with waves,
// m.flow.waves.wavestrx, wavestry. Writes m.flow.forcex, forcey (1..ncells).
void FORCEACT(Model& m);

// Gradient of the atmospheric pressure over the water density, per active cell c:
//   dpatmx(c) = (Σ_east pf·ds − Σ_west pf·ds)/(rhow·area(c)),
//   dpatmy(c) = (Σ_north pf·ds − Σ_south pf·ds)/(rhow·area(c)),
// with the face pressure pf = fintp·pressatm(nb) + (1 − fintp)·pressatm(c). Then, for
// every entry of the boundary-face list in order, the component normal to the boundary
// face is the mean of that component over the cell's neighbours across the faces of the
// opposite direction, as they stand (a neighbour's gradient: its sums over its own area;
// kept when the cell has no such face).
// Reads m.wind.pressatm, m.flow.rhow, m.grid faces and boundary-face list.
// Writes m.wind.dpatmx, dpatmy (1..ncells).
void PRESSURE_GRADIENT(Model& m);

}  // namespace hov
