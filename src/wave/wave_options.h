// The wave options, "std.dat" and the cell lists of the options file.
#pragma once

#include <string>

namespace hov {

struct WaveModel;
class RecordReader;

// The thread count the run asks for (the ceiling of the team, threads::requested):
// the wave model's iproc is limited to it.
int WAVE_THREAD_COUNT();

// Reads the 24 options from the options file (one-line or tagged form) after setting
// their defaults, applies the overrides of "std.dat" (m.wave.workdir), adjusts the
// thread count and sets the run time's team size outside run mode 3, checks the
// options (reset messages) and echoes them. A missing or empty options file, a
// one-line record whose first value cannot be read (no option at all), an unreadable
// tagged value, a "std.dat" without a record and kout above 4000 stop the run; a
// one-line record or "std.dat" whose reading stops at a later value warns naming the
// option, record and item.
// Reads m.wave.call.steered; writes m.wave options; writes the console (and the
// diagnostics file in run mode 3).
void WAVE_OPTIONS(WaveModel& m, RecordReader& opts);

// Reads the kout output cells and the nest cells that follow the options on the
// options file. Unreadable records, more than 4000 cells and cells outside the grid
// stop the run naming file, record and cell. Reads m.wave.kout, ni, nj; writes
// m.wave.ijout, knest, inest, jnest, knest_read.
void WAVE_CELL_LISTS(WaveModel& m, RecordReader& opts);

}  // namespace hov
