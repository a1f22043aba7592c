// SUPER ASCII files: the solution as text scatter-point data.
//
// Index file flowpath + projname + "_sol.sup", point file "_sol.xy", and one
// dataset file flowpath + projname + "_" + short name + ".dat" per field. The
// points are the cells 1..n, n = ncellsD with DEBUG_MODE on, else ncells.
#pragma once

#include <string>

#include "platform/arrays.h"

namespace hov {
struct Model;
}  // namespace hov

namespace hov {

// The scatter-set identifier of the point file and every dataset file.
inline constexpr int kSuperObjectId = 17255;

// Creates the index file: "SUPER" and "SCAT2D", a tab and the quoted point file name.
void WRITE_SUPER_FILE(Model& m);
// Writes the point file: the header, then the n cells, last first, as
// "k X Y" in world coordinates, and "ENDSET".
void WRITE_SUPER_XY(Model& m);

// Appends the current output time (timehrs) of a scalar field to its dataset
// file: a "TS" line and n values F12.6 (a NaN as "   -999."), the file ending
// in "ENDDS". The file is created with its header, and its line added to the
// index file, at the field's first write in a run when it does not exist or
// the run starts cold; otherwise the new step replaces the closing "ENDDS".
void WRITE_SUPER_SCALAR(Model& m, const std::string& name, const std::string& shortname, const Array1<float>& values);
// The same for a vector field, its components turned to the world frame.
void WRITE_SUPER_VECTOR(Model& m, const std::string& name, const std::string& shortname, const Array1<float>& x,
                        const Array1<float>& y);

}  // namespace hov
