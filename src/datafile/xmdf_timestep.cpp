// Time-step storage primitives: readers, scattered cells, appenders and
// extenders, with the "NumTimes" limit on the time dimension.
#include "datafile/xmdf_timestep.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "datafile/xmdf_private.h"

namespace hov {

using namespace xfdetail;

namespace {

// Size of the fixed extent arrays. Datasets of lower rank leave the trailing entries 0, and loops
// and HDF5 calls go by the rank, so those zeros are not read as extents.
constexpr int max_rank = 3;
constexpr int bad = xfstatus::bad_dataset;
using Extent = std::array<hsize_t, max_rank>;

const char* const num_times = "NumTimes";

// The bound is inclusive: with a maximum of 10, two rows from row 8 need 10 and fit, three need 11
// and do not.
bool admits(hsize_t maxdim, hsize_t needed) { return maxdim == H5S_UNLIMITED || needed <= maxdim; }

// Number of elements of the first rank counts; false when it overflows.
bool element_count(const Extent& count, int rank, hsize_t& n) {
  n = 1;
  for (int i = 0; i < rank; ++i) {
    // The division tests the product before it is formed, because a wrapped product would look
    // small. For counts 2^33 and 2^31 the limit is 2^33 - 1, so n = 2^33 is refused. A count of 0
    // skips the test, which would divide by it, and makes n 0 from there on.
    if (count[i] != 0 && n > static_cast<hsize_t>(-1) / count[i]) return false;
    n *= count[i];
  }
  return true;
}

// "NumTimes" of the group, -1 when absent.
long long stored_num_times(hid_t group) {
  int n = -1;
  (void)xftGetNumTimes(group, n);
  return n;
}

// Class of the dataset's stored type, or the failing type query's status.
int class_of(hid_t dset) {
  H5Type type(H5Dget_type(dset));
  // HDF5 identifiers are negative on failure while real type classes are 0 or above, so callers
  // tell the two apart by sign alone.
  if (!type.ok()) return static_cast<int>(type.get());
  return static_cast<int>(H5Tget_class(type.get()));
}

// xftReadDset2DDoublePortion reports each failing step on standard output.
void report_2d_double(PortionStep step, int status, int detail, hid_t, const std::string&) {
  // The printed line number is that of the case below, so it identifies the reporting step and
  // shifts when this source is edited.
  const char* const file = ".\\source\\xmdf_timestep";
  const char* const routine = "xftReadDset2DDoublePortion";
  switch (step) {
    case PortionStep::open:
      xfpPrintStepError(file, __LINE__, routine, "H5Dopen = %d\n", status);
      break;
    case PortionStep::type:
      xfpPrintStepError(file, __LINE__, routine, "H5Dget_type = %d\n", status);
      break;
    case PortionStep::wrong_class:
      xfpPrintStepError(file, __LINE__, routine, "H5Tget_class H5T_FLOAT != %d\n", detail);
      break;
    case PortionStep::space:
      xfpPrintStepError(file, __LINE__, routine, "H5Dget_space %d < 0\n", status);
      break;
    case PortionStep::not_simple:
      xfpPrintStepError(file, __LINE__, routine, "H5Sis_simple <= 0\n");
      break;
    case PortionStep::rank:
      // The status is shown only when it is negative. A dataset that opens well but has rank 3
      // prints 0 for the status and 3 for the rank.
      xfpPrintStepError(file, __LINE__, routine, "xftGetSimpleDataspaceInfoFromName %d < 0 || Rank %d != 2\n",
                        status < 0 ? status : 0, detail);
      break;
    case PortionStep::select:
      xfpPrintStepError(file, __LINE__, routine, "H5Sselect_hyperslab %d < 0\n", status);
      break;
    case PortionStep::outside:
      xfpPrintStepError(file, __LINE__, routine, "H5Sselect_valid < 0\n");
      break;
    case PortionStep::memory:
      xfpPrintStepError(file, __LINE__, routine, "H5Screate_simple %d < 0\n", status);
      break;
    case PortionStep::read:
      xfpPrintStepError(file, __LINE__, routine, "H5Dread %d < 0\n", status);
      break;
  }
}

// The time-step readers pass the storage library's status of a failing type
// query or selection on.
constexpr PortionRules box_rules{true, nullptr};
constexpr PortionRules box_rules_2d_double{true, report_2d_double};

// Reads the box (start, count) of a rank-dimensional dataset of class cls as memType.
template <class T>
int read_box(hid_t group, const std::string& name, int rank, H5T_class_t cls, hid_t memType, const Extent& start,
             const Extent& count, std::span<T> values, const PortionRules& rules = box_rules) {
  hsize_t n = 0;
  // Both tests are needed: without the overflow test a wrapped n could pass the size comparison,
  // and the read would run past the end of values.
  if (!element_count(count, rank, n) || values.size() < n) return xfstatus::general_failure;
  const PortionBox box{start, count};
  return xfpReadPortionsStaged(group, name, rank, cls, memType, std::span(&box, 1), values, rules);
}

// Whole read of a 1-D dataset whose first extent, limited by "NumTimes", is exactly n.
template <class T>
int read_1d(hid_t group, const std::string& name, hsize_t n, hid_t memType, std::span<T> values) {
  // Tested before anything is opened, so a short span gives this status even when the dataset is
  // missing.
  if (values.size() < n) return xfstatus::general_failure;
  hsize_t rows = 0;
  int cls = -1;
  {
    // The inner block closes the dataset and its dataspace before read_box opens the same dataset
    // again by name. Only rows and cls are carried out of it.
    H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
    if (!dset.ok()) return bad;
    H5Space space(H5Dget_space(dset.get()));
    if (!space.ok() || H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != 1) return bad;
    if (H5Sget_simple_extent_dims(space.get(), &rows, nullptr) < 0) return bad;
    cls = class_of(dset.get());
  }
  if (cls < 0) return cls;
  // Either class will do because HDF5 converts stored numbers to memType while reading; strings,
  // compounds and other classes are refused.
  if (cls != H5T_FLOAT && cls != H5T_INTEGER) return bad;
  // n must match the limited count, not merely fit in it. With 10 stored rows and "NumTimes" 7, n
  // = 7 is read and n = 10 is refused; with "NumTimes" 12 the limit does not apply and n must be
  // 10.
  if (xftLimitRows(rows, stored_num_times(group)) != n) return bad;
  // The class just found is handed on as the required one, so read_box's class rule holds for
  // integer and float datasets alike.
  return read_box(group, name, 1, static_cast<H5T_class_t>(cls), memType, Extent{0, 0, 0}, Extent{n, 0, 0}, values);
}

// A dataset opened for growing along its first dimension.
struct Target {
  // Stays open from open_target to the end of the write, so the checks, the growth and the write
  // all act on the same handle.
  H5Dset dset;
  int rank = 0;
  Extent dims{}, maxdims{};
};

// Opens the dataset, requires a simple dataspace of rank 1 to 3 and reads its
// extents: 1, -4304 or the failing call's status.
int open_target(hid_t group, const std::string& name, Target& t) {
  t.dset.reset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!t.dset.ok()) return static_cast<int>(t.dset.get());
  H5Space space(H5Dget_space(t.dset.get()));
  if (!space.ok()) return static_cast<int>(space.get());
  if (H5Sis_simple(space.get()) <= 0) return bad;
  t.rank = H5Sget_simple_extent_ndims(space.get());
  // Must come before the extents are fetched: HDF5 writes one entry per dimension, and dims and
  // maxdims have room for three. A failed rank query is negative and ends here too.
  if (t.rank < 1 || t.rank > max_rank) return bad;
  if (const int s = H5Sget_simple_extent_dims(space.get(), t.dims.data(), t.maxdims.data()); s < 0) return s;
  return 1;
}

// Grows the first extent to at least row + nrows (the maximum was checked) and
// writes nrows full rows from row when values is given. A failing extent call
// gives -4304, or its own status with extentStatus.
int grow_and_write(Target& t, hsize_t row, hsize_t nrows, hid_t memType, const void* values,
                   bool extentStatus = false) {
  Extent newDims = t.dims;
  // The maximum keeps a rewrite of an early row from shrinking the dataset and discarding later
  // rows. With 10 rows, writing 2 from row 3 leaves 10; writing 2 from row 9 gives 11.
  newDims[0] = std::max(t.dims[0], row + nrows);
  // H5Dset_extent is called only for real growth, so rows inside the present extent can be
  // rewritten without the chunked layout that growing needs.
  if (newDims[0] != t.dims[0]) {
    if (const herr_t s = H5Dset_extent(t.dset.get(), newDims.data()); s < 0) return extentStatus ? s : bad;
    t.dims = newDims;
  }
  // Comes after the extent change on purpose: extenders pass no values, and a process that skips
  // raw writes must still have set the extent.
  if (values == nullptr || nrows == 0 || skip_raw_write()) return 0;
  // Fetched after the growth, since a dataspace taken earlier would still have the old extent and
  // the new rows would lie outside it.
  H5Space space(H5Dget_space(t.dset.get()));
  if (!space.ok()) return static_cast<int>(space.get());
  Extent start{}, count = t.dims;
  start[0] = row;
  count[0] = nrows;
  if (const herr_t s = H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start.data(), nullptr, count.data(), nullptr);
      s < 0)
    return s;
  // The memory space has the shape of the selection, so values is read as one packed row-major
  // block of nrows full rows.
  H5Space mem(H5Screate_simple(t.rank, count.data(), nullptr));
  if (!mem.ok()) return static_cast<int>(mem.get());
  return H5Dwrite(t.dset.get(), memType, mem.get(), space.get(), H5P_DEFAULT, values);
}

