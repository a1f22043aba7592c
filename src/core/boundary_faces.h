// Boundary steps of the face geometry set-up: flux-boundary ghost marks, order of
// the cross-shore strings, tidal-gate cells and the combined boundary-face list.
#pragma once

namespace hov {

struct Model;

// Runs the four boundary steps in their order on the boundary-face lists of
// m.bnd. Called once by FACEGEOM_SETUP, after CLASSIFY_CELLS.
void boundary_face_steps(Model& m);

}  // namespace hov
