// Geometry of the cell faces.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;
struct GridState;

// Derives, once per run, the cell areas, their mean over the active cells and,
// for every face k of every active cell i with neighbour n = cell2cell(i,k):
//   idjface  slot of the same face in n's list (toward a ghost cell: the opposite
//            direction code)
//   ds       face length: the smaller of the two sizes along the face
//   fintp    weight of n in the face value (1-fintp)*value(i) + fintp*value(n):
//            distance from the centre of i to the face centre over the sum of both
//            distances, the face centre lying on the smaller cell's axis where the
//            sizes differ (2:1 refinement)
//   fvar6b   distance between the centres
//   dsdn     ds over the mean of the two sizes across the face
//   fofs1/2  offset of n's centre along / across the face
// then classifies the cells (CLASSIFY_CELLS), runs the boundary steps and lists
// the faces each cell owns (njface/ijface, njfacex/ijfacex east and west,
// njfacey/ijfacey north and south): a face between two active cells belongs to
// the lower-numbered, a face toward a ghost cell to its active cell.
// Reads m.grid numbering, centres, sizes and face topology; writes m.grid area,
// areamean and the face tables above. Stops the run with "problem in deriving
// idjface at" or "problem in deriving ds at", the cell and the slot, when a
// neighbour does not list the cell back or a face has no positive length.
void FACEGEOM_SETUP(Model& m);

// First-order upwind face lengths: for every face k of every active cell c,
// acoef(c,k) = ds(c,k) where the face carries inflow (sign(idirface)·cdflux < 0),
// else 0 (a face without flux carries nothing). Reads g ncface, idirface, ds.
void upwind_face_lengths(const GridState& g, const Array2<float>& cdflux, Array2<float>& acoef);

}  // namespace hov
