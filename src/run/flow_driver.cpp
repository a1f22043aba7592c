#include "run/flow_driver.h"

#include <algorithm>
#include <cmath>

#include "hydro/flow_step.h"
#include "hydro/step_recovery.h"
#include "model.h"
#include "output/global_output.h"
#include "output/observation_cells.h"
#include "output/output_steps.h"
#include "output/statistics.h"
#include "output/tecplot_files.h"
#include "run/prestart.h"
#include "platform/io.h"
#include "platform/threads.h"
#include "salinity/salinity_step.h"
#include "sediment/sediment_step.h"

namespace hov {

void FLOW_DRIVER(Model& m) {
  RunState& r = m.run;
  const OutputState& o = m.out;
  PRESTART(m);
  while (static_cast<double>(r.stimet) > r.timesec) {
    threads::adapt();  // the team follows the processors other programs leave free
    TIMESTEP(m);
    FLOW_IMP(m);
    if (m.sed.lsediment) SEDIMENT(m);
    if (m.sal.lsalinity) SAL_TRANSPORT(m);
    if (o.lhotstart) WRITE_HOTSTART(m);
    if (r.timehrs > o.hottime) {
      if (o.ltecplot) {
        if (r.ntime % 2 == 0) WRITE_TECPLOT(m);
        if (r.ntime % 12 == 0) APPEND_TECPLOT(m);
      }
      GLOBAL_OUTPUT(m);
      if (o.lobscells) WRITE_OBS_CELLS(m);
      if (o.statflow.on) FLOW_STAT(m);
      if (o.statsed.on) SED_STAT(m);
      if (o.statsal.on) SAL_STAT(m);
    }
    UPDATE(m);
    sediment_update(m);
    salinity_update(m);
  }
  finish_statistics_at_end(m);
}

void TIMESTEP(Model& m) {
  RunState& r = m.run;
  r.ntime += 1;
  m.io.con.line("");

  // Spin-up: the step grows to the card step while the clock stands still.
  if (r.ntime <= r.nspinup) {
    r.dtime = static_cast<float>(r.ntime + 1) * r.dtcard / static_cast<float>(r.nspinup + 1);
    return;
  }

  if (m.hydro.lhalvedt) {
    const float half = 0.5f * r.dtime;
    if (half <= r.dtcard / 1024.0f) stop_model_divergent(m.io);
    m.io.con.say("Time Step Reduced");
    r.dtime = half;
    r.nquiet = 0;
  } else {
    // Double back after more than five quiet steps, when the clock lies on the
    // doubled step's grid (so the steps fall on the card step's grid again).
    const float g = std::min(2.0f * r.dtime, r.dtcard);
    if (r.nquiet >= 6 && std::fmod(r.timesec + static_cast<double>(g), static_cast<double>(g)) < 1e-4) {
      r.dtime = g;
      r.nquiet = 0;
    }
  }

  r.nquiet += 1;
  r.timesec += static_cast<double>(r.dtime);
  r.timehrs = r.timesec / 3600.0;
  const float elapsed = std::min(static_cast<float>(r.timehrs), r.rampdur);
  r.ramp = 0.5f - 0.5f * std::cos(m.flow.pi * elapsed / r.rampdur);
}

}  // namespace hov
