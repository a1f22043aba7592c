// The flow-to-wave transfer: the flow model's currents, water level and (with a
// moving bed) depth on the wave grid, handed to the wave model before each in-line
// wave run.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// With the stencils of INTPCOEF_FLWAV, S(f) = sum of f(cell) weight over a node's
// stencil (0 without one), a = (anglefl - azimuth) deg2rad:
//   uwav, vwav = S(u), S(v) turned into the wave grid's axes:
//                (u cos a - v sin a, u sin a + v cos a);
//   coverage c = S(wetwav); with sediment transport depwav = -S(zb) (depwav0 at a
//   node without a stencil);
//   etawav by iwsemeth: 3 S(p)/grav + tide2 - tide1, 2 tide2, else S(p)/grav;
//   a dry node (depin + etawav < hmin): no current, level 0, depwav = depin, c = 0;
//   a node extrapolated from boundary cell e with taper w (count 0, e > 0, depin >
//   hmin, not dry): the level of e (p(e)/grav + shift, or tide2), w times e's turned
//   current, with sediment transport depwav = depwav0 - w (zb(e) - zb0(e)).
// Then uin, vin, etain := uwav, vwav, etawav, and with sediment transport depin :=
// depwav where c > 0.95 (the wave model's dry test then reads depin). Writes the
// method lines to the console and the diagnostics file. Parallel over the nodes.
void FLOW_TO_WAVE(Model& m);

// npass passes over the active cells (none when npass < 1): f(i) := (f(i) + sum of f
// over the active wet face neighbours) / (1 + their number), from the previous pass's
// values; ghost cells keep theirs.
void SMOOTH_FLOWGRID_VAR(Model& m, Array1<float>& f, int npass);

}  // namespace hov
