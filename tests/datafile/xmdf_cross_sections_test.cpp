// Cross sections: the group and its subgroups, the numbered groups, and every
// property operation of the table through its model-facing form.
#include <functional>
#include <map>
#include <set>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

// Where every dataset of a cross-section group lies, written from the layout of
// the group; "{i}" stands for the index of a numbered group.
const std::map<std::string, std::string> expected_paths = {
    {"NUMBER_OF_XSECS", "XSECS/XSECS"},
    {"CS_IDS", "XSECS/CS ID"},
    {"CS_NAMES", "XSECS/CS Name"},
    {"REACH_NAMES", "XSECS/Reach Name"},
    {"TOPO_IDS", "XSECS/Topo ID"},
    {"STATIONS", "XSECS/Station"},
    {"XSEC_TYPES", "XSECS/Type"},
    {"P_TYPES", "XSECS/pType"},
    {"CSD_BLINKS", "XSECS/CSDBlink"},
    {"NOTES", "XSECS/Note"},
    {"GEOMETRY_X", "CrossSectionGeometry/CrossSectionGeometry{i}/Geometry X"},
    {"GEOMETRY_Y", "CrossSectionGeometry/CrossSectionGeometry{i}/Geometry Y"},
    {"GEOMETRY_D", "CrossSectionGeometry/CrossSectionGeometry{i}/Geometry D"},
    {"GEOMETRY_Z", "CrossSectionGeometry/CrossSectionGeometry{i}/Geometry Z"},
    {"LINE_PROP_FROM", "LineProperties/LineProperties{i}/Line Prop. From"},
    {"LINE_PROP_TO", "LineProperties/LineProperties{i}/Line Prop. To"},
    {"LINE_PROP_TYPE", "LineProperties/LineProperties{i}/Line Prop. Type"},
    {"LINE_PROP_I_VALUE", "LineProperties/LineProperties{i}/Line Prop. I-Value"},
    {"LINE_PROP_F_VALUE", "LineProperties/LineProperties{i}/Line Prop. F-Value"},
    {"LINE_PROP_IDS", "LineProperties/Line Prop. ID"},
    {"LINE_PROP_NAMES", "LineProperties/Line Prop. Name"},
    {"LINE_PROP_DESCRIPTIONS", "LineProperties/Line Prop. Description"},
    {"LINE_PROP_CATEGORIES", "LineProperties/Line Prop. Category"},
    {"LINE_PROP_F_DEFAULTS", "LineProperties/Line Prop. F-Default"},
    {"LINE_PROP_EXCLUSIVE", "LineProperties/Line Prop. Exclusive"},
    {"NUMBER_OF_LINE_PROPS", "LineProperties/Line Prop. Number"},
    {"NUMBER_OF_ENUMS", "LineProperties/Material Enums{i}/Number of Enums"},
    {"ENUM_LINE_PROP_IDS", "LineProperties/Material Enums{i}/Line Prop. ID"},
    {"ENUM_VALUES", "LineProperties/Material Enums{i}/Line Prop. Enum"},
    {"ENUM_NAMES", "LineProperties/Material Enums{i}/Line Prop. Name"},
    {"POINT_PROP_MEASURES", "PointProperties/PointProperties{i}/Point Prop. Measure"},
    {"POINT_PROP_TYPES", "PointProperties/PointProperties{i}/Point Prop. Type"},
    {"POINT_PROP_IDS", "PointProperties/Point Prop. ID"},
    {"POINT_PROP_NAMES", "PointProperties/Point Prop. Name"},
    {"POINT_PROP_DESCS", "PointProperties/Point Prop. Desc"},
    {"POINT_PROP_EXCLUSIVE", "PointProperties/Point Prop. Exclusive"},
    {"TOPO_NAMES", "Profiles/Topo Name"},
    {"TOPO_DESCS", "Profiles/Topo Desc"},
};

// Builds the full path of one operation's dataset by swapping the three characters "{i}" for the
// plain decimal index. For "Reach/XS", "GEOMETRY_X" and 1 this gives
// "Reach/XS/CrossSectionGeometry/CrossSectionGeometry1/Geometry X". An entry without the marker
// ignores the index, and a name missing from the map makes at() throw std::out_of_range.
std::string dataset_path(const std::string& group, const std::string& op, int index) {
  std::string p = expected_paths.at(op);
  if (const std::size_t at = p.find("{i}"); at != std::string::npos) p.replace(at, 3, std::to_string(index));
  return group + "/" + p;
}

