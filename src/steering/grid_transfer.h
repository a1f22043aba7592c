// Helpers of the wave-to-flow transfer: smoothing on the wave grid, interpolation
// onto the flow cells and the turn of vector components between frames.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// npass passes (none when npass < 1) over the nodes, i outer, j inner, each value
// replaced at once: f(i, j) = (2 f(i, j) + f(ip, j) + f(im, j) + f(i, jp) + f(i, jm)) / 6
// with ip = min(i+1, ni), im = max(i-1, 1), jp = min(j+1, nj), jm = max(j-1, 1): the
// lower neighbours already carry this pass's values. Serial (the sweep's order matters).
void SMOOTH_WAVEGRID_VAR(Array2<float>& f, int npass);

// dst(c) = w1 src(i, j) + w2 src(ip, j) + w3 src(ip, jp) + w4 src(i, jp) for every cell c
// with (i, j) = iwavfl(c, 1..2), w = wwavfl(c, 1..4), ip = min(i+1, niw), jp = min(j+1,
// njw); dst(c) = 0 where i or j is below 1. Parallel over the cells.
void INTPOLATE_WAVFL(const Model& m, const Array2<float>& src, Array1<float>& dst);

// Re-expresses the per-cell vectors (u, v) in axes turned counter-clockwise by angle
// (degrees) from the axes they are given in: u' = u cos a + v sin a, v' = -u sin a +
// v cos a. Parallel over the cells.
void ROTATE_VECTOR(const Model& m, float angle, Array1<float>& u, Array1<float>& v);

}  // namespace hov
