// State of the sediment subsystem.
#pragma once

namespace hov {

struct SedimentState {};

}  // namespace hov
