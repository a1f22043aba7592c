// Reading dataset groups: counts, times, minima and maxima, whole steps (dense
// and sparse), single locations, lists of locations and activity.
#include "datafile/xmdf_dataset_readers.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "datafile/xmdf_dataset_private.h"
#include "datafile/xmdf_datasets.h"
#include "datafile/xmdf_private.h"
#include "datafile/xmdf_timestep.h"

namespace hov {

using namespace xfdetail;

namespace {

// Answers questions about a dataset group and copies its stored numbers into the caller's spans. A
// typical reader tests the group's kind, then counts and span sizes, and only then turns 1-based
// steps and locations into 0-based rows and columns for the portion readers. When "Indices" is
// present, reads of whole steps and of single locations go through it, so that a column stands for
// the location it names. No state is kept between calls. The XF_ functions at the end deliver the
// same results with the status in err.
constexpr int bad = xfstatus::bad_dataset;
const std::string values_name = "Values";
const std::string indices_name = "Indices";
const std::string active_name = "Active";

// Extents of a dataset of the group, which must have the rank given; -4304 otherwise.
int dims_of(hid_t group, const std::string& name, int rank, std::vector<hsize_t>& dims) {
  // Callers use dims[1] or dims[2] straight after success, which the rank comparison makes valid.
  // A failed query and a wrong rank give the same status.
  int r = 0;
  std::vector<hsize_t> maxdims;
  if (xfpGetDsetDims(group, name, r, dims, maxdims) < 0 || r != rank) return bad;
  return 1;
}

// Calls piece(c0, m) for consecutive pieces of at most the maximum values per
// read over the columns 0 .. w-1 (no empty piece); stops at the first failure.
// The last call's status, 0 when w is 0.
template <class Piece>
int for_each_piece(hsize_t w, Piece piece) {
  // At least 1, because a step of 0 would keep c0 from advancing. With a width of 10 and a maximum
  // of 4 the calls are (0, 4), (4, 4) and (8, 2).
  const auto most = static_cast<hsize_t>(std::max<std::int64_t>(xfpGetMaxReadValues(), 1));
  int status = 0;
  for (hsize_t c0 = 0; c0 < w; c0 += most) {
    status = piece(c0, std::min(most, w - c0));
    if (status < 0) return status;
  }
  return status;
}

// Width of "Values" (its second extent).
int values_width(hid_t datasetId, hsize_t& w) {
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  if (xfpGetDsetDims(datasetId, values_name, rank, dims, maxdims) < 0 || rank < 2) return bad;
  w = dims[1];
  return 1;
}

// Has to pass before a count is cast to an unsigned type, where -1 would become a huge number.
// Zero is a valid count.
bool valid_count(int n) { return n >= 0; }

// Neither n nor per may be negative, so valid_count comes first in the readers that use this. The
// casts precede the product because 100000 locations times 50000 steps would overflow a 32-bit
// int.
template <class T>
bool holds(std::span<T> values, int n, int per = 1) {
  return values.size() >= static_cast<std::size_t>(n) * static_cast<std::size_t>(per);
}

// Delivers bytes as integers 1 (non-zero) or 0, only after a successful read.
template <class Read>
int as_flags(std::span<int> out, std::size_t count, Read read) {
  // A span that is too short is refused before read runs, so the transform below has room for
  // count integers.
  if (out.size() < count) return xfstatus::general_failure;
  std::vector<unsigned char> bytes(count);
  const int status = read(std::span<unsigned char>(bytes));
  if (status >= 0) std::transform(bytes.begin(), bytes.end(), out.begin(), [](unsigned char b) { return b ? 1 : 0; });
  return status;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sparse helpers

int xfpReadSparseValues(hid_t datasetId, hsize_t step, hsize_t n, hsize_t ncomp, std::span<float> values) {
  if (values.size() < n * ncomp) return xfstatus::general_failure;
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  // Scalars are [times x n] (one component), vectors [times x n x ncomp].
  if (xfpGetDsetDims(datasetId, values_name, rank, dims, maxdims) < 0 || !(rank == 3 || (rank == 2 && ncomp == 1)))
    return bad;
  // The caller must have made sure that step is at least 1: the type is unsigned, so 0 would wrap
  // around here.
  const hsize_t row = step - 1;
  // Staged, so a failing piece leaves the caller's values as they were.
  std::vector<float> staged(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n * ncomp));
  std::vector<int> slots;
  std::vector<float> piece;
  const int status = for_each_piece(dims[1], [&](hsize_t c0, hsize_t m) {
    slots.resize(m);
    piece.resize(m * ncomp);
    if (const int s = xftReadDset2DIntPortion(datasetId, indices_name, row, 1, c0, m, slots); s < 0) return s;
    const int s = rank == 2 ? xftReadDset2DFloatPortion(datasetId, values_name, row, 1, c0, m, piece)
                            : xftReadDset3DFloatPortion(datasetId, values_name, row, 1, c0, m, 0, ncomp, piece);
    if (s < 0) return s;
    for (hsize_t j = 0; j < m; ++j) {
      const int k = slots[j];
      // An entry of -1 names no location, and names above n lie past what the caller asked for, so
      // both are passed over. The test against 1 has to precede the cast to unsigned.
      if (k < 1 || static_cast<hsize_t>(k) > n) continue;
      // With ncomp 2, entry j = 3 naming location 5 moves piece[6..7] to staged[8..9]. Columns are
      // taken in increasing order, so when two name the same location the later one's value stays.
      std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>(j * ncomp), ncomp,
                  staged.begin() + static_cast<std::ptrdiff_t>(static_cast<hsize_t>(k - 1) * ncomp));
    }
    return s;
  });
  if (status < 0) return status;
  std::copy(staged.begin(), staged.end(), values.begin());
  return status;
}

// Scans the row of "Indices" piece by piece, over as many columns as "Values" has. column is
// assigned only on a match, so the caller's starting value survives when nothing names the
// location.
int xfpFindIndexSlot(hid_t datasetId, int location, hsize_t row, hsize_t& column) {
  hsize_t w = 0;
  if (const int s = values_width(datasetId, w); s < 0) return s;
  std::vector<int> slots;
  bool found = false;
  const int status = for_each_piece(w, [&](hsize_t c0, hsize_t m) {
    slots.resize(m);
    const int s = xftReadDset2DIntPortion(datasetId, indices_name, row, 1, c0, m, slots);
    // After a match the remaining pieces are still read but no longer searched: the first column
    // stands, and a later failing read still decides the status.
    if (s < 0 || found) return s;
    const auto at = std::find(slots.begin(), slots.end(), location);
    if (at != slots.end()) {
      found = true;
      // The piece's first column plus the position within the piece: position 2 in the piece
      // starting at column 4 is column 6.
      column = c0 + static_cast<hsize_t>(at - slots.begin());
    }
    return s;
  });
  if (status < 0) return status;
  return found ? 1 : xfstatus::wrong_count;
}

// Reading and writing share one path: the list is reduced to sorted distinct locations, cells
// holds just those columns, and slot maps a list entry to its place among them. For indices {5, 2,
// 5} the locations are {2, 5}, u is 2, and the entries map to places 1, 0 and 1.
int xfpAccessScalarValuesAtIndices(hid_t datasetId, bool write, std::span<const int> indices, hsize_t row0,
                                   hsize_t nrows, std::span<float> values) {
  const std::size_t count = indices.size();
  if (values.size() < count * nrows) return xfstatus::general_failure;
  if (count == 0 || nrows == 0) return 0;
  // One rectangle (rows row0.., one column) per distinct location, in increasing order.
  std::vector<int> locations(indices.begin(), indices.end());
  // Sorting comes first because std::unique drops only adjacent repeats; the binary search in slot
  // needs the order too.
  std::sort(locations.begin(), locations.end());
  locations.erase(std::unique(locations.begin(), locations.end()), locations.end());
  // The list is sorted and not empty, so this one test covers all entries. It has to precede the
  // subtraction below, where location 0 would give -1 and wrap in the cast.
  if (locations.front() < 1) return xfstatus::wrong_count;
  const std::size_t u = locations.size();
  std::vector<hsize_t> row0s(u, row0), nrowss(u, nrows), col0s(u), ncolss(u, 1);
  for (std::size_t j = 0; j < u; ++j) col0s[j] = static_cast<hsize_t>(locations[j] - 1);
  const auto slot = [&](int location) {
    return static_cast<std::size_t>(std::lower_bound(locations.begin(), locations.end(), location) - locations.begin());
  };
  // The selected cells in storage order: row t, then increasing location.
  std::vector<float> cells(u * nrows);
  // List order settles repeats: with indices {5, 2, 5} and values {1, 2, 3}, the cell of location
  // 5 first gets 1 and then 3, and location 2 gets 2.
  if (write) {
    for (std::size_t t = 0; t < nrows; ++t)
      for (std::size_t i = 0; i < count; ++i) cells[t * u + slot(indices[i])] = values[t * count + i];
  }
  const int status = xftAccessDset2DFloatPoints(datasetId, write, values_name, static_cast<int>(u), row0s, nrowss,
                                                col0s, ncolss, cells);
  // After a failed read values has not been touched yet, and after a write there is nothing to
  // hand back.
  if (status < 0 || write) return status;
  for (std::size_t t = 0; t < nrows; ++t)
    for (std::size_t i = 0; i < count; ++i) values[t * count + i] = cells[t * u + slot(indices[i])];
  return status;
}

// ---------------------------------------------------------------------------
// Counts

int xfGetDatasetNumTimes(hid_t datasetId, int& ntimes) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  // A lookup that fails is reported as bad whatever its own status was, and ntimes is assigned
  // only once the rank is known to be 1.
  if (xftGetSimpleDataspaceInfoFromName(datasetId, "Times", false, rank, dims, maxdims) < 0 || rank != 1) return bad;
  ntimes = static_cast<int>(dims[0]);
  return 1;
}

