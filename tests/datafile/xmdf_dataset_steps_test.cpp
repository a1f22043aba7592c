// Time steps of scalar and vector dataset groups: written and read back, the
// layout checked with plain HDF5 calls, all-or-nothing writes, "NumTimes",
// changed values, lists of locations, portions and activity.
#include <cmath>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

// Stored by make_group as the "nullvalue" property and used by the range helpers below. The number
// is exact as a float, so comparing with == is reliable.
constexpr float null_value = -999.0f;

// Value of location i (0-based) in step k of write_scalar_steps.
float sv(int k, int i) { return static_cast<float>(k) + 0.01f * static_cast<float>(i); }

// Gives the tests two helpers: one makes a dataset group, the other fills it with steps whose
// values can be recomputed with sv, so expectations need no stored copy.
class XmdfSteps : public XmdfFileTest {
 protected:
  // A dataset group below "Datasets" with the null value -999 as the models write it.
  hid_t make_group(const std::string& name, bool vector, int compression = -1, bool withNull = true) {
    // Returns the group open; the caller closes it. The "Datasets" folder is requested on each
    // call, which works because creating an existing generic group opens it.
    hid_t folder = -1, did = -1, pid = -1;
    XfStatus err = -1;
    XF_CREATE_GENERIC_GROUP(fid_, "Datasets", folder, err);
    EXPECT_GT(err, 0);
    if (vector) {
      XF_CREATE_VECTOR_DATASET(folder, name, "m/s", "Hours", compression, did, err);
    } else {
      XF_CREATE_SCALAR_DATASET(folder, name, "m", "Hours", compression, did, err);
    }
    EXPECT_GT(err, 0);
    EXPECT_EQ(err, did);
    // The dataset group has its own id and stays usable after its parent is closed.
    EXPECT_GE(xfCloseGroup(folder), 0);
    // The property must be in place before the first step, because the minimum and maximum are
    // worked out as a step is written. Tests pass false to see -999 treated as an ordinary value.
    if (withNull) {
      XF_CREATE_PROPERTY_GROUP(did, pid, err);
      EXPECT_GT(err, 0);
      XF_WRITE_PROPERTY_FLOAT(pid, "nullvalue", 1, std::span(&null_value, 1), -1, err);
      EXPECT_EQ(err, 0);
      EXPECT_GE(xfCloseGroup(pid), 0);
    }
    return did;
  }

  // Writes steps 1..count of n values sv(k, i) at times 1.5 k.
  void write_scalar_steps(hid_t did, int count, int n) {
    // k is the 1-based number of the step, the same that the readers take. Step 2 lies at time 3.0
    // and holds 2.00, 2.01, 2.02 and so on.
    for (int k = 1; k <= count; ++k) {
      std::vector<float> v(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) v[i] = sv(k, i);
      XfStatus err = -1;
      XF_WRITE_SCALAR_TIMESTEP(did, 1.5 * k, n, v, err);
      // A fatal failure ends only this helper, not the test that called it.
      ASSERT_EQ(err, 0) << k;
    }
  }
};

// Rows of the four datasets of a group, read with plain HDF5 calls.
std::array<hsize_t, 4> rows_of(hid_t raw, const std::string& group) {
  // Counts along the first dimension, which is time in all four datasets. A missing dataset counts
  // as 0 rows, so a 0 does not tell a missing dataset from an empty one.
  std::array<hsize_t, 4> rows{};
  const char* names[] = {"Times", "Values", "Mins", "Maxs"};
  for (int i = 0; i < 4; ++i) {
    const H5DsetInfo info = h5_dset_info(raw, group + "/" + names[i]);
    rows[i] = info.ok ? info.dims[0] : 0;
  }
  return rows;
}

// Minimum and maximum of a scalar step, null values skipped.
std::pair<float, float> scalar_range(const std::vector<float>& v) {
  // Works in double and narrows at the end. For -999, 3 and 1 the result is 1 and 3. At least one
  // value must not be null, or the starting limits remain.
  double lo = 1e300, hi = -1e300;
  for (const float x : v) {
    if (x == null_value) continue;
    lo = std::min<double>(lo, x);
    hi = std::max<double>(hi, x);
  }
  return {static_cast<float>(lo), static_cast<float>(hi)};
}

// Smallest and largest vector norm over the components that are not null.
std::pair<float, float> vector_range(const std::vector<float>& v, int ncomp) {
  // Steps through v one vector at a time. For (3, 4) and (-999, -999) the norms are 5 and 0.
  double lo = 1e300, hi = -1e300;
  for (std::size_t i = 0; i < v.size(); i += ncomp) {
    double s = 0.0;
    for (int c = 0; c < ncomp; ++c) {
      // A null component adds nothing to the sum, so a vector that is null throughout still
      // counts, with norm 0. scalar_range differs: it leaves null values out altogether. The cast
      // makes the product a double as well.
      if (v[i + c] != null_value) s += static_cast<double>(v[i + c]) * v[i + c];
    }
    lo = std::min(lo, std::sqrt(s));
    hi = std::max(hi, std::sqrt(s));
  }
  return {static_cast<float>(lo), static_cast<float>(hi)};
}

