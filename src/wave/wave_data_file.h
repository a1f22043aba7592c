// The wave data file: one XMDF file (xmdfname) to which every step appends its fields
// (WAVE_XMDF_OUT is declared in wave_outputs.h).
#pragma once

namespace hov {

struct Model;

// A direction sum wrapped into 0..360 by whole turns (360 itself stays 360).
float wave_wrap_direction(float t);

// The time of the step in hours: run mode 3 (ncycle - 1) dtsteer / 3600 in 32-bit reals;
// otherwise the stamp istamp widened to 64 bits.
double wave_data_file_time(const Model& m);

}  // namespace hov