// Appends count[0] rows after the rows that count (first extent limited by
// "NumTimes" minus one); the other counts must equal the dataset's extents.
int append_rows(hid_t group, const std::string& name, int rank, H5T_class_t cls, hid_t memType, const Extent& count,
                const void* values, bool extentStatus = false) {
  Target t;
  if (const int s = open_target(group, name, t); s < 0) return s;
  if (t.rank != rank) return bad;
  const long long n = stored_num_times(group);
  // Expects "NumTimes" to have been raised for the new step already. With 5 stored rows and
  // "NumTimes" 6, r is 5 and the row is added at the end; repeated with 6 stored rows, r is again
  // 5 and the row is overwritten. "NumTimes" 0 or absent gives -1, no limit, so rows go after the
  // last stored one.
  const hsize_t r = xftLimitRows(t.dims[0], n < 0 ? -1 : n - 1);
  // The first test catches a sum that wraps round, which would otherwise look small enough for the
  // maximum.
  if (r + count[0] < r || !admits(t.maxdims[0], r + count[0])) return bad;
  // Starts at 1 because dimension 0 is the one that grows.
  for (int i = 1; i < rank; ++i) {
    if (count[i] != t.dims[i]) return bad;
  }
  const int stored = class_of(t.dset.get());
  if (stored < 0) return stored;
  // The last check before the dataset is touched; a mismatch in rank, extents or class leaves its
  // extent unchanged.
  if (stored != static_cast<int>(cls)) return bad;
  return grow_and_write(t, r, count[0], memType, values, extentStatus);
}

