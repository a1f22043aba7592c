// Data files that other programs wrote: the forms a Python script writes with
// h5py by default (variable-length strings, scalar attributes), a hard-link
// cycle, and a dataset group with times and values but no minimum and maximum.
// The fixtures are written with plain HDF5 calls.
#include <cmath>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

// ---------------------------------------------------------------------------
// Writers in the forms h5py uses

// A text as h5py stores a Python str: variable length, UTF-8, in a scalar dataspace.
hid_t vlen_utf8() {
  const hid_t t = H5Tcopy(H5T_C_S1);
  EXPECT_GE(H5Tset_size(t, H5T_VARIABLE), 0);
  EXPECT_GE(H5Tset_cset(t, H5T_CSET_UTF8), 0);
  return t;
}

// A text as h5py stores numpy bytes: fixed length without a NUL (null-padded), ASCII.
hid_t fixed_nullpad(std::size_t size) {
  const hid_t t = H5Tcopy(H5T_C_S1);
  EXPECT_GE(H5Tset_size(t, size), 0);
  EXPECT_GE(H5Tset_strpad(t, H5T_STR_NULLPAD), 0);
  return t;
}

enum class TextForm { vlen_scalar, vlen_rank1, fixed_scalar, fixed_rank1 };

// Writes text as a dataset (attribute false) or attribute of loc in the form given.
void write_text(hid_t loc, const std::string& name, const std::string& text, TextForm form, bool attribute) {
  const bool vlen = form == TextForm::vlen_scalar || form == TextForm::vlen_rank1;
  const bool scalar = form == TextForm::vlen_scalar || form == TextForm::fixed_scalar;
  const hid_t type = vlen ? vlen_utf8() : fixed_nullpad(text.size());
  const hsize_t one = 1;
  const hid_t space = scalar ? H5Screate(H5S_SCALAR) : H5Screate_simple(1, &one, nullptr);
  const char* pointer = text.c_str();
  const void* data = vlen ? static_cast<const void*>(&pointer) : static_cast<const void*>(text.data());
  if (attribute) {
    const hid_t a = H5Acreate2(loc, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(a, 0) << name;
    EXPECT_GE(H5Awrite(a, type, data), 0);
    H5Aclose(a);
  } else {
    const hid_t d = H5Dcreate2(loc, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(d, 0) << name;
    EXPECT_GE(H5Dwrite(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data), 0);
    H5Dclose(d);
  }
  H5Sclose(space);
  H5Tclose(type);
}

// A number as h5py stores a Python int or float attribute: a scalar of 64 bits.
void write_scalar_attribute(hid_t loc, const std::string& name, hid_t stored, hid_t mem, const void* value) {
  const hid_t space = H5Screate(H5S_SCALAR);
  const hid_t a = H5Acreate2(loc, name.c_str(), stored, space, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(a, 0) << name;
  EXPECT_GE(H5Awrite(a, mem, value), 0);
  H5Aclose(a);
  H5Sclose(space);
}

hid_t create_group(hid_t loc, const std::string& name) {
  const hid_t g = H5Gcreate2(loc, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  EXPECT_GE(g, 0) << name;
  return g;
}

// A data file as a script writes it: "File Type" in the form given, and a
// scalar dataset group "Datasets/depth" whose kind and units are variable-length
// texts and whose compression and reference time are scalar attributes.
void write_script_file(const std::string& path, TextForm fileTypeForm) {
  RawH5File f(path, RawH5File::create);
  ASSERT_TRUE(f.ok());
  write_text(f.id(), "File Type", "Xmdf", fileTypeForm, false);
  const hid_t folder = create_group(f.id(), "Datasets");
  write_text(folder, "Grouptype", "Generic", TextForm::vlen_scalar, true);
  const hid_t depth = create_group(folder, "depth");
  write_text(depth, "Grouptype", "DATASET SCALAR", TextForm::vlen_scalar, true);
  write_text(depth, "TimeUnits", "Hours", TextForm::vlen_scalar, true);
  write_text(depth, "DatasetUnits", "m", TextForm::fixed_scalar, true);
  const long long compression = -1;
  write_scalar_attribute(depth, "DatasetCompression", H5T_STD_I64LE, H5T_NATIVE_LLONG, &compression);
  const double reftime = 2451545.0;
  write_scalar_attribute(depth, "Reftime", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, &reftime);
  H5Gclose(depth);
  H5Gclose(folder);
}

using XmdfOutsideFiles = XmdfTest;

// ---------------------------------------------------------------------------
// Files written by scripts

TEST_F(XmdfOutsideFiles, FileTypeOfEitherStringKindOpens) {
  const struct {
    const char* what;
    TextForm form;
  } cases[] = {{"variable length, scalar", TextForm::vlen_scalar},
               {"variable length, one element", TextForm::vlen_rank1},
               {"fixed length without NUL, scalar", TextForm::fixed_scalar},
               {"fixed length without NUL, one element", TextForm::fixed_rank1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = path("script.h5");
    write_script_file(p, c.form);
    hid_t fid = -1;
    ASSERT_GT(xfOpenFile(p, fid, true), 0);
    EXPECT_GE(xfCloseFile(fid), 0);
  }
  // Another text in a variable-length "File Type" is still not a data file.
  {
    RawH5File f(path("other.h5"), RawH5File::create);
    write_text(f.id(), "File Type", "XMDF", TextForm::vlen_scalar, false);
  }
  hid_t fid = -1;
  EXPECT_EQ(xfOpenFile(path("other.h5"), fid, true), xfstatus::wrong_file_type);
}

TEST_F(XmdfOutsideFiles, DatasetGroupOfAScriptIsFoundReadAndExtended) {
  const std::string p = path("script.h5");
  write_script_file(p, TextForm::vlen_scalar);
  hid_t fid = -1;
  ASSERT_GT(xfOpenFile(p, fid, false), 0);

  // The kind is a variable-length text: the search finds the group.
  int count = 0, maxPath = 0;
  EXPECT_EQ(xfCountScalarDatasetGroups(fid, count, maxPath), 1);
  EXPECT_EQ(count, 1);
  std::vector<std::string> paths;
  EXPECT_EQ(xfGetScalarDatasetGroupPaths(fid, count, maxPath, paths), 1);
  EXPECT_EQ(paths, std::vector<std::string>{"Datasets/depth"});

  hid_t gid = -1;
  ASSERT_GT(xfOpenGroup(fid, "Datasets/depth", gid), 0);
  std::string units;
  EXPECT_GE(xfGetDatasetTimeUnits(gid, units), 0);
  EXPECT_EQ(units, "Hours");
  double reftime = 0.0;
  EXPECT_GE(xfReadReftime(gid, reftime), 0);
  EXPECT_EQ(reftime, 2451545.0);

  // The compression is a scalar 64-bit integer: time steps can be written.
  const std::vector<float> step = {1.5f, -2.0f, 4.0f};
  ASSERT_GE(xfWriteScalarTimestep(gid, 0.5, 3, step), 0);
  std::vector<float> back(3, 0.0f);
  EXPECT_GE(xfReadScalarValuesTimestep(gid, 1, 3, back), 0);
  EXPECT_EQ(back, step);
  EXPECT_GE(xfCloseGroup(gid), 0);
  EXPECT_GE(xfCloseFile(fid), 0);

  // What the library wrote keeps its own layout beside the script's attributes.
  RawH5File f(p);
  const H5DsetInfo mins = h5_dset_info(f.id(), "Datasets/depth/Mins");
  ASSERT_TRUE(mins.ok);
  EXPECT_EQ(mins.type_class, H5T_FLOAT);
  EXPECT_EQ(mins.type_size, 4u);
  EXPECT_EQ(mins.maxdims, std::vector<hsize_t>{H5S_UNLIMITED});
}

TEST_F(XmdfOutsideFiles, ScalarNumericAttributesAreReadOnlyAsOneValue) {
  const std::string p = path("script.h5");
  write_script_file(p, TextForm::vlen_scalar);
  RawH5File f(p);
  const hid_t depth = H5Gopen2(f.id(), "Datasets/depth", H5P_DEFAULT);
  ASSERT_GE(depth, 0);
  int one = 0;
  EXPECT_GE(xfpReadAttributeInt(depth, "DatasetCompression", 1, std::span(&one, 1)), 0);
  EXPECT_EQ(one, -1);
  int two[2] = {0, 0};
  EXPECT_EQ(xfpReadAttributeInt(depth, "DatasetCompression", 2, std::span(two)), xfstatus::wrong_count);
  std::vector<std::string> texts;
  EXPECT_EQ(xfpReadAttributeString(depth, "DatasetUnits", 2, texts), xfstatus::wrong_count);
  std::string text;
  EXPECT_GE(xfpReadAttributeString(depth, "DatasetUnits", text), 0);
  EXPECT_EQ(text, "m");
  H5Gclose(depth);
}

// ---------------------------------------------------------------------------
// A hard-link cycle

TEST_F(XmdfOutsideFiles, SearchByKindEndsOnAHardLinkCycle) {
  {
    const hid_t fid = create("cycle.h5");
    hid_t folder = -1, gid = -1;
    ASSERT_GT(xfCreateGenericGroup(fid, "Data", folder), 0);
    ASSERT_GT(xfCreateScalarDataset(folder, "depth", "m", "Hours", -1, gid), 0);
    EXPECT_GE(xfCloseGroup(gid), 0);
    // A "Generic" group holding a link to itself, and an untyped group holding
    // a link back to the root: both are entered by the search.
    EXPECT_GE(H5Lcreate_hard(folder, ".", folder, "again", H5P_DEFAULT, H5P_DEFAULT), 0);
    const hid_t plain = create_group(fid, "Plain");
    EXPECT_GE(H5Lcreate_hard(fid, "/", plain, "root", H5P_DEFAULT, H5P_DEFAULT), 0);
    H5Gclose(plain);
    EXPECT_GE(xfCloseGroup(folder), 0);
    close(fid);
  }
  hid_t fid = -1;
  ASSERT_GT(xfOpenFile(path("cycle.h5"), fid, true), 0);
  int count = 0, maxPath = 0;
  EXPECT_EQ(xfCountScalarDatasetGroups(fid, count, maxPath), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(maxPath, static_cast<int>(std::string("Data/depth").size()) + 1);
  std::vector<std::string> paths;
  EXPECT_EQ(xfGetScalarDatasetGroupPaths(fid, count, maxPath, paths), 1);
  EXPECT_EQ(paths, std::vector<std::string>{"Data/depth"});
  // From the group itself the same.
  hid_t folder = -1;
  ASSERT_GT(xfOpenGroup(fid, "Data", folder), 0);
  EXPECT_EQ(xfCountScalarDatasetGroups(folder, count, maxPath), 1);
  EXPECT_EQ(count, 1);
  EXPECT_GE(xfCloseGroup(folder), 0);
  EXPECT_GE(xfCloseFile(fid), 0);
}

// ---------------------------------------------------------------------------
// Times and values without minimum and maximum

TEST_F(XmdfOutsideFiles, AppendedStepComputesTheMissingExtremesOfEarlierSteps) {
  const hid_t fid = create("steps.h5");
  hid_t gid = -1;
  ASSERT_GT(xfCreateScalarDataset(fid, "depth", "m", "Hours", -1, gid), 0);
  {
    hid_t props = -1;
    ASSERT_GT(xfCreatePropertyGroup(gid, props), 0);
    const float nullValue = -999.0f;
    EXPECT_GE(xfWritePropertyFloat(props, "nullvalue", 1, std::span(&nullValue, 1), -1), 0);
    EXPECT_GE(xfCloseGroup(props), 0);
  }
  // Two steps as another program stores them: "Times" and "Values" only.
  h5_write_doubles(gid, "Times", {2}, {0.0, 1.0}, {H5S_UNLIMITED}, {10});
  {
    const hsize_t dims[2] = {2, 3}, maxdims[2] = {H5S_UNLIMITED, 3}, chunk[2] = {1, 3};
    const hid_t space = H5Screate_simple(2, dims, maxdims);
    const hid_t plist = H5Pcreate(H5P_DATASET_CREATE);
    H5Pset_chunk(plist, 2, chunk);
    const hid_t d = H5Dcreate2(gid, "Values", H5T_NATIVE_FLOAT, space, H5P_DEFAULT, plist, H5P_DEFAULT);
    ASSERT_GE(d, 0);
    const float values[6] = {1.0f, 5.0f, -2.0f, -999.0f, 3.0f, 4.0f};
    EXPECT_GE(H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values), 0);
    H5Dclose(d);
    H5Pclose(plist);
    H5Sclose(space);
  }
  const std::vector<float> third = {7.0f, 9.0f, 8.0f};
  ASSERT_GE(xfWriteScalarTimestep(gid, 2.0, 3, third), 0);

  std::vector<float> mins(3, 0.0f), maxs(3, 0.0f);
  ASSERT_GE(xfReadDatasetMins(gid, 3, mins), 0);
  ASSERT_GE(xfReadDatasetMaxs(gid, 3, maxs), 0);
  // Step 2 skips the null value.
  EXPECT_EQ(mins, (std::vector<float>{-2.0f, 3.0f, 7.0f}));
  EXPECT_EQ(maxs, (std::vector<float>{5.0f, 4.0f, 9.0f}));
  EXPECT_GE(xfCloseGroup(gid), 0);
  close(fid);
}

// ---------------------------------------------------------------------------
// Compression level

TEST_F(XmdfOutsideFiles, CompressionOutsideItsRangeIsRefusedAtCreate) {
  const hid_t fid = create("c.h5");
  for (const int level : {-2, 10, 99}) {
    SCOPED_TRACE(level);
    hid_t gid = -7;
    EXPECT_EQ(xfCreateScalarDataset(fid, "bad", "m", "Hours", level, gid), xfstatus::bad_dataset);
    EXPECT_EQ(gid, -7);
    EXPECT_EQ(xfCreateVectorDataset(fid, "bad", "m/s", "Hours", level, gid), xfstatus::bad_dataset);
    EXPECT_FALSE(h5_exists(fid, "bad"));
    const std::vector<std::string> messages = error_messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Error: compression level " + std::to_string(level) + " is outside -1 to 9");
  }
  // A group created before keeps its steps when a later create is refused.
  hid_t gid = -1;
  ASSERT_GT(xfCreateScalarDataset(fid, "good", "m", "Hours", 9, gid), 0);
  const std::vector<float> step = {1.0f, 2.0f};
  EXPECT_GE(xfWriteScalarTimestep(gid, 0.0, 2, step), 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  hid_t again = -1;
  EXPECT_LT(xfCreateScalarDataset(fid, "good", "m", "Hours", 10, again), 0);
  EXPECT_TRUE(h5_exists(fid, "good/Values"));
  for (const int level : {-1, 0, 9}) {
    ASSERT_GT(xfCreateScalarDataset(fid, "fine", "m", "Hours", level, gid), 0) << level;
    EXPECT_GE(xfWriteScalarTimestep(gid, 0.0, 2, step), 0) << level;
    EXPECT_GE(xfCloseGroup(gid), 0);
  }
  close(fid);
}

}  // namespace
}  // namespace hov::test
