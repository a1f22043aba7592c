// The salinity transport step.
#pragma once

namespace hov {

struct Model;

// One salinity transport step (called by the flow driver when m.sal.lsalinity is
// on), implicit in sal with the face fluxes, face depths and eddy viscosity of the
// flow step just made: for every active cell P
//   aP·S(P) = Σ_k acoef(P,k)·S(N(k)) + su(P),   aP = (Σ_k acoef − sp)/relax(5),
//   su = su0 + (1 − relax(5))·aP·S* (formed as su0 + (aP − (Σ_k acoef − sp))·S*),  storage a_t = idry·icellmask·h1·area/dtime
//   (su0 += a_t·sal1, sp −= a_t).
// HYBRID and EXPONENTIAL assemble once (COEFFHYBRID or COEFFEXPON, storage, SAL_COEFF)
// and iterate the relaxed source and one solve of nsolv (HYBRID: GSITER2D at
// HYBRID's sweep count); HLPA reassembles every iteration (HLPA_CORRECTION, storage,
// SAL_COEFF, SOLVER). The schemes NONE, LINEAR and QUADRATIC assemble as EXPONENTIAL
// (warned once). At most salmaxiter iterations, ending when rnorm(5) ≤ saltol; the
// progress lines go to the console, the last one to the diagnostics file. Then wall
// ghost cells take their cells' values.
// Reads m.flow (cdflux, visk, hk, h1, idry, icellmask, u, v, relax, ndsch, nsolv),
// m.grid, m.bnd (gates, walls), m.sal (salstr, sal1, salmaxiter, saltol), m.run.
// Writes m.sal (sal, salbnd, salstr itime, salap, salsu0, salaprel, salblocks), the equation arrays,
// m.flow.rnorm(5).
void SAL_TRANSPORT(Model& m);

// Salinity's two time levels (with salinity on; nothing while it is off):
// salinity_update, called by the flow driver right after UPDATE at the end of every
// driver step, copies sal into sal1; salinity_restore, the recovery of a failed flow
// step (the hook m.hydro.salinity_restore of RECALCULATE), copies sal1 back into sal.
void salinity_update(Model& m);
void salinity_restore(Model& m);

// The salinity corrections of the assembled equation, in this order:
// A  wet cells: no exchange with dry neighbours; dry cells: su = sp = 0 and acoef =
//    idry(N) toward active N (0 toward ghosts) with a wet active neighbour, else dsdn;
// B  open boundaries: a face of a string cell toward a ghost with inflow (by the
//    cell's u or v beyond ±small) brings salbnd in (su += salbnd·acoef, sp −= acoef,
//    the ghost takes salbnd); on any other such face the ghost takes the cell's value;
//    the face's coefficient becomes 0;
// C  open tidal gates: water leaving the gate cell brings the mean salinity of the
//    gate's other side into the receiving neighbour; the gate cell takes the mean of
//    its wet ordinary neighbours (sp = −tiny, su = 0). A side without a face takes the
//    gate cell's own salinity.
void SAL_COEFF(Model& m);

// The once-assembled equation of the HYBRID and EXPONENTIAL branch of SAL_TRANSPORT
// (exposed for the benchmark and the tests): aP = (Σ_k acoef − sp)/relax(5), su0 = su,
// and aP's relaxed part aP − (Σ_k acoef − sp) with the sum in 64 bits; and the
// residual loop's description of the grid in blocks of threads::kSumBlock cells (face
// counts, where the neighbour numbers run on with the cell numbers), which the
// iterations of a step share. Call it again after the grid changes.
// Reads m.flow (acoef, sp, su, relax), m.grid. Writes m.sal (salap, salsu0, salaprel,
// salblocks, salblockcells).
void sal_relaxed_centre(Model& m);

// One iteration's relaxed source and residual norm of the HYBRID and EXPONENTIAL
// branch of SAL_TRANSPORT (exposed for the benchmark): for every active cell
//   su = su0 + (aP − (Σ_k acoef − sp))·S,   r = su − aP·S + Σ_k acoef·S(N),
// returns sqrt(Σ idry·(r/aP)²/ncells) (an empty row, aP = 0, adds 0).
// Reads m.sal (salap, salsu0, salaprel, salblocks, sal), m.flow (acoef, idry), m.grid
// (cell2cell where the neighbour numbers do not run on, ncface in blocks of mixed face
// counts). Writes m.flow.su (and m.sal.salblocks when they were not formed for this
// cell count).
float sal_relaxed_source_norm(Model& m);

// The storage term a_t = idry·icellmask·h1·area/dtime of every active cell:
// su += a_t·sal1, sp −= a_t.
void SAL_STORAGE(Model& m);

}  // namespace hov
