// Writing one time step of a per-cell field into a model data file.
//
// A dataset written from the cells holds one value (scalar) or one x, y pair
// (vector) per grid record, in record order: ncellsfull values per step.
// Records without a value (no active cell; dry cells unless every cell is kept)
// hold the null value -999, which is stored as the dataset's "nullvalue".
#pragma once

#include <hdf5.h>

#include <string>

#include "datafile/xmdf_status.h"
#include "platform/arrays.h"

namespace hov {
struct Model;
}  // namespace hov

namespace hov {

// Keeps every active cell (dry cells too); any other mapflag blanks dry cells.
inline constexpr int kAllCells = 1;
inline constexpr int kWetCells = 0;

// Appends one time step (time in hours) of the per-cell values to the dataset
// <path><name> (the group path ends in "/") of the data file, creating the file
// when it does not exist and the dataset when it is absent (units, time units
// "Hours", compression xfcompress (0: no filter), "Reftime" reftime,
// "nullvalue" -999, scalar data location 0). An existing file that does not
// open as a data file is never replaced. Any failure writes a message naming
// the file and the dataset to the console and the diagnostics file and stops
// the run. Reads m.grid (ncellsfull, grid2cell), m.flow (idry, reftime),
// m.out.xfcompress; uses m.out.recbuf.
void WRITE_SCALAR_DSET(Model& m, const std::string& file, const std::string& path, const std::string& name,
                       const Array1<float>& values, const std::string& units, double time, int mapflag);

// The same for a vector field: pairs (x, y) as given, "LocalCoords" set and the
// data locations 0 and 0.
void WRITE_VECTOR_DSET(Model& m, const std::string& file, const std::string& path, const std::string& name,
                       const Array1<float>& x, const Array1<float>& y, const std::string& units, double time,
                       int mapflag);

// The older forms of the two writers (nothing in a run calls them): the file name
// and the whole dataset path (no group path and name) each in a field of 100
// characters, mapflag a logical (true every active cell, false the wet ones), the
// dataset units "Hours", and status the library status of the last call (the
// file's close, 0). They write through the same calls as the writers above, with
// the same stops; a name longer than its field is refused with a message naming
// it (never cut), before anything is written.
void WRITE_SCALAR_DSET_OLD(Model& m, const std::string& file, const std::string& path, double time, bool mapflag,
                           const Array1<float>& values, XfStatus& status);
void WRITE_VECTOR_DSET_OLD(Model& m, const std::string& file, const std::string& path, double time, bool mapflag,
                           const Array1<float>& x, const Array1<float>& y, XfStatus& status);

// Opens the dataset at path in an open data file, creating it as the writers do
// when absent (kind 1 scalar, 2 vector; any other kind does nothing). status is
// the library status of the last call (negative on failure); datasetId the
// dataset when it succeeded. The caller writes and closes.
void OPEN_DSET(Model& m, hid_t fileId, const std::string& path, hid_t& datasetId, int kind, const std::string& units,
               XfStatus& status);

}  // namespace hov
