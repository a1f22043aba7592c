#include "steering/grid_transfers.h"

namespace hov {

// Placeholders until the grid transfers are built: they leave every field as it
// is (no maps, no hand-over; level 2 keeps its values after a wave run).
void INTPCOEF_FLWAV(Model& /*m*/) {}
void INTPCOEF_WAVFL(Model& /*m*/) {}
void FLOW_TO_WAVE(Model& /*m*/) {}
void GETWAVE(Model& /*m*/) {}

}  // namespace hov
