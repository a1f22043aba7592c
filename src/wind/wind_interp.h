// Wind-grid-to-cell interpolation: the quadrilateral of wind-grid nodes that
// holds each cell centre with its bilinear fractions, found once and kept in a
// cache file beside the wind file, and the interpolation of a wind-grid field.
#pragma once

#include <cstdint>
#include <string>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Reads: m.wind.intpfile (the cache), nrowwnd, ncolwnd, xwnd, ywnd, m.grid.ncells,
// ncellsD, x, y, m.flow.gridangle, xorigin, yorigin. Writes: m.wind.iwndcell,
// wndfrac; the cache file, the console and the diagnostics file. A usable cache
// (version 2, the same sizes, the same fingerprint of the grids) is read; any
// other is rebuilt. A cache that cannot be written draws a warning.
void WIND_INTPCOEF(Model& m);

// Reads: m.wind.uwnd, vwnd, iwndcell, wndfrac. Writes: m.wind.wndx, wndy of the active cells.
void WIND_INTERP(Model& m);
// Reads: m.wind.pwnd, iwndcell, wndfrac. Writes: m.wind.pressatm of the active cells.
void PRES_INTERP(Model& m);

// The bilinear value at cell n of a wind-grid field V; 0 for a cell in no
// quadrilateral: (1-f2)((1-f1) V(i,j) + f1 V(i,j+1)) + f2((1-f1) V(i+1,j) + f1 V(i+1,j+1)).
inline float wind_grid_value(const Array2<float>& field, const Array2<int>& cell, const Array2<float>& frac, int n) {
  const int i = cell(n, 1), j = cell(n, 2);
  if (i == 0 || j == 0) return 0.0f;
  const float f1 = frac(n, 1), f2 = frac(n, 2);
  return (1.0f - f2) * ((1.0f - f1) * field(i, j) + f1 * field(i, j + 1)) +
         f2 * ((1.0f - f1) * field(i + 1, j) + f1 * field(i + 1, j + 1));
}

// The fingerprint of the grids that the cache belongs to: a hash of the wind-grid
// node coordinates, the cell centres, the grid angle and the grid origin.
std::uint64_t wind_grid_fingerprint(const Model& m);

}  // namespace hov
