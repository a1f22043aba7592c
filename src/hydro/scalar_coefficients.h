// Face coefficients and sources of the depth-averaged scalar transport equations
// (salinity, the sediment concentration of one size class), assembled into the
// cell equation of the solvers (m.flow acoef, su, sp).
#pragma once

#include "platform/arrays.h"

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

// The wet/dry face rule of a transported scalar at active cell c:
// wet (idry 1): acoef = 0 on every face toward a dry neighbour (active or ghost);
// dry (idry 0): su = sp = 0 and, with n ≥ 1 wet active neighbours, acoef = idry(nb)
// toward active nb, else dsdn; 0 toward ghosts (the cell takes the mean of its wet
// neighbours, or is smoothed from its active ones); any other idry: nothing.
// Reads m.grid, m.flow.idry; writes m.flow acoef, su, sp of cell c.
void scalar_wet_dry_faces(Model& m, int c);

// Upwind face lengths: acoef(c,k) = ds(c,k) where the face carries inflow (F < 0),
// else 0; su and sp untouched. Reads m.grid ds, idirface, m.flow cdflux.
void COEFFUPWIND(Model& m);

}  // namespace hov