template <class T>
int append_checked(hid_t group, const std::string& name, int rank, H5T_class_t cls, hid_t memType, const Extent& count,
                   std::span<const T> values) {
  hsize_t n = 0;
  // The span's length is lost once append_rows takes a bare pointer, so it is checked here. A
  // count of 0 makes n 0, lets an empty span through, and ends in grow_and_write without a write.
  if (!element_count(count, rank, n) || values.size() < n) return xfstatus::general_failure;
  return append_rows(group, name, rank, cls, memType, count, values.data());
}

// An invalid type gives H5T_NO_CLASS, which is negative; append_rows compares it with a
// non-negative stored class, so the call ends in bad.
H5T_class_t class_of_type(hid_t type) { return H5Tget_class(type); }

}  // namespace

// ---------------------------------------------------------------------------
// "NumTimes"

int xftGetNumTimes(hid_t group, int& numTimes) {
  // Set first, so that an absent attribute and a failed read both leave -1, which xftLimitRows
  // takes as no limit.
  numTimes = -1;
  bool exists = false;
  (void)xfpDoesAttributeExist(group, num_times, exists);
  if (!exists) return 1;
  int value = -1;
  Hdf5ErrorsOff quiet;
  // Read through a local, so numTimes changes only when the read succeeds.
  if (xfpReadAttributeInt(group, num_times, 1, std::span(&value, 1)) >= 0) numTimes = value;
  return 1;
}

