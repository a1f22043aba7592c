// Boundary steps of the face geometry set-up: flux-boundary ghost marks, order of
// the cross-shore strings, tidal-gate cells and the combined boundary-face list.
#pragma once

namespace hov {

struct Model;

// Runs the four boundary steps in their order on the boundary lists of m.bnd.
// Called once by FACEGEOM_SETUP, after CLASSIFY_CELLS.
// Reads: m.bnd's flux, water-level, cross-shore and wall lists and the gates,
// m.grid.cell2cell, x, y. Writes: m.flow.ifluxcell; m.bnd.icsbnd_cell,
// icsbnd_face, icsbnd_dir (reordered), icsbnd_seg, icsbnd_wse; m.flow.icellmask
// and zb of the gate cells; m.grid.nbndface, ibndface_cell, ibndface_face,
// ibndface_dir. A cross-shore string that meets no water-level segment stops
// the run.
void boundary_face_steps(Model& m);

}  // namespace hov
