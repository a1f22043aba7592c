// Portions of datasets: hyperslab readers, portion writers that grow the
// extent, and writers that append along one dimension.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "datafile/xmdf_private.h"

namespace hov {

using namespace xfdetail;

namespace {

// Extent and the box initialisers have three slots. Datasets of lower rank use the leading ones
// and leave the rest zero, and HDF5 reads only as many entries as the dataspace has dimensions. A
// larger rank would run past these arrays.
constexpr int max_rank = 3;
using Extent = std::array<hsize_t, max_rank>;
using Box = PortionBox;

bool is_unlimited(hsize_t maxdim) { return maxdim == H5S_UNLIMITED; }

// xfpReadDset1DDoublePortion reports a dataset of another class.
void report_1d_double(PortionStep step, int, int, hid_t, const std::string&) {
  // Both steps print the same text, whether the type could not be obtained or has another class.
  // The other steps stay silent; the reader returns its status regardless of what is printed.
  if (step == PortionStep::type || step == PortionStep::wrong_class)
    std::printf("%s:%d: ERROR: dataset must be H5T_FLOAT\n", __FILE_NAME__, __LINE__);
}

// xfpReadDset2DDoublePortion reports each failing step.
void report_2d_double(PortionStep step, int status, int detail, hid_t group, const std::string& name) {
  const char* const file = __FILE_NAME__;
  const char* const routine = "xfpReadDset2DDoublePortion";
  // The meaning of detail depends on the step: the stored class for type and wrong_class, the
  // dataset's rank for rank, and the number of selected points for outside.
  switch (step) {
    case PortionStep::open:
      xfpPrintStepError(file, __LINE__, routine, "%d %d %s\n", status, static_cast<int>(group), name.c_str());
      break;
    case PortionStep::type:
    case PortionStep::wrong_class:
      xfpPrintStepError(file, __LINE__, routine, "Classtype %d != H5T_FLOAT\n", detail);
      break;
    case PortionStep::space:
    case PortionStep::read:
      xfpPrintStepError(file, __LINE__, routine, "%d\n", status);
      break;
    case PortionStep::not_simple:
      xfpPrintStepError(file, __LINE__, routine, "NOT H5Sis_simple!\n");
      break;
    case PortionStep::rank:
      xfpPrintStepError(file, __LINE__, routine, "%d %d\n", xfstatus::bad_dataset, detail);
      break;
    case PortionStep::outside:
      xfpPrintStepError(file, __LINE__, routine, "%d %d\n", xfstatus::wrong_count, detail);
      break;
    // These two print nothing; the caller learns of them only from the returned status.
    case PortionStep::select:
    case PortionStep::memory:
      break;
  }
}

// With false, a failed type query or selection returns the fixed xfstatus code instead of the
// status HDF5 gave.
constexpr PortionRules rules_1d_double{false, report_1d_double};
constexpr PortionRules rules_2d_double{false, report_2d_double};

// Reads the union of the boxes into values (row-major order of the selected elements).
template <class T>
int read_portions(hid_t group, const std::string& name, int rank, H5T_class_t cls, hid_t memType,
                  std::span<const Box> boxes, std::span<T> values, const PortionRules& rules = {}) {
  return xfpReadPortionsStaged(group, name, rank, cls, memType, boxes, values, rules);
}

Box box_2d(hsize_t rowStart, hsize_t rows, hsize_t colStart, hsize_t cols) {
  // Regroups start and count pairs into one array of starts and one of counts: box_2d(2, 3, 0, 4)
  // gives starts {2, 0, 0} and counts {3, 4, 0}, which is rows 2 to 4 and columns 0 to 3.
  return Box{{rowStart, colStart, 0}, {rows, cols, 0}};
}

// Writes a box into a rank-dimensional dataset whose class is that of memType,
// growing each dimension to start + count when that exceeds the current extent
// and the maximum allows. Every failure gives -4304.
int write_portion_grow(hid_t group, const std::string& name, int rank, hid_t memType, const Box& box,
                       const void* values) {
  constexpr int bad = xfstatus::bad_dataset;
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return bad;
  H5Space space(H5Dget_space(dset.get()));
  // The rank must match exactly, because the loops and HDF5 calls below take rank entries from the
  // fixed-size arrays.
  if (!space.ok() || H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != rank) return bad;
  Extent dims{}, maxdims{};
  if (H5Sget_simple_extent_dims(space.get(), dims.data(), maxdims.data()) < 0) return bad;
  Extent needed = dims;
  bool grow = false;
  // Works out the whole new extent before changing anything, so a box refused in its last
  // dimension leaves the dataset at its old size. With extent 10, start 8 and count 5 end at 13
  // and ask for growth; start 2 and count 3 end at 5 and keep 10.
  for (int i = 0; i < rank; ++i) {
    const hsize_t end = box.start[i] + box.count[i];
    // hsize_t is unsigned, so a sum that is too large wraps round to something smaller than start.
    if (end < box.start[i]) return bad;  // overflow
    needed[i] = std::max(dims[i], end);
    if (!is_unlimited(maxdims[i]) && needed[i] > maxdims[i]) return bad;
    grow = grow || needed[i] > dims[i];
  }
  {
    H5Type type(H5Dget_type(dset.get()));
    // Checked before the extent changes, so a class mismatch does not leave the dataset enlarged.
    // Width may differ within a class, and HDF5 converts.
    if (!type.ok() || H5Tget_class(type.get()) != H5Tget_class(memType)) return bad;
  }
  if (grow) {
    // Dimensions that need no growth carry their current size in needed, so this call does not
    // shrink them.
    if (H5Dset_extent(dset.get(), needed.data()) < 0) return bad;
    // A dataspace id describes the extent at the time it was fetched. It has to be fetched again,
    // or the selection below would lie outside the old extent.
    space.reset(H5Dget_space(dset.get()));
    if (!space.ok()) return bad;
  }
  if (H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, box.start.data(), nullptr, box.count.data(), nullptr) < 0)
    return bad;
  // The memory space has the box's own shape, so values must be packed in row-major order with no
  // gaps between rows.
  H5Space mem(H5Screate_simple(rank, box.count.data(), nullptr));
  if (!mem.ok()) return bad;
  if (H5Dwrite(dset.get(), memType, mem.get(), space.get(), H5P_DEFAULT, values) < 0) return bad;
  return 0;
}

// Appends along dimension growDim (0-based) of a rank-dimensional dataset of
// class cls: counts[growDim] new entries; every other counts[i] must equal the
// dataset's extent. With skippable, parallel-writer mode extends but skips the write.
int append_along(hid_t group, const std::string& name, int rank, H5T_class_t cls, hid_t memType, int growDim,
                 const Extent& counts, const void* values, bool skippable) {
  constexpr int bad = xfstatus::bad_dataset;
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  // Unlike write_portion_grow, failures of the HDF5 calls are mostly passed on as HDF5 gave them;
  // bad marks a dataset of unsuitable shape, class or limits.
  if (!dset.ok()) return static_cast<int>(dset.get());
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok()) return static_cast<int>(space.get());
  if (H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != rank) return bad;
  Extent dims{}, maxdims{};
  if (const int s = H5Sget_simple_extent_dims(space.get(), dims.data(), maxdims.data()); s < 0) return s;
  {
    H5Type type(H5Dget_type(dset.get()));
    if (!type.ok() || H5Tget_class(type.get()) != cls) return bad;
  }
  Extent newDims = dims;
  Box box{};
  // Builds the new extent and the box for the added part. Extent {5, 3} with counts {2, 3} and
  // growDim 0 gives newDims {7, 3}, start {5, 0} and count {2, 3}: the new rows begin just past
  // the old ones.
  for (int i = 0; i < rank; ++i) {
    if (i == growDim) {
      newDims[i] = dims[i] + counts[i];
      if (newDims[i] < dims[i]) return bad;  // overflow
      if (!is_unlimited(maxdims[i]) && newDims[i] > maxdims[i]) return bad;
      box.start[i] = dims[i];
    } else if (counts[i] != dims[i]) {
      // A row of another width would leave part of the new region unwritten or reach beyond the
      // dataset, so the other dimensions must match exactly.
      return bad;
    }
    box.count[i] = counts[i];
  }
  // The checks on shape, class and limits are all done by now, so a refused append has not changed
  // the extent.
  if (const herr_t s = H5Dset_extent(dset.get(), newDims.data()); s < 0) return s;
  // Comes after the extension on purpose: the dataset has its new size even when no values are
  // written, and the call still counts as a success.
  if (skippable && skip_raw_write()) return 0;
  // The space fetched earlier still has the old extent, in which the appended box would be out of
  // range.
  space.reset(H5Dget_space(dset.get()));
  if (!space.ok()) return static_cast<int>(space.get());
  if (const herr_t s =
          H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, box.start.data(), nullptr, box.count.data(), nullptr);
      s < 0)
    return s;
  H5Space mem(H5Screate_simple(rank, box.count.data(), nullptr));
  if (!mem.ok()) return static_cast<int>(mem.get());
  return H5Dwrite(dset.get(), memType, mem.get(), space.get(), H5P_DEFAULT, values);
}

