// Avalanching: bed slopes steeper than the angle of repose relax by moving bed
// material from the higher to the lower of two neighbouring cells.
#pragma once

namespace hov {

struct Model;

// Passes 1..avalmaxit over the grid (none when avalmaxit < 1), each from a copy
// z0 of zb(1..ncells); every neighbour pair is examined once per pass, from its
// north or east cell i toward its south or west neighbour j (active cells only),
// with the slope S = (z0(i) - z0(j))/fvar6b(i,f), repose slope Sr (m.sed.repose,
// a tangent after the set-up), r = avalrelax and trigger T = Sr + 1e-5:
//   regular cells (w = dx toward the west, dy toward the south):
//     S > T, z0(i) > hardzb(i):   G = (S - Sr) r/2,  zb(i) -= w(j) G,  zb(j) += w(i) G
//     S < -T, z0(j) > hardzb(j):  G = (S + Sr) r/2,  the same
//   joint cells: M = fvar6b r area(j) (S -+ Sr)/(area(i) + area(j)),
//     zb(i) -= M,  zb(j) += area(i) M/area(j)
// A move never takes the higher cell below its hard bottom: it is cut to what lies
// above it, and the lower cell receives the same volume. A pass without a move
// ends the work; when the last pass still moved, the console line
// " Aval iter <passes>  Aval # <moves>".
// Serial: the order of the cell lists decides the order of the moves.
// Reads m.grid (idregcell, idjointcell, ncface, cell2cell, idirface, fvar6b, dx,
// dy, area), m.sed (repose, avalrelax, avalmaxit, hardzb). Writes m.flow.zb
// (active cells), m.sed.dzcum (the moves), m.sed.zbaval (work).
void AVALANCHE(Model& m);

}  // namespace hov
