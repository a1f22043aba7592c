// State of the boundary subsystem.
#pragma once

namespace hov {

struct BoundaryState {};

}  // namespace hov
