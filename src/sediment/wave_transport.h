// Wave-induced sediment transport: its divergence in the bed-change source.
#pragma once

namespace hov {

struct Model;

// The wave-induced transport of every class, entered into the bed-change source:
//   qwk(i,k) = pbk(i,k,1) qwsk(i,k)                                   (active cells)
//   acoef(i,f) = ds(i,f) sign(f) (xnormal(f) wx + ynormal(f) wy), (wx, wy) the wave
//     direction at the face: fintp (wunitx, wunity)(n) + (1 - fintp) (wunitx, wunity)(i),
//     the cell's own at a ghost neighbour (positive: the waves leave the cell there)
//   acoef = 0 on wall faces and across exposed hard bottom; the ghost cell of an open
//     boundary face carries its cell's rates, qwk(ghost,k) = qwk(c,k)
//   D(i,k) = sum_f (max(acoef(i,f), 0) qwk(i,k) + min(acoef(i,f), 0) qwk(n,k)) / area(i)
//   Sb(i,k) -= D(i,k)   (a net outflow lowers the bed)
// Sb is first cleared when the bed-slope term is off (lusebedslope), so that it
// never carries terms of earlier iterations. A source above 50 kg/m2/s writes five
// lines to the console (face factors, pbk, qwk, Ctk, Ctkstar) and stands.
// Reads m.flow.waves (wunitx, wunity), m.grid, m.bnd-derived boundary faces, m.flow.zb,
// m.sed (nsed, pbk, qwsk, Ctk, Ctkstar, lusebedslope, hard bottom). Writes m.sed
// qwk (active and open-boundary ghost cells), Sb (active cells), m.flow.acoef
// (face factors until the next assembly).
void SED_WAVE_TRANS(Model& m);

}  // namespace hov
