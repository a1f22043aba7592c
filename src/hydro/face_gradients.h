// Face values and cell gradients of per-cell variables on Cartesian and
// telescoping grids.
//
// A face array (ncellsD, 6) holds one value per face, in both cells' slots:
// (c, k) and (cell2cell(c, k), idjface(c, k)). Gradients are per cell; only the
// active cells 1..ncells are computed.
#pragma once

#include <array>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Face values of phi on every face of the grid, each face computed once by the
// cell that owns it (the face rule below) and stored on both sides. The
// tangential derivative at a refinement step is computed on the spot from phi
// (CELL_GRADX / CELL_GRADY).
// Face rule, for the owner c, slot k, neighbour nb:
//   nb dry                         φf = φ(c)
//   nb wet, iqghost(nb) = 1        φf = mean over the faces j of c facing the other way of
//                                       (1 + fintp(c,j))·φ(c) − fintp(c,j)·φ(cell2cell(c,j))
//                                       (φ(c) when c has no such face)
//   ncface(c) = 4 or a ghost nb    φf = fintp·φ(nb) + (1 − fintp)·φ(c)
//   otherwise                      φf = L·φ(nb) + (1 − L)·φ(c), L = size(c)/(size(c) + size(nb)) across
//                                       the face; + (1 − L)·fofs1·T(c) when size ratio r along the face
//                                       > 1.2, − L·fofs1·T(nb) when r < 0.8 (T: tangential derivative)
// Reads m.grid face tables and sizes, m.flow idry, iqghost. Writes phik.
void INTERP2FACE(Model& m, const Array1<float>& phi, Array2<float>& phik);

// Face values of phi by the face rule, with T taken from dphidx/dphidy as they
// stand (the previous call's gradients), then the Green-Gauss gradient of every
// active cell:  dphidx(c) = Σ_{east,west faces} sign·ds·φf / area(c),
//               dphidy(c) = Σ_{north,south faces} sign·ds·φf / area(c).
// Reads m.grid, m.flow idry, iqghost. Writes phik, dphidx, dphidy (1..ncells).
// May be called from inside a parallel region (its loops then run on the caller).
void INTERP2FACEGRAD(Model& m, const Array1<float>& phi, Array1<float>& dphidx, Array1<float>& dphidy,
                     Array2<float>& phik);

// One field of INTERP2FACEGRAD_FOUR: its cell values, gradients and face values.
struct FaceGradField {
  const Array1<float>* phi;
  Array1<float>* dphidx;
  Array1<float>* dphidy;
  Array2<float>* phik;
};

// INTERP2FACEGRAD of four fields (the same values as four calls in turn), in one
// pass over the face tables for the face values and one for the gradients. No
// field's arrays may be another field's.
void INTERP2FACEGRAD_FOUR(Model& m, const std::array<FaceGradField, 4>& fields);

// The value of phi at face k of cell c by the last two cases of the face rule
// (no wet test, no flux-boundary extrapolation), T computed on the spot.
float INTERP2FACE_TEL(const Model& m, int c, int k, const Array1<float>& phi);

// x and y derivatives of phi at active cell i from the cell values alone:
//   four faces:  ∂x = (s2 − s4)/dx, ∂y = (s1 − s3)/dy with side values
//                s_k = fintp·φ(nb) + (1 − fintp)·φ(i) (φ(i) toward a dry nb);
//   otherwise:   Green-Gauss over the faces with φf = L·φ(nb) + (1 − L)·φ(i) (φ(i) toward a dry nb).
// Reads m.grid and m.flow idry.
void CELL_GRADIENT(const Model& m, int i, const Array1<float>& phi, float& dphidx, float& dphidy);
// The x half and the y half of CELL_GRADIENT.
float CELL_GRADX(const Model& m, int i, const Array1<float>& phi);
float CELL_GRADY(const Model& m, int i, const Array1<float>& phi);

// Derivative of phi along the positive axis normal to face k of cell c:
// g = (φ(nb) − φ(c))/fofs2; at a refinement step (five or six faces, no ghost
// neighbour, size ratio outside 0.8..1.2) g − t·fofs1/fofs2 with t the tangential
// derivative of the larger cell from dphidx/dphidy.
float FACE_GRADIENT(const Model& m, int c, int k, const Array1<float>& phi, const Array1<float>& dphidx,
                    const Array1<float>& dphidy);

// CELL_GRADIENT with every neighbour taken as wet and the weight fintp on every
// face; the four-face form divides by dx + tiny and dy + tiny.
void CELL_GRADIENT_WET(const Model& m, int i, const Array1<float>& phi, float& dphidx, float& dphidy);

// FACE_GRADIENT with the tangential derivative computed on the spot from phi;
// 0 toward a ghost cell; the plain difference when c has a ghost neighbour.
float FACE_GRADIENT_LOCAL(const Model& m, int c, int k, const Array1<float>& phi);

// Velocity of one active cell from its face fluxes, the rule of FLUX2CELLVEL; false
// (and 0, 0) for a dry cell or one not deeper than hmin.
bool face_flux_velocity(const Model& m, int c, float& uc, float& vc);

// Cell velocities from the face fluxes: for a wet active cell deeper than hmin
// uc = 0.5·Σ_{east,west} cdflux/hk / dy, vc = 0.5·Σ_{north,south} cdflux/hk / dx,
// speed = sqrt(uc² + vc²); 0 in every other active cell. Arrays of ncells or more.
void FLUX2CELLVEL(const Model& m, Array1<float>& uc, Array1<float>& vc, Array1<float>& speed);

// Van Leer limited slope: min(1, (b·|a| + a·|b|)/(|a| + 1e-15 + |b|)).
float LIMITER_VANLEER(float a, float b);

}  // namespace hov
