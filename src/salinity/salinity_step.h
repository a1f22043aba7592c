// The salinity transport step.
#pragma once

namespace hov {

struct Model;

// One salinity transport step (called by the flow driver when m.sal.lsalinity is on).
void SAL_TRANSPORT(Model& m);

}  // namespace hov