// Number of elements of a box; false when it overflows or exceeds the span.
template <class T>
bool fits(std::span<T> values, std::initializer_list<hsize_t> counts) {
  // Multiplies the counts, testing by division before each step so the product cannot wrap. With
  // 64-bit sizes, {2^33, 2^33} would wrap to 0 and seem to fit an empty span; here it returns
  // false. A zero count skips the division and makes n zero, so any span fits. A span longer than
  // needed is accepted.
  hsize_t n = 1;
  for (const hsize_t c : counts) {
    if (c != 0 && n > static_cast<hsize_t>(-1) / c) return false;
    n *= c;
  }
  return values.size() >= n;
}

}  // namespace

// ---------------------------------------------------------------------------
// The staged portion reader

void xfpPrintStepError(const char* file, int line, const char* routine, const char* format, ...) {
  // The prefix carries the file and line passed in, not those of this function. The rest goes
  // straight to vprintf, so the arguments must match the conversions in format, and format has to
  // bring its own newline.
  std::printf("%s:%d: ERROR in %s: ", file, line, routine);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}

// Checks the dataset's class and rank, selects the union of the boxes in the file space, reads it
// into a temporary buffer and copies that to values only on success. capacity counts elements, not
// bytes, and elementSize must be the size of memType.
int xfpReadPortionsStaged(hid_t group, const std::string& name, int rank, H5T_class_t cls, hid_t memType,
                          std::span<const PortionBox> boxes, void* values, std::size_t capacity,
                          std::size_t elementSize, const PortionRules& rules) {
  constexpr int bad = xfstatus::bad_dataset;
  // Separates what is reported from what is returned: a failed open reports the negative HDF5 id
  // as status, while the caller receives bad. Detail is passed to the report only.
  const auto fail = [&](PortionStep step, int status, int detail, int result) {
    if (rules.report != nullptr) rules.report(step, status, detail, group, name);
    return result;
  };
  // The box arrays have three slots, so other ranks are turned away before the dataset is opened,
  // and without a report.
  if (rank < 1 || rank > max_rank) return xfstatus::general_failure;
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return fail(PortionStep::open, static_cast<int>(dset.get()), 0, bad);
  {
    H5Type type(H5Dget_type(dset.get()));
    if (!type.ok()) {
      const int s = static_cast<int>(type.get());
      // No class is known when the type cannot be obtained, so H5T_NO_CLASS stands in for the
      // detail.
      return fail(PortionStep::type, s, static_cast<int>(H5T_NO_CLASS), rules.passStatus ? s : bad);
    }
    if (const H5T_class_t stored = H5Tget_class(type.get()); stored != cls)
      return fail(PortionStep::wrong_class, bad, static_cast<int>(stored), bad);
  }
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok()) return fail(PortionStep::space, static_cast<int>(space.get()), 0, bad);
  if (H5Sis_simple(space.get()) <= 0) return fail(PortionStep::not_simple, bad, 0, bad);
  if (const int r = H5Sget_simple_extent_ndims(space.get()); r != rank) return fail(PortionStep::rank, r, r, bad);

  // Boxes of no element add nothing to the selection.
  bool first = true;
  for (const PortionBox& box : boxes) {
    bool empty = false;
    // One zero count is enough to make a box empty: counts {3, 0} cover no element even though
    // three rows are named.
    for (int d = 0; d < rank; ++d) empty = empty || box.count[static_cast<std::size_t>(d)] == 0;
    if (empty) continue;
    // A newly fetched dataspace has everything selected, so the first non-empty box must replace
    // that selection and later ones are added to it. Overlaps count once: rows 0 to 1 and rows 1
    // to 2 of 4 columns select 12 elements, not 16.
    const herr_t s = H5Sselect_hyperslab(space.get(), first ? H5S_SELECT_SET : H5S_SELECT_OR, box.start.data(),
                                         nullptr, box.count.data(), nullptr);
    if (s < 0) return fail(PortionStep::select, s, 0, rules.passStatus ? s : xfstatus::wrong_count);
    first = false;
  }
  // Without this return the default selection of the whole dataset would still be in force and
  // would be read. The dataset has been opened and checked by this point, so a wrong name or class
  // fails even for an empty request.
  if (first) return 0;  // nothing selected, nothing read
  const hssize_t points = H5Sget_select_npoints(space.get());
  // Selecting a box beyond the extent is not an error in itself, so the bounds are tested here,
  // once for the finished union.
  if (points < 0 || H5Sselect_valid(space.get()) <= 0)
    return fail(PortionStep::outside, xfstatus::wrong_count, static_cast<int>(points), xfstatus::wrong_count);
  const auto n = static_cast<hsize_t>(points);
  // Can only be tested now, because with overlapping boxes the number of elements is known only
  // after the union is formed.
  if (capacity < n) return xfstatus::general_failure;
  // The memory side is a flat run of n elements; HDF5 only needs both selections to have the same
  // number of points. The elements arrive in the dataset's row-major order, not box by box, so
  // boxes lying side by side come out interleaved row by row.
  H5Space mem(H5Screate_simple(1, &n, nullptr));
  if (!mem.ok()) {
    const int s = static_cast<int>(mem.get());
    return fail(PortionStep::memory, s, 0, s);
  }
  // Read through a temporary: a read that fails part-way leaves the caller's
  // values as they were.
  std::vector<unsigned char> staged(static_cast<std::size_t>(n) * elementSize);
  const herr_t s = H5Dread(dset.get(), memType, mem.get(), space.get(), H5P_DEFAULT, staged.data());
  if (s < 0) return fail(PortionStep::read, s, 0, s);
  // Copies just the n elements read, for example 96 bytes for 12 doubles; anything beyond them in
  // values keeps its contents.
  std::memcpy(values, staged.data(), staged.size());
  return s;
}

