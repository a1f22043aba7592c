// State of the output subsystem.
#pragma once

namespace hov {

struct OutputState {};

}  // namespace hov