int xfGetDatasetNumValues(hid_t datasetId, int& nvalues) {
  std::string kind;
  if (xfpReadGroupType(datasetId, kind) < 0) return bad;
  std::vector<hsize_t> dims;
  // Vector groups are answered from the extent alone; only scalar groups go on to look for
  // "Indices".
  if (kind == xf_dataset_vector) {
    if (const int s = dims_of(datasetId, values_name, 3, dims); s < 0) return s;
    nvalues = static_cast<int>(dims[1]);
    return 1;
  }
  if (kind != xf_dataset_scalar) return bad;
  if (const int s = dims_of(datasetId, values_name, 2, dims); s < 0) return s;
  if (!xfpHasMember(datasetId, indices_name)) {
    nvalues = static_cast<int>(dims[1]);
    return 1;
  }
  // In a sparse group the width counts slots and not locations, so the entries of row 0 are
  // counted: 3, 7, -1, -1 gives 2. The total is passed on only when all pieces were read.
  int named = 0;
  std::vector<int> slots;
  const int status = for_each_piece(dims[1], [&](hsize_t c0, hsize_t m) {
    slots.resize(m);
    const int s = xftReadDset2DIntPortion(datasetId, indices_name, 0, 1, c0, m, slots);
    if (s >= 0) named += static_cast<int>(std::count_if(slots.begin(), slots.end(), [](int k) { return k != -1; }));
    return s;
  });
  if (status >= 0) nvalues = named;
  return status;
}

