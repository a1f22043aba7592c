// State of the salinity subsystem.
#pragma once

namespace hov {

struct SalinityState {};

}  // namespace hov
