// Side files of the wave set-up: structures, wind, reflection, mud and friction.
#pragma once

namespace hov {

struct WaveModel;

// Opens the structure file (or "struct.dat").
void wave_open_structures(WaveModel& m);

// Wind-file detection (before the options): "wind.dat" in the working folder, else the
// ".sim" wind file; the first one whose first record (two values) reads stays open for the
// per-step wind input with iwindf := 1 (" *** wind FILE FOUND ***" on the console, in run
// mode 3 also in the diagnostics file). Without one iwindf := 0 and iwnd := 1 (until the
// options are read). Reads m.wave.workdir, names; writes iwindf, iwnd, windin.
void wave_detect_wind(WaveModel& m);

// Reads the structure records and the automatic run-up cells into the cell lists.
void wave_structures(WaveModel& m);

// Reads the reflection fields and checks the side-field headers against the grid (file
// orientation ni, nj, dxw): the mud file (when it exists and imud is 0: "Wrong mud field
// file" stops on ni, nj or dx; an unreadable header, or no file, gives imud := 1) and, with
// friction on, the friction file ("Wrong friction field file" stops on ni or nj; an
// unreadable header stops). Stops name the file and record. Writes m.wave.lmud, lfric, imud.
void wave_side_fields(WaveModel& m);

}  // namespace hov
