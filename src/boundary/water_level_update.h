// Water-level boundary values at the new time.
#pragma once

namespace hov {

struct Model;

// Values of the water-level segments at the new time, blended with the ramp.
void BND_WSE_UPDATE(Model& m);

}  // namespace hov
