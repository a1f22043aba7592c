#include "hydro/flow_step.h"

#include <cmath>
#include <string>

#include "boundary/boundary_update.h"
#include "hydro/bed_shear.h"
#include "hydro/convergence.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/face_fluxes.h"
#include "hydro/failure_report.h"
#include "hydro/momentum_boundaries.h"
#include "hydro/momentum_coefficients.h"
#include "hydro/momentum_sources.h"
#include "hydro/pressure_correction.h"
#include "hydro/solver_dispatch.h"
#include "hydro/step_recovery.h"
#include "hydro/surface_forcing.h"
#include "hydro/wet_dry.h"
#include "model.h"
#include "platform/format.h"
#include "platform/hooks.h"
#include "platform/threads.h"
#include "wind/wind_forcing.h"

namespace hov {

namespace {

// Fields that widen instead of filling with asterisks when the value does not fit.
std::string wide_I(long long v, int w) {
  std::string s = fw::I(v, w);
  return s.find('*') == std::string::npos ? s : fw::I(v, 0);
}
std::string wide_F(double v, int w, int d) {
  std::string s = fw::F(v, w, d);
  return s.find('*') == std::string::npos ? s : fw::F(v, 0, d);
}
std::string wide_ES(double v, int w, int d) {
  std::string s = fw::ES(v, w, d);
  return s.find('*') == std::string::npos ? s : fw::ES(v, 0, d);
}

std::string step_header(const Model& m) {
  return "ntime=" + wide_I(m.run.ntime, 5) + "  dt=" + wide_F(m.run.dtime, 8, 3) + ", time=" +
         wide_ES(m.run.timesec, 12, 5);
}

const char* const kResidualHeader = " Flow: iter    p_res          U_res          V_res";

std::string residual_line(const Model& m, int number) {
  std::string s = " " + wide_I(number, 8);
  for (int k = 1; k <= 3; ++k) s += "   " + wide_ES(m.flow.rnorm(k), 12, 4);
  return s;
}

std::string extremes_line(const Model& m) {
  const HydroState& hs = m.hydro;
  return "   WSE(" + wide_I(hs.idpmax, 6) + ")=" + wide_F(hs.pmaxabs / m.flow.grav, 9, 4) + ", U(" +
         wide_I(hs.idumax, 6) + ")=" + wide_F(hs.umaxabs, 8, 4) + ", V(" + wide_I(hs.idvmax, 6) +
         ")=" + wide_F(hs.vmaxabs, 8, 4);
}

// Boundary values, wetting and drying and the surface forcing at the new time,
// then the step header.
void step_start(Model& m) {
  QBND_UPDATE(m);
  BND_WSE_UPDATE(m);
  DRYWET(m, 0);

  if (m.run.waveon) call_hook(m.hydro.WAVEINTERPOL, "WAVEINTERPOL", m);
  WindState& w = m.wind;
  if (w.lwindcurve) WINDCURVE(m);
  if (w.lwindfld) WINDFIELD(m);
  FORCEACT(m);
  if (w.lprescurve) PRESCURVE(m);
  if (w.lpresfld) {
    w.forcex0 = m.flow.forcex;
    w.forcey0 = m.flow.forcey;
    PRESFIELD(m);
    PRESSURE_GRADIENT(m);
  }

  m.io.diag.append("");
  m.io.line_both(step_header(m));
  m.io.line_both(kResidualHeader);
}

// forcex = forcex0 − h·dpatmx, forcey = forcey0 − h·dpatmy over all cells.
void pressure_forcing(Model& m) {
  FlowState& f = m.flow;
  const WindState& w = m.wind;
  const int nd = m.grid.ncellsD;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= nd; ++c) {
    f.forcex(c) = w.forcex0(c) - f.h(c) * w.dpatmx(c);
    f.forcey(c) = w.forcey0(c) - f.h(c) * w.dpatmy(c);
  }
}

// The U (eq = 2) or V (eq = 3) momentum equation by the advection scheme. The
// ADVECTION_SCHEME card refuses the word QUADRATIC, so code 5 comes only from the
// legacy parameters file (".flp"), whose scheme number is taken as read; it
// assembles as HLPA.
void assemble_momentum(Model& m, int eq) {
  FlowState& f = m.flow;
  const bool u = eq == 2;
  switch (f.ndsch) {
    case 0:  // NONE: no coupling, the cell's own sources only
      f.acoef.fill(0.0f);
      f.su.fill(0.0f);
      f.sp.fill(0.0f);
      u ? SOURCE_U(m) : SOURCE_V(m);
      break;
    case 1:
      u ? COEFFHYBRID_SOURCE_U(m) : COEFFHYBRID_SOURCE_V(m);
      break;
    case 2:
      u ? COEFFEXPON_SOURCE_U(m) : COEFFEXPON_SOURCE_V(m);
      break;
    case 3:
    case 5:
      HLPA_CORRECTION(m, u ? f.u : f.v);
      u ? SOURCE_U(m) : SOURCE_V(m);
      break;
    case 4:
      u ? COEFFLINEAR_SOURCE_U(m) : COEFFLINEAR_SOURCE_V(m);
      break;
    default:
      HOV_VERIFY(false, "advection scheme code outside 0..5");
  }
}

}  // namespace