// Writes through the library, reads back through the library, then checks the stored layout
// without it, so that an error shared by writer and reader would still show.
TEST_F(XmdfSteps, TenScalarAndVectorStepsWrittenAndReadBack) {
  constexpr int n = 1000, steps = 10;
  // One element more than there are steps: index 0 stays empty so that the index equals the
  // 1-based step number.
  std::vector<std::vector<float>> scalar(steps + 1), vector(steps + 1);
  {
    const hid_t depth = make_group("Depth", false);
    const hid_t velocity = make_group("Velocity", true, 4);
    XfStatus err = -1;
    XF_SCALAR_DATA_LOCATION(depth, 0, err);
    EXPECT_GE(err, 0);
    XF_VECTOR_2D_DATA_LOCS(velocity, 0, 0, err);
    EXPECT_GE(err, 0);
    XF_SET_LOCAL_COORDS(velocity, err);
    EXPECT_GE(err, 0);
    for (int k = 1; k <= steps; ++k) {
      auto& s = scalar[k];
      s.resize(n);
      for (int i = 0; i < n; ++i) {
        // Rises with i, so the minimum sits at the first location and the maximum at the last
        // unless those are null. Location 7 of step 4, counted from 0, holds about -2.93.
        s[i] = 0.5f * k + 0.01f * i - 5.0f;
        // 7 and 50 share no factor, so this hits one location in each run of 50 and moves with the
        // step, 20 nulls in 1000 values.
        if ((7 * i + k) % 50 == 0) s[i] = null_value;
      }
      // The smallest and largest values are null on alternate steps.
      s[k % 2 == 0 ? n - 1 : 0] = null_value;
      XF_WRITE_SCALAR_TIMESTEP(depth, 0.25 * k, n, s, err);
      ASSERT_EQ(err, 0) << k;

      auto& v = vector[k];
      v.resize(2 * n);
      for (int i = 0; i < n; ++i) {
        // The first component grows with location and step, the second falls from 1 to about -1,
        // so the largest norm changes from step to step.
        v[2 * i] = 0.001f * i * k;
        v[2 * i + 1] = 1.0f - 0.002f * i;
        if (i % 100 == k) v[2 * i + 1] = null_value;                           // one component null
        if (k % 2 == 1 && i == 500 + k) v[2 * i] = v[2 * i + 1] = null_value;  // both null: magnitude 0
      }
      // The count is in vectors, not floats: v holds 2 x 1000 values, the two components of a
      // vector next to each other.
      XF_WRITE_VECTOR_TIMESTEP(velocity, 0.25 * k, n, 2, v, err);
      ASSERT_EQ(err, 0) << k;
    }
    XF_WRITE_REFTIME(depth, 2451545.0, err);
    EXPECT_GE(err, 0);
    EXPECT_GE(xfCloseGroup(depth), 0);
    EXPECT_GE(xfCloseGroup(velocity), 0);
    // The file has to be closed before it is opened again below; -1 marks the id as no longer
    // valid.
    close(fid_);
    fid_ = -1;
  }

  // Read back through the library, as the model's readers do.
  hid_t fid = -1;
  XfStatus err = -1;
  XF_OPEN_FILE(path("p.h5"), true, fid, err);
  ASSERT_GT(err, 0);
  hid_t depth = -1, velocity = -1;
  XF_OPEN_GROUP(fid, "Datasets/Depth", depth, err);
  ASSERT_GT(err, 0);
  XF_OPEN_GROUP(fid, "Datasets/Velocity", velocity, err);
  ASSERT_GT(err, 0);

  // Number of steps, number of values and times work alike for both kinds. For the vector group
  // the number of values is again 1000 vectors, not 2000 components.
  for (const hid_t did : {depth, velocity}) {
    int ntimes = 0, nvalues = 0;
    XF_GET_DATASET_NUM_TIMES(did, ntimes, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(ntimes, steps);
    XF_GET_DATASET_NUM_VALUES(did, nvalues, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(nvalues, n);
    std::vector<double> times(steps);
    XF_READ_DATASET_TIMES(did, steps, times, err);
    EXPECT_EQ(err, 0);
    // Multiples of 0.25 are exact in binary, so the times can be compared for equality.
    for (int k = 1; k <= steps; ++k) EXPECT_EQ(times[k - 1], 0.25 * k);
    double time = 0.0;
    // Steps count from 1: step 4 lies at 4 x 0.25 = 1.0.
    XF_READ_DATASET_TIME(did, 4, time, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(time, 1.0);
  }
  int ncomp = 0;
  XF_GET_DATASET_VEC_NUM_COMPONENTS(velocity, ncomp, err);
  EXPECT_EQ(ncomp, 2);

  std::vector<float> mins(steps), maxs(steps), vmins(steps), vmaxs(steps);
  XF_READ_DATASET_MINS(depth, steps, mins, err);
  EXPECT_EQ(err, 0);
  XF_READ_DATASET_MAXS(depth, steps, maxs, err);
  EXPECT_EQ(err, 0);
  XF_READ_DATASET_MINS(velocity, steps, vmins, err);
  EXPECT_EQ(err, 0);
  XF_READ_DATASET_MAXS(velocity, steps, vmaxs, err);
  EXPECT_EQ(err, 0);
  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE(k);
    std::vector<float> s(n), v(2 * n);
    XF_READ_SCALAR_VALUES_TIMESTEP(depth, k, n, s, err);
    EXPECT_EQ(err, 0);
    // Null values come back as written, and the floats are stored without conversion, so the
    // comparison can be exact.
    EXPECT_EQ(s, scalar[k]);
    XF_READ_VECTOR_VALUES_TIMESTEP(velocity, k, n, 2, v, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(v, vector[k]);
    const auto [lo, hi] = scalar_range(scalar[k]);
    EXPECT_EQ(mins[k - 1], lo);
    EXPECT_EQ(maxs[k - 1], hi);
    // Checks the helper itself against the formula. In even steps location 0 is valid and gives
    // 0.5 k - 5; in odd steps it is null, so the minimum comes from location 1, which adds 0.01.
    EXPECT_EQ(mins[k - 1], k % 2 == 0 ? 0.5f * k - 5.0f : 0.5f * k + 0.01f - 5.0f);
    const auto [vlo, vhi] = vector_range(vector[k], 2);
    EXPECT_EQ(vmins[k - 1], vlo);
    EXPECT_EQ(vmaxs[k - 1], vhi);
  }
  double reftime = 0.0;
  XF_READ_REFTIME(depth, reftime, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(reftime, 2451545.0);
  std::string units;
  XF_GET_DATASET_TIME_UNITS(depth, units, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(units, "Hours");
  EXPECT_GE(xfCloseGroup(depth), 0);
  EXPECT_GE(xfCloseGroup(velocity), 0);
  close(fid);

  // The layout, with plain HDF5 calls.
  RawH5File raw(path("p.h5"));
  // Time is the first dimension and can grow without limit; the others are fixed at the size of
  // the first step. One chunk of "Values" is exactly one step, while the one-dimensional datasets
  // use chunks of 10.
  const struct {
    const char* path;
    H5T_class_t cls;
    std::size_t size;
    std::vector<hsize_t> dims, maxdims, chunk;
  } layout[] = {
      {"Datasets/Depth/Times", H5T_FLOAT, 8, {10}, {H5S_UNLIMITED}, {10}},
      {"Datasets/Depth/Values", H5T_FLOAT, 4, {10, 1000}, {H5S_UNLIMITED, 1000}, {1, 1000}},
      {"Datasets/Depth/Mins", H5T_FLOAT, 4, {10}, {H5S_UNLIMITED}, {10}},
      {"Datasets/Depth/Maxs", H5T_FLOAT, 4, {10}, {H5S_UNLIMITED}, {10}},
      {"Datasets/Velocity/Values", H5T_FLOAT, 4, {10, 1000, 2}, {H5S_UNLIMITED, 1000, 2}, {1, 1000, 2}},
      {"Datasets/Velocity/Times", H5T_FLOAT, 8, {10}, {H5S_UNLIMITED}, {10}},
  };
  for (const auto& l : layout) {
    SCOPED_TRACE(l.path);
    const H5DsetInfo info = h5_dset_info(raw.id(), l.path);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.type_class, l.cls);
    EXPECT_EQ(info.type_size, l.size);
    EXPECT_EQ(info.order, H5T_ORDER_LE);
    EXPECT_EQ(info.dims, l.dims);
    EXPECT_EQ(info.maxdims, l.maxdims);
    EXPECT_EQ(info.chunk, l.chunk);
    // The velocity group asked for compression 4, the depth group for none.
    const bool velocity = std::string(l.path).find("Velocity") != std::string::npos;
    // Without compression there must be no filter at all, not a filter with level 0.
    ASSERT_EQ(info.filters.size(), velocity ? 1u : 0u);
    if (velocity) {
      EXPECT_EQ(info.filters[0].values[0], 4u);
    }
  }
  EXPECT_EQ(h5_read_doubles(raw.id(), "Datasets/Depth/Times")[9], 2.5);
  const std::vector<double> stored = h5_read_doubles(raw.id(), "Datasets/Depth/Values");
  // The values come back as one flat list, row by row: row 3 is step 4, so its location 7 lies at
  // 3007.
  EXPECT_EQ(stored[3 * n + 7], scalar[4][7]);
  // One table for all attributes: text counts for strings, number for the rest, and the unused one
  // stays empty or 0.
  const struct {
    const char* object;
    const char* name;
    H5T_class_t cls;
    std::string text;
    double number;
  } attributes[] = {
      {"Datasets/Depth", "Grouptype", H5T_STRING, "DATASET SCALAR", 0},
      {"Datasets/Velocity", "Grouptype", H5T_STRING, "DATASET VECTOR", 0},
      {"Datasets/Depth", "TimeUnits", H5T_STRING, "Hours", 0},
      {"Datasets/Depth", "DatasetUnits", H5T_STRING, "m", 0},
      {"Datasets/Depth", "DatasetCompression", H5T_INTEGER, "", -1},
      {"Datasets/Velocity", "DatasetCompression", H5T_INTEGER, "", 4},
      {"Datasets/Depth", "Data Type", H5T_INTEGER, "", 0},
      {"Datasets/Depth", "DatasetLocation", H5T_INTEGER, "", 0},
      {"Datasets/Velocity", "DatasetLocationJ", H5T_INTEGER, "", 0},
      {"Datasets/Velocity", "LocalCoords", H5T_INTEGER, "", 1},
      {"Datasets/Depth", "Reftime", H5T_FLOAT, "", 2451545.0},
  };
  for (const auto& a : attributes) {
    SCOPED_TRACE(std::string(a.object) + " " + a.name);
    const H5AttrInfo info = h5_attr_info(raw.id(), a.object, a.name);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.type_class, a.cls);
    EXPECT_EQ(info.npoints, 1);
    if (a.cls == H5T_STRING) {
      EXPECT_EQ(info.text, a.text);
    } else {
      EXPECT_EQ(info.numbers.at(0), a.number);
    }
  }
  // Writing steps does not create "NumTimes". The ten steps reported earlier were therefore found
  // without it.
  EXPECT_FALSE(h5_attr_exists(raw.id(), "Datasets/Depth", "NumTimes"));
}

// Covers the range rules on groups with and without a null value, and with two and three
// components, then repeats the scalar case with 64-bit values.
TEST_F(XmdfSteps, MinimumAndMaximumRules) {
  const hid_t did = make_group("S", false);
  const hid_t plain = make_group("P", false, -1, false);
  const hid_t vec = make_group("V", true);
  const hid_t vec3 = make_group("V3", true, -1, false);
  XfStatus err = -1;
  // Every value null: the null value as both.
  const std::vector<float> nulls(4, null_value);
  // With nothing valid to compare there is no real range, so a reader must expect the null value
  // in "Mins" and "Maxs".
  XF_WRITE_SCALAR_TIMESTEP(did, 1.0, 4, nulls, err);
  EXPECT_EQ(err, 0);
  // Without a null value every value takes part.
  const std::vector<float> v{-999.0f, 3.0f};
  // This group was made without the property, so -999 is its true minimum.
  XF_WRITE_SCALAR_TIMESTEP(plain, 1.0, 2, v, err);
  EXPECT_EQ(err, 0);
  // Vectors (3, 4) and (-999, -999): magnitudes 5 and 0.
  const std::vector<float> pairs{3.0f, 4.0f, null_value, null_value};
  XF_WRITE_VECTOR_TIMESTEP(vec, 1.0, 2, 2, pairs, err);
  EXPECT_EQ(err, 0);
  // Three components: the Euclidean norm of (1, 2, 2) is 3.
  const std::vector<float> triple{1.0f, 2.0f, 2.0f, 0.0f, 0.0f, 1.0f};
  XF_WRITE_VECTOR_TIMESTEP(vec3, 1.0, 2, 3, triple, err);
  EXPECT_EQ(err, 0);
  // The caller's own minimum and maximum are stored as given.
  XF_WRITE_SCALAR_TIMESTEP_MIN_MAX(plain, 2.0, 2, v, -7.0f, 7.0f, err);
  EXPECT_EQ(err, 0);

  // The second step of plain holds -999 and 3 but lists -7 and 7, which shows that the given
  // limits are not checked against the data. In vec3 the vector (0, 0, 1) supplies the minimum 1.
  const struct {
    hid_t did;
    std::vector<float> mins, maxs;
  } expected[] = {
      {did, {null_value}, {null_value}},
      {plain, {-999.0f, -7.0f}, {3.0f, 7.0f}},
      {vec, {0.0f}, {5.0f}},
      {vec3, {1.0f}, {3.0f}},
  };
  for (const auto& e : expected) {
    // The readers want exactly the number of steps in the group, so it follows from the length of
    // the expected list.
    const int count = static_cast<int>(e.mins.size());
    std::vector<float> mins(count), maxs(count);
    EXPECT_EQ(xfReadDatasetMins(e.did, count, mins), 0);
    EXPECT_EQ(xfReadDatasetMaxs(e.did, count, maxs), 0);
    EXPECT_EQ(mins, e.mins);
    EXPECT_EQ(maxs, e.maxs);
  }
  for (const hid_t id : {did, plain, vec, vec3}) EXPECT_GE(xfCloseGroup(id), 0);

  // Steps of 64-bit values: stored 64-bit throughout, "Data Type" 1.
  const hid_t dbl = make_group("D", false);
  // 1.0e-300 is far below what a float can hold and would become 0, so it survives only if no
  // stage narrows the values. It is also the expected minimum, because -999 is the null value of
  // this group.
  const std::vector<double> d{1.0e-300, -999.0, 2.5};
  EXPECT_EQ(xfWriteScalarTimestepDouble(dbl, 1.0, 3, d), 0);
  EXPECT_GE(xfCloseGroup(dbl), 0);
  const hid_t raw = reopen_raw();
  for (const char* name : {"Values", "Mins", "Maxs", "Times"}) {
    EXPECT_EQ(h5_dset_info(raw, std::string("Datasets/D/") + name).type_size, 8u) << name;
  }
  EXPECT_EQ(h5_read_doubles(raw, "Datasets/D/Values")[0], 1.0e-300);
  EXPECT_EQ(h5_read_doubles(raw, "Datasets/D/Mins")[0], 1.0e-300);
  EXPECT_EQ(h5_read_doubles(raw, "Datasets/D/Maxs")[0], 2.5);
  EXPECT_EQ(h5_attr_info(raw, "Datasets/D", "Data Type").numbers, std::vector<double>{1});
}

// Each refused write is paired with the status it must give; afterwards all datasets must still
// have the rows they had before.
TEST_F(XmdfSteps, AFailedWriteLeavesTheGroupConsistent) {
  const hid_t did = make_group("S", false);
  const hid_t vec = make_group("V", true);
  write_scalar_steps(did, 3, 100);
  // 300 floats cover the largest request below, 100 vectors of 3 components, so that a short span
  // is the cause only where it is meant to be.
  const std::vector<float> v(300, 1.0f);
  XfStatus err = -1;
  XF_WRITE_VECTOR_TIMESTEP(vec, 1.0, 100, 2, v, err);
  ASSERT_EQ(err, 0);
  const int errorsBefore = error_count();

  // The size column cuts the span. For "short span" n matches the group but just 50 values are
  // offered; in the remaining rows the span is long enough and the mismatch lies in n, the
  // components or the kind of group.
  const struct {
    const char* what;
    hid_t did;
    int n, ncomp;  // ncomp 0: scalar
    std::size_t size;
    int status;
  } failures[] = {
      {"another n", did, 99, 0, 300, xfstatus::bad_dataset},
      {"more values", did, 101, 0, 300, xfstatus::bad_dataset},
      {"no values", did, 0, 0, 300, xfstatus::no_values},
      {"short span", did, 100, 0, 50, xfstatus::general_failure},
      {"another ncomp", vec, 100, 3, 300, xfstatus::bad_dataset},
      {"another vector n", vec, 99, 2, 300, xfstatus::bad_dataset},
      {"a scalar step into a vector group", vec, 100, 0, 300, xfstatus::bad_dataset},
  };
  for (const auto& f : failures) {
    const std::span<const float> values(v.data(), f.size);
    if (f.ncomp == 0) {
      XF_WRITE_SCALAR_TIMESTEP(f.did, 9.0, f.n, values, err);
    } else {
      XF_WRITE_VECTOR_TIMESTEP(f.did, 9.0, f.n, f.ncomp, values, err);
    }
    EXPECT_EQ(err, f.status) << f.what;
  }
  // Checks that find a mismatch before anything changes push nothing.
  EXPECT_EQ(error_count(), errorsBefore);
  int ntimes = 0;
  EXPECT_EQ(xfGetDatasetNumTimes(did, ntimes), 1);
  EXPECT_EQ(ntimes, 3);
  EXPECT_GE(xfCloseGroup(did), 0);
  EXPECT_GE(xfCloseGroup(vec), 0);

  const hid_t raw = reopen_raw();
  // A write touches four datasets. Equal row counts show that none was extended for a step that
  // was refused.
  EXPECT_EQ(rows_of(raw, "Datasets/S"), (std::array<hsize_t, 4>{3, 3, 3, 3}));
  EXPECT_EQ(rows_of(raw, "Datasets/V"), (std::array<hsize_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(h5_dset_info(raw, "Datasets/S/Values").dims, (std::vector<hsize_t>{3, 100}));
  // The refused steps carried time 9.0, which must not appear.
  EXPECT_EQ(h5_read_doubles(raw, "Datasets/S/Times"), (std::vector<double>{1.5, 3.0, 4.5}));
}

// Three kinds of damage: a missing dataset, datasets of unequal length, and an attribute that
// makes the write fail when part of it is already done.
TEST_F(XmdfSteps, DamagedGroupsAreRefusedUnchanged) {
  const hid_t did = make_group("S", false);
  write_scalar_steps(did, 3, 10);
  EXPECT_GE(xfCloseGroup(did), 0);
  // The library's handle is closed first, since the same file is then opened for writing through
  // plain HDF5.
  close(fid_);
  {
    // Only "Mins" left.
    RawH5File raw(path("p.h5"), RawH5File::read_write);
    ASSERT_GE(H5Ldelete(raw.id(), "Datasets/S/Maxs", H5P_DEFAULT), 0);
  }
  ASSERT_GT(xfOpenFile(path("p.h5"), fid_, false), 0);
  hid_t s = -1;
  ASSERT_GT(xfOpenGroup(fid_, "Datasets/S", s), 0);
  const std::vector<float> v(10, 2.0f);
  // With "Maxs" gone the group is neither new nor complete, and the write must not create the
  // missing dataset.
  EXPECT_EQ(xfWriteScalarTimestep(s, 9.0, 10, v), xfstatus::general_failure);
  EXPECT_GE(xfCloseGroup(s), 0);

  // "Maxs" one row short.
  const hid_t t = make_group("T", false);
  write_scalar_steps(t, 2, 10);
  {
    xfdetail::H5Dset maxs(H5Dopen2(t, "Maxs", H5P_DEFAULT));
    // Shrinks the dataset from 2 rows to 1. The inner block closes its handle before the next
    // write.
    const hsize_t one = 1;
    ASSERT_GE(H5Dset_extent(maxs.get(), &one), 0);
  }
  // Unequal row counts give bad_dataset, whereas the missing dataset above gave general_failure.
  EXPECT_EQ(xfWriteScalarTimestep(t, 9.0, 10, v), xfstatus::bad_dataset);
  EXPECT_GE(xfCloseGroup(t), 0);

  // A failure after the first changes (a "Data Type" attribute that cannot be
  // rewritten) undoes the datasets the write made.
  const hid_t u = make_group("U", false);
  // The write keeps a single number in "Data Type"; an attribute with two elements makes that step
  // fail.
  const int two[2] = {0, 0};
  ASSERT_EQ(xfpWriteAttributeInt(u, "Data Type", 2, two), 0);
  EXPECT_EQ(xfWriteScalarTimestep(u, 1.0, 10, v), xfstatus::wrong_count);
  EXPECT_GE(xfCloseGroup(u), 0);

  const hid_t raw = reopen_raw();
  // "Maxs" counts as 0 because it was deleted; the other three keep their 3 rows, so nothing was
  // appended.
  EXPECT_EQ(rows_of(raw, "Datasets/S"), (std::array<hsize_t, 4>{3, 3, 3, 0}));
  EXPECT_EQ(rows_of(raw, "Datasets/T"), (std::array<hsize_t, 4>{2, 2, 2, 1}));
  // All four are 0: the datasets made before the attribute failed are undone again.
  EXPECT_EQ(rows_of(raw, "Datasets/U"), (std::array<hsize_t, 4>{0, 0, 0, 0}));
}

// "NumTimes" may be lowered but not raised by hand. Steps beyond it stay in the file until new
// ones take over their rows.
TEST_F(XmdfSteps, NumTimesHidesStepsAndPlacesTheNextOneInItsRow) {
  const hid_t did = make_group("S", false);
  write_scalar_steps(did, 10, 5);
  XfStatus err = -1;
  // 11 is more than the 10 stored steps.
  XF_SET_DATASET_NUM_TIMES(did, 11, err);
  EXPECT_EQ(err, -1);
  XF_SET_DATASET_NUM_TIMES(did, 7, err);
  EXPECT_GE(err, 0);
  int ntimes = 0;
  EXPECT_EQ(xfGetDatasetNumTimes(did, ntimes), 1);
  EXPECT_EQ(ntimes, 7);
  std::vector<double> times(10, -1.0);
  // Asking for all 10 stored times fails, since 7 is the number that counts now; the exact number
  // is required.
  EXPECT_EQ(xfReadDatasetTimes(did, 10, times), xfstatus::bad_dataset);
  EXPECT_EQ(times[0], -1.0);  // untouched
  EXPECT_EQ(xfReadDatasetTimes(did, 7, times), 0);
  EXPECT_EQ(times[6], 10.5);
  // A stored step beyond "NumTimes" is still read; its time is not offered.
  std::vector<float> values(5);
  EXPECT_EQ(xfReadScalarValuesTimestep(did, 9, 5, values), 0);
  EXPECT_EQ(values[0], 9.0f);
  double time = 0.0;
  EXPECT_EQ(xfReadDatasetTime(did, 9, time), xfstatus::bad_dataset);
  XF_SET_DATASET_NUM_TIMES(did, 9, err);  // cannot raise it again
  EXPECT_EQ(err, -1);

  // The next step goes to row 7 in all four datasets; "NumTimes" becomes 8.
  const std::vector<float> next{-1.0f, -2.0f, -3.0f, -4.0f, -5.0f};
  // Row 7 held step 8 at time 12.0, which is replaced here rather than a row being added at the
  // end.
  XF_WRITE_SCALAR_TIMESTEP(did, 99.0, 5, next, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(xfGetDatasetNumTimes(did, ntimes), 1);
  EXPECT_EQ(ntimes, 8);
  EXPECT_EQ(xfReadDatasetTime(did, 8, time), 0);
  EXPECT_EQ(time, 99.0);
  // "NumTimes" 0: the next step goes to row 0 throughout.
  XF_SET_DATASET_NUM_TIMES(did, 0, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(xfGetDatasetNumTimes(did, ntimes), 1);
  EXPECT_EQ(ntimes, 0);
  std::int64_t index = 0;
  // Writes the time and the given limits and returns the 1-based step in index; the values follow
  // separately. Step 1 is row 0.
  XF_INITIALIZE_SCALAR_TIMESTEP(did, 50.0, 5, 0.5f, 4.5f, index, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(index, 1);
  // 5 values from location 1 on, which is the whole row.
  XF_WRITE_SCALAR_TIMESTEP_PORTION(did, index, 5, 1, next, err);
  EXPECT_GE(err, 0);
  EXPECT_GE(xfCloseGroup(did), 0);

  const hid_t raw = reopen_raw();
  // Still 10 rows after two more steps, since both went into rows that existed.
  EXPECT_EQ(rows_of(raw, "Datasets/S"), (std::array<hsize_t, 4>{10, 10, 10, 10}));
  const std::vector<double> t = h5_read_doubles(raw, "Datasets/S/Times");
  // Compared with the original multiples of 1.5, only row 0 (50.0 for 1.5) and row 7 (99.0 for
  // 12.0) differ.
  EXPECT_EQ(t, (std::vector<double>{50.0, 3.0, 4.5, 6.0, 7.5, 9.0, 10.5, 99.0, 13.5, 15.0}));
  const std::vector<double> v = h5_read_doubles(raw, "Datasets/S/Values");
  EXPECT_EQ(v[0], -1.0);          // row 0: the last step
  EXPECT_EQ(v[7 * 5 + 4], -5.0);  // row 7
  EXPECT_EQ(v[8 * 5], 9.0);       // row 8 untouched
  // The 0.5 is the minimum handed to the initializing call, although the values written afterwards
  // run from -5 to -1. The maximum in row 7 was computed from the values.
  EXPECT_EQ(h5_read_doubles(raw, "Datasets/S/Mins")[0], 0.5);
  EXPECT_EQ(h5_read_doubles(raw, "Datasets/S/Maxs")[7], -1.0);
  // The count restarted from 0 and was raised by the one step initialized after that.
  EXPECT_EQ(h5_attr_info(raw, "Datasets/S", "NumTimes").numbers, std::vector<double>{1});
}

// Widening changes rows that are already stored, so the new places need a defined value; the group
// keeps it from its creation.
TEST_F(XmdfSteps, ExtendableGroupGrowsWithFillValues) {
  hid_t did = -1;
  XfStatus err = -1;
  XF_CREATE_SCALAR_DATASET_EXTENDABLE(fid_, "E", "m", "Hours", -1.5f, -1, did, err);
  ASSERT_EQ(err, 1);
  write_scalar_steps(did, 2, 10);
  // Grows both stored steps from 10 to 15 locations; later steps must then have 15 values as well.
  XF_EXTEND_SCALAR_DATASET(did, 15, err);
  EXPECT_GE(err, 0);
  std::vector<float> v(15, 7.0f);
  XF_WRITE_SCALAR_TIMESTEP(did, 3.0, 15, v, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_SCALAR_TIMESTEP(did, 4.0, 10, v, err);  // the width is 15 now
  EXPECT_EQ(err, xfstatus::bad_dataset);
  std::vector<float> row(15);
  EXPECT_EQ(xfReadScalarValuesTimestep(did, 1, 15, row), 0);
  EXPECT_EQ(row[9], sv(1, 9));
  // Location 11 did not exist when step 1 was written, so it reads as the fill value.
  EXPECT_EQ(row[10], -1.5f);
  EXPECT_GE(xfCloseGroup(did), 0);

  // A group made without the fill value cannot grow.
  const hid_t fixed = make_group("F", false);
  write_scalar_steps(fixed, 1, 10);
  XF_EXTEND_SCALAR_DATASET(fixed, 15, err);
  EXPECT_LT(err, 0);
  const std::vector<std::string> messages = error_messages();
  ASSERT_FALSE(messages.empty());
  // The status is only known to be negative here, so the last pushed message identifies the cause.
  EXPECT_EQ(messages.back(), "Error-Can't extend the space of the Data Set");
  EXPECT_GE(xfCloseGroup(fixed), 0);

  const hid_t raw = reopen_raw();
  const H5DsetInfo info = h5_dset_info(raw, "E/Values");
  EXPECT_EQ(info.dims, (std::vector<hsize_t>{3, 15}));
  EXPECT_EQ(info.maxdims, (std::vector<hsize_t>{H5S_UNLIMITED, H5S_UNLIMITED}));
  // The chunk keeps the width of the first step, 10, because HDF5 fixes the chunk size when a
  // dataset is created.
  EXPECT_EQ(info.chunk, (std::vector<hsize_t>{1, 10}));
  const std::vector<double> values = h5_read_doubles(raw, "E/Values");
  for (int r = 0; r < 2; ++r) {
    for (int c = 10; c < 15; ++c) EXPECT_EQ(values[r * 15 + c], -1.5) << r << " " << c;
    EXPECT_EQ(values[r * 15], r + 1.0);
  }
  // The third step was written after the widening, so its last place holds real data, not the fill
  // value.
  EXPECT_EQ(values[2 * 15 + 14], 7.0);
  EXPECT_EQ(h5_attr_info(raw, "E", "DatasetExtendFillValue").numbers, std::vector<double>{-1.5});
  EXPECT_EQ(h5_dset_info(raw, "Datasets/F/Values").dims, (std::vector<hsize_t>{1, 10}));
}

TEST_F(XmdfSteps, ChangedValuesGoToTheirOwnLocations) {
  const hid_t did = make_group("S", false);
  write_scalar_steps(did, 2, 10);
  XfStatus err = -1;
  // Locations count from 1, are in no order, and name location 3 twice: the values have to follow
  // the list and not a sorted copy of it.
  const std::vector<int> indices{5, 2, 9, 3, 3};
  const std::vector<float> values{50.0f, -20.0f, 90.0f, 1.0f, 2.0f};
  XF_CHANGE_SCALAR_VALUES_TIMESTEP(did, 2, 5, indices, values, err);
  EXPECT_EQ(err, 1);
  std::vector<float> step(10);
  EXPECT_EQ(xfReadScalarValuesTimestep(did, 2, 10, step), 0);
  EXPECT_EQ(step[4], 50.0f);
  EXPECT_EQ(step[1], -20.0f);
  EXPECT_EQ(step[8], 90.0f);
  EXPECT_EQ(step[2], 2.0f);  // listed twice: the later value
  EXPECT_EQ(step[0], 2.0f);  // not listed
  std::vector<float> mins(2), maxs(2);
  EXPECT_EQ(xfReadDatasetMins(did, 2, mins), 0);
  EXPECT_EQ(xfReadDatasetMaxs(did, 2, maxs), 0);
  // Step 1 keeps its range. For step 2 the minimum drops from 2.0 to -20 and the maximum rises
  // from 2.09 to 90, so the range is brought up to date along with the values.
  EXPECT_EQ(mins, (std::vector<float>{1.0f, -20.0f}));
  EXPECT_EQ(maxs, (std::vector<float>{sv(1, 9), 90.0f}));

  // Every failure is reported and changes nothing.
  const std::vector<int> outside{3, 11};
  // Location 3 is valid and 11 is not. The whole list must be checked before the first value is
  // written.
  EXPECT_EQ(xfChangeScalarValuesTimestep(did, 1, 2, outside, values), xfstatus::wrong_count);
  const std::vector<int> zero{0};
  EXPECT_EQ(xfChangeScalarValuesTimestep(did, 1, 1, zero, values), xfstatus::wrong_count);
  // Only two steps exist, so step 3 is out of range.
  EXPECT_EQ(xfChangeScalarValuesTimestep(did, 3, 1, indices, values), xfstatus::wrong_count);
  EXPECT_EQ(xfChangeScalarValuesTimestep(did, 1, 0, indices, values), xfstatus::no_values);
  // 6 is more than the five entries in the lists.
  EXPECT_EQ(xfChangeScalarValuesTimestep(did, 1, 6, indices, values), xfstatus::general_failure);
  EXPECT_EQ(xfReadScalarValuesTimestep(did, 1, 10, step), 0);
  // Location 3 was in the refused list with the value 50; it must still hold the original 1.02.
  EXPECT_EQ(step[2], sv(1, 2));
  const hid_t vec = make_group("V", true);
  EXPECT_EQ(xfChangeScalarValuesTimestep(vec, 1, 1, indices, values), xfstatus::bad_dataset);
  EXPECT_GE(xfCloseGroup(vec), 0);
  EXPECT_GE(xfCloseGroup(did), 0);
}

TEST_F(XmdfSteps, ListedLocationsComeInListOrder) {
  const hid_t did = make_group("S", false);
  write_scalar_steps(did, 3, 10);
  XfStatus err = -1;
  const std::vector<int> indices{5, 2, 5};
  std::vector<float> values(6);
  // Three locations over two steps, starting at step 2, which needs 3 x 2 = 6 places.
  XF_READ_SCALAR_VALUES_AT_INDICES(did, 3, indices, 2, 2, values, err);
  EXPECT_GE(err, 0);
  // Step by step, and within a step in list order: locations 5, 2 and again 5. A repeated location
  // is delivered each time it is listed.
  EXPECT_EQ(values, (std::vector<float>{sv(2, 4), sv(2, 1), sv(2, 4), sv(3, 4), sv(3, 1), sv(3, 4)}));

  std::vector<float> untouched(6, 42.0f);
  // Steps 3 and 4 are asked for, but only 3 exist.
  EXPECT_EQ(xfReadScalarValuesAtIndices(did, 3, indices, 3, 2, untouched), xfstatus::wrong_count);
  const std::vector<int> outside{2, 11};
  EXPECT_EQ(xfReadScalarValuesAtIndices(did, 2, outside, 1, 1, untouched), xfstatus::wrong_count);
  // Three locations over three steps need 9 places, and the buffer has 6.
  EXPECT_EQ(xfReadScalarValuesAtIndices(did, 3, indices, 1, 3, untouched), xfstatus::general_failure);
  EXPECT_EQ(untouched, std::vector<float>(6, 42.0f));

  // One location over several steps.
  std::vector<float> series(3);
  // Location 4 over steps 1 to 3. sv counts from 0, hence the 3 in the expected values.
  XF_READ_SCALAR_VALUES_AT_INDEX(did, 4, 1, 3, series, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(series, (std::vector<float>{sv(1, 3), sv(2, 3), sv(3, 3)}));
  EXPECT_GE(xfCloseGroup(did), 0);
}

// Failed reads share one prefilled buffer, which is checked once after the last of them: a single
// changed element would show that some reader copied before it had checked.
TEST_F(XmdfSteps, ReadersRefuseWhatTheGroupDoesNotHold) {
  const hid_t did = make_group("S", false);
  const hid_t vec = make_group("V", true);
  int ntimes = 0;
  EXPECT_EQ(xfGetDatasetNumTimes(did, ntimes), xfstatus::bad_dataset);  // no step yet
  write_scalar_steps(did, 5, 100);
  const std::vector<float> v(200, 1.0f);
  ASSERT_EQ(xfWriteVectorTimestep(vec, 1.0, 100, 2, v), 0);

  // 120 places, so that asking for 120 of the 100 stored values is refused because of the file and
  // not because of the buffer.
  std::vector<float> values(120, 42.0f);
  XfStatus err = 0;
  XF_READ_SCALAR_VALUES_TIMESTEP(did, 6, 100, values, err);
  EXPECT_EQ(err, xfstatus::wrong_count);
  XF_READ_SCALAR_VALUES_TIMESTEP(did, 0, 100, values, err);
  EXPECT_EQ(err, xfstatus::wrong_count);
  XF_READ_SCALAR_VALUES_TIMESTEP(did, 1, 120, values, err);
  EXPECT_EQ(err, xfstatus::wrong_count);
  XF_READ_SCALAR_VALUES_TIMESTEP(vec, 1, 100, values, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  XF_READ_VECTOR_VALUES_TIMESTEP(did, 1, 50, 2, values, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  XF_READ_VECTOR_VALUES_TIMESTEP(vec, 1, 100, 2, values, err);  // 200 values into 120
  EXPECT_EQ(err, xfstatus::general_failure);
  // 40 x 3 = 120 would fit the buffer, so the refusal comes from the two stored components.
  XF_READ_VECTOR_VALUES_TIMESTEP(vec, 1, 40, 3, values, err);  // three components of two
  EXPECT_EQ(err, xfstatus::wrong_count);
  EXPECT_EQ(values, std::vector<float>(120, 42.0f));
  std::vector<double> times(6, -1.0);
  // Too few is refused as well as too many: of these neighbours none is accepted, as just the
  // exact count of 5 would be.
  for (const int count : {1, 4, 6}) {
    XF_READ_DATASET_TIMES(did, count, times, err);
    EXPECT_EQ(err, xfstatus::bad_dataset) << count;
  }
  EXPECT_EQ(times, std::vector<double>(6, -1.0));
  double time = -1.0;
  // Steps run from 1 to 5, so both ends just outside are tried.
  for (const int step : {0, 6}) {
    XF_READ_DATASET_TIME(did, step, time, err);
    EXPECT_EQ(err, xfstatus::bad_dataset);
  }
  EXPECT_EQ(time, -1.0);
  int ncomp = 0;
  EXPECT_EQ(xfGetDatasetVecNumComponents(did, ncomp), xfstatus::bad_dataset);
  // Fewer values than stored: the first ones.
  XF_READ_SCALAR_VALUES_TIMESTEP(did, 2, 80, values, err);
  EXPECT_EQ(err, 0);
  // Reading a part is allowed for values, unlike for times. Element 80 keeps its 42, so nothing is
  // written past the count.
  EXPECT_EQ(values[79], sv(2, 79));
  EXPECT_EQ(values[80], 42.0f);
  // A group of another kind is not a dataset.
  hid_t generic = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "G", generic), 0);
  EXPECT_EQ(xfGetDatasetNumTimes(generic, ntimes), xfstatus::bad_dataset);
  std::string units;
  EXPECT_EQ(xfGetDatasetTimeUnits(generic, units), xfstatus::bad_dataset);
  EXPECT_GE(xfCloseGroup(generic), 0);
  EXPECT_GE(xfCloseGroup(did), 0);
  EXPECT_GE(xfCloseGroup(vec), 0);
}

TEST_F(XmdfSteps, StepsWrittenInPortions) {
  const hid_t did = make_group("S", false);
  const hid_t vec = make_group("V", true);
  std::int64_t index = 0;
  XfStatus err = -1;
  // Reserves a row for six values and stores the limits; index then names the step for the portion
  // calls.
  XF_INITIALIZE_SCALAR_TIMESTEP(did, 2.0, 6, -1.0f, 1.0f, index, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(index, 1);
  const std::vector<float> part{4.0f, 5.0f, 6.0f};
  // Three values from location 4 on, so locations 4 to 6.
  XF_WRITE_SCALAR_TIMESTEP_PORTION(did, index, 3, 4, part, err);
  EXPECT_GE(err, 0);
  XF_WRITE_SCALAR_TIMESTEP_PORTION(did, 0, 3, 1, part, err);
  EXPECT_EQ(err, xfstatus::wrong_count);
  std::vector<float> row(6);
  EXPECT_EQ(xfReadScalarValuesTimestep(did, 1, 6, row), 0);
  // The first three locations were not written and read as 0, the HDF5 default, so a portion left
  // out goes unnoticed by the reader.
  EXPECT_EQ(row, (std::vector<float>{0.0f, 0.0f, 0.0f, 4.0f, 5.0f, 6.0f}));
  std::vector<float> mins(1);
  EXPECT_EQ(xfReadDatasetMins(did, 1, mins), 0);
  // Still the limit given at the start; a portion does not update it from its values.
  EXPECT_EQ(mins[0], -1.0f);

  XF_INITIALIZE_VECTOR_TIMESTEP(vec, 2.0, 3, 2, 0.0f, 9.0f, index, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(index, 1);
  const std::vector<float> second{7.0f, 8.0f};  // vector 3, both components
  // One vector with two components, starting at vector 3 and component 1; both starts count from
  // 1.
  XF_WRITE_VECTOR_TIMESTEP_PORTION(vec, index, 1, 2, 3, 1, second, err);
  EXPECT_GE(err, 0);
  std::vector<float> vrow(6);
  EXPECT_EQ(xfReadVectorValuesTimestep(vec, 1, 3, 2, vrow), 0);
  EXPECT_EQ(vrow, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 7.0f, 8.0f}));
  // One location of a vector group over its steps.
  const std::vector<float> full{1, 2, 3, 4, 5, 6};
  // A complete step can follow one written in portions and becomes step 2.
  ASSERT_EQ(xfWriteVectorTimestep(vec, 3.0, 3, 2, full), 0);
  std::vector<float> series(4);
  XF_READ_VECTOR_VALUES_AT_INDEX(vec, 3, 1, 2, 2, series, err);
  EXPECT_GE(err, 0);
  // Vector 3 of step 1 is (7, 8) from the portion, and of step 2 it is (5, 6); the components of
  // one step stay together.
  EXPECT_EQ(series, (std::vector<float>{7.0f, 8.0f, 5.0f, 6.0f}));
  EXPECT_GE(xfCloseGroup(did), 0);
  EXPECT_GE(xfCloseGroup(vec), 0);
}

TEST_F(XmdfSteps, ActivityRows) {
  const hid_t did = make_group("S", false);
  int nactive = -1;
  XfStatus err = -1;
  // Having no activity yet is a valid state: the call succeeds with 0 rather than failing.
  XF_GET_DATASET_NUM_ACTIVE(did, nactive, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(nactive, 0);
  // The 7 stands for any nonzero flag; it is read back as 1 below.
  const std::vector<unsigned char> first{1, 0, 1, 1}, second{0, 0, 7, 1};
  XF_WRITE_ACTIVITY_TIMESTEP(did, 4, first, err);
  EXPECT_GE(err, 0);
  XF_WRITE_ACTIVITY_TIMESTEP(did, 4, second, err);
  EXPECT_GE(err, 0);
  // The first row fixed the width at 4, so a row of 3 is refused.
  XF_WRITE_ACTIVITY_TIMESTEP(did, 3, second, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  XF_GET_DATASET_NUM_ACTIVE(did, nactive, err);
  EXPECT_EQ(nactive, 4);
  std::vector<int> flags(4, -1);
  XF_READ_ACTIVITY_TIMESTEP(did, 2, 4, flags, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 1}));
  // Location 1 over steps 1 and 2. Only the first two elements are filled, hence only those are
  // checked.
  XF_READ_ACTIVE_VALS_AT_INDEX(did, 1, 1, 2, flags, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  // Two rows were accepted, so there is no step 3.
  XF_READ_ACTIVITY_TIMESTEP(did, 3, 4, flags, err);
  EXPECT_EQ(err, xfstatus::wrong_count);
  EXPECT_GE(xfCloseGroup(did), 0);

  const hid_t raw = reopen_raw();
  const H5DsetInfo info = h5_dset_info(raw, "Datasets/S/Active");
  EXPECT_EQ(info.type_class, H5T_INTEGER);
  // The flags take one byte each in the file, although the reader returns them as ints.
  EXPECT_EQ(info.type_size, 1u);
  // Two rows, so the refused one did not lengthen the dataset.
  EXPECT_EQ(info.dims, (std::vector<hsize_t>{2, 4}));
}

}  // namespace
}  // namespace hov::test
