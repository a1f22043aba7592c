// Groups: paths with their kind, the kind test, the search by kind, paths.
#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfGroups = XmdfTest;

// Walks one path through create, read back, reopen and refusal, then checks the stored attributes
// through a raw handle once the library has closed the file. The order matters: "A/D" can only
// show that "A" stays without a kind because "A" was made earlier as a mere parent of "A/B/C".
TEST_F(XmdfGroups, PathCarriesItsKindOnlyOnTheLastGroup) {
  const hid_t fid = create("a.h5");
  hid_t gid = -1;
  XfStatus err = -1;
  XF_CREATE_GENERIC_GROUP(fid, "A/B/C   ", gid, err);
  ASSERT_GT(err, 0);
  // A successful create returns the group id as its status, so success here is any value above 0,
  // not exactly 0.
  EXPECT_EQ(err, gid);
  std::string p;
  XF_GET_GROUP_PATH(gid, p, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(p, "A/B/C");
  int size = 0;
  XF_GET_GROUP_PATH_SIZE(gid, size, err);
  EXPECT_EQ(size, 6);  // "/A/B/C"
  // The size call also reports through the status, so a caller must not test it against 0 for
  // success.
  EXPECT_EQ(err, 6);
  XF_CLOSE_GROUP(gid, err);
  EXPECT_EQ(err, 0);

  // The same path again opens the group; a new last component under an
  // existing one gets the kind, the existing one keeps what it had.
  XF_CREATE_GENERIC_GROUP(fid, "A/B/C", gid, err);
  ASSERT_GT(err, 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  XF_CREATE_GENERIC_GROUP(fid, "A/D", gid, err);
  ASSERT_GT(err, 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  // A blank before the name is part of it.
  XF_CREATE_GENERIC_GROUP(fid, " Lead  ", gid, err);
  ASSERT_GT(err, 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  // An existing group without a kind is not a "Generic" group.
  XF_CREATE_GENERIC_GROUP(fid, "A/B", gid, err);
  EXPECT_LT(err, 0);
  // The open file counts as one object of its own. Baseline plus one therefore proves that the
  // refused create on "A/B" left no group open.
  H5OpenIds withFile = baseline_;
  withFile.file_objects += 1;
  EXPECT_OPEN_IDS(withFile);
  close(fid);

  RawH5File raw(path("a.h5"));
  EXPECT_FALSE(h5_attr_exists(raw.id(), "A", "Grouptype"));
  EXPECT_FALSE(h5_attr_exists(raw.id(), "A/B", "Grouptype"));
  for (const char* last : {"A/B/C", "A/D", " Lead"}) {
    const H5AttrInfo kind = h5_attr_info(raw.id(), last, "Grouptype");
    ASSERT_TRUE(kind.ok) << last;
    EXPECT_EQ(kind.type_class, H5T_STRING);
    EXPECT_EQ(kind.type_size, 8u);  // "Generic" and its NUL
    EXPECT_EQ(kind.strpad, H5T_STR_NULLTERM);
    EXPECT_EQ(kind.npoints, 1);
    EXPECT_EQ(kind.text, "Generic");
  }
  // Blanks at the end are cut while one at the start is kept: " Lead  " is stored as " Lead", and
  // the uncut name must not exist.
  EXPECT_FALSE(h5_exists(raw.id(), " Lead  "));
}

TEST_F(XmdfGroups, ExistingGroupOfAnotherKindIsRefused) {
  const hid_t fid = create("a.h5");
  const hid_t sid = xfpCreateGroupPath(fid, "Depth", "DATASET SCALAR");
  ASSERT_GT(sid, 0);
  // The kind must match as a whole: "DATASET" is a prefix of the stored "DATASET SCALAR" and still
  // does not match.
  EXPECT_TRUE(xfpIsGroupOfType(sid, "DATASET SCALAR"));
  EXPECT_FALSE(xfpIsGroupOfType(sid, "DATASET"));
  EXPECT_GE(xfCloseGroup(sid), 0);

  const H5OpenIds withFile = h5_open_ids();
  hid_t gid = -1;
  // A path that exists with another kind fails with its own status, and the unchanged id counts
  // show that the existing group is not left open by the refusal.
  EXPECT_EQ(xfCreateGenericGroup(fid, "Depth", gid), xfstatus::bad_dataset);
  EXPECT_OPEN_IDS(withFile);
  close(fid);
}

TEST_F(XmdfGroups, PathsThatNameNoGroupBelowTheParent) {
  const hid_t fid = create("a.h5");
  const H5OpenIds withFile = h5_open_ids();
  // A leading slash makes the first component empty, so the path ends before it names a group.
  // That is why "/Root" fails just like "" and "/".
  for (const char* bad : {"", "/", "/Root"}) {
    EXPECT_LT(xfpCreateGroupPath(fid, bad, "Generic"), 0) << '"' << bad << '"';
    EXPECT_OPEN_IDS(withFile);
  }
  // An empty component ends the path.
  const hid_t gid = xfpCreateGroupPath(fid, "P//Q", "Generic");
  ASSERT_GT(gid, 0);
  std::string p;
  EXPECT_EQ(xfGetGroupPath(gid, p), 0);
  EXPECT_EQ(p, "P");
  EXPECT_GE(xfCloseGroup(gid), 0);
  EXPECT_EQ(xfGetGroupPath(fid, p), -1);  // the root has no path
  close(fid);
}

// A file with kind-marked groups in every position the search must tell apart.
void build_search_file(const std::string& file) {
  RawH5File raw(file, RawH5File::create);
  h5_write_string(raw.id(), "File Type", "Xmdf");
  h5_make_group(raw.id(), "G", "Generic");
  h5_make_group(raw.id(), "G/S1", "DATASET SCALAR");
  // Same kind as its parent, so it is found only by a search that goes on below a match.
  h5_make_group(raw.id(), "G/S1/Inner", "DATASET SCALAR");
  h5_make_group(raw.id(), "U/S2", "DATASET SCALAR");  // "U" has no kind
  h5_make_group(raw.id(), "M", "MULTI DATASETS");
  // Carries the kind of its parent "M". A search for "MULTI DATASETS" without recursion must list
  // "M" alone.
  h5_make_group(raw.id(), "M/Datasets", "MULTI DATASETS");
  h5_make_group(raw.id(), "M/Datasets/S3", "DATASET SCALAR");
  h5_make_group(raw.id(), "V", "DATASET VECTOR");
  // A dataset among the groups, which the search has to pass over without counting it or failing.
  h5_write_doubles(raw.id(), "G/values", {2}, {1.0, 2.0});
}

// Each case runs the two calls in the order a caller needs: the count call yields the number of
// paths and their size, and the get call takes both as limits. The expected paths are relative to
// the start group and in name order.
TEST_F(XmdfGroups, SearchByKindFindsWhatItMayEnter) {
  build_search_file(path("s.h5"));
  hid_t fid = -1;
  ASSERT_GT(xfOpenFile(path("s.h5"), fid, true), 0);

  struct Case {
    const char* start;  // "" = the file
    const char* kind;
    bool recurse;
    std::vector<std::string> paths;
  };
  // Without recursion the search enters groups that are "Generic" or have no kind, and stops at
  // other kinds. From the file it passes through "G" and "U" but not into "M"; started at "M" it
  // finds nothing, as "Datasets" has a kind of its own. With recursion it enters those groups too.
  const Case cases[] = {
      {"", "DATASET SCALAR", false, {"G/S1", "U/S2"}},
      {"", "DATASET SCALAR", true, {"G/S1", "G/S1/Inner", "M/Datasets/S3", "U/S2"}},
      {"", "DATASET VECTOR", false, {"V"}},
      {"", "MULTI DATASETS", false, {"M"}},
      {"G", "DATASET SCALAR", false, {"S1"}},
      {"U", "DATASET SCALAR", false, {"S2"}},
      {"M", "DATASET SCALAR", false, {}},
      {"M", "DATASET SCALAR", true, {"Datasets/S3"}},
      {"", "MESH", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.kind + (c.recurse ? " recurse" : ""));
    hid_t id = fid;
    if (*c.start != '\0') {
      ASSERT_GT(xfOpenGroup(fid, c.start, id), 0);
    }
    int count = -1, size = -1;
    ASSERT_EQ(xfpCountGroupsOfType(id, c.kind, count, size, c.recurse), 1);
    EXPECT_EQ(count, static_cast<int>(c.paths.size()));
    // The path size is that of the longest full path (from the root) plus 1.
    std::size_t longest = 0;
    for (const std::string& p : c.paths) {
      // Paths come back relative, but the size is measured from the root. Start "G" with path "S1"
      // gives 2 + 1 + 1 = 4, so the size is 5; "M/Datasets/S3" from the file gives 13 + 1 = 14.
      longest = std::max(longest, p.size() + (*c.start != '\0' ? std::string(c.start).size() + 1 : 0));
    }
    // With no match the size is 0, not the 1 that an empty longest path would give.
    EXPECT_EQ(size, c.paths.empty() ? 0 : static_cast<int>(longest) + 1);

    std::vector<std::string> paths;
    ASSERT_EQ(xfpGetGroupPathsOfType(id, c.kind, count, size, paths, c.recurse), 1);
    EXPECT_EQ(paths, c.paths);
    // One path or one character too few must be refused. The guard keeps the limits from becoming
    // -1 when nothing was found.
    if (count > 0) {
      EXPECT_EQ(xfpGetGroupPathsOfType(id, c.kind, count - 1, size, paths, c.recurse), xfstatus::general_failure);
      EXPECT_EQ(xfpGetGroupPathsOfType(id, c.kind, count, size - 1, paths, c.recurse), xfstatus::general_failure);
    }
    // For an empty start the id is the file itself, which later cases still need, so only groups
    // opened here are closed.
    if (id != fid) {
      EXPECT_GE(xfCloseGroup(id), 0);
    }
  }
  H5OpenIds withFile = baseline_;
  withFile.file_objects += 1;
  EXPECT_OPEN_IDS(withFile);
  close(fid);
}

TEST_F(XmdfGroups, ClearGroupUnlinksEveryMember) {
  const hid_t fid = create("a.h5");
  hid_t gid = -1;
  ASSERT_GT(xfCreateGenericGroup(fid, "Box", gid), 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  ASSERT_GT(xfCreateGenericGroup(fid, "Box/One", gid), 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  ASSERT_GT(xfOpenGroup(fid, "Box", gid), 0);
  // Adds a single link to "Box", namely "Two"; "Deep" hangs below it. With "One", "three" and
  // "four" that makes the 4 links expected below, a mix of groups and datasets.
  h5_make_group(gid, "Two/Deep", "Generic");
  h5_write_doubles(gid, "three", {1}, {3.0});
  h5_write_ints(gid, "four", {4});
  H5G_info_t info{};
  ASSERT_GE(H5Gget_info(gid, &info), 0);
  ASSERT_EQ(info.nlinks, 4u);
  EXPECT_EQ(xfpClearGroup(gid), 1);
  ASSERT_GE(H5Gget_info(gid, &info), 0);
  EXPECT_EQ(info.nlinks, 0u);
  EXPECT_TRUE(xfpIsGroupOfType(gid, "Generic"));  // the group itself keeps its kind
  EXPECT_GE(xfCloseGroup(gid), 0);
  close(fid);
}

}  // namespace
}  // namespace hov::test
