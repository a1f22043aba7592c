// Face coefficients of the depth-averaged scalar transport equations (salinity, the
// sediment concentration of one size class) and their wet/dry face rule, assembled
// into the cell equation of the solvers (m.flow acoef, su, sp). The sources of the
// concentration equation belong to the sediment step.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/grid_state.h"
#include "platform/arrays.h"
#include "platform/simd.h"

namespace hov {

struct Model;

// HYBRID scheme for a scalar. For every active cell c and face k, with the eddy
// viscosity as diffusivity, D = visk·hk·dsdn and F = sign·cdflux (outflow):
//   acoef(c,k) = D·max(0, 1 − 0.5·|F|/(tiny + D)) + max(0, −F);  su(c) = sp(c) = 0.
// Reads m.grid (ncface, idirface, dsdn), m.flow visk, hk, cdflux, tiny.
// Writes m.flow acoef, su, sp of the active cells.
void COEFFHYBRID(Model& m);

// EXPONENTIAL option for a scalar, with P = min(|F|/max(D, tiny), 50):
//   acoef(c,k) = D·max(0, 1 − P⁵) + max(0, −F);  su(c) = sp(c) = 0
// (pure upwind for P ≥ 1). Reads and writes as COEFFHYBRID.
void COEFFEXPON(Model& m);

// The same two with the face diffusivity diff(cell, face) in place of visk (the
// sediment step, which leaves visk to the flow).
void COEFFHYBRID(Model& m, const Array2<float>& diff);
void COEFFEXPON(Model& m, const Array2<float>& diff);

// The wet/dry face rule of a transported scalar at active cell c:
// wet (idry 1): acoef = 0 on every face toward a dry neighbour (active or ghost);
// dry (idry 0): su = sp = 0 and, with n ≥ 1 wet active neighbours, acoef = idry(nb)
// toward active nb, else dsdn; 0 toward ghosts (the cell takes the mean of its wet
// neighbours, or is smoothed from its active ones); any other idry: nothing.
// Reads m.grid, m.flow.idry; writes m.flow acoef, su, sp of cell c.
void scalar_wet_dry_faces(Model& m, int c);

// The EXPONENTIAL rule of one face (D conductance, F outflow, m³/s):
//   D·max(0, 1 − P⁵) + max(0, −F),  P = min(|F|/max(D, tiny), 50).
// The cap, min(r, 50), is a blend (pick), so that loops over faces vectorise: with a
// conditional expression the compiler forms the capped case apart behind a branch.
inline float scalar_exponential_coefficient(float D, float F, float tiny) {
  const float r = std::abs(F) / std::max(D, tiny);
  const float P = pick(50.0f < r, 50.0f, r);
  const float p2 = P * P;
  return D * std::max(0.0f, 1.0f - p2 * p2 * P) + std::max(0.0f, -F);
}

// The wet/dry face rule at active cell c (scalar_wet_dry_faces); for a dry cell
// returns its last wet active neighbour in cell order (0: none, or a wet cell).
inline int wet_dry_cell_faces(const GridState& g, const Array1<int>& idry, Array2<float>& acoef, Array1<float>& su,
                              Array1<float>& sp, int c) {
  const int ncells = g.ncells;
  const int nf = g.ncface(c);
  if (idry(c) == 1) {
    for (int k = 1; k <= nf; ++k)
      if (idry(g.cell2cell(c, k)) == 0) acoef(c, k) = 0.0f;
    return 0;
  }
  if (idry(c) != 0) return 0;
  int nwet = 0, last = 0;
  for (int k = 1; k <= nf; ++k) {
    const int nb = g.cell2cell(c, k);
    if (nb <= ncells && idry(nb) == 1) {
      ++nwet;
      last = std::max(last, nb);
    }
  }
  for (int k = 1; k <= nf; ++k) {
    const int nb = g.cell2cell(c, k);
    acoef(c, k) = nb > ncells ? 0.0f : nwet >= 1 ? static_cast<float>(idry(nb)) : g.dsdn(c, k);
  }
  su(c) = 0.0f;
  sp(c) = 0.0f;
  return last;
}

// Upwind face lengths: acoef(c,k) = ds(c,k) where the face carries inflow (F < 0),
// else 0; su and sp untouched. Reads m.grid ds, idirface, m.flow cdflux.
void COEFFUPWIND(Model& m);

}  // namespace hov
