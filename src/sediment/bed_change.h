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
// The columns it only writes (db(.,1), pbkex, dzk) take streaming stores (written
// without being read first, and not kept in the caches) or plain stores; by size:
// streaming where one thread's share of a call moves more than kSortStreamBytes (a call
// moves 4 (7 + 9 nsed) bytes per cell), plain where its arrays may still be in the
// caches or where many threads share the memory's bandwidth and its write queues (at
// 208 MB on eight threads streaming was a third slower on one machine and at most a little faster
// on another). The values are the same.
enum class SortStores { by_size, plain, streaming };
inline constexpr double kSortStreamBytes = 128.0e6;
void BEDCHANGESORT(Model& m, SortStores stores = SortStores::by_size);

}  // namespace hov
