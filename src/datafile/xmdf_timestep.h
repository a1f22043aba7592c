// Time-step storage primitives (xft...) of the dataset groups: whole 1-D
// readers, rectangle and box readers, scattered cells, and the appenders and
// extenders along the time dimension.
//
// Every primitive takes the dataset group and the name of a dataset in it,
// opens the dataset, works and closes all it opened. Their one rule beyond the
// general primitives of xmdf_private.h: the first (time) dimension of a
// dataset is limited by the group's "NumTimes" attribute when that holds a
// value from 0 up to the stored number of rows (xftLimitRows). Starts and
// counts are 0-based; values hold the selected elements in row-major order.
// Private to the library: the dataset operations are built on these.
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <vector>

namespace hov {

// ---------------------------------------------------------------------------
// "NumTimes"

// numTimes = the group's "NumTimes", or -1 when it cannot be read (probing
// call, nothing recorded); 1.
[[nodiscard]] int xftGetNumTimes(hid_t group, int& numTimes);
// Raises an existing "NumTimes" by one; nothing when it is absent. 1, or the
// failing write's status.
[[nodiscard]] int xftIncrementNumTimes(hid_t group);
// The number of rows that count: limit when 0 <= limit <= stored, else stored.
hsize_t xftLimitRows(hsize_t stored, long long limit);
// Rank, extents and maximum extents of a dataset, the first extent limited by
// "NumTimes" (minus one with decrement: the row where the next time step goes
// once "NumTimes" has been raised for it). 0, or the failing open's status.
[[nodiscard]] int xftGetSimpleDataspaceInfoFromName(hid_t group, const std::string& name, bool decrement, int& rank,
                                                    std::vector<hsize_t>& dims, std::vector<hsize_t>& maxdims);

// ---------------------------------------------------------------------------
// Readers. Missing dataset, other class, dataspace not simple or other rank:
// -4304; a selection outside the stored extent: -4301; a span shorter than the
// selection: -9901. Nothing is read unless every check passes, and a read that
// fails part-way leaves the caller's values as they were. The "NumTimes"
// limit applies to the 1-D readers' count only: a rectangle beyond it but
// within the stored rows is read.

// Whole 1-D dataset of exactly n (limited) elements, any float or integer class.
[[nodiscard]] int xftReadDset1DDouble(hid_t group, const std::string& name, hsize_t n, std::span<double> values);
[[nodiscard]] int xftReadDset1DFloat(hid_t group, const std::string& name, hsize_t n, std::span<float> values);

[[nodiscard]] int xftReadDset2DFloatPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows,
                                            hsize_t col0, hsize_t ncols, std::span<float> values);
// As the float reader; reports its failing step on standard output.
[[nodiscard]] int xftReadDset2DDoublePortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows,
                                             hsize_t col0, hsize_t ncols, std::span<double> values);
[[nodiscard]] int xftReadDset2DIntPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows,
                                          hsize_t col0, hsize_t ncols, std::span<int> values);
[[nodiscard]] int xftReadDset2DUCharPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows,
                                            hsize_t col0, hsize_t ncols, std::span<unsigned char> values);
[[nodiscard]] int xftReadDset3DFloatPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows,
                                            hsize_t col0, hsize_t ncols, hsize_t comp0, hsize_t ncomp,
                                            std::span<float> values);
[[nodiscard]] int xftReadDset3DDoublePortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows,
                                             hsize_t col0, hsize_t ncols, hsize_t comp0, hsize_t ncomp,
                                             std::span<double> values);

// Scattered cells of a 2-D dataset: the union of count rectangles, rectangle
// i from (row0s[i], col0s[i]) of nrowss[i] x ncolss[i].
// Selects the union in a 2-D dataspace (cleared first); 1 or the failing call's status.
[[nodiscard]] int xftSelectDset2DPoints(hid_t space, int count, std::span<const hsize_t> row0s,
                                        std::span<const hsize_t> nrowss, std::span<const hsize_t> col0s,
                                        std::span<const hsize_t> ncolss);
// Reads (write false) or writes (write true) the union's cells as 32-bit
// floats, in storage order (row by row, increasing column); a cell in two
// rectangles counts once. Float class and rank 2 (-4304), union within the
// extent (-4301).
[[nodiscard]] int xftAccessDset2DFloatPoints(hid_t group, bool write, const std::string& name, int count,
                                             std::span<const hsize_t> row0s, std::span<const hsize_t> nrowss,
                                             std::span<const hsize_t> col0s, std::span<const hsize_t> ncolss,
                                             std::span<float> values);

// ---------------------------------------------------------------------------
// Appenders and extenders. r is the dataset's first extent limited by
// "NumTimes" with decrement; the new rows go to r .. r+nrows-1, the extent
// becomes at least r+nrows (never less than it was), within the maximum; the
// other extents must equal the dataset's and its class the one named (else
// -4304). In parallel-writer mode with a rank other than 0 the write is
// skipped (the extent is still set) and the result is 0.

[[nodiscard]] int xftAppendDset1DDouble(hid_t group, const std::string& name, hsize_t count,
                                        std::span<const double> values);
[[nodiscard]] int xftAppendDset1DFloat(hid_t group, const std::string& name, hsize_t count,
                                       std::span<const float> values);
// Extends by nrows rows of ncols columns; the class of type must be the
// dataset's. 0, or -4304.
[[nodiscard]] int xftExtendDset2D(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols, hid_t type);
// The same for a box of ncols x ncomp per row; the extent call's status.
[[nodiscard]] int xftExtendDset3D(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols, hsize_t ncomp,
                                  hid_t type);
[[nodiscard]] int xftAppendDset2DDouble(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                                        std::span<const double> values);
[[nodiscard]] int xftAppendDset2DFloat(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                                       std::span<const float> values);
[[nodiscard]] int xftAppendDset3DDouble(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                                        hsize_t ncomp, std::span<const double> values);
[[nodiscard]] int xftAppendDset3DFloat(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                                       hsize_t ncomp, std::span<const float> values);
[[nodiscard]] int xftAppendDset2DUChar(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                                       std::span<const unsigned char> values);
// Writes a rectangle of 32-bit floats, growing each dimension it passes within
// the maxima; -4304 on any failure.
[[nodiscard]] int xftWriteDset2DFloatPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows,
                                             hsize_t col0, hsize_t ncols, std::span<const float> values);

// Sets the first extent of a dataset to at least rows (never lower), within
// its maximum, and writes nrows rows from row when values is given (memory
// type memType, each row the dataset's full other extents). The group's
// time-step writers place every dataset's row with it. 0, -4304 for a maximum
// that does not admit the rows, or the failing call's status.
[[nodiscard]] int xftPutRows(hid_t group, const std::string& name, hsize_t row, hsize_t nrows, hid_t memType,
                             const void* values);

}  // namespace hov
