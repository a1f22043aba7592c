#include "run/flow_start.h"

#include "core/cartesian_grid.h"
#include "core/data_file_access.h"
#include "core/dataset_readers.h"
#include "model.h"
#include "output/global_output.h"
#include "output/observation_cells.h"
#include "output/output_steps.h"
#include "output/tecplot_files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "run/old_output.h"

namespace hov {

void require_time_step(Model& m) {
  if (m.run.dtcard > 0.0f) return;
  fatal(m.io, "ERROR: No time step: the card file " + m.run.cardfile + " has no HYDRO_TIMESTEP card", m.run.cardfile);
}

void fill_bottom_friction(Model& m) {
  FlowState& f = m.flow;
  if (f.fricpath.empty() && !f.lfricconst) {
    m.io.say_both("WARNING: Invalid bottom friction input");
    m.io.say_both("Using a constant Manning's N equal to 0.025");
    f.lfricconst = true;
    f.fricconst = 0.025f;
    f.ifrictype = FrictionType::manning;
  }

  // The per-cell array of the friction type: 1 drag coefficient, 2 Manning's n,
  // 3 roughness height; a linear friction (4) has none.
  Array1<float>* target = nullptr;
  if (f.ifrictype == FrictionType::drag) target = &f.cfrict;
  if (f.ifrictype == FrictionType::manning) target = &f.cmann;
  if (f.ifrictype == FrictionType::roughness) target = &f.z0;
  if (target == nullptr) return;

  if (f.lfricconst) {
    target->fill(f.fricconst);
    return;
  }
  int ierr = 0;
  READ_SCALAR_DSET(m, f.fricfile, f.fricpath, *target, ierr);
  if (ierr < 0) fatal(m.io, friction_read_failure(f.fricfile, f.fricpath), f.fricfile);
  // Every active cell's value must be a friction: not negative, and below a bound
  // no bed has reached (the roughest floodplains have a Manning's n near 0.2 and a
  // drag coefficient near 0.05; a roughness height of 100 m exceeds any depth the
  // flow model runs in).
  const char* what = "a Manning's n";
  float bound = 1.0f;
  if (f.ifrictype == FrictionType::drag) what = "a drag coefficient";
  if (f.ifrictype == FrictionType::roughness) {
    what = "a roughness height (m)";
    bound = 100.0f;
  }
  for (int i = 1; i <= m.grid.ncells; ++i) {
    const float v = (*target)(i);
    if (v >= 0.0f && v <= bound) continue;
    const int record = m.grid.mapid(i);
    fatal(m.io,
          "ERROR: Record " + std::to_string(record) + " of the bottom friction dataset \"" + f.fricpath + "\" in " +
              f.fricfile + " is " + fw::G(v) + ": " + what + " lies within 0 to " + fw::G(bound),
          f.fricfile, record);
  }
  // A roughness height dataset holds the grain roughness: z0 is 1/30 of it.
  if (f.ifrictype == FrictionType::roughness)
    for (float& z : f.z0) z /= 30.0f;
}

void average_latitude(Model& m) {
  const std::string& path = m.flow.latpath;
  if (path.empty() || path == "NONE") return;
  GridState& g = m.grid;
  g.latcell.assign(g.ncellsD, 0.0f);
  if (READ_LATITUDES(m) < 0)
    fatal(m.io,
          read_failure_message("Model parameters", m.run.paramsfile,
                               "the cell latitudes \"" + group_of_dataset(path) + "Lats\""),
          m.run.paramsfile);
  double sum = 0.0;
  for (int i = 1; i <= g.ncells; ++i) sum += g.latcell(i);
  m.flow.avglat = static_cast<float>(sum / g.ncells);
  g.latcell.clear();
}

void start_water_level(Model& m) {
  FlowState& f = m.flow;
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    const float wet = static_cast<float>(f.idry(i));
    f.eta(i) = wet * f.p(i) / f.grav - (1.0f - wet) * 999.0f;
  }
}

void ponding_if_all_dry(Model& m) {
  for (int i = 1; i <= m.grid.ncells; ++i)
    if (m.flow.idry(i) != 0) return;
  m.flow.lponding = true;
}

void initial_output(Model& m) {
  const OutputState& o = m.out;
  if (o.ltecplot) {
    WRITE_TECPLOT(m);
    APPEND_TECPLOT(m);
  }
  GLOBAL_OUTPUT(m);
  if (o.lobscells) WRITE_OBS_CELLS(m);
  if (o.statflow.on) FLOW_STAT(m);
  if (o.statsed.on) SED_STAT(m);
  if (o.statsal.on) SAL_STAT(m);
}

}  // namespace hov
