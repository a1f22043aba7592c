// The wave-to-flow map: for every active flow cell a base wave node (i, j) and the
// weights of the nodes (i, j), (i+1, j), (i+1, j+1), (i, j+1), built once per run (or
// read from its cache file).
#pragma once

namespace hov {

struct Model;

// Fills iwavfl (ncellsD, 2) and wwavfl (ncellsD, 4) from the cache
// "Intpcoef_wavfl.bin" (wavflfile) when it fits this run, else by the rules below,
// and then saves the cache. For cell centre (xc, yc) = (xcellwav, ycellwav)(c), the
// first rule that gives a map (ghost cells keep (0, 0) and zero weights):
//   1. the first (i, j), i = 1..niw-1 outer, j = 1..njw-1 inner, whose node lies within
//      0.01 m (weights (1, 0, 0, 0)) or whose box [xcolwav(i) - 0.01, xcolwav(i+1) +
//      0.01] x [yrowwav(j) - 0.01, yrowwav(j+1) + 0.01] holds the centre (bilinear);
//   2. the first wave cell that contains the centre: weights (1, 0, 0, 0);
//   3. the nearest node of the grid's edge (column 1, column niw, then rows 1 and njw
//      column by column; ties keep the earlier) with the taper of distance D.
// D is extrapwv (iextrapwv 1) or twice the largest column or row width (iextrapwv 2);
// D = 0: no extrapolation (taper 0). The cells are mapped in parallel.
void INTPCOEF_WAVFL(Model& m);

// What the wave-to-flow map leaves without waves, checked once after it is built:
// when no active flow cell gets waves (every weight of its map is 0, the cell lies
// beyond the extrapolation distance of the wave grid), the run stops naming the
// extents of both grids in world coordinates; when some wet flow cells (idry 1) get
// none, one warning gives their count. Reads iwavfl, wwavfl, idry, the flow cells'
// centres and sizes, the wave grid's widths, both grids' frames, the depth file's and
// the grid's names. Writes the console and the diagnostics file.
void check_wave_coverage(Model& m);

// Releases the coordinate arrays of the steering: xcellwav, ycellwav, xcolwav,
// yrowwav, xwav, ywav, dxwav, dywav.
void DEALLOC_STEERING(Model& m);

}  // namespace hov
