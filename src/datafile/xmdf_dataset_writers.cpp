// Writing time steps: the all-or-nothing step write shared by every writer,
// minimum and maximum, portions, activity rows, "NumTimes" and the change of
// stored values.
#include "datafile/xmdf_dataset_writers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "datafile/xmdf_dataset_private.h"
#include "datafile/xmdf_dataset_readers.h"
#include "datafile/xmdf_datasets.h"
#include "datafile/xmdf_private.h"
#include "datafile/xmdf_timestep.h"

namespace hov {

using namespace xfdetail;

namespace {

// Adds time steps to a dataset group and changes values already stored. The scalar and vector
// writers either pass through write_step, which settles the minimum and maximum, or call
// xfpWriteTimestep directly when the values are to follow in portions; the index it returns is
// then what the portion writers need. xfpWriteTimestep reads and checks first, then changes the
// file under a StepUndo, which reverts the changes recorded with it unless commit is reached.
// Activity rows take a separate path and are numbered by the rows of their own dataset.
constexpr int bad = xfstatus::bad_dataset;
constexpr hsize_t unlimited = H5S_UNLIMITED;

const std::string times_name = "Times";
const std::string values_name = "Values";
const std::string mins_name = "Mins";
const std::string maxs_name = "Maxs";
const std::string data_type_name = "Data Type";

// A function and not a constant, because the H5T_NATIVE_ names are HDF5 macros that yield ids the
// library sets up at run time.
template <class T>
hid_t native_type() {
  return std::is_same_v<T, double> ? H5T_NATIVE_DOUBLE : H5T_NATIVE_FLOAT;
}

// Checks one existing dataset of the step: rank, float class, the extents after
// the first (others), and room for one more row after the rows that count
// (its first extent limited by "NumTimes"), which it returns in rows.
int check_step_dataset(hid_t group, const std::string& name, int rank, std::span<const hsize_t> others,
                       long long numTimes, hsize_t& rows) {
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return bad;
  {
    H5Type type(H5Dget_type(dset.get()));
    if (!type.ok()) return static_cast<int>(type.get());
    // Only the class is compared, so 32-bit and 64-bit floats both pass while an integer dataset
    // is refused.
    if (H5Tget_class(type.get()) != H5T_FLOAT) return bad;
  }
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != rank) return bad;
  // Three entries cover the largest rank used here. The rank comparison above has to come first,
  // as HDF5 fills in one entry per dimension.
  hsize_t dims[3] = {0, 0, 0}, maxdims[3] = {0, 0, 0};
  if (H5Sget_simple_extent_dims(space.get(), dims, maxdims) < 0) return bad;
  // dims[0] counts the rows; the other dimensions follow in `others`.
  for (std::size_t k = 0; k < others.size(); ++k) {
    if (dims[k + 1] != others[k]) return bad;
  }
  rows = xftLimitRows(dims[0], numTimes);
  // The new row needs rows + 1 in total: with a fixed maximum of 10, 9 rows leave room and 10 do
  // not.
  if (maxdims[0] != unlimited && rows + 1 > maxdims[0]) return bad;
  return 1;
}

// Creates an empty dataset of the step from a record whose first dimension
// holds rows rows (unlimited, chunked) and whose other dimensions are given.
int create_step_dataset(hid_t group, const std::string& name, hid_t storedType, int compression, hsize_t rows,
                        hsize_t chunk0, std::span<const hsize_t> dims, std::span<const hsize_t> maxdims,
                        std::span<const hsize_t> chunks, const float* fill = nullptr) {
  DsetCreation rec;
  // Empty spans give a 1-D dataset, as for "Times". For a vector step dims holds locations and
  // components, which makes the rank 3.
  const int rank = 1 + static_cast<int>(dims.size());
  if (const int s = xfpInitDsetCreation(rec, rank, true, compression); s < 0) return s;
  // The unlimited first dimension is what lets later steps append rows. HDF5 permits it only with
  // chunked storage, so a chunk size goes with it.
  if (const int s = xfpSetDsetDim(rec, 0, rows, unlimited, chunk0); s < 0) return s;
  for (std::size_t k = 0; k < dims.size(); ++k) {
    if (const int s = xfpSetDsetDim(rec, static_cast<int>(k) + 1, dims[k], maxdims[k], chunks[k]); s < 0) return s;
  }
  if (fill != nullptr) {
    if (const int s = xfpSetDsetFillValue(rec, H5T_NATIVE_FLOAT, fill); s < 0) return s;
  }
  hid_t id = -1;
  const hid_t status = xfpCreateDset(group, name, rec, storedType, id);
  H5Dset owner(id);
  return status < 0 ? static_cast<int>(status) : 0;
}

// The changes a step write has made, undone when a later part fails: datasets
// it created are removed, datasets it grew get their old extent back.
class StepUndo {
 public:
  explicit StepUndo(hid_t group) : group_(group) {}
  // Runs on each way out of the step write, so the early returns there need no cleanup of their
  // own. Only a preceding commit keeps the changes.
  ~StepUndo() {
    if (!done_) undo();
  }
  // A copy would revert the same changes a second time, even after the original had been
  // committed.
  StepUndo(const StepUndo&) = delete;
  StepUndo& operator=(const StepUndo&) = delete;

