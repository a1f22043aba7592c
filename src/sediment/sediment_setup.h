// Sediment set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Sediment initialisation: grain sizes, size classes, bed composition and
// layers, sediment arrays, fall velocities, hard bottom, sediment boundary
// conditions (called when m.sed.lsediment).
void SED_INIT(Model& m);

// The sediment boundary strings and the total-load correction-factor table
// (placeholders until those are built).
void SED_BC_READ(Model& m);
void BTK_TABLE(Model& m);

}  // namespace hov