// ---------------------------------------------------------------------------
// Portion readers

int xfpReadDset1DIntPortion(hid_t group, const std::string& name, hsize_t start, hsize_t count,
                            std::span<int> values) {
  const Box box{{start, 0, 0}, {count, 0, 0}};
  // The integer class covers every width and sign, so the stored type need not be int; HDF5
  // converts to native int.
  return read_portions(group, name, 1, H5T_INTEGER, H5T_NATIVE_INT, std::span(&box, 1), values);
}

int xfpReadDset1DDoublePortion(hid_t group, const std::string& name, hsize_t start, hsize_t count,
                               std::span<double> values) {
  const Box box{{start, 0, 0}, {count, 0, 0}};
  // Same path as the int reader, but with rules that print a message when the dataset is not of a
  // float class.
  return read_portions(group, name, 1, H5T_FLOAT, H5T_NATIVE_DOUBLE, std::span(&box, 1), values,
                       rules_1d_double);
}

int xfpReadDset2DIntPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows, hsize_t colStart,
                            hsize_t cols, std::span<int> values) {
  const Box box = box_2d(rowStart, rows, colStart, cols);
  return read_portions(group, name, 2, H5T_INTEGER, H5T_NATIVE_INT, std::span(&box, 1), values);
}

int xfpReadDset2DFloatPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                              hsize_t colStart, hsize_t cols, std::span<float> values) {
  const Box box = box_2d(rowStart, rows, colStart, cols);
  return read_portions(group, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, std::span(&box, 1), values);
}

