// State of the hydro subsystem.
#pragma once

namespace hov {

struct HydroState {};

}  // namespace hov
