// The wave grid: size, cell widths, still-water depth and the initial water level.
#pragma once

namespace hov {

struct WaveModel;
class RecordReader;
template <class T>
class Array2;

// Reads the depth file: the header (ni, nj, dx and optionally dy), the nj rows of
// depths (top row first), and, with dy 999, the column and row widths. Allocates the
// per-cell fields of m.wave to the grid read, clips the depths, derives the depth
// statistics and keeps the depths in depin. Outside run mode 3 it reads the first
// block of the water-level file (m.wave.names.etafile), which then stays open for the
// later steps, and adds the levels to the depth. A grid outside 1..2500 cells each
// way and an unreadable header or row stop the run naming file and record.
// Reads m.wave.call.steered, m.wave options; writes m.wave grid, depth and level members.
void WAVE_DEPTH_GRID(WaveModel& m, RecordReader& dep);

// Allocates the per-cell fields of m.wave to an ni x nj grid (corner fields one
// more each way) and sets them to their start values.
void WAVE_ALLOCATE(WaveModel& m, int ni, int nj);

// Fills the missing levels (|level| >= 900) of an ni x nj level block: in each column a
// missing level between two present ones (rows j - 1 and j + 1, a level filled earlier
// counting) takes their mean; every level still missing becomes 0.
void wave_fill_level_gaps(Array2<float>& level, int ni, int nj);

}  // namespace hov