int xfpReadDset2DDoublePortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                               hsize_t colStart, hsize_t cols, std::span<double> values) {
  const Box box = box_2d(rowStart, rows, colStart, cols);
  // Passes the rules that print a message for most failing steps; the int, float and unsigned char
  // versions use the default rules.
  return read_portions(group, name, 2, H5T_FLOAT, H5T_NATIVE_DOUBLE, std::span(&box, 1), values,
                       rules_2d_double);
}

int xfpReadDset2DUCharPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                              hsize_t colStart, hsize_t cols, std::span<unsigned char> values) {
  const Box box = box_2d(rowStart, rows, colStart, cols);
  // Any stored integer type is accepted. By HDF5's default conversion, values outside 0 to 255 are
  // clipped to that range.
  return read_portions(group, name, 2, H5T_INTEGER, H5T_NATIVE_UCHAR, std::span(&box, 1), values);
}

int xfpReadDset2DFloatPortions(hid_t group, const std::string& name, int n, std::span<const hsize_t> rowStarts,
                               std::span<const hsize_t> rows, std::span<const hsize_t> colStarts,
                               std::span<const hsize_t> cols, std::span<float> values) {
  // A negative n is treated as zero. The dataset is still opened and checked, but nothing is read
  // and the result is 0.
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  // The four spans run in parallel, entry i of each describing box i, so each must hold at least n
  // entries.
  if (rowStarts.size() < count || rows.size() < count || colStarts.size() < count || cols.size() < count)
    return xfstatus::general_failure;
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < count; ++i) boxes.push_back(box_2d(rowStarts[i], rows[i], colStarts[i], cols[i]));
  // The boxes are read as one union, so values needs room for the distinct elements only, and they
  // are ordered by position in the dataset whatever the order of the boxes.
  return read_portions(group, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, std::span<const Box>(boxes), values);
}