int xfGetDatasetNumActive(hid_t datasetId, int& nactive) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  // An absent "Active" is an ordinary case with the answer 0, not an error.
  if (!xfpHasMember(datasetId, active_name)) {
    nactive = 0;
    return 1;
  }
  std::vector<hsize_t> dims;
  if (const int s = dims_of(datasetId, active_name, 2, dims); s < 0) return s;
  nactive = static_cast<int>(dims[1]);
  return 1;
}

int xfGetDatasetVecNumComponents(hid_t datasetId, int& ncomp) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::vector); s < 0) return s;
  std::vector<hsize_t> dims;
  // Asking for rank 3 is what makes dims[2], the component extent, available below.
  if (const int s = dims_of(datasetId, values_name, 3, dims); s < 0) return s;
  ncomp = static_cast<int>(dims[2]);
  return 1;
}

// ---------------------------------------------------------------------------
// Times, minima, maxima

int xfReadDatasetTimes(hid_t datasetId, int ntimes, std::span<double> times) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  if (!valid_count(ntimes)) return bad;
  return xftReadDset1DDouble(datasetId, "Times", static_cast<hsize_t>(ntimes), times);
}

// Reads the whole "Times" dataset into a temporary and picks one entry from it, so step 3 is
// times[2]. time changes only on success.
int xfReadDatasetTime(hid_t datasetId, int step, double& time) {
  int ntimes = 0;
  if (const int s = xfGetDatasetNumTimes(datasetId, ntimes); s < 0) return s;
  if (step < 1 || step > ntimes) return bad;
  std::vector<double> times(static_cast<std::size_t>(ntimes));
  const int status = xfReadDatasetTimes(datasetId, ntimes, times);
  if (status >= 0) time = *std::next(times.begin(), step - 1);
  return status;
}

