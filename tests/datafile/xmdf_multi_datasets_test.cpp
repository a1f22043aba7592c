// Multi-dataset groups: preparing a file and target group with options 0, 1
// and 2, refusals that leave the file as it was, and the datasets group of a
// mesh or grid.
#include <filesystem>
#include <functional>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfMultiDatasets = XmdfTest;

// Writes a one-value property named mark into the group.
void mark(hid_t group, const std::string& name) {
  const int one = 1;
  EXPECT_EQ(xfWritePropertyInt(group, name, 1, std::span(&one, 1), -1), 0) << name;
}

TEST_F(XmdfMultiDatasets, OptionsAddReplaceAndClear) {
  const std::string file = path("m.h5");
  struct Step {
    int option;
    const char* sub;
    const char* target;  // path of the target group
    std::vector<std::string> present, absent;
  };
  // After every step a property "mark<step>" is written into the target.
  const Step steps[] = {
      // A missing file is created with the group, its "Guid" and the subgroup.
      {0, "Run", "Mesh/Run", {"Mesh/Guid", "Mesh/Run"}, {}},
      // Adding keeps what is there.
      {0, "Run  ", "Mesh/Run", {"Mesh/Run/mark0", "Other"}, {}},
      {5, "", "Mesh", {"Mesh/Run/mark0", "Mesh/Run/mark1"}, {}},
      // Option 2 empties the target only.
      {2, "Run", "Mesh/Run", {"Mesh/mark2", "Other"}, {"Mesh/Run/mark0", "Mesh/Run/mark1"}},
      {2, "", "Mesh", {"Mesh/Guid", "Other"}, {"Mesh/mark2", "Mesh/Run"}},
      // Option 1 starts the data file anew.
      {1, "Run", "Mesh/Run", {"Mesh/Guid", "Mesh/Run"}, {"Mesh/mark4", "Other"}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    hid_t fid = -1, gid = -1;
    XfStatus err = -1;
    XF_OPEN_MULTI_DATASETS_FOR_WRITING(file + "  ", "Mesh  ", s.sub, "9b1e-44  ", s.option, fid, gid, err);
    ASSERT_EQ(err, 1);
    std::string target;
    EXPECT_EQ(xfGetGroupPath(gid, target), 0);
    EXPECT_EQ(target, s.target);
    mark(gid, "mark" + std::to_string(i));
    if (i == 0) {
      hid_t other = -1;
      ASSERT_GT(xfCreateGenericGroup(fid, "Other", other), 0);
      EXPECT_GE(xfCloseGroup(other), 0);
    }
    EXPECT_GE(xfCloseGroup(gid), 0);
    close(fid);

    RawH5File raw(file);
    ASSERT_TRUE(raw.ok());
    for (const std::string& p : s.present) EXPECT_TRUE(h5_exists(raw.id(), p)) << p;
    for (const std::string& p : s.absent) EXPECT_FALSE(h5_exists(raw.id(), p)) << p;
    EXPECT_EQ(h5_read_strings(raw.id(), "File Type"), std::vector<std::string>{"Xmdf"});
    EXPECT_EQ(h5_attr_info(raw.id(), "Mesh", "Grouptype").text, "MULTI DATASETS");
    EXPECT_EQ(h5_read_strings(raw.id(), "Mesh/Guid"), std::vector<std::string>{"9b1e-44"});
    if (h5_exists(raw.id(), "Mesh/Run")) {
      EXPECT_EQ(h5_attr_info(raw.id(), "Mesh/Run", "Grouptype").text, "Generic");
    }
  }
}

TEST_F(XmdfMultiDatasets, RefusedFilesAreLeftAsTheyWere) {
  const std::string file = path("x.h5");
  // A data file holding "Mesh" with guid "A" and a generic "Plain".
  const auto data_file = [&] {
    hid_t fid = -1, gid = -1;
    ASSERT_GT(xfCreateFile(file, fid, true), 0);
    ASSERT_EQ(xfCreateMultiDatasetsGroup(fid, "Mesh", "A", gid), 0);
    EXPECT_GE(xfCloseGroup(gid), 0);
    ASSERT_GT(xfCreateGenericGroup(fid, "Plain", gid), 0);
    EXPECT_GE(xfCloseGroup(gid), 0);
    EXPECT_GE(xfCloseFile(fid), 0);
  };
  // An HDF5 file of another layout.
  const auto foreign_hdf5 = [&] {
    RawH5File raw(file, RawH5File::create);
    h5_write_doubles(raw.id(), "depth", {2}, {1.0, 2.0});
  };
  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* multiPath;
    const char* guid;
    int option;
    XfStatus status;
  };
  const Case cases[] = {
      {"text file, add", [&] { write_text(file, "not a data file\n"); }, "Mesh", "A", 0, xfstatus::not_hdf5_file},
      {"text file, new", [&] { write_text(file, "not a data file\n"); }, "Mesh", "A", 1, xfstatus::not_hdf5_file},
      {"other HDF5 layout, add", foreign_hdf5, "Mesh", "A", 0, xfstatus::wrong_file_type},
      {"other HDF5 layout, new", foreign_hdf5, "Mesh", "A", 1, xfstatus::wrong_file_type},
      {"other guid", data_file, "Mesh", "B", 0, -1},
      {"other guid, clear", data_file, "Mesh", "B", 2, -1},
      {"group of another kind", data_file, "Plain", "A", 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    c.setup();
    const std::string before = read_text(file);
    hid_t fid = 7, gid = 7;
    XfStatus err = 0;
    XF_OPEN_MULTI_DATASETS_FOR_WRITING(file, c.multiPath, "Run", c.guid, c.option, fid, gid, err);
    EXPECT_EQ(err, c.status);
    EXPECT_EQ(fid, -1);
    EXPECT_EQ(gid, -1);
    EXPECT_OPEN_IDS(baseline_);
    if (c.status != -1) {
      EXPECT_EQ(read_text(file), before);  // not even opened for writing
    } else {
      RawH5File raw(file);
      EXPECT_EQ(h5_read_strings(raw.id(), "Mesh/Guid"), std::vector<std::string>{"A"});
      EXPECT_FALSE(h5_exists(raw.id(), "Mesh/Run"));
      EXPECT_FALSE(h5_exists(raw.id(), "Plain/Run"));
    }
  }

  // A data file that cannot be opened for writing (here: held open read-only,
  // which holds back the superuser too) is not replaced either.
  std::filesystem::remove(file);
  data_file();
  const std::string before = read_text(file);
  {
    RawH5File reader(file);
    ASSERT_TRUE(reader.ok());
    for (const int option : {0, 1}) {
      hid_t fid = -1, gid = -1;
      EXPECT_EQ(xfOpenMultiDatasetsForWriting(file, "Mesh", "", "A", option, fid, gid), xfstatus::wrong_file_type);
    }
  }
  EXPECT_EQ(read_text(file), before);
}

TEST_F(XmdfMultiDatasets, GroupsGuidsAndListing) {
  const hid_t fid = create("g.h5");
  hid_t gid = -1;
  XfStatus err = -1;
  XF_CREATE_MULTI_DATASETS_GROUP(fid, "Sets/Bay  ", "0123456789abcdef0123456789abcdef0123  ", gid, err);
  EXPECT_EQ(err, 0);
  ASSERT_GT(gid, 0);
  std::string guid;
  XF_READ_MULTI_DATASETS_GUID(gid, guid, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(guid, "0123456789abcdef0123456789abcdef0123");  // 36 characters
  EXPECT_GE(xfCloseGroup(gid), 0);
  // The group exists with its "Guid": a second creation fails and leaves nothing open.
  hid_t again = -1;
  XF_CREATE_MULTI_DATASETS_GROUP(fid, "Sets/Bay", "x", again, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(again, err);
  // A text longer than 36 characters is not an identifier.
  XF_CREATE_MULTI_DATASETS_GROUP(fid, "Long", "0123456789abcdef0123456789abcdef01234", gid, err);
  EXPECT_EQ(err, 0);
  XF_READ_MULTI_DATASETS_GUID(gid, guid, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  EXPECT_GE(xfCloseGroup(gid), 0);

  int count = 0, length = 0;
  XF_COUNT_MULTI_DATASET_GROUPS(fid, count, length, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(length, 9);  // "Sets/Bay" and its NUL
  std::vector<std::string> paths;
  XF_GET_MULTI_DATASET_GROUP_PATHS(fid, count, length, paths, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(paths, (std::vector<std::string>{"Long", "Sets/Bay"}));
  H5OpenIds withFile = baseline_;
  withFile.file_objects += 1;
  EXPECT_OPEN_IDS(withFile);
  close(fid);
}

TEST_F(XmdfMultiDatasets, DatasetsGroupOfMeshOrGrid) {
  const hid_t fid = create("d.h5");
  hid_t mesh = -1, grid = -1, generic = -1, props = -1;
  ASSERT_GT(xfCreateMeshGroup(fid, "Mesh", mesh), 0);
  ASSERT_GT(xfCreateGridGroup(fid, "Grid", grid), 0);
  ASSERT_GT(xfCreateGenericGroup(fid, "Folder", generic), 0);
  ASSERT_GT(xfCreateGridPropertyGroup(grid, props), 0);
  XfStatus err = -1;
  XF_WRITE_PROPERTY_STRING(props, "Guid", "grid-0001   ", err);
  ASSERT_EQ(err, 0);
  EXPECT_GE(xfCloseGroup(props), 0);

  hid_t sets = 5;
  XF_GET_MESH_OR_GRID_DATASETS_GROUP(generic, sets, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(sets, -1);
  for (const hid_t owner : {mesh, grid, grid}) {  // the second call on the grid opens what the first made
    XF_GET_MESH_OR_GRID_DATASETS_GROUP(owner, sets, err);
    ASSERT_GT(err, 0);
    EXPECT_EQ(err, sets);
    EXPECT_TRUE(xfpIsGroupOfType(sets, "MULTI DATASETS"));
    EXPECT_GE(xfCloseGroup(sets), 0);
  }
  for (const hid_t g : {mesh, grid, generic}) EXPECT_GE(xfCloseGroup(g), 0);
  close(fid);

  RawH5File raw(path("d.h5"));
  EXPECT_FALSE(h5_exists(raw.id(), "Mesh/Datasets/Guid"));  // the mesh has no identifier
  EXPECT_EQ(h5_read_strings(raw.id(), "Grid/Datasets/Guid"), std::vector<std::string>{"grid-0001"});
  EXPECT_FALSE(h5_exists(raw.id(), "Folder/Datasets"));
}

}  // namespace
}  // namespace hov::test