int xfpReadDset3DDoublePortion(hid_t group, const std::string& name, hsize_t start1, hsize_t count1,
                               hsize_t start2, hsize_t count2, hsize_t start3, hsize_t count3,
                               std::span<double> values) {
  // The arguments alternate start and count for each dimension; the box groups the three starts
  // and then the three counts.
  const Box box{{start1, start2, start3}, {count1, count2, count3}};
  return read_portions(group, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, std::span(&box, 1), values);
}

int xfpReadDset3DFloatPortion(hid_t group, const std::string& name, hsize_t start1, hsize_t count1,
                              hsize_t start2, hsize_t count2, hsize_t start3, hsize_t count3,
                              std::span<float> values) {
  const Box box{{start1, start2, start3}, {count1, count2, count3}};
  return read_portions(group, name, 3, H5T_FLOAT, H5T_NATIVE_FLOAT, std::span(&box, 1), values);
}

int xfpReadDset3DDoublePortions(hid_t group, const std::string& name, int n, std::span<const hsize_t> boxes,
                                std::span<double> values) {
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  // Each box takes six consecutive numbers, a start and count pair for each dimension.
  if (boxes.size() < 6 * count) return xfstatus::general_failure;
  std::vector<Box> list;
  for (std::size_t i = 0; i < count; ++i) {
    const hsize_t* b = boxes.data() + 6 * i;
    // Even positions are starts and odd ones counts: {0, 2, 1, 3, 4, 5} becomes starts {0, 1, 4}
    // and counts {2, 3, 5}, which is 30 elements.
    list.push_back(Box{{b[0], b[2], b[4]}, {b[1], b[3], b[5]}});
  }
  return read_portions(group, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, std::span<const Box>(list), values);
}

// ---------------------------------------------------------------------------
// Portion writers with growth

int xfpWriteDset2DPortion(hid_t group, const std::string& name, hid_t memType, hsize_t rowStart, hsize_t rows,
                          hsize_t colStart, hsize_t cols, const void* values) {
  // Takes an untyped pointer, so no size check is possible: the caller must supply rows * cols
  // packed elements of memType. The float version below checks its span first.
  return write_portion_grow(group, name, 2, memType, box_2d(rowStart, rows, colStart, cols), values);
}

int xfpWriteDset2DFloatPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                               hsize_t colStart, hsize_t cols, std::span<const float> values) {
  if (!fits(values, {rows, cols})) return xfstatus::general_failure;
  return xfpWriteDset2DPortion(group, name, H5T_NATIVE_FLOAT, rowStart, rows, colStart, cols, values.data());
}

int xfpWriteDset3DPortion(hid_t group, const std::string& name, hid_t memType, hsize_t rowStart, hsize_t rows,
                          hsize_t colStart, hsize_t cols, hsize_t start3, hsize_t count3, const void* values) {
  // As in the 2D version, the length of values is not checked and must cover rows * cols * count3
  // elements of memType.
  const Box box{{rowStart, colStart, start3}, {rows, cols, count3}};
  return write_portion_grow(group, name, 3, memType, box, values);
}

int xfpWriteDset1DFloatPortion(hid_t group, const std::string& name, hsize_t start, hsize_t count,
                               std::span<const float> values) {
  // Done before the dataset is opened, so a span that is too short cannot cause growth.
  if (!fits(values, {count})) return xfstatus::general_failure;
  const Box box{{start, 0, 0}, {count, 0, 0}};
  return write_portion_grow(group, name, 1, H5T_NATIVE_FLOAT, box, values.data());
}