// Call it before the appenders of a step, as they place their rows at "NumTimes" minus one:
// raising 5 to 6 sends the next rows to row 5. A negative stored value is treated like an absent
// one.
int xftIncrementNumTimes(hid_t group) {
  int n = -1;
  (void)xftGetNumTimes(group, n);
  if (n < 0) return 1;
  const int next = n + 1;
  if (const int s = xfpWriteAttributeInt(group, num_times, 1, std::span(&next, 1)); s < 0) return s;
  return 1;
}

// With 10 stored rows, limits 0, 7 and 10 are taken as they are, while -1 and 12 both give 10.
hsize_t xftLimitRows(hsize_t stored, long long limit) {
  return limit >= 0 && static_cast<unsigned long long>(limit) <= stored ? static_cast<hsize_t>(limit) : stored;
}

int xftGetSimpleDataspaceInfoFromName(hid_t group, const std::string& name, bool decrement, int& rank,
                                      std::vector<hsize_t>& dims, std::vector<hsize_t>& maxdims) {
  {
    H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
    if (!dset.ok()) return static_cast<int>(dset.get());
    H5Space space(H5Dget_space(dset.get()));
    if (!space.ok()) return static_cast<int>(space.get());
    if (const int s = xfpGetDataspaceDims(space.get(), rank, dims, maxdims); s < 0) return s;
  }
  // A scalar dataspace has no first extent to limit.
  if (rank >= 1) {
    long long n = stored_num_times(group);
    // A "NumTimes" of 0 becomes -1 here, which lifts the limit, so the full stored extent is
    // returned. The maximum extents are never limited.
    if (decrement && n >= 0) --n;
    dims[0] = xftLimitRows(dims[0], n);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Readers

int xftReadDset1DDouble(hid_t group, const std::string& name, hsize_t n, std::span<double> values) {
  return read_1d(group, name, n, H5T_NATIVE_DOUBLE, values);
}

int xftReadDset1DFloat(hid_t group, const std::string& name, hsize_t n, std::span<float> values) {
  return read_1d(group, name, n, H5T_NATIVE_FLOAT, values);
}

int xftReadDset2DFloatPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows, hsize_t col0,
                              hsize_t ncols, std::span<float> values) {
  // The third entries are fillers: with rank 2, element_count multiplies only nrows and ncols.
  return read_box(group, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, {row0, col0, 0}, {nrows, ncols, 0}, values);
}

int xftReadDset2DDoublePortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows, hsize_t col0,
                               hsize_t ncols, std::span<double> values) {
  return read_box(group, name, 2, H5T_FLOAT, H5T_NATIVE_DOUBLE, {row0, col0, 0}, {nrows, ncols, 0}, values,
                  box_rules_2d_double);
}

int xftReadDset2DIntPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows, hsize_t col0,
                            hsize_t ncols, std::span<int> values) {
  return read_box(group, name, 2, H5T_INTEGER, H5T_NATIVE_INT, {row0, col0, 0}, {nrows, ncols, 0}, values);
}

int xftReadDset2DUCharPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows, hsize_t col0,
                              hsize_t ncols, std::span<unsigned char> values) {
  // HDF5 converts to the memory type and by default clips what does not fit, so a stored 300
  // arrives as 255 and a stored -1 as 0.
  return read_box(group, name, 2, H5T_INTEGER, H5T_NATIVE_UCHAR, {row0, col0, 0}, {nrows, ncols, 0}, values);
}