void assemble_momentum_bounded(Model& m, int eq) {
  if (joined_momentum_assembly(m, eq)) return;
  assemble_momentum(m, eq);
  eq == 2 ? BOUND_U(m) : BOUND_V(m);
}

namespace {

// The NaN check of the assembled equation (debug mode) and its solve; false on failure.
bool solve(Model& m, Array1<float>& phi, int eq) {
  if (m.run.ldebug) {
    SOLVER_NANCHECK(m, eq);
    if (m.solver.isolvstat == 0) return false;
  }
  SOLVER(m, phi, eq);
  return m.solver.isolvstat != 0;
}

void step_end(Model& m) {
  VELFACE_ETA(m);
  UV_BEDSHEAR(m);
  m.io.line_both(extremes_line(m));
  m.hydro.lhalvedt = m.solver.isolvstat == 3;
}

}  // namespace

void FLOW_IMP(Model& m) { run_flow_step(m, flow_outer_iteration); }

bool flow_outer_iteration(Model& m) {
  FlowState& f = m.flow;
  QBND_VELOCITY(m);
  if (m.wind.lpresfld) pressure_forcing(m);

  assemble_momentum_bounded(m, 2);
  if (!solve(m, f.u, 2)) return false;

  assemble_momentum_bounded(m, 3);
  if (!solve(m, f.v, 3)) return false;

  assemble_pressure_correction(m);
  if (!solve(m, f.pp, 1)) return false;

  PVFC(m);
  UV_BEDSHEAR(m);
  EDDYVIS(m);
  MAX_VELOCITY_CELLS(m);
  return true;
}

void run_flow_step(Model& m, const OuterIteration& outer_iteration) {
  int& iter = m.solver.iter;
  int& istat = m.solver.isolvstat;
  const int maxit = m.flow.maxit;
  const int nprint = m.flow.nprtiter;
  const bool debug = m.run.ldebug;

  for (;;) {  // one pass per (re)start of the step
    step_start(m);
    bool failed = false;
    iter = 1;
    while (iter <= maxit) {
      if (!outer_iteration(m)) {
        failed = true;
        break;
      }
      if (iter == 2) m.io.con.line(residual_line(m, 1));
      if (iter % nprint == 0 || iter == maxit) m.io.con.line(residual_line(m, iter));

      ITER_CONVERGENCE(m, istat);
      if (istat == 0) {  // diverged
        if (iter % nprint != 0) m.io.con.line(residual_line(m, iter));
        m.io.diag.append(residual_line(m, iter));
        MAXVALUES_REPORT(m);
        failed = true;
        break;
      }
      if (istat == 2) {  // converged
        if (iter % nprint != 0 && !debug) m.io.con.line(residual_line(m, iter));
        m.io.diag.append(residual_line(m, iter));
        break;
      }
      if (iter == maxit) m.io.diag.append(residual_line(m, iter));
      ++iter;
    }
    if (!failed) break;
    RECALCULATE(m);
  }
  step_end(m);
}

// The first active wet cell (in cell order) of the largest |u|, |v| and |p|: each
// thread scans its block of cells, the blocks are taken in order.
void MAX_VELOCITY_CELLS(Model& m) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  HydroState& hs = m.hydro;
  struct Maxima {
    float u = 0.0f, v = 0.0f, p = 0.0f;
    int cu = 1, cv = 1, cp = 1;
  };
  const auto take = [](float x, int c, float& best, int& at) {
    if (std::abs(x) > std::abs(best)) {
      best = x;
      at = c;
    }
  };
  const Maxima mx = threads::ordered_blocks<Maxima>(
      1, g.ncells, Maxima{},
      [&](std::ptrdiff_t b, std::ptrdiff_t e, Maxima& r) {
        for (int i = static_cast<int>(b); i < static_cast<int>(e); ++i) {
          if (f.idry(i) != 1) continue;
          take(f.u(i), i, r.u, r.cu);
          take(f.v(i), i, r.v, r.cv);
          take(f.p(i), i, r.p, r.cp);
        }
      },
      [&](Maxima& t, const Maxima& r) {
        take(r.u, r.cu, t.u, t.cu);
        take(r.v, r.cv, t.v, t.cv);
        take(r.p, r.cp, t.p, t.cp);
      });
  hs.umaxabs = mx.u;
  hs.vmaxabs = mx.v;
  hs.pmaxabs = mx.p;
  const bool any = g.ncells >= 1;
  hs.idumax = any ? g.mapid(mx.cu) : 0;
  hs.idvmax = any ? g.mapid(mx.cv) : 0;
  hs.idpmax = any ? g.mapid(mx.cp) : 0;
}

void MAXVALUES_REPORT(Model& m) { m.io.line_both(extremes_line(m)); }

}  // namespace hov
