// Wetting and drying.
#pragma once

namespace hov {

struct Model;
struct BoundaryState;

// Which cells carry water, in this order:
// 1. every cell 1..ncellsD: d = p/grav − zb; d <= hmin: h = hmin, idry = 0; else h = d
//    and, in mode 0, idry = 1 (mode 1 keeps idry: a dry cell stays dry);
// 2. the ghost cell behind every wall face is dry;
// 3. tidal gates: every entry of an open gate is wet, of a closed one dry, and marked
//    iqghost = 1 (tidal_gate_open);
// 4. isolated wet active cells are dried until none is left: with
//    ONE_CELL_WIDE_CHANNELS a cell without a wet neighbour; else a cell with fewer than
//    two wet neighbours, or none wet across north/south or across east/west, or a wet
//    strip one or two cells long between dry cells along x or y (nothing beyond a
//    ghost cell counts as wet);
// 5. without WATER_PONDING, every wet cell without a path of wet active cells to a wet
//    cell or ghost cell of a flux boundary, water-level segment or cross-shore string;
// 6. ishore = 1 for a wet active cell with at least two dry neighbours;
// 7. in mode 0 with the mixing-length model, drydist(l) = min over the dry cells j ≠ l
//    of |x(l) − x(j)| − 0.5·min(dx(j), dy(j)), 1e9 when there is none.
// Step 4 dries the same cells as repeated ascending sweeps (drying only makes the
// tests more true, so every order ends at the same set), with a queue of the cells
// near a newly dried one; steps 5 and 7 are a breadth-first search and a search tree.
// Reads m.flow p, zb, grav, hmin, lonecell, lponding, turbul; m.grid; m.bnd's wall,
// flux, water-level and cross-shore lists and gates; m.run.timehrs, timesec.
// Writes m.flow h, idry, iqghost (gate cells), drydist; m.bnd.gateopen; m.hydro.ishore
// and the work arrays.
void DRYWET(Model& m, int imode);

// The distance from active cell c to the nearest dry cell: the minimum, from 1e10,
// over the dry cells j ≠ c among 1..ncellsD of |x(c) − x(j)| − 0.5·min(dx(j), dy(j))
// (the quantity of DRYWET's step 7 for one cell; nothing in a run calls it).
// Reads m.grid x, y, dx, dy, m.flow.idry.
float MINDIST(const Model& m, int c);

// DRYWET's step 5 on its own, whatever WATER_PONDING says (nothing in a run calls it):
// every wet cell without a path of wet active cells to a wet cell or ghost cell of a
// flux boundary, water-level segment or cross-shore string is dried.
// Reads m.grid, m.bnd's open lists; writes m.flow.idry and the work arrays.
void DRY_DISCONNECTED(Model& m);

// 1 when gate j is open at the model time timehrs (h) and timesec (s), else 0:
//   scheme 1: q = (timehrs − gatestart(j))/gateperiod(j), open when
//             (q − floor(q))·gateperiod(j) <= gateopenlen(j) (the schedule repeats
//             backward before its start);
//   scheme 2: open when gatestart(k) <= timesec/3600 <= gatestart(k) + gateopenlen(k)
//             for one of the gate's openings k;
//   any other scheme: closed.
// Reads b.igatescheme and the schedule lists.
int tidal_gate_open(const BoundaryState& b, int j, double timehrs, double timesec);

}  // namespace hov