  // Call this after the creation has succeeded, so that undo does not delete something the step
  // did not make.
  void created(const std::string& name) { entries_.push_back({name, true, {}}); }
  void created_attribute(const std::string& name) { attributes_.push_back(name); }
  // Remembers the extent of a dataset about to grow.
  void growing(const std::string& name) {
    // Has to run before the extension, since the extent recorded here is the one that undo
    // restores.
    int rank = 0;
    std::vector<hsize_t> dims, maxdims;
    if (xfpGetDsetDims(group_, name, rank, dims, maxdims) > 0) entries_.push_back({name, false, dims});
  }
  void commit() { done_ = true; }

 private:
  // created selects between deleting the link and restoring dims, which stays empty for a created
  // dataset.
  struct Entry {
    std::string name;
    bool created;
    std::vector<hsize_t> dims;
  };
  void undo() {
    // Results are dropped below because the caller already gets the status of the write that
    // failed, and one failing entry must not keep the others from being reverted.
    Hdf5ErrorsOff quiet;
    for (const std::string& a : attributes_) (void)H5Adelete(group_, a.c_str());
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
      if (e->created) {
        (void)H5Ldelete(group_, e->name.c_str(), H5P_DEFAULT);
      } else {
        H5Dset dset(H5Dopen2(group_, e->name.c_str(), H5P_DEFAULT));
        // Shrinking to the old extent discards the added row and keeps the earlier ones.
        if (dset.ok()) (void)H5Dset_extent(dset.get(), e->dims.data());
      }
    }
  }

  hid_t group_;
  bool done_ = false;
  std::vector<Entry> entries_;
  std::vector<std::string> attributes_;
};

// Writes one value of a 1-D dataset of the step at row, creating the dataset
// (rows + 1 rows, chunk 10) when it does not exist; a dataset created at a row
// after 0 first receives the earlier rows' values (row of them).
int put_1d(hid_t group, const std::string& name, bool exists, hid_t storedType, int compression, hsize_t row,
           hid_t memType, const void* value, StepUndo& undo, std::span<const double> earlier = {}) {
  if (exists) {
    undo.growing(name);
  } else {
    if (const int s = create_step_dataset(group, name, storedType, compression, row + 1, 10, {}, {}, {}); s < 0)
      return s;
    undo.created(name);
    // Matters when "Mins" and "Maxs" are made for a group that already has steps: at row 3 the
    // dataset starts with 4 rows, rows 0 to 2 take earlier, and row 3 takes the new value. earlier
    // holds doubles, which HDF5 converts to the stored type.
    if (row > 0 && earlier.size() == row) {
      if (const int s = xftPutRows(group, name, 0, row, H5T_NATIVE_DOUBLE, earlier.data()); s < 0) return s;
    }
  }
  return xftPutRows(group, name, row, 1, memType, value);
}

