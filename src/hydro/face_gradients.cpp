#include "hydro/face_gradients.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when the implicit hydrodynamics are built.
void INTERP2FACEGRAD(Model& /*m*/, Array1<float>& /*phi*/, Array1<float>& /*dphix*/, Array1<float>& /*dphiy*/,
                     Array2<float>& /*phik*/) {}

// Placeholder: a zero gradient until the implicit hydrodynamics are built (so a
// bed-slope friction factor is 1 everywhere for now).
void CELL_GRADIENT(const Model& /*m*/, int /*i*/, const Array1<float>& /*phi*/, float& dphidx, float& dphidy) {
  dphidx = 0.0f;
  dphidy = 0.0f;
}

}  // namespace hov
