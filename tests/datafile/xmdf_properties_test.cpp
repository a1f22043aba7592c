// Property groups and property datasets: storage rule, round trips, exact reads.
#include "datafile/xmdf_fixture.h"
#include "platform/arrays.h"

namespace hov::test {
namespace {

using XmdfProperties = XmdfFileTest;

// Each case is written through the property calls, then inspected through the raw HDF5 helpers, so
// a mistake shared by writer and reader cannot cancel out. The dataset name joins count and
// compression because two cases both have n = 60.
TEST_F(XmdfProperties, StorageFollowsCountAndCompression) {
  struct Case {
    int n;
    int compression;
    bool chunked;
    // Expected chunk length, 0 where the layout is contiguous and it goes unchecked. For n = 60,
    // 60/100 gives 0 and is raised to 10; 2500 gives 25; 250000 gives 2500 and is cut to 1000.
    // With n = 49 the requested compression is ignored.
    hsize_t chunk;
  };
  // Chunk n/100 held in [10, 1000]; short properties (n < 50) never compressed.
  const Case cases[] = {
      {1, -1, false, 0},   {49, 1, false, 0},      {60, 1, true, 10},   {100, 1, true, 10},
      {2500, 1, true, 25}, {250000, 1, true, 1000}, {5000, -1, false, 0}, {60, 4, true, 10},
  };
  for (const Case& c : cases) {
    std::vector<float> v(static_cast<std::size_t>(c.n));
    // Multiples of one half up to 124999.5 are exact in a float, so the last value can later be
    // compared without a tolerance.
    for (int i = 0; i < c.n; ++i) v[i] = 0.5f * i;
    // Starts as a failure, so a macro that never sets the status cannot pass.
    XfStatus err = -1;
    XF_WRITE_PROPERTY_FLOAT(fid_, "f" + std::to_string(c.n) + "_" + std::to_string(c.compression), c.n, v,
                            c.compression, err);
    EXPECT_EQ(err, 0) << c.n;
  }
  // A compression of 0 asks for a filter on a contiguous dataset: refused.
  std::vector<float> v(60, 1.0f);
  EXPECT_LT(xfWritePropertyFloat(fid_, "zero", 60, v, 0), 0);
  // Checked after the refused write as well, so an id left open on the failure path would count.
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  for (const Case& c : cases) {
    const std::string name = "f" + std::to_string(c.n) + "_" + std::to_string(c.compression);
    SCOPED_TRACE(name);
    const H5DsetInfo info = h5_dset_info(raw, name);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.type_class, H5T_FLOAT);
    EXPECT_EQ(info.type_size, 4u);
    EXPECT_EQ(info.dims, std::vector<hsize_t>{static_cast<hsize_t>(c.n)});
    // Equal maximum and current extents mean the dataset has a fixed size and cannot be extended.
    EXPECT_EQ(info.maxdims, info.dims);
    EXPECT_EQ(info.layout, c.chunked ? H5D_CHUNKED : H5D_CONTIGUOUS);
    if (c.chunked) {
      EXPECT_EQ(info.chunk, std::vector<hsize_t>{c.chunk});
      // Must stop the test on a mismatch, since the next lines index the first filter.
      ASSERT_EQ(info.filters.size(), 1u);
      EXPECT_EQ(info.filters[0].id, H5Z_FILTER_DEFLATE);
      // The first deflate parameter is the level; the cases with levels 1 and 4 show that it is
      // passed on, not fixed.
      EXPECT_EQ(info.filters[0].values[0], static_cast<unsigned>(c.compression));
    } else {
      EXPECT_TRUE(info.filters.empty());
    }
    const std::vector<double> back = h5_read_doubles(raw, name);
    ASSERT_EQ(back.size(), static_cast<std::size_t>(c.n));
    EXPECT_EQ(back.back(), 0.5 * (c.n - 1));
  }
  // The refused write must fail before it creates anything under the name.
  EXPECT_FALSE(h5_exists(raw, "zero"));
}

TEST_F(XmdfProperties, NumericAndStringPropertiesRoundTrip) {
  hid_t pid = -1;
  XfStatus err = -1;
  XF_CREATE_PROPERTY_GROUP(fid_, pid, err);
  // Calls that create or open a group report success as a positive status, while the writes below
  // report 0.
  ASSERT_GT(err, 0);
  // The values sit where a wrong stored type would show: the largest int, an unsigned above the
  // int range and, further down, a double far too large for a float.
  const std::vector<int> ints{-3, 0, 2147483647};
  const std::vector<unsigned> uints{0u, 4000000000u};
  const std::vector<float> floats{-999.0f, 1.25f, 3.0e-7f};
  const std::vector<double> doubles{2455197.5, -1.0e300};
  XF_WRITE_PROPERTY_INT(pid, "ints", 3, ints, -1, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_PROPERTY_UINT(pid, "uints", 2, uints, -1, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_PROPERTY_FLOAT(pid, "floats", 3, floats, -1, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_PROPERTY_DOUBLE(pid, "doubles", 2, doubles, -1, err);
  EXPECT_EQ(err, 0);
  // Trailing blanks are dropped from both name and value: the property is found below as "title"
  // and reads back as "hello".
  XF_WRITE_PROPERTY_STRING(pid, "title   ", "hello   ", err);
  EXPECT_EQ(err, 0);
  // Room for 4 characters cuts "Channel" to "Chan". The stored width reported later is 5, one more
  // than the characters kept.
  EXPECT_EQ(xfWritePropertyString(pid, "names", 3, 4, {"Bay", "Channel", ""}), 0);
  XF_WRITE_PROPERTY_INT(pid, "ints", 3, ints, -1, err);  // exists already
  EXPECT_LT(err, 0);

  const struct {
    const char* name;
    int type;
    int n;
  } expected[] = {{"ints", 1, 3}, {"floats", 2, 3}, {"doubles", 3, 2}, {"title", 4, 1}, {"uints", 5, 2}};
  for (const auto& e : expected) {
    int type = 0, n = 0;
    XF_GET_PROPERTY_TYPE(pid, e.name, type, err);
    // The queries report 1 on success, not the 0 of reads and writes.
    EXPECT_EQ(err, 1);
    EXPECT_EQ(type, e.type) << e.name;
    XF_GET_PROPERTY_NUMBER(pid, e.name, n, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(n, e.n) << e.name;
  }

  std::vector<int> i(3);
  XF_READ_PROPERTY_INT(pid, "ints", 3, i, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(i, ints);
  std::vector<unsigned> u(2);
  EXPECT_EQ(xfReadPropertyUInt(pid, "uints", 2, u), 0);
  EXPECT_EQ(u, uints);
  Array1<float> f(3);  // the model's arrays pass as they are
  XF_READ_PROPERTY_FLOAT(pid, "floats", 3, f, err);
  EXPECT_EQ(err, 0);
  // This array counts from 1, so f(1) and f(3) are the first and last of the three values.
  EXPECT_EQ(f(1), -999.0f);
  EXPECT_EQ(f(3), 3.0e-7f);
  std::vector<double> d(2);
  XF_READ_PROPERTY_DOUBLE(pid, "doubles", 2, d, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(d, doubles);
  // Float and double convert into each other.
  d.assign(3, 0.0);
  XF_READ_PROPERTY_DOUBLE(pid, "floats", 3, d, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(d[1], 1.25);

  int count = 0, width = 0;
  XF_GET_PROPERTY_STRING_LENGTH(pid, "title", count, width, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(count, 1);
  // Five characters of "hello" plus one.
  EXPECT_EQ(width, 6);
  std::vector<std::string> texts{"untouched"};
  // A width of 5 is below the stored 6, so the read is refused and the caller's strings stay as
  // they were.
  XF_READ_PROPERTY_STRING(pid, "title", 1, 5, texts, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  EXPECT_EQ(texts, std::vector<std::string>{"untouched"});
  XF_READ_PROPERTY_STRING(pid, "title", 1, 6, texts, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(texts, std::vector<std::string>{"hello"});
  // This variant finds count and width itself and resizes the vector, which arrives holding one
  // string and leaves with three.
  EXPECT_EQ(xfAllocateReadPropertyString(pid, "names", count, width, texts), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(texts, (std::vector<std::string>{"Bay", "Chan", ""}));
  EXPECT_EQ(xfGetPropertyStringLength(pid, "ints", count, width), xfstatus::wrong_class);
  EXPECT_EQ(xfReadPropertyString(pid, "ints", 3, 10, texts), xfstatus::wrong_class);
  EXPECT_GE(xfCloseGroup(pid), 0);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  EXPECT_EQ(h5_attr_info(raw, "PROPERTIES", "Grouptype").text, "PROPERTIES");
  EXPECT_EQ(h5_read_ints(raw, "PROPERTIES/ints"), ints);
  EXPECT_EQ(h5_read_doubles(raw, "PROPERTIES/doubles"), doubles);
  const H5DsetInfo di = h5_dset_info(raw, "PROPERTIES/doubles");
  EXPECT_EQ(di.type_size, 8u);
  EXPECT_EQ(di.order, H5T_ORDER_LE);
  const H5DsetInfo ui = h5_dset_info(raw, "PROPERTIES/uints");
  EXPECT_EQ(ui.type_class, H5T_INTEGER);
  const H5DsetInfo ti = h5_dset_info(raw, "PROPERTIES/title");
  EXPECT_EQ(ti.type_size, 6u);
  EXPECT_EQ(ti.dims, std::vector<hsize_t>{1});
  // Strings do not follow the numeric rule: even a single one is chunked, where a short numeric
  // property is contiguous.
  EXPECT_EQ(ti.layout, H5D_CHUNKED);
  EXPECT_EQ(h5_read_strings(raw, "PROPERTIES/title"), std::vector<std::string>{"hello"});
  EXPECT_EQ(h5_read_strings(raw, "PROPERTIES/names"), (std::vector<std::string>{"Bay", "Chan", ""}));
}

TEST_F(XmdfProperties, NullValueIsReadOnlyWithItsExactCountAndClass) {
  hid_t gid = -1, pid = -1, again = -1;
  XfStatus err = -1;
  const hid_t sid = xfpCreateGroupPath(fid_, "Depth", "DATASET SCALAR");
  ASSERT_GT(sid, 0);
  EXPECT_GE(xfCloseGroup(sid), 0);
  XF_OPEN_GROUP(fid_, "Depth", gid, err);
  ASSERT_GT(err, 0);
  XF_CREATE_PROPERTY_GROUP(gid, pid, err);
  ASSERT_GT(err, 0);
  // Creating an existing property group succeeds and yields a second id for the same path, which
  // has to be closed separately.
  XF_CREATE_PROPERTY_GROUP(gid, again, err);  // the same subgroup again
  ASSERT_GT(err, 0);
  std::string p1, p2;
  EXPECT_EQ(xfGetGroupPath(pid, p1), 0);
  EXPECT_EQ(xfGetGroupPath(again, p2), 0);
  EXPECT_EQ(p1, "Depth/PROPERTIES");
  EXPECT_EQ(p2, p1);
  EXPECT_GE(xfCloseGroup(again), 0);

  const float nullvalue = -999.0f;
  XF_WRITE_PROPERTY_FLOAT(pid, "nullvalue", 1, std::span(&nullvalue, 1), -1, err);
  EXPECT_EQ(err, 0);
  bool exists = false;
  XF_DOES_PROPERTY_WITH_NAME_EXIST(pid, "nullvalue  ", exists, err);
  EXPECT_TRUE(exists);
  // A missing name is no error: the status is 1 either way and only the flag tells the answer.
  EXPECT_EQ(err, 1);
  XF_DOES_PROPERTY_WITH_NAME_EXIST(pid, "other", exists, err);
  EXPECT_FALSE(exists);
  EXPECT_EQ(err, 1);

  // A marker value no count could have, to show that a failed query leaves the output alone.
  int n = -5;
  XF_GET_PROPERTY_NUMBER(pid, "nullvalue", n, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(n, 1);
  n = -5;
  XF_GET_PROPERTY_NUMBER(pid, "other", n, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(n, -5);

  float two[2] = {1.0f, 2.0f};
  // The array has room for 2 but the property holds 1; the count must match exactly, and nothing
  // is written to the array on refusal.
  XF_READ_PROPERTY_FLOAT(pid, "nullvalue", 2, two, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  EXPECT_EQ(two[0], 1.0f);
  int i = 0;
  // Float and double convert into each other, but a float property is not converted to int.
  XF_READ_PROPERTY_INT(pid, "nullvalue", 1, std::span(&i, 1), err);
  EXPECT_EQ(err, xfstatus::wrong_class);
  // Only the count has to match; the array itself may be longer.
  XF_READ_PROPERTY_FLOAT(pid, "nullvalue", 1, two, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(two[0], -999.0f);
  // A count larger than the caller's array is refused before anything is read.
  EXPECT_EQ(xfReadPropertyFloat(pid, "nullvalue", 3, two), xfstatus::general_failure);
  EXPECT_EQ(xfWritePropertyFloat(pid, "big", 3, two, -1), xfstatus::general_failure);

  hid_t opened = -1;
  XF_OPEN_PROPERTY_GROUP(gid, opened, err);
  EXPECT_GT(err, 0);
  EXPECT_GE(xfCloseGroup(opened), 0);
  XF_OPEN_PROPERTY_GROUP(pid, opened, err);  // none below the property group
  EXPECT_LT(err, 0);
  EXPECT_GE(xfCloseGroup(pid), 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  const H5DsetInfo info = h5_dset_info(raw, "Depth/PROPERTIES/nullvalue");
  EXPECT_EQ(info.layout, H5D_CONTIGUOUS);
  EXPECT_EQ(info.dims, std::vector<hsize_t>{1});
  EXPECT_EQ(h5_read_doubles(raw, "Depth/PROPERTIES/nullvalue"), std::vector<double>{-999.0});
  EXPECT_FALSE(h5_exists(raw, "Depth/PROPERTIES/big"));
}

TEST_F(XmdfProperties, ScalarDatasetHasNoPropertyNumber) {
  {
    // Built with HDF5 directly, to get a dataspace without any dimension.
    const hid_t space = H5Screate(H5S_SCALAR);
    const hid_t dset = H5Dcreate2(fid_, "scalar", H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    H5Dclose(dset);
    H5Sclose(space);
  }
  int n = 0;
  EXPECT_EQ(xfGetPropertyNumber(fid_, "scalar", n), xfstatus::not_simple);
  // The first extent of a dataset of several dimensions.
  const hsize_t dims[2] = {4, 2};
  const std::vector<double> v(8, 1.0);
  h5_write_doubles(fid_, "table", {dims[0], dims[1]}, v);
  // The 4 by 2 table reports 4, its first extent, not its 8 values.
  EXPECT_EQ(xfGetPropertyNumber(fid_, "table", n), 1);
  EXPECT_EQ(n, 4);
  EXPECT_OPEN_IDS(with_file());
}

}  // namespace
}  // namespace hov::test