// Minimum and maximum of each of the first `rows` stored rows of "Values", by
// the rule of the step writers (null value skipped). A group that another
// program wrote with "Times" and "Values" but without "Mins" and "Maxs" gets
// them for its earlier steps from its own values, never as 0.
int stored_extremes(hid_t group, const XfStepShape& shape, hsize_t rows, std::vector<double>& mins,
                    std::vector<double>& maxs) {
  double nullValue = 0.0;
  const bool hasNull = xfpGetNullValue(group, shape.dataType, nullValue);
  // One buffer is overwritten for each row, so the values of only one step are held at a time. It
  // is double for either stored width.
  std::vector<double> row(static_cast<std::size_t>(shape.n * shape.ncomp));
  mins.clear();
  maxs.clear();
  for (hsize_t t = 0; t < rows; ++t) {
    // Selects row t with all its locations and components, so that pass t yields entry t of mins
    // and maxs.
    const PortionBox box{{t, 0, 0}, {1, shape.n, shape.ncomp}};
    if (const int s = xfpReadPortionsStaged(group, values_name, shape.rank, H5T_FLOAT, H5T_NATIVE_DOUBLE,
                                            std::span(&box, 1), std::span(row));
        s < 0)
      return s;
    double min = 0.0, max = 0.0;
    if (shape.rank == 3) {
      xfpGetVectorMinMax(std::span<const double>(row), static_cast<int>(shape.ncomp), hasNull, nullValue, min, max);
    } else {
      xfpGetMinMax(std::span<const double>(row), hasNull, nullValue, min, max);
    }
    mins.push_back(min);
    maxs.push_back(max);
  }
  return 1;
}

// Writes one step of n values (scalar) or n vectors of ncomp components, with
// the caller's minimum and maximum or, without them, those of the values.
template <class T>
int write_step(hid_t datasetId, double time, int n, int ncomp, bool vector, std::span<const T> values,
               std::optional<std::pair<double, double>> minmax) {
  // Tested while still signed, because a negative n or ncomp would become huge in the casts below.
  if (n < 1 || ncomp < 1) return xfstatus::no_values;
  const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(ncomp);
  if (values.size() < count) return xfstatus::general_failure;
  // A longer span is cut to the step's size, so surplus values cannot influence the minimum and
  // maximum.
  const auto row = values.first(count);
  const int dataType = std::is_same_v<T, double> ? 1 : 0;
  double min = 0.0, max = 0.0;
  // Extremes given by the caller are taken as they are, without a comparison with the values.
  if (minmax) {
    std::tie(min, max) = *minmax;
  } else {
    double nullValue = 0.0;
    const bool hasNull = xfpGetNullValue(datasetId, dataType, nullValue);
    if (vector) {
      xfpGetVectorMinMax(row, ncomp, hasNull, nullValue, min, max);
    } else {
      xfpGetMinMax(row, hasNull, nullValue, min, max);
    }
  }
  const XfStepShape shape{vector ? 3 : 2, static_cast<hsize_t>(n), static_cast<hsize_t>(ncomp), dataType};
  // The call needs it, but it goes no further: these writers report a status and no step number.
  std::int64_t index = 0;
  return xfpWriteTimestep(datasetId, shape, time, min, max, row.data(), native_type<T>(), index);
}

}  // namespace

// ---------------------------------------------------------------------------
// Minimum and maximum

template <class T>
void xfpGetMinMax(std::span<const T> values, bool hasNull, double nullValue, double& min, double& max) {
  // Starting from opposite ends of the range lets the first value that takes part set both
  // results. With a null value of -999, the values -999, 3, 5 give 3 and 5.
  min = DBL_MAX;
  max = -DBL_MAX;
  for (const T value : values) {
    const double v = value;
    if (hasNull && v == nullValue) continue;
    if (min >= v) min = v;
    if (!(max >= v)) max = v;
  }
  // min is still above max when no value took part, as with an empty span or one full of nulls.
  // The caller's nullValue is then the result, even if hasNull is false.
  if (min > max) min = max = nullValue;
}

template <class T>
void xfpGetVectorMinMax(std::span<const T> values, int ncomp, bool hasNull, double nullValue, double& min,
                        double& max) {
  min = DBL_MAX;
  max = -DBL_MAX;
  const auto nc = static_cast<std::size_t>(std::max(ncomp, 1));
  // Stops after the last whole vector, so leftover numbers fewer than nc are ignored.
  for (std::size_t i = 0; i + nc <= values.size(); i += nc) {
    double s = 0.0;  // squared magnitude over the components that are not null
    for (std::size_t c = 0; c < nc; ++c) {
      const double v = values[i + c];
      // A null component adds nothing, but its vector still counts: with a null value of -999, (3,
      // -999) has magnitude 3, and a vector made up of nulls has magnitude 0.
      if (hasNull && v == nullValue) continue;
      s += v * v;
    }
    if (min >= s) min = s;
    if (!(max >= s)) max = s;
  }
  // Squares are compared above and one root is taken per result, which keeps the order: the
  // vectors (3, 4) and (0, 1) have sums 25 and 1, hence a maximum of 5 and a minimum of 1.
  min = std::sqrt(min);
  max = std::sqrt(max);
}

