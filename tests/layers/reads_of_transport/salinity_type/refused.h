// A flow header that takes salinity's state as an argument: the state check must
// refuse it (the test layers_refuse_hydro_naming_salinity_state).
#pragma once

namespace hov {

struct SalinityState;
void restore_salinity(SalinityState& s);

}  // namespace hov