int xfReadDatasetMins(hid_t datasetId, int ntimes, std::span<float> mins) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  if (!valid_count(ntimes)) return bad;
  return xftReadDset1DFloat(datasetId, "Mins", static_cast<hsize_t>(ntimes), mins);
}

int xfReadDatasetMaxs(hid_t datasetId, int ntimes, std::span<float> maxs) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  if (!valid_count(ntimes)) return bad;
  return xftReadDset1DFloat(datasetId, "Maxs", static_cast<hsize_t>(ntimes), maxs);
}

// ---------------------------------------------------------------------------
// Values

int xfReadScalarValuesTimestep(hid_t datasetId, int step, int n, std::span<float> values) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::scalar); s < 0) return s;
  if (!valid_count(n) || step < 1) return xfstatus::wrong_count;
  if (!holds(values, n)) return xfstatus::general_failure;
  const auto count = static_cast<hsize_t>(n);
  // The two paths number the step differently: the sparse reader takes it 1-based and subtracts 1
  // itself, while the dense read is given the 0-based row.
  if (xfpHasMember(datasetId, indices_name))
    return xfpReadSparseValues(datasetId, static_cast<hsize_t>(step), count, 1, values);
  return xftReadDset2DFloatPortion(datasetId, values_name, static_cast<hsize_t>(step - 1), 1, 0, count, values);
}

int xfReadVectorValuesTimestep(hid_t datasetId, int step, int n, int ncomp, std::span<float> values) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::vector); s < 0) return s;
  if (!valid_count(n) || !valid_count(ncomp) || step < 1) return xfstatus::wrong_count;
  if (!holds(values, n, ncomp)) return xfstatus::general_failure;
  const auto count = static_cast<hsize_t>(n), comps = static_cast<hsize_t>(ncomp);
  if (xfpHasMember(datasetId, indices_name)) {
    // The status of the last read is folded into 1 here, whereas the dense path below returns its
    // read's status as it is. Callers should therefore test for a negative result.
    const int s = xfpReadSparseValues(datasetId, static_cast<hsize_t>(step), count, comps, values);
    return s < 0 ? s : 1;
  }
  return xftReadDset3DFloatPortion(datasetId, values_name, static_cast<hsize_t>(step - 1), 1, 0, count, 0, comps,
                                   values);
}

