// Blocked cells ("block.dat"), cell kinds and the deep-water column of a pass.
#pragma once

namespace hov {

struct WaveModel;

// Cell kinds of the turned grid: 2 first and last row, 0 dry (dwt <= 0), 4/5 wet inner
// cells with a dry neighbour below/above, 8 with a dry rear neighbour (6, 7 with also
// one below, above), 9 a wet edge-row cell behind a dry one, -1 a cell listed in
// "block.dat" (working folder; its cells are given in the file orientation and mapped
// by imod; they are dried except in the seaward column). Returns kdeep, the last column
// of the unbroken run from column 2 whose inner rows all have |kcell| = 1 or dwt >= 5 m
// (searched only when dmin1 > 1 m; else 1). A "block.dat" that cannot be read, or a
// cell outside the grid, stops the run naming the file, record and cell.
// Reads m.wave.imod, ni, nj, dmin1, workdir; writes dwt, kcell, lblock.
int wave_cell_kinds(WaveModel& m);

}  // namespace hov
