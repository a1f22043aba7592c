// State of the wave subsystem.
#pragma once

namespace hov {

struct WaveState {};

}  // namespace hov
