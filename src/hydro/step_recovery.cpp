#include "hydro/step_recovery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hydro/bed_shear.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/face_gradients.h"
#include "hydro/failure_report.h"
#include "hydro/wet_dry.h"
#include "model.h"
#include "platform/hooks.h"

namespace hov {

namespace {

// The stop of a run whose time step has fallen to 1/1024 of the card step: the
// messages to the console and the diagnostics file, the debug datasets, then the
// wait for RETURN (none when the console is not interactive) and the stop.
[[noreturn]] void stop_divergent(Model& m) {
  const std::string l1 = "ERROR: Model is divergent", l2 = "Please check model setup and restart run";
  m.io.line_both("");
  m.io.say_both(l1);
  m.io.say_both(l2);
  call_debug_output(m);
  wait_and_stop(m.io, l1 + "\n" + l2);
}

}  // namespace

void RECALCULATE(Model& m) {
  RunState& r = m.run;
  FlowState& f = m.flow;
  const GridState& g = m.grid;

  // Back to the old time level with half the step.
  if (r.ntime > r.nspinup) r.timesec = std::max(static_cast<double>(f.stime), r.timesec - r.dtime) + 0.5 * r.dtime;
  r.dtime = 0.5f * r.dtime;
  r.timehrs = r.timesec / 3600.0;
  r.nquiet = 1;
  if (r.dtime <= r.dtcard / 1024.0f) stop_divergent(m);
  m.io.con.line("");
  m.io.con.say("Time Step Reduced. Recalculating ...");

  f.cwall.fill(2e-4f);
  f.idry = f.idry1;
  f.ppx.fill(0.0f);
  f.ppy.fill(0.0f);
  f.ppk.fill(0.0f);
  f.pp.fill(0.0f);
  f.h = f.h1;
  f.p = f.p1;
  f.v = f.v1;
  f.u = f.u1;
  // The transported fields of the old time level, the bed with sediment among them.
  call_hook(m.hydro.sediment_restore, "sediment_restore", m);
  call_hook(m.hydro.salinity_restore, "salinity_restore", m);
  f.su.fill(0.0f);
  f.sp.fill(0.0f);
  f.acoef.fill(0.0f);

  DRYWET(m, 0);

  // Gradients from the cell values, then face values and gradients.
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    CELL_GRADIENT(m, c, f.u, f.dux(c), f.duy(c));
    CELL_GRADIENT(m, c, f.v, f.dvx(c), f.dvy(c));
    CELL_GRADIENT(m, c, f.p, f.dpx(c), f.dpy(c));
    CELL_GRADIENT(m, c, f.h, f.dhx(c), f.dhy(c));
  }
  INTERP2FACEGRAD(m, f.u, f.dux, f.duy, f.uk);
  INTERP2FACEGRAD(m, f.v, f.dvx, f.dvy, f.vk);
  INTERP2FACEGRAD(m, f.p, f.dpx, f.dpy, f.pk);
  INTERP2FACEGRAD(m, f.h, f.dhx, f.dhy, f.hk);

  f.cdflux = f.cdflux1;
  UV_BEDSHEAR(m);
  EDDYVIS(m);
}

void UPDATE(Model& m) {
  FlowState& f = m.flow;
  f.idry1 = f.idry;
  f.cdflux1 = f.cdflux;
  f.u1 = f.u;
  f.v1 = f.v;
  f.p1 = f.p;
  f.h1 = f.h;
  f.pp.fill(0.0f);
  f.ppk.fill(0.0f);
  f.ppx.fill(0.0f);
  f.ppy.fill(0.0f);
}

void RESET_DRY_CELLS(Model& m) {
  const GridState& g = m.grid;
  const BoundaryState& b = m.bnd;
  FlowState& f = m.flow;
  // A row that returns the cell's bed elevation.
  const auto fix_row = [&](int c) {
    for (int k = 1; k <= kMaxFaces; ++k) f.acoef(c, k) = 0.0f;
    f.sp(c) = -1.0f;
    f.su(c) = f.zb(c);
  };
  for (int c = 1; c <= g.ncells; ++c) {
    bool fix = f.idry(c) == 0;
    for (int k = 1; !fix && f.idry(c) == 1 && k <= g.ncface(c); ++k) fix = f.idry(g.cell2cell(c, k)) == 0;
    if (fix) fix_row(c);
  }
  const auto cut = [&](const Array1<int>& cell, const Array1<int>& face, int entries) {
    for (int e = 1; e <= entries; ++e) f.acoef(cell(e), face(e)) = 0.0f;
  };
  cut(b.iqbnd_cell, b.iqbnd_face, list_entries(b.iqbnd_ptr, b.nqbnd));
  for (int e = 1; e <= b.nwallbnd; ++e) fix_row(b.iwallbnd_cell(e));
  cut(b.iwsebnd_cell, b.iwsebnd_face, list_entries(b.iwsebnd_ptr, b.nwsebnd));
  cut(b.icsbnd_cell, b.icsbnd_face, list_entries(b.icsbnd_ptr, b.ncsbnd));
}

void ROW_AVERAGE_1D(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  if (f.imake1d != 1 || g.ncoordj < 1 || g.ncoordi < 1) return;
  for (int j = 1; j <= g.ncoordj; ++j) {
    // Averages over the row's active cells (records without a cell are passed over).
    float su = 0.0f, sv = 0.0f, sp = 0.0f;
    int count = 0;
    for (int i = 1; i <= g.ncoordi; ++i) {
      const int c = g.grid2cell((i - 1) * g.ncoordj + j);
      if (c < 1) continue;
      su += f.u(c);
      sv += f.v(c);
      sp += f.p(c);
      ++count;
    }
    if (count == 0) continue;
    const float ubar = su / static_cast<float>(count), vbar = sv / static_cast<float>(count),
                pbar = sp / static_cast<float>(count);
    for (int i = 1; i <= g.ncoordi; ++i) {
      const int c = g.grid2cell((i - 1) * g.ncoordj + j);
      if (c < 1) continue;
      f.u(c) = ubar;
      f.v(c) = vbar;
      f.p(c) = pbar;
      f.uv(c) = std::sqrt(ubar * ubar + vbar * vbar);
    }
  }
}

}  // namespace hov
