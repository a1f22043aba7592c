#include "core/boundary_faces.h"

#include "model.h"

namespace hov {

// Placeholder: replaced when boundary conditions and tides are built (they make the boundary-face lists).
void boundary_face_steps(Model& /*m*/) {}

}  // namespace hov
