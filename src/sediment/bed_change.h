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

// Bed change with sorting, per wet active cell: the mixing layer delta' = max(dbmin0,
// dz_old + dbmin/2) (into db(.,1)), the composition pbkex of the material crossing its
// bottom, the class changes dzk and dz = sum dzk solving for every class
//   A dzk = dt (w (Ctk - p' P) + Sb), delta' p' = delta pbk1 + dzk + pbkex (Ddelta - dz)
// (A = (1 - porosity) rhosed, w = alphat wsfall, P = Ctkstar/max(pbk(.,.,1), 1e-20)), times
// morfac; the new surface fractions relaxed by half, floored at 1e-20 and normalised;
// errpbk = max(errpbk, largest fraction change). Dry cells: dz = dzk = 0. Hard-bottom
// cells whose new bed would lie below the hard bottom get CtstarP times 0.7.
// Reads m.sed (db1, dbmin0, dbmin, dz, pbk, pbk1, Ctk, Ctkstar, Sb, alphat, wsfall, morfac,
// porosity, rhosed, hard bottom), m.flow.idry, m.run.dtime. Writes m.sed (db(.,1), pbkex,
// dz, dzk, pbk(.,.,1), errpbk, CtstarP; sortwork, per thread the class terms of the
// block of cells at hand). Parallel over blocks of cells.
void BEDCHANGESORT(Model& m);

}  // namespace hov
