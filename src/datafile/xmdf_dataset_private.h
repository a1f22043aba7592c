// Private helpers (xfp...) shared by the dataset-group sources of the library:
// the kind test, the null value, the minimum and maximum of a step, the
// preparation of a time step and the sparse ("Indices") readers.
#pragma once

#include <hdf5.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Which dataset kinds an operation accepts.
enum class XfDatasetKind { scalar, vector, either };

// 1 when the group's "Grouptype" is that of the kind ("DATASET SCALAR",
// "DATASET VECTOR", or either); otherwise -4304.
[[nodiscard]] int xfpRequireDatasetKind(hid_t datasetId, XfDatasetKind kind);

// True when the group holds a link of that name (probing call).
bool xfpHasMember(hid_t group, const std::string& name);

// The group's null value ("PROPERTIES"/"nullvalue": one float for data type 0,
// one double for data type 1; probing call): true when it exists.
bool xfpGetNullValue(hid_t datasetId, int dataType, double& nullValue);

// Minimum and maximum of n scalar values, skipping values equal to the null
// value when there is one; both the null value when no value takes part.
// min starts at the largest double and takes v when min >= v; max starts at
// minus the largest double and takes v unless max >= v.
template <class T>
void xfpGetMinMax(std::span<const T> values, bool hasNull, double nullValue, double& min, double& max);
// Minimum and maximum magnitude (Euclidean norm over the components that differ
// from the null value) of n vectors of ncomp components.
template <class T>
void xfpGetVectorMinMax(std::span<const T> values, int ncomp, bool hasNull, double nullValue, double& min, double& max);

// Shape and storage of one time step.
struct XfStepShape {
  int rank = 2;       // 2 scalar ([times x n]), 3 vector ([times x n x ncomp])
  hsize_t n = 0;      // locations
  hsize_t ncomp = 1;  // components (vectors)
  int dataType = 0;   // 0: 32-bit floats, 1: 64-bit (file double type)
};

// Adds a time step to the group: its time to "Times", a row to "Values"
// (written from values when given, else left at the fill value), the minimum
// and maximum to "Mins" and "Maxs", and raises "NumTimes" when the group has
// it. Everything that can fail is checked before the file changes (n below 1:
// -4302; only one of "Mins" and "Maxs": -9901; "Values" of another width or
// component count, a dataset of another rank or class, a full maximum, or
// datasets that disagree on the row: -4304), all four datasets get the step in
// the same row, "NumTimes" is raised last, and a write that fails after all
// undoes the extents and datasets it made. index = the step's number (from 1);
// returns the last write's status.
[[nodiscard]] int xfpWriteTimestep(hid_t datasetId, const XfStepShape& shape, double time, double min, double max,
                                   const void* values, hid_t valuesMemType, std::int64_t& index);

// Reads row step-1 of a group with "Indices" into values (n locations of ncomp
// components each) in pieces of at most the maximum values per read: the value
// of column j goes to location "Indices"[step-1, j] when that lies in 1..n.
// Locations that no column names keep their values; on failure values are
// untouched. The last read's status.
[[nodiscard]] int xfpReadSparseValues(hid_t datasetId, hsize_t step, hsize_t n, hsize_t ncomp, std::span<float> values);
// The first column of row "row" of "Indices" that names location: 1 with the
// column, -4301 when no column names it, or a failing read's status.
[[nodiscard]] int xfpFindIndexSlot(hid_t datasetId, int location, hsize_t row, hsize_t& column);

// Reads (write false) or writes (write true) the values of the listed
// locations (1-based) in rows row0 .. row0+nrows-1 of the scalar "Values", as
// 32-bit floats: values[t*count + i] belongs to row row0+t and location
// indices[i], in list order. Writing gives a location listed twice its later
// value. -4301 for a location or row outside the stored extent, -4304 for a
// "Values" that is not 2-D floats.
[[nodiscard]] int xfpAccessScalarValuesAtIndices(hid_t datasetId, bool write, std::span<const int> indices,
                                                 hsize_t row0, hsize_t nrows, std::span<float> values);

}  // namespace hov
