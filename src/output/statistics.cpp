#include "output/statistics.h"

#include <cmath>

#include "hydro/face_gradients.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// A kind without a window of its own (no card, or a negative end) takes the
// global window; a kind with its own keeps it. Either way it samples every card
// time step.
void resolve_window(StatsWindow& w, const StatsWindow& global, float dtcard) {
  if (w.tend < 0.0f) {
    w.tstart = global.tstart;
    w.tend = global.tend;
    w.tinc = global.tinc;
  } else {
    w.tinc = dtcard;
  }
}

void allocate(std::initializer_list<Array1<float>*> arrays, int n) {
  for (Array1<float>* a : arrays) a->assign(n, 0.0f);
}

}  // namespace

// Reads: the four windows, dtcard, lsediment, lsalinity, ncells, ncellsD, zb.
// Writes: the windows (on flags, tinc, resolved windows) and the accumulators of
// the kinds that are on (all zero, stbedgrad the bed slope of the active cells).
void STATS_INIT(Model& m) {
  OutputState& o = m.out;
  const int nd = m.grid.ncellsD;
  const float dtcard = m.run.dtcard;

  if (o.statglobal.on) {
    o.statflow.on = true;
    o.statglobal.tinc = dtcard;
    if (m.sed.lsediment) o.statsed.on = true;
    if (m.sal.lsalinity) o.statsal.on = true;
  }

  if (o.statflow.on) {
    resolve_window(o.statflow, o.statglobal, dtcard);
    allocate({&o.stcurmax_mag, &o.stcurmax_x, &o.stcurmax_y, &o.stwsemax, &o.stcurres_mag, &o.stcurres_x, &o.stcurres_y,
              &o.sthydroper, &o.stwsegrad, &o.stcurgrad, &o.stbedgrad, &o.stresp, &o.stresu, &o.stresv, &o.stcuravg},
             nd);
    // stbedgrad(i) = |grad zb| at the active cell i.
    for (int i = 1; i <= m.grid.ncells; ++i) {
      float dzbdx = 0.0f, dzbdy = 0.0f;
      CELL_GRADIENT(m, i, m.flow.zb, dzbdx, dzbdy);
      o.stbedgrad(i) = std::sqrt(dzbdx * dzbdx + dzbdy * dzbdy);
    }
  }

  if (!m.sed.lsediment) o.statsed.on = false;
  if (o.statsed.on) {
    resolve_window(o.statsed, o.statglobal, dtcard);
    allocate({&o.stqtnet_x, &o.stqtnet_y, &o.stqtnet_mag, &o.stqtgross_x, &o.stqtgross_y, &o.stqtgross_mag,
              &o.stqtpos_x, &o.stqtneg_x, &o.stqtpos_y, &o.stqtneg_y, &o.stqtavg_x, &o.stqtavg_y, &o.stqtavg_mag},
             nd);
  }

  if (!m.sal.lsalinity) o.statsal.on = false;
  if (o.statsal.on) {
    resolve_window(o.statsal, o.statglobal, dtcard);
    allocate({&o.stsalavg}, nd);
  }
}

// Reads: the flow, sediment and salinity windows. Writes: the console and the
// diagnostics file.
void STATS_SUMMARY(Model& m) {
  const OutputState& o = m.out;
  struct Kind {
    const StatsWindow& w;
    const char* title;
  };
  const Kind kinds[] = {{o.statflow, "Flow Statistics:        ON"},
                        {o.statsed, "Sediment Statistics:    ON"},
                        {o.statsal, "Salinity Statistics:    ON"}};
  for (const Kind& k : kinds) {
    if (!k.w.on) continue;
    m.io.line_both("");
    m.io.line_both(k.title);
    m.io.line_both("  Starting at:         " + fw::F(k.w.tstart / 3600.0f, 7, 2) + " hr");
    m.io.line_both("  Ending at:           " + fw::F(k.w.tend / 3600.0f, 7, 2) + " hrs");
  }
}

}  // namespace hov
