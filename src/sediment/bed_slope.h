// Bed-load rates and the bed-slope term of the bed-change source.
#pragma once

namespace hov {

struct Model;

// Closes, in the face factors m.flow.acoef, every face of a hard-bottom cell c
// whose bed lies at or below its hard bottom (zb(c) <= hardzb(c)) toward a
// neighbour n that is also exposed (zb(n) <= hardzb(n)) or lies lower
// (zb(c) > zb(n)), in both directions: acoef(c,f) = 0 and acoef(n, idjface(c,f)) = 0.
// Reads m.sed (nhard, idhard, hardzb), m.flow.zb, m.grid. Writes m.flow.acoef.
void close_exposed_hard_bottom(Model& m);

// The bed-slope term of every class k (bed load moves downslope):
//   qbk(i,k) = h uv (1 - rsk(i,k)) Ctk(i,k)                               (active cells)
//   acoef(i,f) = idry(i) icellmask(i) idry(n) icellmask(n) dsdn(i,f)
//                ((1 - fintp(i,f)) qbk(i,k) + fintp(i,f) qbk(n,k))      (face f to neighbour n)
//   acoef = 0 on every boundary face (walls and open boundaries) and across exposed hard bottom
//   Sb(i,k) = slopecoef sum_f acoef(i,f) (zb1(n) - zb1(i)) / area(i)
// Every face's exchange enters its two cells with opposite signs: over a closed
// basin sum Sb area = 0.
// Reads m.flow (h, uv, idry, icellmask, zb), m.grid (ncface, cell2cell, idjface,
// fintp, dsdn, area, the boundary faces), m.sed (nsed, rsk, Ctk, zb1, slopecoef,
// hard bottom). Writes m.sed qbk, Sb (active cells), m.flow.acoef (face factors
// of the last class, until the next assembly).
void BEDLOAD_FACEFLUX(Model& m);

}  // namespace hov
