// Flux (discharge) boundaries.
#pragma once

namespace hov {

struct Model;

// Discharge of every flux boundary at the new time.
void QBND_UPDATE(Model& m);
// Distribution of each flux boundary's discharge over its boundary cells (ghost velocities).
void QBND_VELOCITY(Model& m);

}  // namespace hov
