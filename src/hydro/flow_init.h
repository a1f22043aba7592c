// Start state of the flow model.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Prepares the time loop once the cards, grid, boundaries, face geometry and
// matrix structure are in place:
//  - ramp length nramp (steps) from rampdur (h, at least one step) and the ramp
//    factor; the clock timesec/timehrs at the starting time stime;
//  - u, v, pp = 0; old-time copies u1, v1, p1, h1;
//  - bottom friction by ifrictype: the two measures not given are derived from
//    the given one (drag coefficient, Manning's n, roughness height, or the linear
//    constant) at each cell's depth h;
//  - Coriolis parameter fcoriolis = 2 earthrot sin(avglat);
//  - with the bed-slope friction card, the bed-slope factor frict1
//    (bed_slope_factor with CELL_GRADIENT);
//  - eddy-viscosity constants cvisarea, cvisarea2; a subgrid or mixing-length
//    turbulence model without horizontal coefficient runs as parabolic;
//  - the wave-current stress coefficients (WCSTRESS_COEFS) when iwcstress > 1;
//  - iteration limits itlim and outer-iteration limit maxit by solver where no
//    card gave them; residual norms, step counters, solver status;
//  - the thread count of later parallel loops (nthreads, when positive);
//  - Stokes velocities us, vs = 0.
// Reads m.run (dtime, rampdur, timehrs), m.flow settings, m.grid (ncells, ncellsD,
// areamean, geometry); writes m.run (rampdur, ramp, timesec, timehrs, ntime,
// nquiet), m.flow (nramp, fields above, fcoriolis, cvisarea, cvisarea2, turbul,
// itlim0, maxit, rnorm, frict1, us, vs), m.solver (itlim, rnorm0, isolvstat).
void FLOW_INIT(Model& m);

// The fields of the start state once levels, depths and wet flags are in place: face
// values and gradients of p, h, u and v (INTERP2FACEGRAD), UV_BEDSHEAR, EDDYVIS,
// CONVFLUX.
void FLOW_START_FIELDS(Model& m);

// The x and y derivatives of phi at cell i, as CELL_GRADIENT gives them.
using CellGradient = void (*)(const Model& m, int i, const Array1<float>& phi, float& dphidx, float& dphidy);

// Bed-slope friction factor frict1 = sqrt(1 + (dzb/dx)^2 + (dzb/dy)^2) in the
// active cells, with the derivatives of zb from `gradient`; 1 in the ghost cells.
// Reads m.grid (ncells, ncellsD), m.flow.zb; writes frict1 (ncellsD values).
void bed_slope_factor(const Model& m, CellGradient gradient, Array1<float>& frict1);

}  // namespace hov
