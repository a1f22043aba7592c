// Boundary conditions of the U and V momentum equations.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Turns the couplings of the U (V) equation to ghost, dry and tidal-gate cells into
// boundary conditions and sets the velocities of the boundary ghost cells; once per
// outer iteration, after the assembly and before the solve. With φ the component
// (u for BOUND_U) and the moves prescribe φg (su += acoef·φg, sp −= acoef, acoef = 0),
// prescribe zero (sp −= acoef, acoef = 0) and cut (acoef = 0):
//  1. flux-boundary entries prescribe their ghost velocity;
//  2. water-level segments: kind 3 prescribes idry(c)·ubnd (vbnd); kinds 1, 2, 4 on a
//     face normal to φ prescribe the face-flux velocity idry(c)·idry(g)·F/(ds·hk), on
//     a face parallel to φ prescribe zero and carry the unit discharge into the ghost;
//  3. cross-shore strings: in wave runs the longshore balance of the strings whose
//     boundary faces are normal to φ (ucsbnd for u, vcsbnd for v; the other component
//     zeroed): forcing, mixing along the string and the bed friction on the velocity
//     less the Stokes velocity, as in the cells' own momentum equations; else those
//     velocities 0; each entry prescribes its balance velocity
//     (0 on a parallel face) where water enters, otherwise it is cut and its ghost
//     mirrored by unit discharge;
//  4. walls and dry cells: with wall friction, a wet cell's face toward a dry cell
//     prescribes zero when normal to φ and gets the log-law friction
//     sp −= WALL_FUNCTION·ds·h when parallel; without it, such faces are cut. A dry
//     cell reads φ = 0 (u and v of dry cells set to 0);
//  5. open tidal gates read the mean of their wet ordinary neighbours (sp = −tiny,
//     su = 0), which drop them except as a prescribed outflow velocity F/(ds·h).
// Reads m.grid, m.flow h, idry, vis, hk, cdflux, forcex, forcey, us, vs, cfrict, z0,
// icellmask, lwallfric, m.flow.waves wave fields (wave runs), m.bnd lists, ubnd, vbnd,
// gates, m.solver.iter. Writes acoef, su, sp, u and v (ghosts, dry cells), cwall,
// m.bnd ucsbnd, vcsbnd.
void BOUND_U(Model& m);
void BOUND_V(Model& m);

// Step 4 without wall friction for row c, w = idry(c):
//   acoef(c,k) ·= dry_cut(idry(c), idry(nb_k)),  u(c), v(c), su(c) ·= w,  sp(c) = dry_cut_sp(sp(c), w)
// (a dry row becomes the identity row −φ = 0).
inline float dry_cut(int wc, int wnb) { return static_cast<float>(wc * wnb); }
inline float dry_cut_sp(float sp, float w) { return sp * w + w - 1.0f; }

// The joined form of an assembly and BOUND_U/V (see joined_momentum_assembly), in
// three pieces:
//  - dry_cut_joinable: step 4 is the cut above (wall friction off), so it may be
//    applied to each row as the assembly stores it;
//  - mark_listed_rows: marks in m.hydro.uvlisted (sized to the active cells, all 0
//    between calls) the rows that steps 1 to 3 read or write: the cell of every
//    flux, water-level and cross-shore entry and the active neighbour across its
//    face; the joined pass must leave these rows uncut;
//  - bound_after_dry_cut (eq = 2 for U, 3 for V): steps 1 to 3, step 4 for the marked
//    rows (clearing the marks), step 5.
// The assembly storing every unmarked row cut, followed by bound_after_dry_cut, leaves
// the state of the assembly followed by BOUND_U (BOUND_V), bit for bit: step 4 of a
// row reads only that row, idry and the grid, and steps 1 to 3 touch only marked rows;
// step 5 runs after step 4 in both forms.
bool dry_cut_joinable(const Model& m);
const Array1<unsigned char>& mark_listed_rows(Model& m);
void bound_after_dry_cut(Model& m, int eq);

// Log-law wall friction with a viscous sublayer for a wall at distance yw (m) from
// the centre of `cell` and a cell speed (m/s): from t = cwall(cell, face), at most
// five passes of
//   u* = sqrt(|t·speed|), y+ = yw·u*/viskin + tiny,
//   c = ν/yw (y+ below 11.63) or κ·u*/ln(E·y+) (log layer),
// stopping at |c − t|/t ≤ 0.001. Stores c in cwall(cell, face) and returns it (m/s).
float WALL_FUNCTION(Model& m, float yw, float speed, int cell, int face);

}  // namespace hov
