// A sediment header that takes the steering state as an argument: the state check
// must refuse it (the test layers_refuse_sediment_naming_steering_state).
#pragma once

namespace hov {

struct SteeringState;
float wave_period(const SteeringState& s, int c);

}  // namespace hov
