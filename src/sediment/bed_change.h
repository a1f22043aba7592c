// Bed change of one sediment step.
#pragma once

namespace hov {

struct Model;

// Bed change of a single grain size, per active cell (positive: deposition):
//   dz = morfac dtime (alphat ws1 (Ctk(.,1) - Ctkstar(.,1)) + Sb(.,1)) / ((1 - porosity) rhosed)
// 0 in tidal-gate cells (dzk too); a hard-bottom cell whose new bed would lie
// below its hard bottom gets its capacities CtstarP times 0.7 (for the next
// iteration). Reads m.sed (alphat, wsfall, Ctk, Ctkstar, Sb, morfac, porosity,
// rhosed, idhard, hardzb, zb1), m.run.dtime, m.bnd (gates). Writes m.sed dz, dzk, CtstarP.
void BEDCHANGE(Model& m);

}  // namespace hov
