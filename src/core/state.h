// State of the shared lower half of run control.
#pragma once

#include "core/flow_fields.h"
#include "core/grid_state.h"
#include "core/hydro_settings.h"
#include "core/run_state.h"

namespace hov {

// Hydrodynamic settings and per-cell fields: m.flow.hmin, m.flow.u, ...
struct FlowState : HydroSettings, FlowFields {};

}  // namespace hov