int xftReadDset3DFloatPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows, hsize_t col0,
                              hsize_t ncols, hsize_t comp0, hsize_t ncomp, std::span<float> values) {
  // Components vary fastest. With ncols 4 and ncomp 2, the cell one row, two columns and one
  // component past the start is values[(1*4 + 2)*2 + 1] = values[13].
  return read_box(group, name, 3, H5T_FLOAT, H5T_NATIVE_FLOAT, {row0, col0, comp0}, {nrows, ncols, ncomp}, values);
}

int xftReadDset3DDoublePortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows, hsize_t col0,
                               hsize_t ncols, hsize_t comp0, hsize_t ncomp, std::span<double> values) {
  return read_box(group, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, {row0, col0, comp0}, {nrows, ncols, ncomp}, values);
}

// ---------------------------------------------------------------------------
// Scattered cells

int xftSelectDset2DPoints(hid_t space, int count, std::span<const hsize_t> row0s, std::span<const hsize_t> nrowss,
                          std::span<const hsize_t> col0s, std::span<const hsize_t> ncolss) {
  // A negative count is clamped before the cast, which would otherwise make it huge; the test
  // below then refuses it.
  const auto c = static_cast<std::size_t>(std::max(count, 0));
  if (count < 0 || row0s.size() < c || nrowss.size() < c || col0s.size() < c || ncolss.size() < c)
    return xfstatus::general_failure;
  // A new dataspace starts with everything selected, so without this a list of only empty
  // rectangles would select the whole dataset.
  if (const herr_t s = H5Sselect_none(space); s < 0) return s;
  bool first = true;
  for (std::size_t i = 0; i < c; ++i) {
    // An empty rectangle adds no cells and leaves first true for the next one.
    if (nrowss[i] == 0 || ncolss[i] == 0) continue;
    const hsize_t start[2] = {row0s[i], col0s[i]};
    const hsize_t size[2] = {nrowss[i], ncolss[i]};
    // The first rectangle replaces the selection and later ones are joined to it. Rectangles of 2
    // x 2 at (0,0) and (1,1) share one cell and select 7, not 8.
    const herr_t s = H5Sselect_hyperslab(space, first ? H5S_SELECT_SET : H5S_SELECT_OR, start, nullptr, size, nullptr);
    if (s < 0) return s;
    first = false;
  }
  return 1;
}

int xftAccessDset2DFloatPoints(hid_t group, bool write, const std::string& name, int count,
                               std::span<const hsize_t> row0s, std::span<const hsize_t> nrowss,
                               std::span<const hsize_t> col0s, std::span<const hsize_t> ncolss,
                               std::span<float> values) {
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return bad;
  // A failing type query is negative and so differs from H5T_FLOAT; here it ends as bad rather
  // than as its own status.
  if (class_of(dset.get()) != static_cast<int>(H5T_FLOAT)) return bad;
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != 2) return bad;
  if (const int s = xftSelectDset2DPoints(space.get(), count, row0s, nrowss, col0s, ncolss); s < 0) return s;
  const hssize_t points = H5Sget_select_npoints(space.get());
  if (points < 0) return static_cast<int>(points);
  // An empty union is a success with nothing transferred, whatever the length of values.
  if (points == 0) return 0;
  // Selecting a hyperslab does not check it against the extent, so this is where cells outside the
  // dataset are caught.
  if (H5Sselect_valid(space.get()) <= 0) return xfstatus::wrong_count;
  if (values.size() < static_cast<std::size_t>(points)) return xfstatus::general_failure;
  const hsize_t n = static_cast<hsize_t>(points);
  // The flat memory space pairs values with cells in storage order, not in the order of the
  // rectangles. If rectangle 0 is cell (1,0) and rectangle 1 is cell (0,3), values[0] belongs to
  // (0,3) and values[1] to (1,0).
  H5Space mem(H5Screate_simple(1, &n, nullptr));
  if (!mem.ok()) return static_cast<int>(mem.get());
  if (write) return H5Dwrite(dset.get(), H5T_NATIVE_FLOAT, mem.get(), space.get(), H5P_DEFAULT, values.data());
  // Read into a buffer first, so a read failing part-way does not leave values half changed.
  // Elements of values past n are not touched.
  std::vector<float> staged(n);
  const herr_t s = H5Dread(dset.get(), H5T_NATIVE_FLOAT, mem.get(), space.get(), H5P_DEFAULT, staged.data());
  if (s >= 0) std::copy(staged.begin(), staged.end(), values.begin());
  return s;
}

