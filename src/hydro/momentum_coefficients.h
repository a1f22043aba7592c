// Assembly of the U and V momentum equations for the HYBRID, EXPONENTIAL and
// LINEAR advection schemes.
#pragma once

#include <algorithm>
#include <cmath>

namespace hov {

struct Model;

// Each routine fills, for every active cell c, acoef(c, 1..ncface(c)), sp(c) and
// su(c) of the cell equation  aP·φ(c) = Σk acoef(c,k)·φ(nb_k) + su(c),
// aP = Σk acoef − sp, with per face D = visk·hk·dsdn and the outflow
// F = sign(idirface)·cdflux:
//   HYBRID       acoef = D·max(0, 1 − 0.5·|F|/max(D, tiny)) + max(0, −F)
//   EXPONENTIAL  P = max(min(|F|/max(D, tiny), 30), 1e-6),  acoef = D·P/max(exp(P) − 1, tiny) + max(0, −F)
//   LINEAR       acoef = D + max(0, −F), with a deferred correction of the convective flux
//                toward a linearly extrapolated face value once iter > maxit/4
// and the cell sources of MomentumTerms. Then the joint-face correction at
// refinement steps (HYBRID and EXPONENTIAL once iter > maxit/2, LINEAR once
// iter > maxit/4) and, with vegetation on, VEG_DRAG.
// Reads m.grid face tables, sizes and joint cells; m.flow visk, hk, cdflux, idry,
// cfrict, uelwc, h, h1, u, u1, v, v1, dpx, dpy, forcex, forcey, us, vs, gradients of
// u and v, fcoriolis, tiny, maxit; m.run dtime; m.solver iter; m.hydro lveg.
// Writes m.flow acoef, su, sp of the active cells.
void COEFFHYBRID_SOURCE_U(Model& m);
void COEFFHYBRID_SOURCE_V(Model& m);
void COEFFEXPON_SOURCE_U(Model& m);
void COEFFEXPON_SOURCE_V(Model& m);
void COEFFLINEAR_SOURCE_U(Model& m);
void COEFFLINEAR_SOURCE_V(Model& m);

// The assembly of the U (eq = 2) or V (eq = 3) equation by the advection scheme
// (m.flow.ndsch) followed by BOUND_U (BOUND_V), with the dry cut of BOUND_U's
// step 4 applied to each chunk of rows right after the coefficient pass forms it
// (while the chunk is in the caches, instead of a second pass over memory); the rows
// the boundary lists touch and the boundary steps as in bound_after_dry_cut. Leaves the state of the scheme's routine followed by BOUND_U
// (BOUND_V), bit for bit. Where that form does not hold, returns false and changes
// nothing, and the caller calls the routines in turn: wall friction on, vegetation on,
// schemes other than HYBRID, EXPONENTIAL and LINEAR, and the iterations in which a
// pass after the coefficient pass reads or adds to cut rows (the joint-face
// correction with joint cells, the LINEAR deferred correction).
// Reads and writes what the scheme's routine and BOUND_U (BOUND_V) read and write,
// and m.hydro.uvlisted.
bool joined_momentum_assembly(Model& m, int eq);

// Face coefficient functions of the schemes (D conductance, F outflow, m³/s). The
// HYBRID rule is inline, so that the loops over faces that use it vectorise.
inline float hybrid_coefficient(float D, float F, float tiny) {
  return D * std::max(0.0f, 1.0f - 0.5f * std::abs(F) / std::max(D, tiny)) + std::max(0.0f, -F);
}
float exponential_coefficient(float D, float F, float tiny);
float linear_coefficient(float D, float F);

// The joint-face correction of the U (eq = 2) or V (eq = 3) equation: for every
// owned face k of every joint cell c, with nb, k' = idjface, s = sign, size ratio
// r along the face and T the tangential derivative of the equation's variable:
//   r > 1.2:  t = T(c)·fofs1(c,k);  su(c) −= (s·cdflux(c,k) + acoef(c,k))·t;  su(nb) += acoef(nb,k')·t
//   r < 0.8:  t = T(nb)·fofs1(c,k); su(c) −= acoef(c,k)·t;  su(nb) += (acoef(nb,k') − s·cdflux(c,k))·t
// Both changes are equal and opposite. Runs on the calling thread in joint-cell
// order (joint cells lie only along refinement steps), so the result does not
// depend on the thread count.
void joint_face_correction(Model& m, int eq);

}  // namespace hov
