// Sources of the concentration equation of one sediment size class: the storage
// and bed-exchange terms with the wet/dry face rule (SOURCE_C), and the adaptation
// form (SOURCE_C_ADAPT). The face coefficients come from the scalar assembly of
// src/hydro (hydro/scalar_coefficients.h).
#pragma once

#include "core/grid_state.h"
#include "hydro/scalar_coefficients.h"
#include "platform/arrays.h"

namespace hov {

struct Model;

// Storage and bed-exchange sources of the concentration equation of size class ks,
// then the wet/dry face rule. Per active cell c, with
// At = idry·icellmask·area/dtime and Se = area·wsfall(ks)·alphat(c):
//   sp(c) −= ((1/btk − 1)·h + h1)·At + Se
//   su(c) += Ctk1·h1·At/btk1 + Ctkstar·Se
// A wet cell: every face toward a dry neighbour (active or ghost) gets acoef 0, and
// that neighbour's Ctk takes the wet cell's value (the last wet neighbour in cell
// order wins, on any thread count). A dry cell: su = sp = 0; with n ≥ 1 wet active
// neighbours acoef = idry(nb) (active) or 0 (ghost), so it takes their mean; with
// none acoef = dsdn (active) or 0 (ghost).
// Reads m.grid, m.flow idry, icellmask, h, h1, dtime, m.sed btk, btk1, Ctk1, Ctkstar,
// alphat, wsfall. Writes m.flow acoef, su, sp and m.sed Ctk(·, ks) of dry cells next
// to wet ones.
void SOURCE_C(Model& m, int ks);

// The arrays of the cell terms of the concentration equation of class ks (SOURCE_C).
struct ConcentrationTerms {
  const GridState& g;
  const Array1<int>& idry;
  const Array1<int>& icellmask;
  const Array1<float>& h;
  const Array1<float>& h1;
  const Array1<float>& alphat;
  const Array2<float>& btk;
  const Array2<float>& btk1;
  const Array2<float>& Ctk1;
  const Array2<float>& Ctkstar;
  Array2<float>& Ctk;
  Array2<float>& acoef;
  Array1<float>& su;
  Array1<float>& sp;
  float wsfall, dtime;
  int ks;
};
ConcentrationTerms concentration_terms(Model& m, int ks);

// The wet/dry part of SOURCE_C at active cell c: the wet/dry face rule and the start
// values of the dry cells beside it. A wet cell gives its value to its dry ghost cells
// (each ghost cell lies beside one cell only); a dry cell takes the value of its last
// wet active neighbour in cell order (the faces between active cells are seen from
// both sides). Every write goes to cell c or its own ghost cells and every value read
// from another cell is a wet cell's, which no call writes: the cells may run in
// parallel, with the result of a serial pass in cell order.
inline void concentration_wet_dry(const ConcentrationTerms& t, int c) {
  const GridState& g = t.g;
  const int ks = t.ks;
  if (t.idry(c) == 1) {
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      if (t.idry(nb) != 0) continue;
      t.acoef(c, k) = 0.0f;
      if (nb > g.ncells) t.Ctk(nb, ks) = t.Ctk(c, ks);
    }
    return;
  }
  const int from = wet_dry_cell_faces(g, t.idry, t.acoef, t.su, t.sp, c);
  if (from > 0) t.Ctk(c, ks) = t.Ctk(from, ks);
}

// SOURCE_C at active cell c: the storage and exchange terms added to su and sp, then
// concentration_wet_dry.
inline void concentration_cell(const ConcentrationTerms& t, int c) {
  const GridState& g = t.g;
  const float At = static_cast<float>(t.idry(c) * t.icellmask(c)) * g.area(c) / t.dtime;
  const float Se = g.area(c) * t.wsfall * t.alphat(c);
  const int ks = t.ks;
  if (t.idry(c) != 0) {
    t.sp(c) -= ((1.0f / t.btk(c, ks) - 1.0f) * t.h(c) + t.h1(c)) * At + Se;
    t.su(c) += t.Ctk1(c, ks) * t.h1(c) * At / t.btk1(c, ks) + t.Ctkstar(c, ks) * Se;
  }
  concentration_wet_dry(t, c);
}

// The concentration sources of size class ks in adaptation form (nothing in a run
// calls it). Per active cell c, with A = idry·icellmask·area and At = A/dtime:
//   sp(c) = −At/Sn − A/L(c)
//   su(c) = Co·At/So + h·uv·(1 − rsk)·Ctkstar·A/L(c)        (both set, not added)
// Sn, So, Co are the storage factor, its old value and an old concentration of the
// class (m.sed stofac, stofac1, ctkold: allocated and cleared at start-up, filled by
// nothing); L is the total-load adaptation length adaptlenc, or the constant
// ADAPTATION_LENGTH_TOTAL where the method keeps no field. Divisors are held at tiny
// or above, so cleared factors give a finite row.
// Reads m.grid.area, m.flow idry, icellmask, h, uv, tiny, m.run.dtime, m.sed (rsk,
// Ctkstar, the three storage arrays, adaptlenc, adaptlent). Writes m.flow su, sp.
void SOURCE_C_ADAPT(Model& m, int ks);

}  // namespace hov