// The model-facing operations of the table, brought to one form per kind
// (an unnumbered operation ignores the index).
template <class T>
struct ArrayOp {
  // The upper-case stem turned into text by the OP macros. It doubles as the key into
  // expected_paths, so both spellings must agree.
  std::string name;
  // Arguments in order: group, index of the numbered group, count, values, compression, status.
  // The tests pass -1 for compression and expect contiguous storage.
  std::function<void(hid_t, int, int, std::span<const T>, int, XfStatus&)> write;
  // The count is an output; the span is the caller's buffer, and its size limits what may be read.
  std::function<void(hid_t, int, int&, std::span<T>, XfStatus&)> read;
};
// Strings need a third function because the reader also returns a width, and that width can be
// asked for without reading the strings.
struct StringOp {
  std::string name;
  // The view holds the strings end to end without separators; the int after it is the length of
  // each one, so n strings need n times that many characters.
  std::function<void(hid_t, int, int, std::string_view, int, XfStatus&)> write;
  std::function<void(hid_t, int, int&, std::vector<std::string>&, int&, XfStatus&)> read;
  std::function<void(hid_t, int, int&, int&, XfStatus&)> size;
};
// A count is a single number, so it is set and fetched by value; the index matters just for the
// counts kept per line property.
struct CountOp {
  std::string name;
  std::function<void(hid_t, int, int, int, XfStatus&)> set;
  std::function<void(hid_t, int, int&, XfStatus&)> get;
};
// Holds the wrapped operations sorted by kind, so that one loop can put a whole kind through the
// same checks. table_ops fills it.
struct Ops {
  std::vector<ArrayOp<int>> ints;
  std::vector<ArrayOp<double>> doubles;
  std::vector<StringOp> strings;
  std::vector<CountOp> counts;
  // The unnamed argument only selects the overload: the macros call arrays(T{}) with the element
  // type of the table row, which lands the entry in ints or doubles without a branch on the type.
  std::vector<ArrayOp<int>>& arrays(int) { return ints; }
  std::vector<ArrayOp<double>>& arrays(double) { return doubles; }
};