// ---------------------------------------------------------------------------
// Appenders and extenders

int xftAppendDset1DDouble(hid_t group, const std::string& name, hsize_t count, std::span<const double> values) {
  return append_checked(group, name, 1, H5T_FLOAT, H5T_NATIVE_DOUBLE, {count, 0, 0}, values);
}

int xftAppendDset1DFloat(hid_t group, const std::string& name, hsize_t count, std::span<const float> values) {
  return append_checked(group, name, 1, H5T_FLOAT, H5T_NATIVE_FLOAT, {count, 0, 0}, values);
}

int xftExtendDset2D(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols, hid_t type) {
  // Without values only the extent changes, by the same placing rule as the appenders: if r +
  // nrows is within the stored rows, nothing grows.
  return append_rows(group, name, 2, class_of_type(type), type, {nrows, ncols, 0}, nullptr);
}

int xftExtendDset3D(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols, hsize_t ncomp, hid_t type) {
  // The final true passes on the status of a failing extent call, where the 2-D extender gives
  // bad.
  return append_rows(group, name, 3, class_of_type(type), type, {nrows, ncols, ncomp}, nullptr, true);
}

int xftAppendDset2DDouble(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                          std::span<const double> values) {
  return append_checked(group, name, 2, H5T_FLOAT, H5T_NATIVE_DOUBLE, {nrows, ncols, 0}, values);
}

int xftAppendDset2DFloat(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                         std::span<const float> values) {
  return append_checked(group, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, {nrows, ncols, 0}, values);
}

int xftAppendDset3DDouble(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols, hsize_t ncomp,
                          std::span<const double> values) {
  return append_checked(group, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, {nrows, ncols, ncomp}, values);
}

int xftAppendDset3DFloat(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols, hsize_t ncomp,
                         std::span<const float> values) {
  return append_checked(group, name, 3, H5T_FLOAT, H5T_NATIVE_FLOAT, {nrows, ncols, ncomp}, values);
}

int xftAppendDset2DUChar(hid_t group, const std::string& name, hsize_t nrows, hsize_t ncols,
                         std::span<const unsigned char> values) {
  // Requires the integer class, where the other appenders require float.
  return append_checked(group, name, 2, H5T_INTEGER, H5T_NATIVE_UCHAR, {nrows, ncols, 0}, values);
}

int xftWriteDset2DFloatPortion(hid_t group, const std::string& name, hsize_t row0, hsize_t nrows, hsize_t col0,
                               hsize_t ncols, std::span<const float> values) {
  // Works from the explicit row0; "NumTimes" is not consulted here.
  return xfpWriteDset2DFloatPortion(group, name, row0, nrows, col0, ncols, values);
}

// Unlike the appenders it takes the row from the caller, ignores "NumTimes" and does not compare
// classes. values carries no length, so the caller must supply nrows times the product of the
// dataset's other extents, in memType.
int xftPutRows(hid_t group, const std::string& name, hsize_t row, hsize_t nrows, hid_t memType, const void* values) {
  Target t;
  if (const int s = open_target(group, name, t); s < 0) return s;
  // A row past the end is allowed: row 7 with nrows 1 on a dataset of 5 rows makes the extent 8,
  // and rows 5 and 6 are not written by this call.
  if (row + nrows < row || !admits(t.maxdims[0], row + nrows)) return bad;
  return grow_and_write(t, row, nrows, memType, values);
}

}  // namespace hov
