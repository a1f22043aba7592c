// State of the wind subsystem.
#pragma once

namespace hov {

struct WindState {};

}  // namespace hov
