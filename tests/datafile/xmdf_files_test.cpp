// Data files: root markers, open checks, read-only protection, open objects.
#include <cstdint>
#include <cstring>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfFiles = XmdfTest;

// The file is created and closed through the library, then opened again with plain HDF5 calls, so
// the checks see what is stored on disk and not what the library remembers. On success the create
// status is the file identifier itself, hence the test for a value above 0 and for equality with
// fid.
TEST_F(XmdfFiles, CreatedFileHasExactlyTheTwoRootMarkers) {
  hid_t fid = -1;
  XfStatus err = -1;
  XF_CREATE_FILE(path("a.h5") + "   ", false, fid, err);
  ASSERT_GT(err, 0);
  EXPECT_EQ(err, fid);
  XF_CLOSE_FILE(fid, err);
  EXPECT_EQ(err, 0);

  RawH5File raw(path("a.h5"));  // the name without its trailing blanks
  ASSERT_TRUE(raw.ok());
  H5G_info_t root{};
  // The link count is exact: a third object in the root would fail here even if both markers were
  // right. The reads below establish which two objects they are.
  ASSERT_GE(H5Gget_info(raw.id(), &root), 0);
  EXPECT_EQ(root.nlinks, 2u);

  const H5DsetInfo type = h5_dset_info(raw.id(), "File Type");
  ASSERT_TRUE(type.ok);
  EXPECT_EQ(type.type_class, H5T_STRING);
  // Four characters of "Xmdf" and the terminating NUL make 5 bytes.
  EXPECT_EQ(type.type_size, 5u);
  EXPECT_EQ(type.strpad, H5T_STR_NULLTERM);
  EXPECT_EQ(type.dims, std::vector<hsize_t>{1});
  EXPECT_EQ(type.maxdims, std::vector<hsize_t>{1});
  EXPECT_EQ(type.layout, H5D_CONTIGUOUS);
  EXPECT_EQ(h5_read_strings(raw.id(), "File Type"), std::vector<std::string>{"Xmdf"});

  const H5DsetInfo version = h5_dset_info(raw.id(), "File Version");
  ASSERT_TRUE(version.ok);
  EXPECT_EQ(version.type_class, H5T_FLOAT);
  EXPECT_EQ(version.type_size, 4u);
  EXPECT_EQ(version.dims, std::vector<hsize_t>{1});
  EXPECT_EQ(version.maxdims, std::vector<hsize_t>{1});
  EXPECT_EQ(version.layout, H5D_CONTIGUOUS);
  EXPECT_TRUE(version.filters.empty());
  // The stored value is compared bit for bit. The single-precision number nearest 1.6 has exponent
  // field 127 and a fraction of 0.6 x 2^23 = 5033164.8, rounded to 5033165 (0x4CCCCD). With the
  // exponent bits 0x3F800000 that gives 0x3FCCCCCD.
  float stored = 0.0f;
  {
    const hid_t d = H5Dopen2(raw.id(), "File Version", H5P_DEFAULT);
    ASSERT_GE(H5Dread(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, &stored), 0);
    H5Dclose(d);
  }
  std::uint32_t bits = 0;
  // Copying the bytes reads the float's representation without breaking the aliasing rules, as a
  // cast pointer would.
  std::memcpy(&bits, &stored, sizeof bits);
  EXPECT_EQ(bits, 0x3FCCCCCDu);
}