namespace {

// Column of a location: index-1, or in a sparse group the column that names it in row firstStep-1.
int column_of(hid_t datasetId, int index, int firstStep, hsize_t& column) {
  if (index < 1 || firstStep < 1) return xfstatus::wrong_count;
  // This is the dense answer, which stands when the group has no "Indices"; otherwise the search
  // below replaces it or fails.
  column = static_cast<hsize_t>(index - 1);
  if (!xfpHasMember(datasetId, indices_name)) return 1;
  // Row firstStep - 1 alone decides the column, and the callers then use that column for all
  // nSteps rows.
  return xfpFindIndexSlot(datasetId, index, static_cast<hsize_t>(firstStep - 1), column);
}

}  // namespace

// Reads a strip one column wide: with index 4, firstStep 2 and nSteps 3, a dense group delivers
// rows 1 to 3 of column 3. The cheap count and span tests come before column_of, which may have to
// read "Indices".
int xfReadScalarValuesAtIndex(hid_t datasetId, int index, int firstStep, int nSteps, std::span<float> values) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::scalar); s < 0) return s;
  if (!valid_count(nSteps)) return xfstatus::wrong_count;
  if (!holds(values, nSteps)) return xfstatus::general_failure;
  hsize_t column = 0;
  if (const int s = column_of(datasetId, index, firstStep, column); s < 0) return s;
  return xftReadDset2DFloatPortion(datasetId, values_name, static_cast<hsize_t>(firstStep - 1),
                                   static_cast<hsize_t>(nSteps), column, 1, values);
}

int xfReadVectorValuesAtIndex(hid_t datasetId, int index, int firstStep, int nSteps, int ncomp,
                              std::span<float> values) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::vector); s < 0) return s;
  if (!valid_count(nSteps) || !valid_count(ncomp)) return xfstatus::wrong_count;
  if (!holds(values, nSteps, ncomp)) return xfstatus::general_failure;
  hsize_t column = 0;
  if (const int s = column_of(datasetId, index, firstStep, column); s < 0) return s;
  // The single column and the component range together give one vector per row, so values receives
  // nSteps consecutive vectors.
  return xftReadDset3DFloatPortion(datasetId, values_name, static_cast<hsize_t>(firstStep - 1),
                                   static_cast<hsize_t>(nSteps), column, 1, 0, static_cast<hsize_t>(ncomp), values);
}

int xfReadScalarValuesAtIndices(hid_t datasetId, int count, std::span<const int> indices, int step, int nSteps,
                                std::span<float> values) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::scalar); s < 0) return s;
  if (!valid_count(count) || !valid_count(nSteps) || step < 1) return xfstatus::wrong_count;
  if (!holds(indices, count) || !holds(values, count, nSteps)) return xfstatus::general_failure;
  // The list is cut to count entries because the helper takes its stride from the list's length; a
  // longer span would shift the places values[t * count + i].
  return xfpAccessScalarValuesAtIndices(datasetId, false, indices.first(static_cast<std::size_t>(count)),
                                        static_cast<hsize_t>(step - 1), static_cast<hsize_t>(nSteps), values);
}

// ---------------------------------------------------------------------------
// Activity

int xfReadActivityTimestep(hid_t datasetId, int step, int n, std::span<unsigned char> active) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  if (!valid_count(n) || step < 1) return xfstatus::wrong_count;
  // Row and column follow directly from step and location; "Indices" plays no part in activity.
  return xftReadDset2DUCharPortion(datasetId, active_name, static_cast<hsize_t>(step - 1), 1, 0,
                                   static_cast<hsize_t>(n), active);
}

int xfReadActiveValsAtIndex(hid_t datasetId, int index, int firstStep, int nSteps, std::span<unsigned char> active) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  if (!valid_count(nSteps) || index < 1 || firstStep < 1) return xfstatus::wrong_count;
  // Steps run down the rows and the location picks a single column, hence the 1 at the end.
  return xftReadDset2DUCharPortion(datasetId, active_name, static_cast<hsize_t>(firstStep - 1),
                                   static_cast<hsize_t>(nSteps), static_cast<hsize_t>(index - 1), 1, active);
}

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_GET_DATASET_NUM_TIMES(hid_t datasetId, int& ntimes, XfStatus& err) {
  // Success may be 0 or 1 depending on the operation, so only a negative err signals failure.
  err = xfGetDatasetNumTimes(datasetId, ntimes);
}

