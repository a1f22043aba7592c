#include "hydro/flow_init.h"

#include <algorithm>
#include <cmath>

#include "core/friction.h"
#include "hydro/bed_shear.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/face_fluxes.h"
#include "hydro/face_gradients.h"
#include "model.h"
#include "platform/threads.h"

namespace hov {

namespace {

// Derives the friction measures that were not given from the one that was, in
// every cell (including ghost cells).
void init_bottom_friction(Model& m) {
  FlowState& f = m.flow;
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    const float h = f.h(i);
    switch (f.ifrictype) {
      case FrictionType::drag:
        f.cmann(i) = manning_from_drag(f.cfrict(i), h, f.grav);
        f.z0(i) = roughness_from_drag(f.cfrict(i), h);
        break;
      case FrictionType::manning:
        f.cfrict(i) = drag_from_manning(f.cmann(i), h, f.grav, f.tiny);
        f.z0(i) = roughness_from_drag(f.cfrict(i), h);
        break;
      case FrictionType::roughness:
        f.cfrict(i) = drag_from_roughness(h, f.z0(i));
        f.cmann(i) = manning_from_drag(f.cfrict(i), h, f.grav);
        break;
      case FrictionType::linear:
        f.cfrict(i) = f.fricconst;
        f.cmann(i) = manning_from_drag(f.fricconst, h, f.grav);
        f.z0(i) = roughness_from_drag(f.fricconst, h);
        break;
      default:
        break;
    }
  }
}

// Iteration limits by matrix solver where no card gave them. The cards' limits are in
// the flow state (itlim0); the solvers' working limits (m.solver.itlim, which the
// HYBRID dispatch scales) start from them here.
void init_solver_limits(Model& m) {
  FlowState& f = m.flow;
  struct Limits {
    FixedArray1<int, 5> itlim;
    int divisor, base;  // default maxit = ncells/divisor + base
  };
  static constexpr std::array<Limits, 6> table{{
      {{0, 0, 0, 0, 0}, 1, 0},            // unused
      {{100, 30, 30, 15, 15}, 5000, 30},  // GAUSS-SEIDEL
      {{80, 20, 20, 15, 15}, 5000, 30},   // GAUSS-SEIDEL-SOR
      {{15, 5, 5, 5, 5}, 10000, 20},      // BICGSTAB
      {{20, 5, 5, 3, 2}, 10000, 20},      // GMRES
      {{20, 5, 5, 3, 2}, 10000, 20},      // HYBRID
  }};
  if (const int code = static_cast<int>(f.nsolv); code >= 1 && code <= 5) {
    const Limits& t = table[static_cast<std::size_t>(code)];
    for (int e = 1; e <= 5; ++e)
      if (e >= 4 || f.itlim0(e) == 0) f.itlim0(e) = t.itlim(e);
    if (f.maxit0 == 0) f.maxit = m.grid.ncells / t.divisor + t.base;
  }
  m.solver.itlim = f.itlim0;
}

}  // namespace

void bed_slope_factor(const Model& m, CellGradient gradient, Array1<float>& frict1) {
  frict1.assign(m.grid.ncellsD, 1.0f);
  for (int i = 1; i <= m.grid.ncells; ++i) {
    float gx = 0.0f, gy = 0.0f;
    gradient(m, i, m.flow.zb, gx, gy);
    frict1(i) = std::sqrt(1.0f + gx * gx + gy * gy);
  }
}

void FLOW_INIT(Model& m) {
  RunState& r = m.run;
  FlowState& f = m.flow;
  const int nd = m.grid.ncellsD;

  // Ramp over at least one time step; the ramp factor at the time on entry.
  r.rampdur = std::max(r.rampdur, r.dtime / 3600.0f);
  f.nramp = r.dtime > 0.0f ? static_cast<int>(3600.0f * r.rampdur / r.dtime) : 0;
  r.ramp = f.nramp > 1 ? static_cast<float>(std::min(r.timehrs / r.rampdur, 1.0)) : 1.0f;

  // Clock at the starting time.
  r.timehrs = static_cast<double>(f.stime) / 3600.0;
  r.timesec = static_cast<double>(f.stime);

  // Start values and old-time copies.
  for (int i = 1; i <= nd; ++i) {
    f.u(i) = 0.0f;
    f.v(i) = 0.0f;
    f.pp(i) = 0.0f;
  }
  f.u1 = f.u;
  f.v1 = f.v;
  f.p1 = f.p;
  f.h1 = f.h;

  init_bottom_friction(m);

  f.fcoriolis = 2.0f * f.earthrot * std::sin(f.avglat * f.deg2rad);

  if (f.lbedslope) bed_slope_factor(m, CELL_GRADIENT, f.frict1);

  // Eddy-viscosity constants; subgrid models need a horizontal coefficient.
  f.cvisarea = m.grid.areamean * f.cvishor * f.cvishor;
  f.cvisarea2 = f.cvisarea * f.cvisarea;
  if (f.turbul >= 3 && f.cvishor < 1e-6f) f.turbul = 2;

  if (f.iwcstress > 1) {
    WCSTRESS_COEFS(m);
  }

  init_solver_limits(m);
  m.solver.rnorm0.fill(1e10f);
  f.rnorm.fill(0.0f);
  r.ntime = 0;
  r.nquiet = 0;
  m.solver.isolvstat = 1;

  if (f.nthreads > 0) threads::set_count(f.nthreads);
  threads::adapt();

  f.us.assign(nd, 0.0f);
  f.vs.assign(nd, 0.0f);
}

void FLOW_START_FIELDS(Model& m) {
  FlowState& f = m.flow;
  INTERP2FACEGRAD(m, f.p, f.dpx, f.dpy, f.pk);
  INTERP2FACEGRAD(m, f.h, f.dhx, f.dhy, f.hk);
  INTERP2FACEGRAD(m, f.u, f.dux, f.duy, f.uk);
  INTERP2FACEGRAD(m, f.v, f.dvx, f.dvy, f.vk);
  UV_BEDSHEAR(m);
  EDDYVIS(m);
  CONVFLUX(m);
}

}  // namespace hov
