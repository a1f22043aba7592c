// Geometric paths: creation, time steps that add paths, extremes, readers.
#include <cstdio>
#include <limits>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

// This is the null value make_group stores in the group. It is also what the tests expect as the
// fill value of the locations, and so as the result of reading paths that a step did not have.
constexpr double null_value = -999.0;

// Adds one path group to the file of the base fixture. A test calls make_group, works through
// gid_, and may then call inspect to look at the stored layout. A gid_ above 0 means that the
// group is open and that TearDown has to close it, so code that closes the group itself must reset
// gid_.
class XmdfGeomPaths : public XmdfFileTest {
 protected:
  // A path group "Tracks" below the file, open in gid_.
  void make_group(int compression = -1) {
    XfStatus err = -1;
    // The trailing blanks in the path and the Guid are intended: the tests later look for "Tracks"
    // and "a6f3", so both must be stored without them.
    XF_CREATE_GEOM_PATH_GROUP(fid_, "Tracks  ", "a6f3  ", compression, gid_, null_value, err);
    EXPECT_EQ(err, 0);
    EXPECT_GT(gid_, 0);
  }
  // The group is closed before the base class closes the file and compares the open identifiers
  // with the baseline. A test that made no group, or that called inspect, has gid_ at -1 and skips
  // the close.
  void TearDown() override {
    if (gid_ > 0) {
      EXPECT_GE(xfCloseGroup(gid_), 0);
    }
    XmdfFileTest::TearDown();
  }
  // Closes the group and the file and opens the file raw.
  hid_t inspect() {
    // From here on only the raw handle is usable: gid_ and fid_ are both -1 afterwards. The
    // returned handle belongs to raw_ and stays open until the fixture resets it.
    EXPECT_GE(xfCloseGroup(gid_), 0);
    gid_ = -1;
    return reopen_raw();
  }
  // Looks for the whole text among the stacked messages, at any position. Messages of earlier
  // failures count too, so a text expected twice in one test would prove nothing the second time.
  bool has_message(const std::string& text) const {
    for (const std::string& m : error_messages()) {
      if (m == text) return true;
    }
    return false;
  }

  hid_t gid_ = -1;
};

// Locations of path p (1-based) at a step: coordinates 10p + c + step/10.
std::vector<double> step_locations(int nPaths, int nDims, int step) {
  // The coordinates of one path lie together, path after path: 2 paths in 2 dimensions at step 1
  // give 10.1, 11.1, 20.1, 21.1. Each value thus tells its path, coordinate and step, and a mix-up
  // of indices shows in the result.
  std::vector<double> v;
  for (int p = 1; p <= nPaths; ++p) {
    for (int c = 0; c < nDims; ++c) v.push_back(10.0 * p + c + step / 10.0);
  }
  return v;
}

// Reads the fill value from the dataset's creation properties, which HDF5 converts to double. It
// is the value returned for elements that were never written. Both handles are closed here to keep
// the identifier counts even.
double fill_value(hid_t loc, const std::string& path) {
  const hid_t dset = H5Dopen2(loc, path.c_str(), H5P_DEFAULT);
  const hid_t dcpl = H5Dget_create_plist(dset);
  double fill = 0.0;
  H5Pget_fill_value(dcpl, H5T_NATIVE_DOUBLE, &fill);
  H5Pclose(dcpl);
  H5Dclose(dset);
  return fill;
}

