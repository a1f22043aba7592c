// State of the steering subsystem.
#pragma once

namespace hov {

struct SteeringState {};

}  // namespace hov