// clang-format off
#define OP_COUNT(T, Stem, STEM)                                                                       \
  ops.counts.push_back({#STEM, [](hid_t id, int, int n, int c, XfStatus& e) { XF_SET_##STEM(id, n, c, e); }, \
                        [](hid_t id, int, int& n, XfStatus& e) { XF_GET_##STEM(id, n, e); }});
// Unlike OP_COUNT, this one hands the index j on to the XF_ macro, which expects it right after
// the group id.
#define OP_INDEXED_COUNT(T, Stem, STEM)                                                               \
  ops.counts.push_back({#STEM, [](hid_t id, int j, int n, int c, XfStatus& e) { XF_SET_##STEM(id, j, n, c, e); }, \
                        [](hid_t id, int j, int& n, XfStatus& e) { XF_GET_##STEM(id, j, n, e); }});
// STEM is pasted into the names of the macros to call, so CS_IDS yields XF_WRITE_CS_IDS and
// XF_READ_CS_IDS. The lambdas capture nothing, and the index parameter stays unnamed because these
// operations have none.
#define OP_ARRAY(T, Stem, STEM)                                                                       \
  ops.arrays(T{}).push_back(                                                                          \
      {#STEM, [](hid_t id, int, int n, std::span<const T> v, int c, XfStatus& e) { XF_WRITE_##STEM(id, n, v, c, e); }, \
       [](hid_t id, int, int& n, std::span<T> v, XfStatus& e) { XF_READ_##STEM(id, n, v, e); }});
// The same as OP_ARRAY, with the index passed through as the second argument of both macros.
#define OP_INDEXED_ARRAY(T, Stem, STEM)                                                               \
  ops.arrays(T{}).push_back(                                                                          \
      {#STEM, [](hid_t id, int i, int n, std::span<const T> v, int c, XfStatus& e) { XF_WRITE_##STEM(id, i, n, v, c, e); }, \
       [](hid_t id, int i, int& n, std::span<T> v, XfStatus& e) { XF_READ_##STEM(id, i, n, v, e); }});
// The unnumbered string writers take one more argument between the length and the status, filled
// here with 0. It is left out of the common form, so a StringOp cannot vary it.
#define OP_STRINGS(T, Stem, STEM)                                                                     \
  ops.strings.push_back(                                                                              \
      {#STEM, [](hid_t id, int, int n, std::string_view s, int l, XfStatus& e) { XF_WRITE_##STEM(id, n, s, l, 0, e); }, \
       [](hid_t id, int, int& n, std::vector<std::string>& s, int& w, XfStatus& e) { XF_READ_##STEM(id, n, s, w, e); }, \
       [](hid_t id, int, int& n, int& w, XfStatus& e) { XF_GET_##STEM##_SIZE(id, n, w, e); }});
// Differs from OP_STRINGS in one place: the reader macro wants the width before the strings. The
// lambda keeps the common parameter order and swaps the two in the call, so the tests need not
// know about it.
#define OP_STRINGS_SIZE_FIRST(T, Stem, STEM)                                                          \
  ops.strings.push_back(                                                                              \
      {#STEM, [](hid_t id, int, int n, std::string_view s, int l, XfStatus& e) { XF_WRITE_##STEM(id, n, s, l, 0, e); }, \
       [](hid_t id, int, int& n, std::vector<std::string>& s, int& w, XfStatus& e) { XF_READ_##STEM(id, n, w, s, e); }, \
       [](hid_t id, int, int& n, int& w, XfStatus& e) { XF_GET_##STEM##_SIZE(id, n, w, e); }});
// The numbered string writers have no extra argument before the status, which is why the 0 of
// OP_STRINGS is absent here.
#define OP_INDEXED_STRINGS(T, Stem, STEM)                                                             \
  ops.strings.push_back(                                                                              \
      {#STEM, [](hid_t id, int j, int n, std::string_view s, int l, XfStatus& e) { XF_WRITE_##STEM(id, j, n, s, l, e); }, \
       [](hid_t id, int j, int& n, std::vector<std::string>& s, int& w, XfStatus& e) { XF_READ_##STEM(id, j, n, s, w, e); }, \
       [](hid_t id, int j, int& n, int& w, XfStatus& e) { XF_GET_##STEM##_SIZE(id, j, n, w, e); }});
// Receives one table row and forwards it to the OP_ macro named by its shape. The dataset and
// place columns are dropped on purpose: the tests compare against expected_paths, so a wrong path
// in the table cannot confirm itself.
#define OP(shape, T, Stem, STEM, dataset, place) OP_##shape(T, Stem, STEM)
// clang-format on

Ops table_ops() {
  // The macros append to a variable called ops, so the local must keep this name.
  Ops ops;
  // Expands to one push_back per row of the property table; a new row is therefore picked up here
  // without further code.
  HOV_XSEC_PROPERTIES(OP)
  return ops;
}

using XmdfCrossSections = XmdfFileTest;

// Creates the cross-section group "Reach/XS" (open; the caller closes it).
hid_t create_xsec_group(hid_t fid) {
  // Both outputs start at -1, so a call that leaves them alone fails the checks below. EXPECT is
  // used since the fatal ASSERT form returns without a value and cannot stand in a function that
  // returns one.
  hid_t xs = -1;
  XfStatus err = -1;
  XF_CREATE_XSEC_GROUP(fid, "Reach/XS", xs, err);
  EXPECT_GT(err, 0);
  // On success the status is the group id itself, not merely a positive number.
  EXPECT_EQ(err, xs);
  return xs;
}

// The same with 3 cross sections and 2 line properties, so that the numbered
// groups with index 1 exist in every numbered place.
hid_t create_numbered_xsec_group(hid_t fid) {
  // The two counts create different groups. Three cross sections give CrossSectionGeometry,
  // LineProperties and PointProperties the numbers 0 to 2; two line properties give "Material
  // Enums" the numbers 0 and 1. Without the second call, the enum operations would have no group
  // to write into.
  const hid_t xs = create_xsec_group(fid);
  XfStatus err = -1;
  XF_SET_NUMBER_OF_XSECS(xs, 3, -1, err);
  EXPECT_EQ(err, 0);
  XF_SET_NUMBER_OF_LINE_PROPS(xs, 2, -1, err);
  EXPECT_EQ(err, 0);
  return xs;
}

// Ties the table to expected_paths in both directions: a row without an expected path fails, and
// so does a path without a row.
TEST_F(XmdfCrossSections, TableCoversEveryDatasetOnce) {
  const Ops ops = table_ops();
  std::set<std::string> names;
  for (const auto& op : ops.ints) names.insert(op.name);
  for (const auto& op : ops.doubles) names.insert(op.name);
  for (const auto& op : ops.strings) names.insert(op.name);
  for (const auto& op : ops.counts) names.insert(op.name);
  // The set drops repeated names, so the sum of the list sizes equals its size only if no stem
  // occurs twice, even across kinds.
  EXPECT_EQ(ops.ints.size() + ops.doubles.size() + ops.strings.size() + ops.counts.size(), names.size());
  std::set<std::string> expected;
  for (const auto& [name, path] : expected_paths) expected.insert(name);
  EXPECT_EQ(names, expected);
}

// Builds groups in several places first, because the count and the list below depend on exactly
// which of them the search reaches.
TEST_F(XmdfCrossSections, GroupWithItsSubgroupsIsCreatedOpenedCountedAndListed) {
  hid_t xs = -1;
  XfStatus err = -1;
  // The trailing blanks stand for a padded name from the model. They are not part of the stored
  // path: the next call without them opens the same group, and the listing shows the short form.
  XF_CREATE_XSEC_GROUP(fid_, "River/Cross sections   ", xs, err);
  ASSERT_GT(err, 0);
  EXPECT_EQ(err, xs);
  EXPECT_GE(xfCloseGroup(xs), 0);
  XF_CREATE_XSEC_GROUP(fid_, "River/Cross sections", xs, err);  // opened again
  ASSERT_GT(err, 0);
  EXPECT_GE(xfCloseGroup(xs), 0);
  hid_t other = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "Folder", other), 0);
  EXPECT_GE(xfCloseGroup(other), 0);
  for (const char* p : {"XS2", "Folder/XS3"}) {
    XF_CREATE_XSEC_GROUP(fid_, p, xs, err);
    ASSERT_GT(err, 0) << p;
    EXPECT_GE(xfCloseGroup(xs), 0);
  }
  // Not searched: a cross-section group inside a group of another kind.
  ASSERT_GT(other = xfpCreateGroupPath(fid_, "Mesh", "MESH"), 0);
  // Creating the group inside "Mesh" succeeds, yet the count further down stays at 3, because the
  // search does not enter groups of that kind.
  XF_CREATE_XSEC_GROUP(other, "Inner", xs, err);
  ASSERT_GT(err, 0);
  EXPECT_GE(xfCloseGroup(xs), 0);
  EXPECT_GE(xfCloseGroup(other), 0);
  // A path whose last group is of another kind.
  xs = 99;
  // xs was set to 99 beforehand, so the -1 afterwards proves that a failing call overwrites the
  // output and leaves no stale id behind.
  XF_CREATE_XSEC_GROUP(fid_, "Folder", xs, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(xs, -1);
  EXPECT_OPEN_IDS(with_file());

  // Counts "Folder/XS3", "River/Cross sections" and "XS2" but not "Mesh/Inner". The size is that
  // of the longest path, 20 characters plus one.
  int count = -1, size = -1;
  XF_COUNT_XSEC_GROUPS(fid_, count, size, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(size, 21);  // "River/Cross sections" and its NUL
  std::vector<std::string> paths;
  XF_GET_XSEC_GROUP_PATHS(fid_, count, size, paths, err);
  EXPECT_EQ(err, 1);
  // The paths come in name order, not in the order of creation, in which "River/Cross sections"
  // was first.
  EXPECT_EQ(paths, (std::vector<std::string>{"Folder/XS3", "River/Cross sections", "XS2"}));
  // Room for 2 paths where 3 exist is refused outright instead of returning a shortened list.
  XF_GET_XSEC_GROUP_PATHS(fid_, 2, size, paths, err);
  EXPECT_EQ(err, xfstatus::general_failure);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  const struct {
    const char* path;
    const char* kind;
  } kinds[] = {
      {"River/Cross sections", "XSECS"},
      {"River/Cross sections/CrossSectionGeometry", "GeomGroup"},
      {"River/Cross sections/LineProperties", "LineGroup"},
      {"River/Cross sections/PointProperties", "PointGroup"},
      {"River/Cross sections/Profiles", "ProfilesGroup"},
      {"River/Cross sections/XSECS", "XSECSGroup"},
  };
  // The outer group is marked "XSECS" while its child named XSECS is marked "XSECSGroup"; readers
  // that look for cross sections must not confuse the two.
  for (const auto& k : kinds) EXPECT_EQ(h5_attr_info(raw, k.path, "Grouptype").text, k.kind) << k.path;
  // "River" came into being only as a step on the way to the path, so it carries no kind of its
  // own.
  EXPECT_FALSE(h5_attr_exists(raw, "River", "Grouptype"));
}

// Runs the same sequence on three groups, then checks the numbered groups that the counts
// produced.
TEST_F(XmdfCrossSections, CountsCreateNumberedGroupsWithPlainDecimalSuffixes) {
  struct Case {
    const char* group;
    int n;
  };
  // Twelve reaches two-digit suffixes, and zero must be a valid count that is stored but creates
  // no numbered groups.
  const Case cases[] = {{"Three", 3}, {"Twelve", 12}, {"None", 0}};
  XfStatus err = -1;
  for (const Case& c : cases) {
    hid_t xs = -1;
    XF_CREATE_XSEC_GROUP(fid_, c.group, xs, err);
    ASSERT_GT(err, 0);
    int n = -1;
    // A count that is missing gives a negative status and sets n to 0 rather than leaving the -1
    // from before.
    XF_GET_NUMBER_OF_XSECS(xs, n, err);  // not yet written
    EXPECT_LT(err, 0);
    EXPECT_EQ(n, 0);
    // Setters report success with 0, getters with a positive status; the two must not be checked
    // alike.
    XF_SET_NUMBER_OF_XSECS(xs, c.n, -1, err);
    EXPECT_EQ(err, 0) << c.group;
    XF_GET_NUMBER_OF_XSECS(xs, n, err);
    EXPECT_GT(err, 0);
    EXPECT_EQ(n, c.n);
    // The count exists now: a second one is refused, not reported as success.
    XF_SET_NUMBER_OF_XSECS(xs, c.n + 1, -1, err);
    EXPECT_LT(err, 0);
    XF_SET_NUMBER_OF_LINE_PROPS(xs, 2, -1, err);
    EXPECT_EQ(err, 0);
    XF_GET_NUMBER_OF_LINE_PROPS(xs, n, err);
    EXPECT_EQ(n, 2);
    // Needs the line-property count from above, since that call creates "Material Enums0" and
    // "Material Enums1". The number of cross sections plays no part, so this works in the group
    // "None" too.
    XF_SET_NUMBER_OF_ENUMS(xs, 1, 4, -1, err);
    EXPECT_EQ(err, 0);
    XF_GET_NUMBER_OF_ENUMS(xs, 1, n, err);
    EXPECT_GT(err, 0);
    EXPECT_EQ(n, 4);
    XF_SET_NUMBER_OF_ENUMS(xs, 2, 4, -1, err);  // only line properties 0 and 1
    EXPECT_LT(err, 0);
    XF_GET_NUMBER_OF_ENUMS(xs, 2, n, err);
    EXPECT_LT(err, 0);
    EXPECT_EQ(n, 0);
    EXPECT_GE(xfCloseGroup(xs), 0);
  }
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    const std::string g = c.group;
    EXPECT_EQ(h5_read_ints(raw, g + "/XSECS/XSECS"), std::vector<int>{c.n});
    const H5DsetInfo info = h5_dset_info(raw, g + "/XSECS/XSECS");
    EXPECT_EQ(info.type_class, H5T_INTEGER);
    EXPECT_EQ(info.type_size, 4u);
    EXPECT_EQ(info.dims, std::vector<hsize_t>{1});
    const struct {
      const char* parent;
      const char* kind;
    } numbered[] = {{"CrossSectionGeometry", "GeomGroup"}, {"LineProperties", "LineGroup"},
                    {"PointProperties", "PointGroup"}};
    // The number of cross sections governs these three parents, including LineProperties; the
    // number of line properties affects just the "Material Enums" groups checked below.
    for (const auto& p : numbered) {
      const std::string base = g + "/" + p.parent + "/" + p.parent;
      for (int i = 0; i < c.n; ++i) {
        EXPECT_EQ(h5_attr_info(raw, base + std::to_string(i), "Grouptype").text, p.kind) << base << i;
      }
      // The numbers run from 0 to n - 1, so n itself must be absent. For "None" that means no
      // group with suffix 0 exists.
      EXPECT_FALSE(h5_exists(raw, base + std::to_string(c.n)));
      // Rules out suffixes padded with zeros.
      EXPECT_FALSE(h5_exists(raw, base + "00"));
    }
    for (const char* e : {"Material Enums0", "Material Enums1"}) {
      EXPECT_EQ(h5_attr_info(raw, g + "/LineProperties/" + e, "Grouptype").text, "LineGroup");
    }
    EXPECT_FALSE(h5_exists(raw, g + "/LineProperties/Material Enums2"));
    EXPECT_EQ(h5_read_ints(raw, g + "/LineProperties/Line Prop. Number"), std::vector<int>{2});
    EXPECT_EQ(h5_read_ints(raw, g + "/LineProperties/Material Enums1/Number of Enums"), std::vector<int>{4});
  }
  // With twelve cross sections the last suffix is 11, written as it stands, and suffix 1 is still
  // a single digit.
  EXPECT_TRUE(h5_exists(raw, "Twelve/CrossSectionGeometry/CrossSectionGeometry11"));
  EXPECT_TRUE(h5_exists(raw, "Twelve/PointProperties/PointProperties1"));
}

// Each numeric operation of the table: missing before the write, then written,
// read back, refused into too small an array and not written twice.
template <class T>
void round_trip_arrays(hid_t xs, const std::vector<ArrayOp<T>>& ops, int index,
                       std::map<std::string, std::vector<T>>& written) {
  // k differs for each operation and feeds the values, so data that ended up in another
  // operation's dataset would not compare equal.
  int k = 0;
  for (const ArrayOp<T>& op : ops) {
    SCOPED_TRACE(op.name);
    ++k;
    // For k = 3 the ints are 31, -6 and 3, since T(0.25) is 0 for int, and the doubles are 31, -6
    // and 3.25. The negative value tests the sign and the quarter a fraction that doubles hold
    // exactly.
    const std::vector<T> values{T(10 * k + 1), T(-2 * k), T(k) + T(0.25)};
    XfStatus err = -1;
    int n = -1;
    // Five places for three values, prefilled with 7: the first read must leave all of them alone.
    std::vector<T> back(5, T(7));
    op.read(xs, index, n, back, err);
    EXPECT_EQ(err, xfstatus::bad_dataset);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(back, std::vector<T>(5, T(7)));

    op.write(xs, index, 3, values, -1, err);
    EXPECT_EQ(err, 0);
    op.read(xs, index, n, back, err);
    EXPECT_GT(err, 0);
    EXPECT_EQ(n, 3);
    // Only the first three places are compared; the buffer is larger than what is stored.
    EXPECT_EQ(std::vector<T>(back.begin(), back.begin() + 3), values);
    std::vector<T> small(2, T(7));
    // Two places for three values: the read must fail with count 0 and copy nothing, not even the
    // part that would fit.
    op.read(xs, index, n, small, err);
    EXPECT_EQ(err, xfstatus::general_failure);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(small, std::vector<T>(2, T(7)));
    // The dataset exists by now, so the same write a second time is an error rather than an
    // overwrite.
    op.write(xs, index, 3, values, -1, err);
    EXPECT_LT(err, 0);
    // A numbered group that does not exist.
    op.read(xs, 7, n, back, err);
    // The read with index 7 fails only for operations that use the index. The unnumbered ones
    // ignore it and read normally, so they are left out of this check.
    if (expected_paths.at(op.name).find("{i}") != std::string::npos) {
      EXPECT_LT(err, 0);
      EXPECT_EQ(n, 0);
    }
    // Kept for expect_stored, which compares the same values after the file has been reopened.
    written[op.name] = values;
  }
}

// The written values, stored as native ints or little-endian doubles, contiguous.
template <class T>
void expect_stored(hid_t raw, const std::map<std::string, std::vector<T>>& written, int index) {
  // Runs over what round_trip_arrays recorded, so it covers the operations that were really
  // written and needs the index they were written with.
  for (const auto& [name, values] : written) {
    const std::string p = dataset_path("Reach/XS", name, index);
    const H5DsetInfo info = h5_dset_info(raw, p);
    ASSERT_TRUE(info.ok) << p;
    EXPECT_EQ(info.type_class, (std::is_same_v<T, int> ? H5T_INTEGER : H5T_FLOAT)) << p;
    EXPECT_EQ(info.type_size, sizeof(T)) << p;
    EXPECT_EQ(info.order, H5T_ORDER_LE) << p;
    EXPECT_EQ(info.dims, std::vector<hsize_t>{3}) << p;
    EXPECT_EQ(info.layout, H5D_CONTIGUOUS) << p;
    // Ints are read as doubles too; values this small convert exactly, so comparing for equality
    // holds for both types.
    EXPECT_EQ(h5_read_doubles(raw, p), std::vector<double>(values.begin(), values.end())) << p;
  }
}

TEST_F(XmdfCrossSections, EveryNumericOperationOfTheTableRoundTrips) {
  const Ops ops = table_ops();
  // Index 1 is usable in each numbered place of this group, so one loop can serve numbered and
  // unnumbered operations.
  const hid_t xs = create_numbered_xsec_group(fid_);
  const int index = 1;
  std::map<std::string, std::vector<int>> ints;
  std::map<std::string, std::vector<double>> doubles;
  round_trip_arrays(xs, ops.ints, index, ints);
  round_trip_arrays(xs, ops.doubles, index, doubles);
  // The group is closed before the file is reopened for the plain HDF5 checks.
  EXPECT_GE(xfCloseGroup(xs), 0);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  expect_stored(raw, ints, index);
  expect_stored(raw, doubles, index);
}

TEST_F(XmdfCrossSections, EveryStringOperationOfTheTableRoundTrips) {
  const Ops ops = table_ops();
  const hid_t xs = create_numbered_xsec_group(fid_);
  XfStatus err = -1;
  const int index = 1;
  // Two names of 8 characters end to end, as the model keeps them.
  const std::string names = "Bay     Channel1";
  for (const StringOp& op : ops.strings) {
    SCOPED_TRACE(op.name);
    int n = -1, size = -1;
    std::vector<std::string> back{"untouched"};
    op.read(xs, index, n, back, size, err);
    EXPECT_EQ(err, xfstatus::bad_dataset);
    EXPECT_EQ(n, 0);
    // Unlike the numeric readers, which leave the buffer as it was, a failed string read empties
    // the vector.
    EXPECT_TRUE(back.empty());
    op.size(xs, index, n, size, err);
    EXPECT_EQ(err, xfstatus::bad_dataset);
    EXPECT_EQ(n, 0);

    op.write(xs, index, 3, names, 8, err);  // three names need 24 characters
    EXPECT_EQ(err, xfstatus::general_failure);
    // The 16 characters are exactly two names. Success here also shows that the refused write just
    // before left no dataset in the way.
    op.write(xs, index, 2, names, 8, err);
    EXPECT_EQ(err, 0);
    op.size(xs, index, n, size, err);
    EXPECT_GT(err, 0);
    EXPECT_EQ(n, 2);
    // Each stored string takes the 8 characters plus a terminating NUL.
    EXPECT_EQ(size, 9);
    op.read(xs, index, n, back, size, err);
    EXPECT_GT(err, 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(size, 9);
    // The blanks that pad "Bay" come back, so trimming is left to the caller.
    EXPECT_EQ(back, (std::vector<std::string>{"Bay     ", "Channel1"}));
    op.write(xs, index, 2, names, 8, err);
    EXPECT_LT(err, 0);
  }
  // The core writers take one string each, cut to the length.
  const std::vector<std::string> notes{"a note that is long", "short"};
  // A count of 2 with a span of one string is refused.
  EXPECT_EQ(xfWriteTopoNames(xs, 2, std::span<const std::string>(notes).first(1), 6), xfstatus::general_failure);
  hid_t second = -1;
  // "Reach/XS" already holds the topo names from the loop, and a dataset is not written twice, so
  // this needs a fresh group.
  XF_CREATE_XSEC_GROUP(fid_, "Second", second, err);
  ASSERT_GT(err, 0);
  EXPECT_EQ(xfWriteTopoNames(second, 2, notes, 6), 0);
  std::vector<std::string> back;
  int n = 0, size = 0;
  // The IDs were not written to this group, only the names. This reader takes the size before the
  // strings, the order that OP_STRINGS_SIZE_FIRST hides.
  EXPECT_EQ(xfReadTopoIds(second, n, size, back), xfstatus::bad_dataset);
  EXPECT_EQ(xfReadTopoNames(second, n, back, size), 1);
  // With length 6 the first note is cut to "a note", while "short" has 5 characters and stays
  // whole. The size is 6 plus the NUL.
  EXPECT_EQ(back, (std::vector<std::string>{"a note", "short"}));
  EXPECT_EQ(size, 7);
  EXPECT_GE(xfCloseGroup(second), 0);
  EXPECT_GE(xfCloseGroup(xs), 0);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  for (const StringOp& op : ops.strings) {
    const std::string p = dataset_path("Reach/XS", op.name, index);
    const H5DsetInfo info = h5_dset_info(raw, p);
    ASSERT_TRUE(info.ok) << p;
    EXPECT_EQ(info.type_class, H5T_STRING) << p;
    EXPECT_EQ(info.type_size, 9u) << p;
    EXPECT_EQ(info.strpad, H5T_STR_NULLTERM) << p;
    EXPECT_EQ(info.dims, std::vector<hsize_t>{2}) << p;
    // Strings are chunked in one piece and compressed, whereas the numeric datasets are stored
    // contiguously.
    EXPECT_EQ(info.chunk, std::vector<hsize_t>{2}) << p;
    ASSERT_EQ(info.filters.size(), 1u) << p;
    EXPECT_EQ(info.filters[0].id, H5Z_FILTER_DEFLATE) << p;
    // The first parameter of the deflate filter is its level, here the highest.
    EXPECT_EQ(info.filters[0].values[0], 9u) << p;
    EXPECT_EQ(h5_read_strings(raw, p), (std::vector<std::string>{"Bay     ", "Channel1"})) << p;
  }
}

// Fills the group by plain HDF5 calls, since the library's own writers would not produce such
// datasets, then expects each reader to refuse with count 0.
TEST_F(XmdfCrossSections, ReadersReportUnreadableDatasetsWithCountZero) {
  const hid_t xs = create_xsec_group(fid_);
  XfStatus err = -1;
  {
    // Datasets of the right names but the wrong class or shape, written by other means.
    const hid_t g = H5Gopen2(xs, "XSECS", H5P_DEFAULT);
    // Each dataset is off in one way: doubles where ints belong, two values where a single count
    // belongs, ints where strings belong, and a 2 x 2 table where a plain list belongs.
    h5_write_doubles(g, "CS ID", {2}, {1.5, 2.5});
    h5_write_ints(g, "XSECS", {3, 4});
    h5_write_ints(g, "CS Name", {1});
    h5_write_doubles(g, "Station", {2, 2}, {1.0, 2.0, 3.0, 4.0});
    H5Gclose(g);
  }
  int n = -1, size = -1;
  // Four places are enough for the two stored values, so the refusal comes from the type and not
  // from the buffer.
  std::vector<int> ids(4, 7);
  XF_READ_CS_IDS(xs, n, ids, err);
  EXPECT_EQ(err, xfstatus::wrong_class);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ids, std::vector<int>(4, 7));
  // n goes back to -1 before each call; otherwise the 0 of the previous call would satisfy the
  // check.
  n = -1;
  XF_GET_NUMBER_OF_XSECS(xs, n, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  EXPECT_EQ(n, 0);
  n = -1;
  std::vector<std::string> names{"x"};
  // A wrong type empties the vector just as a missing dataset does.
  XF_READ_CS_NAMES(xs, n, names, size, err);
  EXPECT_EQ(err, xfstatus::wrong_class);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(names.empty());
  n = -1;
  // Eight places would hold the four stored values, so only the number of dimensions can cause the
  // failure.
  std::vector<double> stations(8, 7.0);
  XF_READ_STATIONS(xs, n, stations, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  EXPECT_EQ(n, 0);
  // A group that is not a cross-section group.
  XF_READ_CS_IDS(fid_, n, ids, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(n, 0);
  EXPECT_GE(xfCloseGroup(xs), 0);
  EXPECT_OPEN_IDS(with_file());
}

}  // namespace
}  // namespace hov::test
