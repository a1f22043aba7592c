#include "wave/wave_outputs.h"

#include "model.h"

namespace hov {

// Placeholder: replaced by the wave model outputs.
void WAVE_STEP_OUTPUT(Model& /*m*/) {}

// Placeholder: replaced by the wave model outputs (the wave data file).
void WAVE_XMDF_OUT(Model& /*m*/) {}

// Placeholder: replaced by the wave model outputs (cycle counters and output files).
void wave_open_cell_outputs(Model& /*m*/) {}

// Placeholder: replaced by the wave model outputs (cycle counters and output files).
void wave_open_field_outputs(Model& /*m*/) {}

// Placeholder: replaced by the wave model outputs (cycle counters and output files).
void wave_output_headers(Model& /*m*/) {}

}  // namespace hov
