// Face volume fluxes and their correction.
#pragma once

namespace hov {

struct Model;

// Fluxes of the boundary faces, into the active cell's slot: 0 at walls; the ghost
// cell's transport (xn·u(g)·dy(g) + yn·v(g)·dx(g))·h(g) at flux-boundary entries,
// multi-velocity water-level entries (kind 3) and cross-shore entries; the discharge
// of every open tidal gate, Q·ds with Q = gatecoef1·sqrt(grav)·gatecoef2·H^1.5·φ(r)
// from the mean levels on its two sides (both slots); then cdflux ·= idry(c)·idry(nb)
// on every face of every active cell. Reads m.grid, m.flow u, v, h, p, idry, m.bnd
// lists and gates; writes m.flow.cdflux.
void BND_FACE_FLUX(Model& m);

// The rule of BND_FACE_FLUX's last pass: a face's flux is multiplied by this factor
// of the wet flags of its two cells (a face that touches a dry cell carries nothing).
inline float dry_face_factor(int wet_c, int wet_nb) { return static_cast<float>(wet_c * wet_nb); }

// The boundary part of BND_FACE_FLUX (walls, flux and water-level entries, cross-shore
// entries, open tidal gates), without its last pass over every face. With dry_cut,
// each slot of an active cell it writes is stored multiplied by dry_face_factor, as
// that pass would: for a caller whose fluxes of every other face already carry the
// factor, this completes BND_FACE_FLUX with the same values.
void boundary_face_fluxes(Model& m, bool dry_cut);

// Face fluxes cdflux of all cells from the current velocities and depths,
// F = ds·((1 − fintp)·h(c)·q(c) + fintp·h(nb)·q(nb)), q = u across east/west faces,
// v across north/south faces, then BND_FACE_FLUX. Reads m.grid, m.flow u, v, h;
// writes cdflux.
void CONVFLUX(Model& m);

// Flux, velocity, water-level and depth correction with the pressure correction
// pp, then fresh face values and gradients of p, h, u and v; once per outer
// iteration after the pressure-correction solve:
//   zero-gradient ghosts of pp (walls, flux and cross-shore entries); ppx, ppy, ppk;
//   F −= sign·acoef·(pp(nb) − pp(c)) on every owned face (both slots), plus the
//   tangential term sign·acoef·fofs1·t at refinement steps;
//   u −= idry·h·dcu/(1 + tiny − sanbu)·ppx, v likewise with dcv, sanbv, ppy;
//   every cell: p += pp, pp ·= 1 − relax(8), h = max(hmin, p/grav − zb);
//   p, h mirrored into the zero-gradient ghosts; face values and gradients of p, h,
//   u, v; BND_FACE_FLUX.
// Reads m.grid, m.flow acoef, dcu, dcv, sanbu, sanbv, idry, zb, m.bnd lists; writes
// cdflux, u, v, p, pp, h and their face values and gradients.
void PVFC(Model& m);

// End of a flow step: cell velocities from the face fluxes (face_flux_velocity),
// the water level eta = p/grav (−999 and u = v = us = vs = 0 in a dry or too shallow
// cell), fvar6a = visk kept for the sediment equations; the unit discharge carried
// into the ghosts of water-level segments of kinds 1, 2, 4 and of the cross-shore
// entries whose balance velocity points out of the grid or is zero.
// Reads m.grid, m.flow cdflux, hk, h, p, idry, visk, m.bnd lists, ucsbnd, vcsbnd;
// writes u, v (ghosts included), us, vs, eta, fvar6a.
void VELFACE_ETA(Model& m);

}  // namespace hov
