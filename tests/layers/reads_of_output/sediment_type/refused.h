// A sediment header that takes output's state as an argument: the state check
// must refuse it (the test layers_refuse_sediment_naming_output_state).
#pragma once

namespace hov {

struct OutputState;
int sediment_list(const OutputState& o);

}  // namespace hov
