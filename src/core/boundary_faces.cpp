#include "core/boundary_faces.h"

#include "model.h"

namespace hov {

void boundary_face_steps(Model& /*m*/) {}

}  // namespace hov
