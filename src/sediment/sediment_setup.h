// Sediment set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Sediment initialisation: grain sizes, size classes, bed composition and
// layers, sediment arrays, fall velocities, hard bottom, sediment boundary
// conditions (called when m.sed.lsediment).
void SED_INIT(Model& m);

}  // namespace hov
