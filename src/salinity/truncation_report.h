// Time-step truncation report of the adaptive time-step option (ADAPTIVE_TIMESTEP).
#pragma once

namespace hov {

struct Model;

// The option's start-up: truncmax = dtcard, truncmin = dtcard/8, truncrate zeroed
// (ncellsD, 3), and the warning that the run does not adapt its time step.
// Called by the flow start-up when m.flow.ladapt is on.
void TRUNCATION_INIT(Model& m);

// Estimates the time-truncation error of the last flow step for the water level, u
// and v and proposes a time step for each. Per active cell, with dt = dtime:
//   r1 = |p − p1|/dt/grav,  r2 = |u − u1|/dt,  r3 = |v − v1|/dt,
//   e_k = |r_k − truncrate(i,k)|·0.5·dt,  truncrate(i,k) := r_k;
//   norm_k = sqrt(Σ e_k²/ncells).
// Proposal k: max(dt/2, truncmin) when norm_k > trunctol_k or rnorm(k) > truncres(k);
// min(2·dt, truncmax) when norm_k < trunctol_k/3 and rnorm(k) < truncres(k)/3; else dt.
// Writes " Truncation Error:" and the lines "Max= ", "Norm=", "dt=  " to the console
// and the same (the last labelled "dta= ") to the diagnostics file; with flag ≠ 0
// dtime becomes the smallest proposal. Not called by the run.
// Reads m.flow p, p1, u, u1, v, v1, grav, adtolwse, adtolu, adtolv, rnorm; m.sal
// truncres, truncmax, truncmin. Writes m.sal.truncrate, m.run.dtime (flag ≠ 0).
void TRUNCATION_REPORT(Model& m, int flag);

}  // namespace hov
