// Dataset groups: creation over an existing group, attributes, location codes,
// units, the search for dataset groups, the reference time, and sparse groups
// built with plain HDF5 calls.
#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfDatasets = XmdfFileTest;

// A 2-D integer dataset written with plain HDF5 calls.
void write_ints_2d(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols, const std::vector<int>& values) {
  // The extents are row-major: values lists row 0 first, then row 1. With H5S_ALL for both memory
  // and file, HDF5 takes rows * cols ints from the buffer, so values must hold at least that many.
  const hsize_t dims[2] = {rows, cols};
  const hid_t space = H5Screate_simple(2, dims, nullptr);
  const hid_t dset = H5Dcreate2(loc, name.c_str(), H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(H5Dwrite(dset, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
  H5Dclose(dset);
  H5Sclose(space);
}

TEST_F(XmdfDatasets, CreatingOverAnExistingGroupLeavesANewEmptyOne) {
  hid_t folder = -1, did = -1;
  // The folder is made first and stays open through the loop. It must survive the replacement of
  // its member "Eta", which the raw check for "Datasets" confirms at the end.
  ASSERT_GT(xfCreateGenericGroup(fid_, "Datasets", folder), 0);
  // At a path of two components and at a path of one component below the file.
  for (const auto& [parent, path] :
       {std::pair{fid_, std::string("Datasets/Eta")}, std::pair{fid_, std::string("Top")}}) {
    SCOPED_TRACE(path);
    XfStatus err = -1;
    XF_CREATE_SCALAR_DATASET(parent, path, "m", "Hours", -1, did, err);
    ASSERT_GT(err, 0);
    // One step of three values and a reference time give the scalar group members and an
    // attribute. The second creation then has real content to discard, rather than replacing a
    // group that was empty anyway.
    const std::vector<float> v(3, 1.0f);
    ASSERT_EQ(xfWriteScalarTimestep(did, 1.0, 3, v), 0);
    ASSERT_EQ(xfWriteReftime(did, 2455197.5), 0);
    EXPECT_GE(xfCloseGroup(did), 0);

    // The kind, units and compression all differ from the first creation, so the raw checks below
    // can tell a new group from one that was reused. They look the group up without the blanks,
    // which also proves the trimming.
    XF_CREATE_VECTOR_DATASET(parent, path + "   ", "m/s", "Hours", 2, did, err);  // trailing blanks trimmed
    ASSERT_GT(err, 0);
    EXPECT_EQ(err, did);
    int ntimes = -1;
    XF_GET_DATASET_NUM_TIMES(did, ntimes, err);
    // A new group has no times yet, and asking for their number reports bad_dataset, not a count
    // of zero.
    EXPECT_EQ(err, xfstatus::bad_dataset);
    // Starts as true so that the check fails if the call leaves the flag alone. Absence is an
    // answer here, not an error: the status is 1 and the flag becomes false.
    bool exists = true;
    XF_DATASET_REFTIME_EXISTS(did, exists, err);
    EXPECT_EQ(err, 1);
    EXPECT_FALSE(exists);
    EXPECT_GE(xfCloseGroup(did), 0);
  }
  EXPECT_GE(xfCloseGroup(folder), 0);
  // A group of another kind at the path is replaced too.
  hid_t generic = -1;
  // Creating the two-part path also makes "Other". Replacing "Other" with a dataset group then
  // takes its member "Deep" away with it.
  ASSERT_GT(xfCreateGenericGroup(fid_, "Other/Deep", generic), 0);
  EXPECT_GE(xfCloseGroup(generic), 0);
  ASSERT_GT(xfCreateScalarDataset(fid_, "Other", "m", "Hours", -1, did), 0);
  EXPECT_GE(xfCloseGroup(did), 0);

  const hid_t raw = reopen_raw();
  for (const char* path : {"Datasets/Eta", "Top"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(h5_attr_info(raw, path, "Grouptype").text, "DATASET VECTOR");
    EXPECT_EQ(h5_attr_info(raw, path, "DatasetUnits").text, "m/s");
    EXPECT_EQ(h5_attr_info(raw, path, "DatasetCompression").numbers, std::vector<double>{2});
    H5G_info_t info{};
    const hid_t g = H5Gopen2(raw, path, H5P_DEFAULT);
    ASSERT_GE(H5Gget_info(g, &info), 0);
    H5Gclose(g);
    EXPECT_EQ(info.nlinks, 0u);  // no Times, Values, Mins, Maxs
    EXPECT_FALSE(h5_attr_exists(raw, path, "Reftime"));
    EXPECT_FALSE(h5_attr_exists(raw, path, "Data Type"));
  }
  EXPECT_TRUE(h5_exists(raw, "Datasets"));
  EXPECT_FALSE(h5_exists(raw, "Other/Deep"));
  EXPECT_EQ(h5_attr_info(raw, "Other", "Grouptype").text, "DATASET SCALAR");
}

TEST_F(XmdfDatasets, LocationsLocalCoordinatesAndUnits) {
  hid_t did = -1;
  XfStatus err = -1;
  XF_CREATE_VECTOR_DATASET(fid_, "V", "m/s", "Hours", -1, did, err);
  ASSERT_GT(err, 0);
  // Starts as true because the call must clear the flag even though it returns a failure for the
  // missing attribute.
  bool local = true;
  XF_GET_LOCAL_COORDS(did, local, err);
  EXPECT_LT(err, 0);  // absent
  EXPECT_FALSE(local);
  // The 3-D call stores all three codes, and the 2-D call then replaces only the first two.
  // Reading back gives 4 and 5 from the second call and 3 left from the first.
  XF_VECTOR_3D_DATA_LOCS(did, 1, 2, 3, err);
  EXPECT_GE(err, 0);
  XF_VECTOR_2D_DATA_LOCS(did, 4, 5, err);  // overwritten
  EXPECT_GE(err, 0);
  XF_SET_LOCAL_COORDS(did, err);
  EXPECT_GE(err, 0);
  int i = 0, j = 0, k = 0;
  XF_GET_VECTOR_3D_DATA_LOCS(did, i, j, k, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ((std::array{i, j, k}), (std::array{4, 5, 3}));
  XF_GET_LOCAL_COORDS(did, local, err);
  EXPECT_GE(err, 0);
  EXPECT_TRUE(local);
  std::string units;
  EXPECT_GE(xfGetDatasetUnits(did, units), 0);
  EXPECT_EQ(units, "m/s");
  EXPECT_GE(xfCloseGroup(did), 0);

  // Time units of 25 characters are read; of 26 refused. Units up to 100.
  const std::string t25(25, 'h'), t26(26, 'h'), u100(100, 'u'), u101(101, 'u');
  // The second round creates "S" over the group of the first, relying on creation replacing what
  // is there. Creation accepts the overlong strings as well; the limits of 25 and 100 characters
  // apply only on reading.
  for (const auto& [time, unit, timeOk, unitOk] :
       {std::tuple{t25, u100, true, true}, std::tuple{t26, u101, false, false}}) {
    ASSERT_GT(xfCreateScalarDataset(fid_, "S", unit, time, -1, did), 0);
    // A marker text shows that a refused read leaves the caller's string as it was, with neither a
    // cut-off value nor an empty one.
    std::string read = "unchanged";
    EXPECT_EQ(xfGetDatasetTimeUnits(did, read) >= 0, timeOk);
    EXPECT_EQ(read, timeOk ? time : "unchanged");
    read = "unchanged";
    EXPECT_EQ(xfGetDatasetUnits(did, read) >= 0, unitOk);
    EXPECT_EQ(read, unitOk ? unit : "unchanged");
    int location = -1;
    XF_SCALAR_DATA_LOCATION(did, 7, err);
    EXPECT_GE(err, 0);
    XF_GET_SCALAR_DATA_LOCATION(did, location, err);
    EXPECT_EQ(location, 7);
    EXPECT_GE(xfCloseGroup(did), 0);
  }
}

TEST_F(XmdfDatasets, DatasetGroupsAreFoundByKind) {
  hid_t id = -1;
  const struct {
    const char* path;
    bool vector;
  } groups[] = {{"Flow/Eta", false}, {"Flow/Vel", true}, {"Flow/Sub/Depth", false}, {"Waves/Height", false}};
  // Groups of both kinds share the folder "Flow", and one scalar group lies a level deeper, so the
  // search must go down through plain folders and sort by kind.
  for (const auto& g : groups) {
    ASSERT_GT(g.vector ? xfCreateVectorDataset(fid_, g.path, "m", "Hours", -1, id)
                       : xfCreateScalarDataset(fid_, g.path, "m", "Hours", -1, id),
              0);
    EXPECT_GE(xfCloseGroup(id), 0);
  }
  int count = 0, length = 0;
  XfStatus err = -1;
  XF_COUNT_SCALAR_DATASET_GROUPS(fid_, count, length, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(count, 3);
  // The length covers the longest path found: 14 characters plus the terminator makes 15, against
  // 13 for "Waves/Height".
  EXPECT_EQ(length, 15);  // "Flow/Sub/Depth" and its NUL
  std::vector<std::string> paths;
  XF_GET_SCALAR_DATASET_GROUP_PATHS(fid_, count, length, paths, err);
  EXPECT_EQ(err, 1);
  // Sorting keeps the check independent of the order in which the search returns the paths.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"Flow/Eta", "Flow/Sub/Depth", "Waves/Height"}));
  // The count passed in must match the number of groups found: 2 against 3 is refused.
  EXPECT_EQ(xfGetScalarDatasetGroupPaths(fid_, 2, length, paths), xfstatus::general_failure);
  XF_COUNT_VECTOR_DATASET_GROUPS(fid_, count, length, err);
  EXPECT_EQ(count, 1);
  XF_GET_VECTOR_DATASET_GROUP_PATHS(fid_, count, length, paths, err);
  EXPECT_EQ(paths, std::vector<std::string>{"Flow/Vel"});

  // The member named literally "DATASET SCALAR".
  hid_t named = -1;
  // This is a generic group, so the call below can find it only by its member name, not by its
  // kind. The holder has no vector counterpart, and that call fails.
  ASSERT_GT(xfCreateGenericGroup(fid_, "Holder/DATASET SCALAR", named), 0);
  EXPECT_GE(xfCloseGroup(named), 0);
  hid_t holder = -1;
  ASSERT_GT(xfOpenGroup(fid_, "Holder", holder), 0);
  XF_OPEN_SCALAR_DATASETS_GROUP(holder, err);
  EXPECT_GT(err, 0);
  // On success the status is itself the id of the opened group, so it has to be closed like any
  // other handle.
  EXPECT_GE(xfCloseGroup(static_cast<hid_t>(err)), 0);
  EXPECT_LT(xfOpenVectorDatasetsGroup(holder), 0);
  EXPECT_GE(xfCloseGroup(holder), 0);
}

TEST_F(XmdfDatasets, ReftimeIsWrittenOnceAndKept) {
  hid_t did = -1;
  ASSERT_GT(xfCreateScalarDataset(fid_, "S", "m", "Hours", -1, did), 0);
  XfStatus err = 0;
  double reftime = -1.0;
  XF_READ_REFTIME(did, reftime, err);
  EXPECT_LT(err, 0);
  // A failed read leaves the output alone, so -1 is still there.
  EXPECT_EQ(reftime, -1.0);
  double julian = 0.0;
  // Julian days begin at noon, so noon on 1 January 2000 is the whole number 2451545. A double
  // holds it exactly, which allows the plain equality checks below.
  XF_CALENDAR_TO_JULIAN(1, 2000, 1, 1, 12, 0, 0, julian, err);
  EXPECT_EQ(err, 1);
  XF_WRITE_REFTIME(did, julian, err);
  EXPECT_GE(err, 0);
  // Both ways of setting the time refuse a second value, and the first one must still be read back
  // afterwards.
  XF_WRITE_REFTIME(did, 2400000.5, err);
  EXPECT_LT(err, 0);
  XF_SET_DATASET_REFTIME(did, 2400000.5, err);
  EXPECT_LT(err, 0);
  bool exists = false;
  XF_DATASET_REFTIME_EXISTS(did, exists, err);
  EXPECT_TRUE(exists);
  XF_GET_DATASET_REFTIME(did, reftime, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(reftime, 2451545.0);
  EXPECT_GE(xfCloseGroup(did), 0);

  const hid_t raw = reopen_raw();
  const H5AttrInfo info = h5_attr_info(raw, "S", "Reftime");
  EXPECT_EQ(info.type_class, H5T_FLOAT);
  EXPECT_EQ(info.type_size, 8u);
  EXPECT_EQ(info.numbers, std::vector<double>{2451545.0});
}

// A sparse scalar and vector group as other producers write them: "Values"
// with "Indices" naming the location of each column (-1: none).
class XmdfSparse : public XmdfTest {
 protected:
  void SetUp() override {
    XmdfTest::SetUp();
    // The library makes the file and lets go of it before the plain HDF5 calls open it for
    // writing.
    hid_t fid = create("s.h5");
    close(fid);
    RawH5File raw(path("s.h5"), RawH5File::read_write);
    h5_make_group(raw.id(), "S", "DATASET SCALAR");
    h5_write_doubles(raw.id(), "S/Times", {2}, {0.0, 1.0});
    h5_write_doubles(raw.id(), "S/Values", {2, 5}, {10, 11, 12, 13, 14, 20, 21, 22, 23, 24});
    // Locations count from 1. Row 0 puts 10 at location 7, 12 at 2, 13 at 12 and 14 at 4, while 11
    // belongs nowhere. Row 1 names other locations, so each step needs its own row of indices.
    write_ints_2d(raw.id(), "S/Indices", 2, 5, {7, -1, 2, 12, 4, 1, 3, -1, 2, 5});
    h5_make_group(raw.id(), "V", "DATASET VECTOR");
    h5_write_doubles(raw.id(), "V/Times", {1}, {0.0});
    // One step, three columns, two components each: (1, 2) goes to location 3, (3, 4) is dropped
    // and (5, 6) goes to location 1.
    h5_write_doubles(raw.id(), "V/Values", {1, 3, 2}, {1, 2, 3, 4, 5, 6});
    write_ints_2d(raw.id(), "V/Indices", 1, 3, {3, -1, 1});
    // "Indices" narrower than "Values": the second piece cannot be read.
    h5_make_group(raw.id(), "Short", "DATASET SCALAR");
    h5_write_doubles(raw.id(), "Short/Values", {1, 4}, {1, 2, 3, 4});
    write_ints_2d(raw.id(), "Short/Indices", 1, 2, {1, 2});
  }
  void TearDown() override {
    // The limit outlives a single test, and the test below leaves it at 1. Restoring 2000000 keeps
    // later tests from inheriting that.
    xfSetMaxReadValues(2000000);
    XmdfTest::TearDown();
  }
};

TEST_F(XmdfSparse, ReadInOnePieceAndInSmallPieces) {
  hid_t fid = -1;
  ASSERT_GT(xfOpenFile(path("s.h5"), fid, true), 0);
  hid_t s = -1, v = -1, shortGroup = -1;
  ASSERT_GT(xfOpenGroup(fid, "S", s), 0);
  ASSERT_GT(xfOpenGroup(fid, "V", v), 0);
  ASSERT_GT(xfOpenGroup(fid, "Short", shortGroup), 0);
  EXPECT_EQ(xfGetMaxReadValues(), 2000000);
  // The same reads run under limits above, equal to and below the five columns of a scalar row.
  // The results must not depend on the limit.
  for (const std::int64_t most : {2000000, 5, 2, 1}) {
    SCOPED_TRACE(most);
    xfSetMaxReadValues(most);
    int nvalues = 0;
    XfStatus err = -1;
    XF_GET_DATASET_NUM_VALUES(s, nvalues, err);
    EXPECT_GE(err, 0);
    EXPECT_EQ(nvalues, 4);  // row 0 names 7, 2, 12 and 4
    // Step 1 into 10 locations: location 12 lies beyond them; unnamed ones keep their values.
    std::vector<float> values(10, -5.0f);
    XF_READ_SCALAR_VALUES_TIMESTEP(s, 1, 10, values, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(values, (std::vector<float>{-5, 12, -5, 14, -5, -5, 10, -5, -5, -5}));
    // Step 2 over the values of step 1.
    XF_READ_SCALAR_VALUES_TIMESTEP(s, 2, 10, values, err);
    EXPECT_EQ(err, 0);
    // Step 2 stores 20, 21, 23 and 24 at locations 1, 3, 2 and 5. Locations 4 and 7 are not named
    // in its row, so 14 and 10 stay from step 1.
    EXPECT_EQ(values, (std::vector<float>{20, 23, 21, 14, 24, -5, 10, -5, -5, -5}));
    std::vector<float> vec(6, 0.0f);
    XF_READ_VECTOR_VALUES_TIMESTEP(v, 1, 3, 2, vec, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(vec, (std::vector<float>{5, 6, 0, 0, 1, 2}));
    // One location over steps: its column in the first step's row.
    std::vector<float> series(2);
    XF_READ_SCALAR_VALUES_AT_INDEX(s, 4, 1, 2, series, err);
    EXPECT_GE(err, 0);
    // Location 4 is column 4 in row 0, and that column is followed through both steps, giving 14
    // and 24. The indices of row 1 are not consulted, although they assign the column to location
    // 5.
    EXPECT_EQ(series, (std::vector<float>{14, 24}));
    XF_READ_SCALAR_VALUES_AT_INDEX(s, 5, 1, 2, series, err);
    EXPECT_EQ(err, xfstatus::wrong_count);  // not stored in row 0
    std::vector<float> pair(2);
    // Location 1, one step from step 1, two components: column 2 of row 0 holds the pair (5, 6).
    XF_READ_VECTOR_VALUES_AT_INDEX(v, 1, 1, 1, 2, pair, err);
    EXPECT_GE(err, 0);
    EXPECT_EQ(pair, (std::vector<float>{5, 6}));
    // A read that fails (in small pieces: after its first pieces) leaves the
    // caller's values as they were.
    std::vector<float> untouched(4, 9.0f);
    XF_READ_SCALAR_VALUES_TIMESTEP(shortGroup, 1, 4, untouched, err);
    EXPECT_EQ(err, xfstatus::wrong_count);
    EXPECT_EQ(untouched, std::vector<float>(4, 9.0f));
  }
  xfSetMaxReadValues(0);  // taken as 1: a sparse read still ends
  EXPECT_EQ(xfGetMaxReadValues(), 1);
  EXPECT_GE(xfCloseGroup(s), 0);
  EXPECT_GE(xfCloseGroup(v), 0);
  EXPECT_GE(xfCloseGroup(shortGroup), 0);
  close(fid);
}

}  // namespace
}  // namespace hov::test