// The two version queries report success differently: the file's version comes with status 0, the
// library's own with status 1. A caller that tests both against the same value would misjudge one
// of them.
TEST_F(XmdfFiles, ReopenReadOnlyAndReadTheVersion) {
  close(create("a.h5"));
  hid_t fid = -1;
  XfStatus err = -1;
  XF_OPEN_FILE(path("a.h5"), true, fid, err);
  ASSERT_GT(err, 0);
  EXPECT_EQ(err, fid);
  float version = 0.0f;
  XF_GET_LIBRARY_VERSION_FILE(fid, version, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(version, 1.6f);
  XF_GET_LIBRARY_VERSION(version, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(version, 1.6f);
  XF_CLOSE_FILE(fid, err);
  EXPECT_EQ(err, 0);
}

TEST_F(XmdfFiles, OpenRefusesFilesThatAreNotDataFiles) {
  {
    // Each raw file lives in its own block so that its handle is closed before the library tries
    // to open the file.
    RawH5File upper(path("upper.h5"), RawH5File::create);
    h5_write_string(upper.id(), "File Type", "XMDF");
  }
  { RawH5File bare(path("bare.h5"), RawH5File::create); }
  {
    RawH5File other(path("other.h5"), RawH5File::create);
    h5_write_doubles(other.id(), "File Type", {1}, {1.0});
  }
  write_text(path("text.h5"), "File Type Xmdf\n");

  const struct {
    const char* name;
    int status;
  } cases[] = {
      {"upper.h5", xfstatus::wrong_file_type},  // "XMDF": the marker is case-sensitive
      {"bare.h5", xfstatus::wrong_file_type},   // HDF5 without a marker
      {"other.h5", xfstatus::wrong_file_type},  // marker of the wrong type
      {"text.h5", xfstatus::not_hdf5_file},
      {"missing.h5", xfstatus::not_hdf5_file},
  };
  for (const auto& c : cases) {
    for (const bool readOnly : {true, false}) {
      // Both outputs start with values that no case expects, so a call that leaves either one
      // alone is caught. A refused open must set the identifier to -1 whatever the status is.
      hid_t fid = 12345;
      XfStatus err = 0;
      XF_OPEN_FILE(path(c.name), readOnly, fid, err);
      EXPECT_EQ(err, c.status) << c.name;
      EXPECT_EQ(fid, -1) << c.name;
      // The comparison is with the baseline, without a file: HDF5 has to open the first three
      // files before their marker can be judged, and that handle must be released again on
      // refusal.
      EXPECT_OPEN_IDS(baseline_);
    }
  }
}

// Two kinds of write are tried on a read-only file, a dataset and a group, both directly below the
// root. Each must fail, and the file must keep its exact bytes.
TEST_F(XmdfFiles, WriteIntoReadOnlyFileFailsAndLeavesItUnchanged) {
  close(create("a.h5"));
  const std::string before = read_text(path("a.h5"));
  ASSERT_FALSE(before.empty());

  hid_t fid = -1;
  XfStatus err = -1;
  XF_OPEN_FILE(path("a.h5"), true, fid, err);
  ASSERT_GT(err, 0);
  const float value = -999.0f;
  XF_WRITE_PROPERTY_FLOAT(fid, "nullvalue", 1, std::span(&value, 1), -1, err);
  EXPECT_LT(err, 0);
  EXPECT_GT(error_count(), 0);
  hid_t gid = -1;
  XF_CREATE_GENERIC_GROUP(fid, "Datasets", gid, err);
  EXPECT_LT(err, 0);
  // Only the file may still be open here; a dataset or group handle left by one of the failed
  // writes would raise the count.
  H5OpenIds withFile = baseline_;
  withFile.file_objects += 1;
  EXPECT_OPEN_IDS(withFile);
  XF_CLOSE_FILE(fid, err);
  EXPECT_EQ(err, 0);

  // The bytes are compared after the close, because HDF5 may hold changes back until then.
  EXPECT_EQ(read_text(path("a.h5")), before);
  RawH5File raw(path("a.h5"));
  EXPECT_FALSE(h5_exists(raw.id(), "nullvalue"));
  EXPECT_FALSE(h5_exists(raw.id(), "Datasets"));
}

// The group "Datasets" serves as the mark of the old file: it must survive the refused creation
// and be gone after the permitted one.
TEST_F(XmdfFiles, CreateReplacesOnlyWhenAskedTo) {
  hid_t fid = create("a.h5");
  hid_t gid = -1;
  ASSERT_GT(xfCreateGenericGroup(fid, "Datasets", gid), 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  close(fid);

  XfStatus err = 0;
  XF_CREATE_FILE(path("a.h5"), false, fid, err);
  EXPECT_LT(err, 0);
  // A failed creation puts the negative status into the identifier too, whereas a failed open is
  // expected to give -1.
  EXPECT_EQ(fid, err);
  {
    // The block closes this handle before the next creation, since HDF5 does not truncate a file
    // that is still open.
    RawH5File raw(path("a.h5"));
    EXPECT_TRUE(h5_exists(raw.id(), "Datasets"));
  }

  XF_CREATE_FILE(path("a.h5"), true, fid, err);
  ASSERT_GT(err, 0);
  close(fid);
  RawH5File raw(path("a.h5"));
  H5G_info_t root{};
  ASSERT_GE(H5Gget_info(raw.id(), &root), 0);
  // Two links again mean that "Datasets" went with the old content.
  EXPECT_EQ(root.nlinks, 2u);
  EXPECT_TRUE(h5_exists(raw.id(), "File Type"));
  EXPECT_TRUE(h5_exists(raw.id(), "File Version"));
}

TEST_F(XmdfFiles, OpenIdentifiersAreCountedListedAndClosed) {
  const hid_t fid = create("a.h5");
  int count = -1;
  XfStatus err = -1;
  XF_GET_NUM_OPEN_IDENTIFIERS(fid, count, err);
  // The file identifier counts as one of its own open identifiers, so a file with nothing else
  // open gives 1.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(err, 1);

  hid_t gid = -1;
  ASSERT_GT(xfCreateGenericGroup(fid, "Datasets", gid), 0);
  EXPECT_EQ(xfGetNumOpenIdentifiers(fid, count), 2);

  std::vector<OpenIdentifierInfo> records;
  // Asking for more records than there are open identifiers (3 against 2) is an error and not a
  // shorter list, so callers need the count first.
  EXPECT_EQ(xfGetOpenIdentifiersInfo(fid, 3, records), -2);
  ASSERT_EQ(xfGetOpenIdentifiersInfo(fid, 2, records), 1);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].id, fid);
  EXPECT_EQ(records[0].type, static_cast<int>(H5I_FILE));
  EXPECT_EQ(records[0].path, "/");
  EXPECT_EQ(records[1].id, gid);
  EXPECT_EQ(records[1].type, static_cast<int>(H5I_GROUP));
  EXPECT_EQ(records[1].path, "/Datasets");

  // A message is put on the error stack beforehand to show that closing the identifiers also
  // empties the stack.
  xfpPushError("left over");
  XF_CLOSE_OPEN_IDENTIFIERS(fid, err);
  EXPECT_EQ(err, 1);
  // H5Iis_valid gives 0 or a negative value for an identifier that is no longer valid, so both are
  // accepted.
  EXPECT_LE(H5Iis_valid(fid), 0);
  EXPECT_LE(H5Iis_valid(gid), 0);
  EXPECT_EQ(error_count(), 0);
}

// The group is deliberately not closed before its file. With HDF5's default close behaviour an
// open group would keep the file open, so the group's identifier must be invalid after the
// library's close.
TEST_F(XmdfFiles, ClosingTheFileClosesItsGroups) {
  const hid_t fid = create("a.h5");
  hid_t gid = -1;
  XfStatus err = -1;
  XF_CREATE_GENERIC_GROUP(fid, "A/B", gid, err);
  ASSERT_GT(err, 0);
  XF_CLOSE_FILE(fid, err);
  EXPECT_EQ(err, 0);
  EXPECT_LE(H5Iis_valid(gid), 0);
  XF_CLOSE_FILE(fid, err);  // no longer a file
  EXPECT_LT(err, 0);
}


TEST_F(XmdfFiles, InitializeAndTerminate) {
  XfStatus err = -1;
  XF_INITIALIZE(err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(xfpIsInitialized());
  const hid_t fid = create("a.h5");
  hid_t gid = -1;
  // Neither this group nor the file is closed by the test; the termination has to do it.
  ASSERT_GT(xfCreateGenericGroup(fid, "Left open", gid), 0);
  // The status is reset so that the 0 expected below can only come from the termination.
  err = -1;
  XF_TERMINATE(err);
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(xfpIsInitialized());
  // HDF5 starts again on its next use; the file was closed on the way out.
  EXPECT_EQ(H5Fget_obj_count(static_cast<hid_t>(H5F_OBJ_ALL), H5F_OBJ_ALL), 0);
  // Opening a file is enough to initialize the library again; no explicit call is made.
  hid_t again = -1;
  ASSERT_GT(xfOpenFile(path("a.h5"), again, true), 0);
  EXPECT_TRUE(xfpIsInitialized());
  close(again);
  RawH5File raw(path("a.h5"));
  // The group made before the termination is complete on disk, so closing on the way out also
  // wrote the pending data.
  EXPECT_TRUE(h5_attr_exists(raw.id(), "Left open", "Grouptype"));
}

}  // namespace
}  // namespace hov::test