TEST_F(XmdfGeomPaths, FirstStepLaysOutTheGroup) {
  make_group();
  const std::vector<double> first = step_locations(4, 3, 1);
  XfStatus err = -1;
  XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 3, 0.5, 4, first, err);
  EXPECT_EQ(err, 0);
  // Besides the file only the group may be open; the datasets, dataspaces and property lists used
  // for the write must all be closed again.
  EXPECT_OPEN_IDS([&] {
    H5OpenIds ids = with_file();
    ids.file_objects += 1;
    return ids;
  }());

  const hid_t raw = inspect();
  EXPECT_EQ(h5_attr_info(raw, "Tracks", "Grouptype").text, "GEOMETRIC PATHS");
  EXPECT_EQ(h5_read_strings(raw, "Tracks/Guid"), std::vector<std::string>{"a6f3"});
  const H5AttrInfo compression = h5_attr_info(raw, "Tracks", "GeompathCompression");
  EXPECT_EQ(compression.type_class, H5T_INTEGER);
  EXPECT_EQ(compression.numbers, std::vector<double>{-1.0});
  const H5AttrInfo nullAttr = h5_attr_info(raw, "Tracks", "GeompathNullvalue");
  EXPECT_EQ(nullAttr.type_size, 8u);
  EXPECT_EQ(nullAttr.numbers, std::vector<double>{null_value});

  const H5DsetInfo times = h5_dset_info(raw, "Tracks/Times");
  EXPECT_EQ(times.type_size, 8u);
  EXPECT_EQ(times.dims, std::vector<hsize_t>{1});
  // The number of steps has no upper limit, so the dataset can grow by one with each later step.
  EXPECT_EQ(times.maxdims, std::vector<hsize_t>{H5S_UNLIMITED});
  EXPECT_EQ(times.chunk, std::vector<hsize_t>{10});
  EXPECT_TRUE(times.filters.empty());
  EXPECT_EQ(h5_read_doubles(raw, "Tracks/Times"), std::vector<double>{0.5});

  const H5DsetInfo locations = h5_dset_info(raw, "Tracks/Locations");
  EXPECT_EQ(locations.type_class, H5T_FLOAT);
  EXPECT_EQ(locations.type_size, 8u);
  EXPECT_EQ(locations.dims, (std::vector<hsize_t>{1, 4, 3}));
  // Steps and paths can both grow, while the number of coordinates is fixed by the first step.
  EXPECT_EQ(locations.maxdims, (std::vector<hsize_t>{H5S_UNLIMITED, H5S_UNLIMITED, 3}));
  // A chunk holds a single step and up to 20 paths, so the steps of this small group lie in
  // separate chunks.
  EXPECT_EQ(locations.chunk, (std::vector<hsize_t>{1, 20, 3}));
  EXPECT_EQ(fill_value(raw, "Tracks/Locations"), null_value);
  EXPECT_EQ(h5_read_doubles(raw, "Tracks/Locations"), first);

  // The extremes of each coordinate over the four paths.
  EXPECT_EQ(h5_attr_info(raw, "Tracks", "GeompathMins").numbers, (std::vector<double>{10.1, 11.1, 12.1}));
  // Path 4 holds the greatest values: 10 x 4 + 0 + 0.1 = 40.1 for the first coordinate, and one
  // more for each of the next two.
  EXPECT_EQ(h5_attr_info(raw, "Tracks", "GeompathMaxs").numbers, (std::vector<double>{40.1, 41.1, 42.1}));
}