void XF_GET_DATASET_NUM_VALUES(hid_t datasetId, int& nvalues, XfStatus& err) {
  err = xfGetDatasetNumValues(datasetId, nvalues);
}

void XF_GET_DATASET_NUM_ACTIVE(hid_t datasetId, int& nactive, XfStatus& err) {
  err = xfGetDatasetNumActive(datasetId, nactive);
}

void XF_GET_DATASET_VEC_NUM_COMPONENTS(hid_t datasetId, int& ncomp, XfStatus& err) {
  err = xfGetDatasetVecNumComponents(datasetId, ncomp);
}

void XF_READ_DATASET_TIMES(hid_t datasetId, int ntimes, std::span<double> times, XfStatus& err) {
  err = xfReadDatasetTimes(datasetId, ntimes, times);
}

void XF_READ_DATASET_TIME(hid_t datasetId, int step, double& time, XfStatus& err) {
  err = xfReadDatasetTime(datasetId, step, time);
}

void XF_READ_DATASET_MINS(hid_t datasetId, int ntimes, std::span<float> mins, XfStatus& err) {
  err = xfReadDatasetMins(datasetId, ntimes, mins);
}

void XF_READ_DATASET_MAXS(hid_t datasetId, int ntimes, std::span<float> maxs, XfStatus& err) {
  err = xfReadDatasetMaxs(datasetId, ntimes, maxs);
}

// Steps and locations are still 1-based at this level; the function called does the checks and the
// conversion.
void XF_READ_SCALAR_VALUES_TIMESTEP(hid_t datasetId, int step, int n, std::span<float> values, XfStatus& err) {
  err = xfReadScalarValuesTimestep(datasetId, step, n, values);
}

void XF_READ_VECTOR_VALUES_TIMESTEP(hid_t datasetId, int step, int n, int ncomp, std::span<float> values,
                                    XfStatus& err) {
  err = xfReadVectorValuesTimestep(datasetId, step, n, ncomp, values);
}

void XF_READ_SCALAR_VALUES_AT_INDEX(hid_t datasetId, int index, int firstStep, int nSteps, std::span<float> values,
                                    XfStatus& err) {
  err = xfReadScalarValuesAtIndex(datasetId, index, firstStep, nSteps, values);
}

void XF_READ_VECTOR_VALUES_AT_INDEX(hid_t datasetId, int index, int firstStep, int nSteps, int ncomp,
                                    std::span<float> values, XfStatus& err) {
  err = xfReadVectorValuesAtIndex(datasetId, index, firstStep, nSteps, ncomp, values);
}

void XF_READ_SCALAR_VALUES_AT_INDICES(hid_t datasetId, int count, std::span<const int> indices, int step, int nSteps,
                                      std::span<float> values, XfStatus& err) {
  err = xfReadScalarValuesAtIndices(datasetId, count, indices, step, nSteps, values);
}

void XF_READ_ACTIVITY_TIMESTEP(hid_t datasetId, int step, int n, std::span<int> active, XfStatus& err) {
  // A negative n gives an empty buffer instead of a huge one, and the original n still reaches
  // xfReadActivityTimestep, which rejects it.
  err = as_flags(active, static_cast<std::size_t>(std::max(n, 0)),
                 [&](std::span<unsigned char> bytes) { return xfReadActivityTimestep(datasetId, step, n, bytes); });
}

void XF_READ_ACTIVE_VALS_AT_INDEX(hid_t datasetId, int index, int firstStep, int nSteps, std::span<int> active,
                                  XfStatus& err) {
  // The buffer holds one byte per step here, since the read goes down a single column.
  err = as_flags(active, static_cast<std::size_t>(std::max(nSteps, 0)), [&](std::span<unsigned char> bytes) {
    return xfReadActiveValsAtIndex(datasetId, index, firstStep, nSteps, bytes);
  });
}

}  // namespace hov
