#include "run/prestart.h"

#include "boundary/boundary_data.h"
#include "boundary/boundary_setup.h"
#include "boundary/tidal_constituents.h"
#include "core/cartesian_grid.h"
#include "core/face_geometry.h"
#include "core/hydro_cards.h"
#include "core/hydro_summary.h"
#include "core/telescoping_grid.h"
#include "core/wave_levels.h"
#include "hydro/flow_init.h"
#include "hydro/solver_calls.h"
#include "hydro/vegetation.h"
#include "hydro/wet_dry.h"
#include "model.h"
#include "output/hot_start.h"
#include "output/legacy_files.h"
#include "output/observation_cells.h"
#include "output/output_schedule.h"
#include "output/statistics.h"
#include "output/super_files.h"
#include "output/tecplot_files.h"
#include "platform/format.h"
#include "run/card_dispatcher.h"
#include "run/flow_driver.h"
#include "run/flow_start.h"
#include "run/old_output.h"
#include "run/run_reports.h"
#include "run/wave_start.h"
#include "salinity/salinity_setup.h"
#include "salinity/truncation_report.h"
#include "sediment/sediment_setup.h"
#include "sediment/sediment_summary.h"
#include "steering/roller.h"
#include "steering/wave_datasets.h"
#include "wind/wind_curves.h"
#include "wind/wind_setup.h"

namespace hov {

void PRESTART(Model& m) {
  RunState& r = m.run;
  FlowState& f = m.flow;
  const OutputState& o = m.out;

  READ_CARDS(m);
  require_time_step(m);
  // A hot start knows its start time once it has read its file (READ_HOTSTART checks it there).
  if (o.coldstart) require_time_to_run(m, "the cold start");
  if (r.ltelgrid) {
    READ_TELGRID(m);
  } else {
    READ_CARTGRID(m);
  }
  fill_bottom_friction(m);
  average_latitude(m);
  if (r.irunmode == RunMode::flow_with_wave_datasets) check_wave_datasets(m);

  READ_BND_DATA(m);
  BND_SETUP(m);
  FACEGEOM_SETUP(m);
  if (o.lwrtascii) WRITE_ASCII_INPUT(m);
  OUTPUT_LISTS_SETUP(m);
  if (o.lobscells) OBS_FILES_SETUP(m);
  DRYWET(m, 0);
  if (f.nsolv >= MatrixSolver::bicgstab) {
    // The compressed-row matrix of BICGSTAB, GMRES and HYBRID.
    CSR_ALLOC(m);
    CSR_BUILD(m);
  }
  FLOW_INIT(m);
  if (f.ladapt) TRUNCATION_INIT(m);
  HYDRO_SUMMARY(m, summary_observations(m));
  if (m.bnd.ntide > 0) TIDE_PREPARE(m);

  WIND_ALLOC(m);
  if (m.wind.lwindcurve) READ_WIND_CURVE(m);
  if (m.wind.lprescurve) READ_PRES_CURVE(m);
  if (m.wind.lwindfld || m.wind.lpresfld) WIND_SETUP(m);
  WIND_SUMMARY(m);
  if (m.sed.lsediment) SED_INIT(m);
  SED_SUMMARY(m);
  if (r.lcardin && m.sal.lsalinity) SAL_INIT(m);
  SAL_SUMMARY(m);
  if (m.hydro.lveg) VEG_INIT(m);
  ROLLER_PRINT(m);
  STATS_INIT(m);
  STATS_SUMMARY(m);
  HOTSTART_SUMMARY(m);
  remove_hot_start_leftover(m);
  if (o.lhotstart) refuse_hot_start_folder(m, std::string(fw::rtrim(o.hsfile)));

  // The wave forcing of run modes 3 and 4 at its start values, before a hot start reads
  // the levels of the run it continues into it.
  if (r.irunmode == RunMode::flow_with_waves || r.irunmode == RunMode::flow_with_wave_datasets)
    wave_forcing_allocate(m);
  if (o.coldstart) {
    remove_old_output(m);
  } else {
    READ_HOTSTART(m);
  }
  START_STAMP(m);
  if (r.irunmode == RunMode::flow_with_waves) steering_start(m);
  if (r.irunmode == RunMode::flow_with_wave_datasets) wave_dataset_start(m);
  // A closed water body without open boundaries dries unless water ponds: decide
  // ponding from the start levels before the start state keeps any dry-cell result
  // (a closed basin without WATER_PONDING would otherwise start, and write its
  // first output, with every cell dry, and a hot start would lose its currents).
  DRYWET(m, 0);
  ponding_if_all_dry(m);
  if (!o.coldstart) HOTSTART_INIT(m);

  // Start state of the fields.
  DRYWET(m, 0);
  start_water_level(m);
  FLOW_START_FIELDS(m);
  if (!o.coldstart) HOTSTART_EQUILIBRIUM(m);
  f.idry1 = f.idry;

  if (o.lsuper) {
    WRITE_SUPER_FILE(m);
    WRITE_SUPER_XY(m);
  }
  if (o.ltecplot) open_tecplot_history(m);
  check_output_times(m);
  if (r.timehrs > o.hottime) initial_output(m);
}

}  // namespace hov