// The template bodies are in this source and not in the header, so the element types used by other
// sources must be instantiated here; a further type would fail to link.
template void xfpGetMinMax<float>(std::span<const float>, bool, double, double&, double&);
template void xfpGetMinMax<double>(std::span<const double>, bool, double, double&, double&);
template void xfpGetVectorMinMax<float>(std::span<const float>, int, bool, double, double&, double&);
template void xfpGetVectorMinMax<double>(std::span<const double>, int, bool, double, double&, double&);

// ---------------------------------------------------------------------------
// The step write

int xfpWriteTimestep(hid_t datasetId, const XfStepShape& shape, double time, double min, double max, const void* values,
                     hid_t valuesMemType, std::int64_t& index) {
  if (shape.n < 1 || shape.ncomp < 1) return xfstatus::no_values;
  const hid_t g = datasetId;
  // A group whose "DatasetCompression" cannot be read is refused, even when the step has no
  // dataset to create.
  int compression = -1;
  if (const int s = xfpReadAttributeInt(g, "DatasetCompression", 1, std::span(&compression, 1)); s < 0) return s;

  // Everything that can fail is checked before the file changes.
  const bool hasTimes = xfpHasMember(g, times_name);
  const bool hasValues = xfpHasMember(g, values_name);
  const bool hasMins = xfpHasMember(g, mins_name);
  const bool hasMaxs = xfpHasMember(g, maxs_name);
  if (hasMins != hasMaxs) return xfstatus::general_failure;
  // Three states get past this line: no step datasets yet, "Times" with "Values", or all four.
  if (hasTimes != hasValues || (hasMins && !hasTimes)) return bad;
  // Stays negative for a group without the attribute. The sign is used again at the end to decide
  // whether there is a count to raise.
  int numTimes = -1;
  (void)xftGetNumTimes(g, numTimes);
  // The new step's row: the rows that count, on which every dataset present must agree.
  std::optional<hsize_t> row;
  // The extents after the row dimension. agree takes the first rank - 1 of them: none for the 1-D
  // datasets, n for scalars, n and ncomp for vectors.
  const hsize_t others[2] = {shape.n, shape.ncomp};
  const auto agree = [&](const std::string& name, int rank) {
    hsize_t rows = 0;
    const int s =
        check_step_dataset(g, name, rank, std::span(others, static_cast<std::size_t>(rank - 1)), numTimes, rows);
    if (s < 0) return s;
    // The first dataset checked sets the row and the others must match it. If 4 rows count in
    // "Times" but 3 in "Values", the step is refused, as its time and values would land in
    // different rows.
    if (row && *row != rows) return bad;
    row = rows;
    return 1;
  };
  if (hasTimes) {
    if (const int s = agree(times_name, 1); s < 0) return s;
    if (const int s = agree(values_name, shape.rank); s < 0) return s;
  }
  if (hasMins) {
    if (const int s = agree(mins_name, 1); s < 0) return s;
    if (const int s = agree(maxs_name, 1); s < 0) return s;
  }
  const hsize_t r = row.value_or(0);
  // Rows stored without "Mins" and "Maxs": their extremes, read before anything changes.
  std::vector<double> earlierMins, earlierMaxs;
  if (hasValues && !hasMins && r > 0) {
    if (const int s = stored_extremes(g, shape, r, earlierMins, earlierMaxs); s < 0) return s;
  }
  float fill = 0.0f;
  // Only a scalar "Values" that is about to be created can become extendable, and the attribute's
  // presence decides it. fill is used only in that case.
  const bool extendable =
      shape.rank == 2 && !hasValues && xfpReadAttributeFloat(g, "DatasetExtendFillValue", 1, std::span(&fill, 1)) >= 0;

  StepUndo undo(g);
  const hid_t fileDouble = xfpGetFileDoubleType();
  // Time.
  if (const int s = put_1d(g, times_name, hasTimes, fileDouble, compression, r, H5T_NATIVE_DOUBLE, &time, undo); s < 0)
    return s;
  // Values: a new row, then the step's values into it.
  if (hasValues) {
    undo.growing(values_name);
    // No data is passed, so this provides row r only; the numbers come with the portion write
    // below, which is skipped when values is null.
    if (const int s = xftPutRows(g, values_name, r, 1, valuesMemType, nullptr); s < 0) return s;
  } else {
    const hid_t stored = shape.dataType == 1 ? fileDouble : H5T_NATIVE_FLOAT;
    const hsize_t dims[2] = {shape.n, shape.ncomp};
    // An extendable dataset gets an unlimited location dimension and chunks of at most 50
    // locations: n = 20 gives 20, n = 1000 gives 50. Otherwise one chunk holds exactly one step.
    const hsize_t maxdims[2] = {extendable ? unlimited : shape.n, shape.ncomp};
    const hsize_t chunks[2] = {extendable ? std::min<hsize_t>(shape.n, 50) : shape.n, shape.ncomp};
    // 1 for scalars and 2 for vectors, which cuts the component entry off the arrays for a 2-D
    // dataset.
    const auto k = static_cast<std::size_t>(shape.rank - 1);
    if (const int s = create_step_dataset(g, values_name, stored, compression, r + 1, 1, std::span(dims, k),
                                          std::span(maxdims, k), std::span(chunks, k), extendable ? &fill : nullptr);
        s < 0)
      return s;
    undo.created(values_name);
    // Looked up before the write, so that undo removes the attribute only if this step added it.
    bool had = false;
    (void)xfpDoesAttributeExist(g, data_type_name, had);
    if (const int s = xfpWriteAttributeInt(g, data_type_name, 1, std::span(&shape.dataType, 1)); s < 0) return s;
    if (!had) undo.created_attribute(data_type_name);
  }
  int status = 0;
  // A null pointer is the initialize case, in which status stays 0 and the values are left for the
  // portion writers.
  if (values != nullptr) {
    status = shape.rank == 2
                 ? xfpWriteDset2DPortion(g, values_name, valuesMemType, r, 1, 0, shape.n, values)
                 : xfpWriteDset3DPortion(g, values_name, valuesMemType, r, 1, 0, shape.n, 0, shape.ncomp, values);
    if (status < 0) return status;
  }
  // Minimum and maximum.
  const hid_t stored = shape.dataType == 1 ? fileDouble : H5T_NATIVE_FLOAT;
  // These 32-bit copies must live until the put_1d calls, since minP and maxP may point at them.
  // Memory type and pointer hang on the same data type test and have to change together.
  const float minF = static_cast<float>(min), maxF = static_cast<float>(max);
  const hid_t mem = shape.dataType == 1 ? H5T_NATIVE_DOUBLE : H5T_NATIVE_FLOAT;
  const void* minP = shape.dataType == 1 ? static_cast<const void*>(&min) : &minF;
  const void* maxP = shape.dataType == 1 ? static_cast<const void*>(&max) : &maxF;
  // earlierMins is filled only when "Mins" has to be created although steps are already stored;
  // otherwise it is empty and has no effect.
  if (const int s = put_1d(g, mins_name, hasMins, stored, compression, r, mem, minP, undo, earlierMins); s < 0)
    return s;
  if (const int s = put_1d(g, maxs_name, hasMaxs, stored, compression, r, mem, maxP, undo, earlierMaxs); s < 0)
    return s;
  // "NumTimes" last: the step now counts.
  if (numTimes >= 0) {
    // r is a 0-based row while the attribute is a count, so a step written to row 3 makes it 4.
    const int next = static_cast<int>(r + 1);
    if (const int s = xfpWriteAttributeInt(g, "NumTimes", 1, std::span(&next, 1)); s < 0) return s;
  }
  // Comes after the last write that can fail; committing sooner would keep a partial step.
  undo.commit();
  index = static_cast<std::int64_t>(r + 1);
  return status;
}

