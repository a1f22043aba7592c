// Eddy viscosity.
#pragma once

namespace hov {

struct Model;

// Horizontal eddy viscosity vis of every cell by the turbulence model turbul, with
// S² = 2·dux² + 2·dvy² + (duy + dvx)²:
//   0 CONSTANT       visconst in every cell
//   1 FALCONER       cvisbot·cfrict·uv·h + visconst
//   2 PARABOLIC      cvisbot·ustar·h + visconst
//   3 SUBGRID-WU     sqrt((cvisbot·ustar·h)² + cvisarea2·S²) + visconst            (dry: 1e-6)
//   4 MIXING-LENGTH  sqrt((cvisbot·ustar·h)² + l⁴·S²) + visconst,
//                    l = vonkarman·min(distdry, cvishor·h)                          (dry: 1e-6)
//   5 SUBGRID        cvisbot·ustar·h + visconst + cvisarea·sqrt(S²)                  (dry: 1e-6)
// plus, with waves (run modes 3 and 4), cviswav·waveh·waveob +
// cvisbrk·h·max(wavediss/rhow, 1e-6)^0.33333; models 1..5 limited to vismax. Then
// next to dry and ghost cells a wet cell and that neighbour take visconst plus the mean
// excess over the faces on the cell's other side; shore cells take visconst plus the
// mean excess of their wet neighbours (both passes read the values before the pass,
// so the result does not depend on the thread count); the ghost cell of every flux,
// water-level and cross-shore boundary entry takes its cell's value; last the face
// values visk by INTERP2FACE.
// Reads m.flow h, idry, ishore, drydist, ustar, cfrict, uv, velocity gradients and the
// viscosity settings; m.flow.waves waveh, waveob, wavediss with waves; m.bnd's open-boundary
// lists. Writes m.flow vis, visk.
void EDDYVIS(Model& m);

}  // namespace hov
