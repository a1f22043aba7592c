// The sediment transport and bed change step.
#pragma once

#include <functional>

namespace hov {

struct Model;

// One sediment transport and bed change step after the flow step (called by
// the flow driver when m.sed.lsediment is on): capacity, adaptation, correction
// factor, then iterations of one concentration equation per class and the bed
// change; then the bed, the depth (the load h Ctk kept) and the boundary ghost
// cells. A failed or non-finite class solve stops the run with the divergence
// stop before dz, zb or h change. Never writes m.flow.visk.
// Reads and writes m.sed, m.flow (h, zb, su, sp, acoef, rnorm); reads m.grid,
// m.run, m.bnd, m.flow.waves.
void SEDIMENT(Model& m);

// Concentration equation of class ks (HYBRID, EXPONENTIAL or HLPA faces), with
// Ctkstar = CtstarP pbk(.,ks,1) and the face diffusivity
//   D(i,f) = ((1 - fintp) rsk(i) + fintp rsk(n)) fvar6a(i,f)/schmidt + constmix
// then the storage and exchange sources and the wet/dry rule (SOURCE_C). HLPA
// stores D in m.sed.sedvisk (its correction reads it there) and limits Ctkstar of
// the hard-bottom cells; HYBRID and EXPONENTIAL use D where it is formed and leave
// sedvisk alone.
void COEFFHYBRID_SOURCE_C(Model& m, int ks);
void COEFFEXPON_SOURCE_C(Model& m, int ks);
void COEFFHLPA_SOURCE_C(Model& m, int ks);

// The sediment fields of the two time levels (with sediment on; nothing while it is
// off). sediment_update, called by the flow driver right after UPDATE at the end of
// every driver step, copies the finished step into the old time level: zb1 = zb,
// Ctk1 = Ctk; btk1 = btk with a varying correction factor (ibtk > 0); with several
// sizes the surface layer's fractions pbk1(i,ks) = pbk(i,ks,1) and db1 = db.
// sediment_restore, the recovery of a failed flow step (the hook
// m.hydro.sediment_restore of RECALCULATE), copies them back the other way.
// Read and write m.sed and m.flow.zb.
void sediment_update(Model& m);
void sediment_restore(Model& m);

// The convergence test of iteration iter (made when iter >= sedmaxit/2 or
// ctkres < 1e-12); updates ctkres0 (and errpbk0 with several classes) when it fails.
bool sediment_converged(Model& m, int iter);

// The iteration loop of the step: for iter = 1..sedmaxit, `iterate` runs one
// iteration and leaves m.sed.ctkres and errpbk; the iteration lines go to the
// console (iterations 1 and every tenth), the line of the reported iteration to
// the diagnostics file (and the console). Returns the reported iteration:
// the converged one, or sedmaxit + 1.
int sediment_iterations(Model& m, const std::function<void(int)>& iterate);

// Depth and load after the bed update, per active cell:
//   h = max(hmin, p/grav - zb); Ctk *= h_old/h where h and h_old both exceed 2 hmin
// (the load h Ctk is kept). Reads m.flow (p, zb, hmin, grav); writes m.flow.h, m.sed.Ctk.
void sediment_depth_update(Model& m);

// The console dump of cell i, class ks after a large bed change.
void SED_CELL_DUMP(const Model& m, int i, int ks);

// dz and zb of every boundary cell into the ghost cell across its face: wall
// faces, flux-boundary, water-level and cross-shore entries.
void BND_BED_COPY(Model& m);

}  // namespace hov
