// The wave model's output files and per-step outputs.
#pragma once

namespace hov {

struct Model;

// The text outputs of a pass (spectra at output cells, selected heights, nest output,
// field files).
void WAVE_STEP_OUTPUT(Model& m);
// Appends the step's wave fields to the wave data file (xmdfname).
void WAVE_XMDF_OUT(Model& m);

// Set-up: the wind cycle counter, the field-output switch and the output-cell files.
void wave_open_cell_outputs(Model& m);
// Set-up: the ASCII field files, the second spectrum file and its counter.
void wave_open_field_outputs(Model& m);
// Set-up: the header of "spec.out", the steering restart and the nest output files.
void wave_output_headers(Model& m);

}  // namespace hov
