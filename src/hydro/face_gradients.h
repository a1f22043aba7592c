// Cell gradients and face values of per-cell variables.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// The x and y gradients of phi per cell (dphix, dphiy) and its values at every
// cell face (phik).
void INTERP2FACEGRAD(Model& m, Array1<float>& phi, Array1<float>& dphix, Array1<float>& dphiy, Array2<float>& phik);

// The x and y derivatives of phi at cell i.
void CELL_GRADIENT(const Model& m, int i, const Array1<float>& phi, float& dphidx, float& dphidy);

}  // namespace hov
