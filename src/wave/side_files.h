// Side files of the wave set-up: structures, wind, reflection, mud and friction.
#pragma once

namespace hov {

struct Model;

// Opens the structure file (or "struct.dat").
void wave_open_structures(Model& m);
// Finds the wind file and reads its first record; sets iwindf.
void wave_detect_wind(Model& m);
// Reads the structure records and the automatic run-up cells into the cell lists.
void wave_structures(Model& m);
// Reads the reflection fields and checks the mud and friction headers.
void wave_side_fields(Model& m);

}  // namespace hov