TEST_F(XmdfGeomPaths, LaterStepsAddPathsButNeverRemoveThem) {
  make_group();
  XfStatus err = -1;
  XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 3, 0.5, 4, step_locations(4, 3, 1), err);
  ASSERT_EQ(err, 0);
  // The second step has 6 paths; path 2 has no location (the null value),
  // which counts in the extremes like any other value.
  std::vector<double> second = step_locations(6, 3, 2);
  // With three coordinates to a path, the indices 3 to 5 belong to path 2.
  for (int c = 0; c < 3; ++c) second[3 + c] = null_value;
  XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 3, 1.5, 6, second, err);
  EXPECT_EQ(err, 0);

  // A step with fewer paths or of another dimension is refused and changes nothing.
  const int before = error_count();
  // Three paths against the six already stored. Times and locations must both stay as they are,
  // which the counts below and the raw dimensions at the end confirm.
  XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 3, 2.5, 3, step_locations(3, 3, 3), err);
  EXPECT_EQ(err, -1);
  EXPECT_TRUE(has_message("Error-Can't reduce the number of Geometric Paths"));
  // The array is long enough for 6 paths in 2 dimensions, so the refusal comes from the dimension
  // alone.
  XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 2, 2.5, 6, step_locations(6, 2, 3), err);
  EXPECT_EQ(err, -1);
  EXPECT_TRUE(has_message("Error-Can't get Geometric Paths data info"));
  XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 3, 2.5, 0, {}, err);
  EXPECT_EQ(err, -1);
  EXPECT_TRUE(has_message("Error-Trying to save a timestep with 0 Geometric Paths"));
  EXPECT_GT(error_count(), before);
  // Fewer locations than the step's paths hold: refused before anything is read.
  XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 3, 2.5, 6, step_locations(5, 3, 3), err);
  // Six paths in three dimensions need 18 values; the array has 5 x 3 = 15.
  EXPECT_EQ(err, xfstatus::general_failure);

  int n = 0;
  XF_GET_GEOM_PATH_COUNT(gid_, n, err);
  // The three counting calls report success as 1, while the calls that read values report 0.
  EXPECT_EQ(err, 1);
  EXPECT_EQ(n, 6);
  XF_GET_GEOM_PATH_TIME_COUNT(gid_, n, err);
  EXPECT_EQ(err, 1);
  // Two steps and not more: none of the four refused writes left a time behind.
  EXPECT_EQ(n, 2);
  XF_GET_GEOM_PATH_DIMENSION(gid_, n, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(n, 3);
  double nullBack = 0.0;
  XF_READ_GEOM_PATH_NULL_VALUE(gid_, nullBack, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(nullBack, null_value);
  std::vector<double> times(2);
  XF_READ_GEOM_PATH_TIMES(gid_, 2, times, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(times, (std::vector<double>{0.5, 1.5}));
  std::vector<double> three(3);
  XF_READ_GEOM_PATH_TIMES(gid_, 3, three, err);
  // Asking for more times than are stored is refused; the result is not cut to the two that exist.
  EXPECT_EQ(err, xfstatus::bad_dataset);

  // Paths 5 and 6 did not exist at the first step: they read as the null value.
  std::vector<double> at(6);
  // The arguments after the group are the step, the first path and the number of paths, with steps
  // and paths counted from 1. This call reads paths 5 and 6 at step 1, hence 2 x 3 values.
  XF_READ_GEOM_PATH_LOCATIONS_AT_TIME(gid_, 1, 5, 2, at, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(at, std::vector<double>(6, null_value));
  XF_READ_GEOM_PATH_LOCATIONS_AT_TIME(gid_, 2, 5, 2, at, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(at, (std::vector<double>{50.2, 51.2, 52.2, 60.2, 61.2, 62.2}));
  std::vector<double> track(6);
  // Here the arguments are the path, the first step and the number of steps: path 4 over steps 1
  // and 2.
  XF_READ_GEOM_PATH_LOCATIONS_OF_PATH(gid_, 4, 1, 2, track, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(track, (std::vector<double>{40.1, 41.1, 42.1, 40.2, 41.2, 42.2}));
  // Listed paths come step by step, in increasing order within a step.
  const std::vector<int> listed{6, 1};
  // Two paths, two steps and three coordinates make 12 values. Although path 6 is listed first,
  // path 1 leads within each step, and path 6 has null values at step 1 because it did not exist
  // yet.
  std::vector<double> some(12);
  XF_READ_GEOM_PATH_LOCATIONS_OF_PATHS(gid_, 2, listed, 1, 2, some, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(some, (std::vector<double>{10.1, 11.1, 12.1, null_value, null_value, null_value, 10.2, 11.2, 12.2, 60.2,
                                       61.2, 62.2}));

  // Selections outside the stored locations, and arrays too short for them.
  struct Bad {
    // Each case breaks one rule. Steps and paths count from 1, so 0 is outside, as is a range that
    // ends beyond the last one: 2 paths from path 6 would reach path 7. The last case is a valid
    // selection of 2 x 3 = 6 values with room for only 5.
    const char* what;
    int step, first, count;
    std::size_t capacity;
    int status;
  };
  const Bad bad[] = {
      {"step 3 of 2", 3, 1, 1, 3, xfstatus::wrong_count},
      {"paths 6..7 of 6", 2, 6, 2, 6, xfstatus::wrong_count},
      {"step 0", 0, 1, 1, 3, xfstatus::wrong_count},
      {"path 0", 1, 0, 1, 3, xfstatus::wrong_count},
      {"array of 5 for 6", 1, 1, 2, 5, xfstatus::general_failure},
  };
  for (const Bad& b : bad) {
    // The array is filled beforehand so that a refused read which still wrote something would be
    // noticed.
    std::vector<double> out(b.capacity, 1.0);
    XF_READ_GEOM_PATH_LOCATIONS_AT_TIME(gid_, b.step, b.first, b.count, out, err);
    EXPECT_EQ(err, b.status) << b.what;
    EXPECT_EQ(out, std::vector<double>(b.capacity, 1.0)) << b.what;
  }
  XF_READ_GEOM_PATH_LOCATIONS_OF_PATH(gid_, 7, 1, 1, track, err);
  EXPECT_EQ(err, xfstatus::wrong_count);
  // One value short of the 12 that the same selection needed above.
  std::vector<double> eleven(11);
  XF_READ_GEOM_PATH_LOCATIONS_OF_PATHS(gid_, 2, listed, 1, 2, eleven, err);
  EXPECT_EQ(err, xfstatus::general_failure);

  const hid_t raw = inspect();
  // Two steps of six paths: the refused writes did not extend the dataset.
  EXPECT_EQ(h5_dset_info(raw, "Tracks/Locations").dims, (std::vector<hsize_t>{2, 6, 3}));
  EXPECT_EQ(h5_read_doubles(raw, "Tracks/Times"), (std::vector<double>{0.5, 1.5}));
  EXPECT_EQ(h5_attr_info(raw, "Tracks", "GeompathMins").numbers,
            (std::vector<double>{null_value, null_value, null_value}));
  // The maxima come from path 6 at step 2 (10 x 6 + 0 + 0.2 = 60.2), while the null value of path
  // 2 has become the minimum of each coordinate.
  EXPECT_EQ(h5_attr_info(raw, "Tracks", "GeompathMaxs").numbers, (std::vector<double>{60.2, 61.2, 62.2}));
}

TEST_F(XmdfGeomPaths, TwoDimensionalPathsAndCompression) {
  make_group(5);
  XfStatus err = -1;
  for (int step = 1; step <= 3; ++step) {
    XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 2, step * 60.0, 2, step_locations(2, 2, step), err);
    EXPECT_EQ(err, 0) << step;
  }
  const hid_t raw = inspect();
  EXPECT_EQ(h5_dset_info(raw, "Tracks/Locations").dims, (std::vector<hsize_t>{3, 2, 2}));
  EXPECT_EQ(h5_dset_info(raw, "Tracks/Locations").chunk, (std::vector<hsize_t>{1, 20, 2}));
  // The compression level given for the group applies to the times as well as the locations. The
  // first parameter of the deflate filter is its level, here the 5 passed to make_group.
  for (const char* name : {"Tracks/Times", "Tracks/Locations"}) {
    const H5DsetInfo info = h5_dset_info(raw, name);
    ASSERT_EQ(info.filters.size(), 1u) << name;
    EXPECT_EQ(info.filters[0].id, H5Z_FILTER_DEFLATE);
    EXPECT_EQ(info.filters[0].values[0], 5u);
  }
  EXPECT_EQ(h5_attr_info(raw, "Tracks", "GeompathMins").numbers, (std::vector<double>{10.1, 11.1}));
  // The extremes run over all steps written so far: the minima stem from path 1 at step 1 (10.1),
  // the maxima from path 2 at step 3 (10 x 2 + 0.3 = 20.3).
  EXPECT_EQ(h5_attr_info(raw, "Tracks", "GeompathMaxs").numbers, (std::vector<double>{20.3, 21.3}));
}

// A read that fails part-way (a damaged chunk) leaves the caller's array as it
// was: no value of the chunks read before the damaged one reaches it.
TEST_F(XmdfGeomPaths, ReadFailingOnADamagedChunkLeavesTheValues) {
  // The compression is essential here: junk bytes make the deflate filter fail, whereas in an
  // uncompressed chunk they would simply be read as numbers.
  make_group(5);
  XfStatus err = -1;
  for (int step = 1; step <= 3; ++step) {
    XF_WRITE_GEOM_PATH_TIMESTEP(gid_, 2, step * 60.0, 2, step_locations(2, 2, step), err);
    ASSERT_EQ(err, 0) << step;
  }
  // Where the chunk of step 3 lies in the file (one chunk per step).
  const hid_t raw = inspect();
  haddr_t address = HADDR_UNDEF;
  hsize_t bytes = 0;
  {
    const hid_t dset = H5Dopen2(raw, "Tracks/Locations", H5P_DEFAULT);
    ASSERT_GE(dset, 0);
    // HDF5 counts the elements from 0, so step 3 has offset 2 along the first dimension.
    const hsize_t offset[3] = {2, 0, 0};
    unsigned mask = 0;
    ASSERT_GE(H5Dget_chunk_info_by_coord(dset, offset, &mask, &address, &bytes), 0);
    H5Dclose(dset);
  }
  // The raw handle has to be released before the file is changed behind HDF5's back; an open file
  // could still serve the old content from its cache.
  raw_.reset();
  ASSERT_NE(address, HADDR_UNDEF);
  ASSERT_GT(bytes, 0u);
  {
    std::FILE* f = std::fopen(path("p.h5").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, static_cast<long>(address), SEEK_SET), 0);
    // The junk has exactly the stored size of the chunk, so its neighbours and the file's own
    // structures stay intact and only step 3 becomes unreadable.
    const std::vector<unsigned char> junk(static_cast<std::size_t>(bytes), 0xA5);
    EXPECT_EQ(std::fwrite(junk.data(), 1, junk.size(), f), junk.size());
    std::fclose(f);
  }
  // The file and the group go back into fid_ and gid_, so that TearDown closes them like those of
  // any other test.
  ASSERT_GT(xfOpenFile(path("p.h5"), fid_, true), 0);
  ASSERT_GT(xfOpenGroup(fid_, "Tracks", gid_), 0);
  // Three steps of two coordinates fill the 6 places. None of the stored locations is 7.5, so a
  // value copied from step 1 or 2 before the failure would show.
  std::vector<double> out(6, 7.5);
  XF_READ_GEOM_PATH_LOCATIONS_OF_PATH(gid_, 1, 1, 3, out, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(out, std::vector<double>(6, 7.5));
  const std::vector<int> paths = {1, 2};
  std::vector<double> both(12, 7.5);
  XF_READ_GEOM_PATH_LOCATIONS_OF_PATHS(gid_, 2, paths, 1, 3, both, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(both, std::vector<double>(12, 7.5));
  // The undamaged steps still read.
  XF_READ_GEOM_PATH_LOCATIONS_OF_PATH(gid_, 1, 1, 2, out, err);
  // Stopping at step 2 avoids the damaged chunk. The two coordinates of each step lie together, so
  // out[0] and out[2] are the first coordinate at steps 1 and 2.
  EXPECT_GE(err, 0);
  EXPECT_EQ(out[0], 10.1);
  EXPECT_EQ(out[2], 10.2);
}

TEST_F(XmdfGeomPaths, CompressionOutsideItsRangeIsRefusedAtCreate) {
  hid_t gid = -1;
  XfStatus err = -1;
  XF_CREATE_GEOM_PATH_GROUP(fid_, "Tracks", "a6f3", 12, gid, null_value, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  // The refusal must leave no group behind, not even an empty one.
  EXPECT_FALSE(h5_exists(fid_, "Tracks"));
  EXPECT_TRUE(has_message("Error: compression level 12 is outside -1 to 9"));
}

TEST_F(XmdfGeomPaths, FailuresReportAndLeaveNothingOpen) {
  // A group of that path and kind exists with its "Guid": a second creation fails.
  make_group();
  hid_t again = -1;
  XfStatus err = -1;
  XF_CREATE_GEOM_PATH_GROUP(fid_, "Tracks", "b", -1, again, 0.0, err);
  EXPECT_LT(err, 0);
  // As with a failed file creation, the identifier receives the negative status.
  EXPECT_EQ(again, err);
  EXPECT_TRUE(has_message("Failure writing GUID for Geometric Path Group"));

  // Readers of a group without locations.
  hid_t empty = -1;
  // A generic group has neither locations nor path attributes, so it shows how the readers and the
  // writer behave when these are absent.
  ASSERT_GT(xfCreateGenericGroup(fid_, "Empty", empty), 0);
  std::vector<double> out(3);
  XF_READ_GEOM_PATH_LOCATIONS_AT_TIME(empty, 1, 1, 1, out, err);
  EXPECT_EQ(err, -1);
  EXPECT_TRUE(has_message("Error-Unable to get particle dimensionality"));
  int n = 0;
  XF_GET_GEOM_PATH_COUNT(empty, n, err);
  EXPECT_LT(err, 0);
  // A group without a null value cannot take its first step, and is left without times.
  const int one = 1;
  // The compression is stored by hand so that the null value is what the write below finds
  // missing.
  ASSERT_EQ(xfpWriteAttributeInt(empty, "GeompathCompression", 1, std::span(&one, 1)), 0);
  XF_WRITE_GEOM_PATH_TIMESTEP(empty, 3, 0.0, 1, step_locations(1, 3, 1), err);
  EXPECT_LT(err, 0);
  EXPECT_TRUE(has_message("Error-Unable to read Geometric Path NullValue"));
  // The failed first step must not leave a "Times" dataset, which would make the group look as if
  // it held a step.
  XF_GET_GEOM_PATH_TIME_COUNT(empty, n, err);
  EXPECT_LT(err, 0);
  EXPECT_GE(xfCloseGroup(empty), 0);
  // The one object besides the file is the group in gid_; the failed second creation and the
  // failed write must not have left a handle open.
  EXPECT_OPEN_IDS([&] {
    H5OpenIds ids = with_file();
    ids.file_objects += 1;
    return ids;
  }());
}

TEST_F(XmdfGeomPaths, GroupsAreListedByKind) {
  make_group();
  hid_t folder = -1, inner = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "Runs", folder), 0);
  XfStatus err = -1;
  // This group lies one level down, so the listing has to descend into folders to find it. The
  // folder "Runs" is of another kind and is not counted.
  XF_CREATE_GEOM_PATH_GROUP(folder, "Drifters", "c", -1, inner, 0.0, err);
  ASSERT_EQ(err, 0);
  EXPECT_GE(xfCloseGroup(inner), 0);
  EXPECT_GE(xfCloseGroup(folder), 0);
  int count = 0, length = 0;
  XF_COUNT_GEOM_PATH_GROUPS(fid_, count, length, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(length, 14);  // "Runs/Drifters" and its NUL
  std::vector<std::string> paths;
  XF_GET_GEOM_PATH_GROUP_PATHS(fid_, count, length, paths, err);
  EXPECT_EQ(err, 1);
  // The paths come in order of name, not of creation: "Tracks" was made first and is listed last.
  EXPECT_EQ(paths, (std::vector<std::string>{"Runs/Drifters", "Tracks"}));
}

}  // namespace
}  // namespace hov::test
