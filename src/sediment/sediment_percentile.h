// Grain-size percentiles of the surface bed layer.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// SEDPERCENTILE(p, result): for the active cells, the grain size (m) below which
// p percent (0..100) of the surface-layer bed material lies, from the cumulative
// class fractions of pbk in layer 1 interpolated within the class limits; the
// ghost-cell entries of result are not changed.
// Reads: m.sed (nsed, pbk, dlim, dlimlog), m.grid.ncells. Writes: result.
void SEDPERCENTILE(Model& m, int p, Array1<float>& result);

}  // namespace hov
