// The two time levels of the flow state: the end-of-step update and the recovery
// of a failed or diverging step.
#pragma once

namespace hov {

struct Model;

// Recovery of a failed or diverging flow step, in this order:
//   clock   timesec = max(stime, timesec − dtime) + dtime/2 (left as it is during the
//           spin-up steps, which never advance it), then dtime = dtime/2, timehrs, nquiet = 1;
//   when dtime <= dtcard/1024: "ERROR: Model is divergent", "Please check model setup
//           and restart run" to the console and the diagnostics file, a wait for RETURN
//           (none when the console is not interactive), the debug datasets, and the run
//           stops with a non-zero exit status;
//   "Time Step Reduced. Recalculating ..."; the current arrays restored from the old
//   time level (u, v, p, h, idry, cdflux), then those of the transports through the
//   hooks m.hydro.sediment_restore (zb, Ctk, btk, pbk, db with sediment) and
//   m.hydro.salinity_restore (sal with salinity), an InternalError when one is not
//   installed; pp and its face values and gradients 0, cwall 2e-4, su, sp, acoef 0;
//   DRYWET (with the restored bed); cell gradients of u, v, p, h by CELL_GRADIENT,
//   then INTERP2FACEGRAD of each; UV_BEDSHEAR and EDDYVIS.
// Reads the old-time arrays; writes the clock, the current arrays and derived fields.
void RECALCULATE(Model& m);

// Copies the finished flow step into the old-time arrays (idry1, cdflux1, u1, v1, p1,
// h1, over their full extents) and zeroes pp, ppk, ppx, ppy; once at the end of every
// driver step, which then copies the transports' own (sediment_update, salinity_update).
void UPDATE(Model& m);

// Fixes the equations of dry cells and boundary faces (nothing in a run calls it):
// every active cell that is dry, or wet with a dry neighbour, and the cell of every
// wall entry get acoef = 0 on all six slots, sp = −1 and su = zb (the row returns the
// bed elevation); the boundary face of every flux, water-level and cross-shore entry
// gets acoef = 0. Reads m.grid, m.flow idry, zb, m.bnd's boundary lists. Writes
// m.flow acoef, sp, su.
void RESET_DRY_CELLS(Model& m);

// With MAKE_FLOW_1D on a Cartesian grid: u, v and p of every grid row set to their
// row averages over the row's active cells, uv = sqrt(ū² + v̄²).
void ROW_AVERAGE_1D(Model& m);

}  // namespace hov