// ---------------------------------------------------------------------------
// Scalar and vector steps

int xfWriteScalarTimestep(hid_t datasetId, double time, int n, std::span<const float> values) {
  return write_step(datasetId, time, n, 1, false, values, std::nullopt);
}

// The float extremes are widened to double for the shared path and narrowed again before they are
// stored, which leaves their values unchanged.
int xfWriteScalarTimestepMinMax(hid_t datasetId, double time, int n, std::span<const float> values, float min,
                                float max) {
  return write_step(datasetId, time, n, 1, false, values, std::pair<double, double>(min, max));
}

// First half of a step written in pieces: it stores the time, minimum and maximum and provides the
// row, and the index it returns is then passed to xfWriteScalarTimestepPortion. The extremes must
// be known by now, because the portion writer does not update them.
int xfInitializeScalarTimestep(hid_t datasetId, double time, int n, float min, float max, std::int64_t& index) {
  if (n <= 0) return xfstatus::no_values;
  const XfStepShape shape{2, static_cast<hsize_t>(n), 1, 0};
  return xfpWriteTimestep(datasetId, shape, time, min, max, nullptr, H5T_NATIVE_FLOAT, index);
}

int xfWriteScalarTimestepPortion(hid_t datasetId, std::int64_t index, int n, int start, std::span<const float> values) {
  if (n <= 0) return xfstatus::no_values;
  if (values.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  if (index < 1 || start < 1) return xfstatus::wrong_count;
  // With index 2, start 11 and n 10 the values go to row 1, columns 10 to 19.
  return xfpWriteDset2DPortion(datasetId, values_name, H5T_NATIVE_FLOAT, static_cast<hsize_t>(index - 1), 1,
                               static_cast<hsize_t>(start - 1), static_cast<hsize_t>(n), values.data());
}

int xfWriteVectorTimestep(hid_t datasetId, double time, int n, int ncomp, std::span<const float> values) {
  return write_step(datasetId, time, n, ncomp, true, values, std::nullopt);
}

int xfWriteVectorTimestepMinMax(hid_t datasetId, double time, int n, int ncomp, std::span<const float> values,
                                float min, float max) {
  return write_step(datasetId, time, n, ncomp, true, values, std::pair<double, double>(min, max));
}

int xfInitializeVectorTimestep(hid_t datasetId, double time, int n, int ncomp, float min, float max,
                               std::int64_t& index) {
  if (n < 1 || ncomp < 1) return xfstatus::no_values;
  // Data type 0 is fixed here, in line with the portion writer, which takes floats.
  const XfStepShape shape{3, static_cast<hsize_t>(n), static_cast<hsize_t>(ncomp), 0};
  return xfpWriteTimestep(datasetId, shape, time, min, max, nullptr, H5T_NATIVE_FLOAT, index);
}

int xfWriteVectorTimestepPortion(hid_t datasetId, std::int64_t index, int n, int ncomp, int startValue,
                                 int startComponent, std::span<const float> values) {
  if (n < 1 || ncomp < 1) return xfstatus::no_values;
  if (values.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(ncomp)) return xfstatus::general_failure;
  if (index < 1 || startValue < 1 || startComponent < 1) return xfstatus::wrong_count;
  // Writes a block of n locations by ncomp components: startValue 3, n 5, startComponent 2 and
  // ncomp 1 cover locations 2 to 6 of component 1, counted from 0.
  return xfpWriteDset3DPortion(datasetId, values_name, H5T_NATIVE_FLOAT, static_cast<hsize_t>(index - 1), 1,
                               static_cast<hsize_t>(startValue - 1), static_cast<hsize_t>(n),
                               static_cast<hsize_t>(startComponent - 1), static_cast<hsize_t>(ncomp), values.data());
}

// The double element type makes write_step choose data type 1, so a newly created "Values" gets
// the file's double type; an existing one keeps the type it has.
int xfWriteScalarTimestepDouble(hid_t datasetId, double time, int n, std::span<const double> values) {
  return write_step(datasetId, time, n, 1, false, values, std::nullopt);
}

int xfWriteScalarTimestepMinMaxDouble(hid_t datasetId, double time, int n, std::span<const double> values, double min,
                                      double max) {
  return write_step(datasetId, time, n, 1, false, values, std::pair(min, max));
}

int xfWriteVectorTimestepDouble(hid_t datasetId, double time, int n, int ncomp, std::span<const double> values) {
  return write_step(datasetId, time, n, ncomp, true, values, std::nullopt);
}

int xfWriteVectorTimestepMinMaxDouble(hid_t datasetId, double time, int n, int ncomp, std::span<const double> values,
                                      double min, double max) {
  return write_step(datasetId, time, n, ncomp, true, values, std::pair(min, max));
}

// ---------------------------------------------------------------------------
// Activity rows

int xfInitializeActivityTimestep(hid_t datasetId, int n, std::int64_t& index) {
  if (n <= 0) return xfstatus::no_values;
  const std::string active = "Active";
  const bool exists = xfpHasMember(datasetId, active);
  int compression = -1;
  if (const int s = xfpReadAttributeInt(datasetId, "DatasetCompression", 1, std::span(&compression, 1)); s < 0)
    return s;
  const hsize_t width = static_cast<hsize_t>(n);
  // Creation already provides the first row, so the step number is 1 and no extension follows.
  if (!exists) {
    if (const int s = create_step_dataset(datasetId, active, H5T_NATIVE_UCHAR, compression, 1, 1, std::span(&width, 1),
                                          std::span(&width, 1), std::span(&width, 1));
        s < 0)
      return s;
    index = 1;
    return 0;
  }
  const int status = xftExtendDset2D(datasetId, active, 1, width, H5T_NATIVE_UCHAR);
  if (status < 0) return status;
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  if (xftGetSimpleDataspaceInfoFromName(datasetId, active, false, rank, dims, maxdims) < 0) return bad;
  if (rank != 2) return -1;
  // Read back after the extension, so the new row is the last one: 4 rows mean index 4. "NumTimes"
  // is not consulted or raised for activity.
  index = static_cast<std::int64_t>(dims[0]);
  return status;
}

int xfWriteActivityTimestepPortion(hid_t datasetId, std::int64_t index, int n, int start,
                                   std::span<const unsigned char> active) {
  if (n <= 0) return xfstatus::no_values;
  if (active.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  if (index < 1 || start < 1) return xfstatus::wrong_count;
  return xfpWriteDset2DPortion(datasetId, "Active", H5T_NATIVE_UCHAR, static_cast<hsize_t>(index - 1), 1,
                               static_cast<hsize_t>(start - 1), static_cast<hsize_t>(n), active.data());
}

int xfWriteActivityTimestep(hid_t datasetId, int n, std::span<const unsigned char> active) {
  if (n <= 0) return xfstatus::no_values;
  // The portion writer tests this as well, but here it comes before the row is added, so a short
  // span leaves the file as it was.
  if (active.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  std::int64_t index = 0;
  if (const int s = xfInitializeActivityTimestep(datasetId, n, index); s < 0) return s;
  return xfWriteActivityTimestepPortion(datasetId, index, n, 1, active);
}

// ---------------------------------------------------------------------------
// "NumTimes" and changed values

int xfSetDatasetNumTimes(hid_t datasetId, int numTimes) {
  if (numTimes < 0) return -1;
  int current = -1;
  // The number of times is the limit when it can be obtained; otherwise the first extent of
  // "Values" serves instead. Either way the count cannot be set beyond what is stored, and such a
  // request gives -1.
  if (xfGetDatasetNumTimes(datasetId, current) < 0 || current < 0) {
    H5Dset values(H5Dopen2(datasetId, values_name.c_str(), H5P_DEFAULT));
    if (!values.ok()) return static_cast<int>(values.get());
    H5Space space(H5Dget_space(values.get()));
    if (!space.ok() || H5Sis_simple(space.get()) <= 0) return bad;
    hsize_t dims[3] = {0, 0, 0};
    if (const int s = H5Sget_simple_extent_dims(space.get(), dims, nullptr); s < 0) return s;
    if (dims[0] < static_cast<hsize_t>(numTimes)) return -1;
  } else if (current < numTimes) {
    return -1;
  }
  return xfpWriteAttributeInt(datasetId, "NumTimes", 1, std::span(&numTimes, 1));
}

int xfChangeScalarValuesTimestep(hid_t datasetId, int step, int count, std::span<const int> indices,
                                 std::span<const float> values) {
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::scalar); s < 0) return s;
  if (count < 1) return xfstatus::no_values;
  const auto c = static_cast<std::size_t>(count);
  if (indices.size() < c || values.size() < c) return xfstatus::general_failure;
  if (step < 1) return xfstatus::wrong_count;
  const bool hasMins = xfpHasMember(datasetId, mins_name);
  // Compared before any value changes, so a group holding only one of the two is refused
  // untouched.
  if (hasMins != xfpHasMember(datasetId, maxs_name)) return xfstatus::general_failure;
  const hsize_t row = static_cast<hsize_t>(step - 1);

  // A copy is needed because the shared helper takes a writable span for both directions.
  std::vector<float> changed(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(c));
  if (const int s = xfpAccessScalarValuesAtIndices(datasetId, true, indices.first(c), row, 1, changed); s < 0) return s;

  // The step's minimum and maximum, computed again over its stored row.
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  if (const int s = xftGetSimpleDataspaceInfoFromName(datasetId, values_name, false, rank, dims, maxdims); s < 0)
    return s;
  if (rank != 2) return bad;
  // The whole row is read back, as the old extreme may be among the replaced values: in 1, 9, 4,
  // changing 9 to 2 lowers the maximum to 4.
  std::vector<float> stored(dims[1]);
  if (const int s = xftReadDset2DFloatPortion(datasetId, values_name, row, 1, 0, dims[1], stored); s < 0) return s;
  double nullValue = 0.0, min = 0.0, max = 0.0;
  const bool hasNull = xfpGetNullValue(datasetId, 0, nullValue);
  xfpGetMinMax(std::span<const float>(stored), hasNull, nullValue, min, max);
  // A group without the pair is left without it; the change itself is already stored.
  if (hasMins) {
    const float minF = static_cast<float>(min), maxF = static_cast<float>(max);
    if (const int s = xfpWriteDset1DFloatPortion(datasetId, mins_name, row, 1, std::span(&minF, 1)); s < 0) return s;
    if (const int s = xfpWriteDset1DFloatPortion(datasetId, maxs_name, row, 1, std::span(&maxF, 1)); s < 0) return s;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_WRITE_SCALAR_TIMESTEP(hid_t datasetId, double time, int n, std::span<const float> values, XfStatus& err) {
  // As with the readers, only a negative err means failure.
  err = xfWriteScalarTimestep(datasetId, time, n, values);
}

void XF_WRITE_SCALAR_TIMESTEP_MIN_MAX(hid_t datasetId, double time, int n, std::span<const float> values, float min,
                                      float max, XfStatus& err) {
  err = xfWriteScalarTimestepMinMax(datasetId, time, n, values, min, max);
}

// Use index only when err is not negative, since it is assigned at the very end of a successful
// step write.
void XF_INITIALIZE_SCALAR_TIMESTEP(hid_t datasetId, double time, int n, float min, float max, std::int64_t& index,
                                   XfStatus& err) {
  err = xfInitializeScalarTimestep(datasetId, time, n, min, max, index);
}

void XF_WRITE_SCALAR_TIMESTEP_PORTION(hid_t datasetId, std::int64_t index, int n, int start,
                                      std::span<const float> values, XfStatus& err) {
  err = xfWriteScalarTimestepPortion(datasetId, index, n, start, values);
}

void XF_WRITE_VECTOR_TIMESTEP(hid_t datasetId, double time, int n, int ncomp, std::span<const float> values,
                              XfStatus& err) {
  err = xfWriteVectorTimestep(datasetId, time, n, ncomp, values);
}

void XF_WRITE_VECTOR_TIMESTEP_MIN_MAX(hid_t datasetId, double time, int n, int ncomp, std::span<const float> values,
                                      float min, float max, XfStatus& err) {
  err = xfWriteVectorTimestepMinMax(datasetId, time, n, ncomp, values, min, max);
}

void XF_INITIALIZE_VECTOR_TIMESTEP(hid_t datasetId, double time, int n, int ncomp, float min, float max,
                                   std::int64_t& index, XfStatus& err) {
  err = xfInitializeVectorTimestep(datasetId, time, n, ncomp, min, max, index);
}

void XF_WRITE_VECTOR_TIMESTEP_PORTION(hid_t datasetId, std::int64_t index, int n, int ncomp, int startValue,
                                      int startComponent, std::span<const float> values, XfStatus& err) {
  err = xfWriteVectorTimestepPortion(datasetId, index, n, ncomp, startValue, startComponent, values);
}

void XF_WRITE_ACTIVITY_TIMESTEP(hid_t datasetId, int n, std::span<const unsigned char> active, XfStatus& err) {
  err = xfWriteActivityTimestep(datasetId, n, active);
}

// The index returned here numbers rows of "Active" and is the one to pass to
// XF_WRITE_ACTIVITY_TIMESTEP_PORTION.
void XF_INITIALIZE_ACTIVITY_TIMESTEP(hid_t datasetId, int n, std::int64_t& index, XfStatus& err) {
  err = xfInitializeActivityTimestep(datasetId, n, index);
}

void XF_WRITE_ACTIVITY_TIMESTEP_PORTION(hid_t datasetId, std::int64_t index, int n, int start,
                                        std::span<const unsigned char> active, XfStatus& err) {
  err = xfWriteActivityTimestepPortion(datasetId, index, n, start, active);
}

void XF_SET_DATASET_NUM_TIMES(hid_t datasetId, int numTimes, XfStatus& err) {
  err = xfSetDatasetNumTimes(datasetId, numTimes);
}

void XF_CHANGE_SCALAR_VALUES_TIMESTEP(hid_t datasetId, int step, int count, std::span<const int> indices,
                                      std::span<const float> values, XfStatus& err) {
  err = xfChangeScalarValuesTimestep(datasetId, step, count, indices, values);
}

}  // namespace hov
