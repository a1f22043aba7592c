#include "wave/side_files.h"

#include "model.h"

namespace hov {

// Placeholder: replaced by the wave solver's structures (structure file).
void wave_open_structures(Model& /*m*/) {}

// Placeholder: replaced by the wave solver's per-step fields (wind-file detection).
void wave_detect_wind(Model& m) { m.wave.iwindf = 0; }

// Placeholder: replaced by the wave solver's structures and run-up cells.
void wave_structures(Model& /*m*/) {}

// Placeholder: replaced by the wave solver's reflection fields and mud and friction headers.
void wave_side_fields(Model& /*m*/) {}

}  // namespace hov