// ---------------------------------------------------------------------------
// Appending writers

int xfpAppendDset1DDouble(hid_t group, const std::string& name, hsize_t count, std::span<const double> values) {
  if (!fits(values, {count})) return xfstatus::general_failure;
  // The final true lets the write be skipped once the extent has grown. Of the appending writers,
  // only the two for 1D double and float data pass it.
  return append_along(group, name, 1, H5T_FLOAT, H5T_NATIVE_DOUBLE, 0, {count, 0, 0}, values.data(), true);
}

int xfpAppendDset1DFloat(hid_t group, const std::string& name, hsize_t count, std::span<const float> values) {
  if (!fits(values, {count})) return xfstatus::general_failure;
  return append_along(group, name, 1, H5T_FLOAT, H5T_NATIVE_FLOAT, 0, {count, 0, 0}, values.data(), true);
}

int xfpAppendDset1DInt(hid_t group, const std::string& name, hsize_t count, std::span<const int> values) {
  if (!fits(values, {count})) return xfstatus::general_failure;
  // With false the values are written whatever skip_raw_write() says.
  return append_along(group, name, 1, H5T_INTEGER, H5T_NATIVE_INT, 0, {count, 0, 0}, values.data(), false);
}

int xfpAppendDset2DFloatRows(hid_t group, const std::string& name, hsize_t rows, hsize_t cols,
                             std::span<const float> values) {
  if (!fits(values, {rows, cols})) return xfstatus::general_failure;
  // Grows dimension 0, so cols must equal the dataset's present number of columns; a narrower or
  // wider block is refused.
  return append_along(group, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, 0, {rows, cols, 0}, values.data(), false);
}

int xfpAppendDset2DDoubleRows(hid_t group, const std::string& name, hsize_t rows, hsize_t cols,
                              std::span<const double> values) {
  if (!fits(values, {rows, cols})) return xfstatus::general_failure;
  return append_along(group, name, 2, H5T_FLOAT, H5T_NATIVE_DOUBLE, 0, {rows, cols, 0}, values.data(), false);
}

int xfpAppendDset2DUCharRows(hid_t group, const std::string& name, hsize_t rows, hsize_t cols,
                             std::span<const unsigned char> values) {
  if (!fits(values, {rows, cols})) return xfstatus::general_failure;
  return append_along(group, name, 2, H5T_INTEGER, H5T_NATIVE_UCHAR, 0, {rows, cols, 0}, values.data(), false);
}

int xfpAppendDset2DDoubleColumns(hid_t group, const std::string& name, hsize_t cols, hsize_t rows,
                                 std::span<const double> values) {
  if (!fits(values, {rows, cols})) return xfstatus::general_failure;
  // The parameters come as cols then rows, but the counts go in dataset order, rows first, with
  // growth in dimension 1. Appending cols = 2 and rows = 4 to a 4 by 3 dataset makes it 4 by 5 and
  // writes from column 3. The values stay row-major: two for the first row, then two for the next.
  return append_along(group, name, 2, H5T_FLOAT, H5T_NATIVE_DOUBLE, 1, {rows, cols, 0}, values.data(), false);
}

int xfpAppendDset3DDouble(hid_t group, const std::string& name, hsize_t a, hsize_t b, hsize_t c,
                          std::span<const double> values) {
  if (!fits(values, {a, b, c})) return xfstatus::general_failure;
  // Here a is the number of new entries along the first dimension, while b and c must equal the
  // existing extents. Appending {1, 2, 3} to a 5 by 2 by 3 dataset writes 6 values and makes it 6
  // by 2 by 3.
  return append_along(group, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, 0, {a, b, c}, values.data(), false);
}

int xfpAppendDset3DFloat(hid_t group, const std::string& name, hsize_t a, hsize_t b, hsize_t c,
                         std::span<const float> values) {
  if (!fits(values, {a, b, c})) return xfstatus::general_failure;
  // Stored data of any float width is accepted, since only the class is compared and HDF5 converts
  // from native float.
  return append_along(group, name, 3, H5T_FLOAT, H5T_NATIVE_FLOAT, 0, {a, b, c}, values.data(), false);
}

}  // namespace hov
