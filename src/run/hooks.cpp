/*
 * Stores the addresses of five routines in the solver and hydro parts of one Model; the pointers
 * belong to that Model, so another Model needs its own call.
 */
#include "run/hooks.h"

#include "model.h"
#include "output/debug_output.h"
#include "salinity/salinity_step.h"
#include "sediment/sediment_failure_report.h"
#include "sediment/sediment_step.h"
#include "steering/wave_interpolation.h"

namespace hov {

void install_hooks(Model& m) {
  m.solver.DEBUG_OUTPUT = &DEBUG_OUTPUT;
  m.hydro.WAVEINTERPOL = &WAVEINTERPOL;
  m.hydro.sediment_restore = &sediment_restore;
  m.hydro.salinity_restore = &salinity_restore;
  m.hydro.sediment_failure_lines = &sediment_failure_lines;
}

}  // namespace hov
