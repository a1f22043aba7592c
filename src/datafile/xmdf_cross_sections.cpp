// Cross sections: the group with its subgroups, and the property operations
// generated from the table HOV_XSEC_PROPERTIES (xmdf_cross_sections.h).
#include "datafile/xmdf_cross_sections.h"

#include <type_traits>

#include "datafile/xmdf_groups.h"
#include "datafile/xmdf_private.h"
#include "datafile/xmdf_properties.h"

namespace hov {

using namespace xfdetail;

namespace {

// Kind of the whole cross-section group, used both to create it and to find such groups in a file.
// The inner subgroup is also named "XSECS" but has the kind "XSECSGroup", so the kind keeps the
// two apart.
const std::string xsec_kind = "XSECS";

// The subgroups of a cross-section group with their kinds.
struct Subgroup {
  // Path element relative to the cross-section group.
  const char* name;
  const char* kind;
};
// The kind is used a second time for the numbered groups inside, so
// "CrossSectionGeometry/CrossSectionGeometry0" is a "GeomGroup" like its parent.
constexpr Subgroup geometry_group{"CrossSectionGeometry", "GeomGroup"};
constexpr Subgroup line_group{"LineProperties", "LineGroup"};
constexpr Subgroup point_group{"PointProperties", "PointGroup"};
constexpr Subgroup profiles_group{"Profiles", "ProfilesGroup"};
constexpr Subgroup xsecs_group{"XSECS", "XSECSGroup"};
// In the order of creation.
constexpr const Subgroup* subgroups[] = {&geometry_group, &line_group, &point_group, &profiles_group, &xsecs_group};

// A place: the subgroup and, for a numbered place, the name to which the index
// is appended (the numbered group lies inside the subgroup and has its kind).
struct PlaceName {
  // Points to one of the constants above, which live as long as the program, so a PlaceName can be
  // copied and returned freely.
  const Subgroup* group;
  // Null for a place that is the subgroup itself; open_place then ignores its index.
  const char* numbered;
};

// The one mapping from table places to paths. With index 3, geometry_i leads to
// "CrossSectionGeometry/CrossSectionGeometry3", while xsecs leads to "XSECS" whatever the index. A
// new place needs a case here, since the return after the switch would send it to "XSECS".
PlaceName place_name(XsecPlace place) {
  switch (place) {
    case XsecPlace::xsecs: return {&xsecs_group, nullptr};
    case XsecPlace::line_properties: return {&line_group, nullptr};
    case XsecPlace::point_properties: return {&point_group, nullptr};
    case XsecPlace::profiles: return {&profiles_group, nullptr};
    case XsecPlace::geometry_i: return {&geometry_group, "CrossSectionGeometry"};
    case XsecPlace::line_properties_i: return {&line_group, "LineProperties"};
    case XsecPlace::point_properties_i: return {&point_group, "PointProperties"};
    // These groups share the parent "LineProperties" with those of line_properties_i; the
    // different prefix keeps their numbering separate. The blank is part of the name in the file.
    case XsecPlace::enums_j: return {&line_group, "Material Enums"};
  }
  return {&xsecs_group, nullptr};
}

// The index argument of the operations on places that are not numbered.
constexpr int unnumbered = 0;

// The index is appended in plain decimal without padding: "LineProperties" and 10 give
// "LineProperties10". Creating and opening both go through here, so the names match.
std::string numbered_name(const char* prefix, int index) { return prefix + std::to_string(index); }

// Opens the group in which datasets of the place lie (a failed open records its errors).
H5Group open_place(hid_t xsecId, XsecPlace place, int index) {
  // The path is relative to xsecId, and HDF5 walks subgroup and numbered group in one open, so no
  // intermediate identifier has to be closed. Nothing is created: a numbered place can be opened
  // only after the matching count was set.
  const PlaceName at = place_name(place);
  std::string path = at.group->name;
  if (at.numbered != nullptr) path += "/" + numbered_name(at.numbered, index);
  return H5Group(H5Gopen2(xsecId, path.c_str(), H5P_DEFAULT));
}

// Meant for a group whose open failed, where the negative identifier is the error status. For an
// open group the cast could cut the identifier.
int status_of(const H5Group& group) { return static_cast<int>(group.get()); }

// The numbered places whose groups a count in the given place numbers.
std::span<const XsecPlace> numbered_by(XsecPlace place) {
  // The arrays are static because the returned span only points at them; automatic arrays would be
  // gone when the caller loops. One count in "XSECS" numbers three families of groups in parallel.
  static constexpr XsecPlace by_xsecs[] = {XsecPlace::geometry_i, XsecPlace::line_properties_i,
                                           XsecPlace::point_properties_i};
  static constexpr XsecPlace by_line_properties[] = {XsecPlace::enums_j};
  if (place == XsecPlace::xsecs) return by_xsecs;
  if (place == XsecPlace::line_properties) return by_line_properties;
  // A count in any other place, numbered ones included, is just a stored number: the empty span
  // makes the loop in set_count do nothing.
  return {};
}

// Creates (or opens) the numbered groups 0 .. n-1 of a numbered place; 0 or the first failure.
int create_numbered(hid_t xsecId, XsecPlace place, int n) {
  // The place must be a numbered one, since its prefix is used without a null test; numbered_by
  // hands out no others. An n of zero or less creates nothing, and groups from an earlier, larger
  // count are left in the file.
  const PlaceName at = place_name(place);
  // The parent is opened once for all n groups and must exist already; xfCreateXsecGroup creates
  // it.
  H5Group parent(H5Gopen2(xsecId, at.group->name, H5P_DEFAULT));
  if (!parent.ok()) return status_of(parent);
  for (int i = 0; i < n; ++i) {
    // Each group is closed at the end of its turn, so a large n does not pile up open identifiers.
    // With n = 2 the names end in 0 and 1. On a failure the groups made so far stay in the file.
    H5Group group(xfpCreateGroupPath(parent.get(), numbered_name(at.numbered, i), at.group->kind));
    if (!group.ok()) return status_of(group);
  }
  return 0;
}

// One dataset of the table: its name and place.
struct XsecDataset {
  // Comes from the table's dataset column; only the pointer is kept, so it has to outlive the
  // operation, as a string literal does.
  const char* name;
  XsecPlace place;
};

// A dataset to be read must be there: 1, or -4304 (probing call, nothing recorded).
int require_dataset(hid_t group, const std::string& name) {
  // Starts as false and alone decides the result. The probe's own status is dropped, so a probe
  // that fails without setting it counts as a missing dataset.
  bool exists = false;
  (void)xfDoesPropertyWithNameExist(group, name, exists);
  return exists ? 1 : xfstatus::bad_dataset;
}

// Picks the typed property writer at compile time, so write_array exists once for both element
// types. The branch not taken is discarded.
template <class T>
int write_values(hid_t group, const std::string& name, int n, std::span<const T> values, int compression) {
  if constexpr (std::is_same_v<T, int>) {
    return xfWritePropertyInt(group, name, n, values, compression);
  } else {
    // A table row with an element type other than int or double stops the build here instead of
    // being written as double.
    static_assert(std::is_same_v<T, double>);
    return xfWritePropertyDouble(group, name, n, values, compression);
  }
}

// Counterpart of write_values. Here n is the number of values to read, which read_array takes from
// the dataset and not from its caller.
template <class T>
int read_values(hid_t group, const std::string& name, int n, std::span<T> values) {
  if constexpr (std::is_same_v<T, int>) {
    return xfReadPropertyInt(group, name, n, values);
  } else {
    static_assert(std::is_same_v<T, double>);
    return xfReadPropertyDouble(group, name, n, values);
  }
}

// Writes the count n as a one-element int, then creates the numbered groups it numbers.
int set_count(XsecDataset d, hid_t xsecId, int index, int n, int compression) {
  {
    // The inner block closes the place before the numbered groups are created, which open their
    // own parent again.
    const H5Group place = open_place(xsecId, d.place, index);
    if (!place.ok()) return status_of(place);
    // The address of the parameter serves as a one-element array. The count goes in before the
    // groups, so if creating a group fails later, the file already holds the full count with only
    // some of its groups.
    if (const int s = xfWritePropertyInt(place.get(), d.name, 1, std::span(&n, 1), compression); s < 0) return s;
  }
  // Trace for n = 2 in "XSECS": groups 0 and 1 are created for geometry, line and point
  // properties, six in all. This is what makes the indexed operations usable, so counts have to be
  // set before indexed data is written.
  for (const XsecPlace numbered : numbered_by(d.place)) {
    if (const int s = create_numbered(xsecId, numbered, n); s < 0) return s;
  }
  // Writing a count succeeds with 0, while the reading operations succeed with 1; callers should
  // test for negative values only.
  return 0;
}

int get_count(XsecDataset d, hid_t xsecId, int index, int& n) {
  // Cleared first, so each failing return below leaves 0 and not a stale count.
  n = 0;
  const H5Group place = open_place(xsecId, d.place, index);
  if (!place.ok()) return status_of(place);
  if (const int s = require_dataset(place.get(), d.name); s < 0) return s;
  // Read into a local variable so that a failed read cannot disturb the 0 already stored in n.
  int value = 0;
  if (const int s = xfReadPropertyInt(place.get(), d.name, 1, std::span(&value, 1)); s < 0) return s;
  n = value;
  return 1;
}

// Adds only the opening of the place to the property writer, whose status is returned unchanged.
// For a numbered place the group must exist, or the open's negative status comes back and nothing
// is written.
template <class T>
int write_array(XsecDataset d, hid_t xsecId, int index, int n, std::span<const T> values, int compression) {
  const H5Group place = open_place(xsecId, d.place, index);
  if (!place.ok()) return status_of(place);
  return write_values<T>(place.get(), d.name, n, values, compression);
}

// Reads every value the dataset holds; they must fit into values.
template <class T>
int read_array(XsecDataset d, hid_t xsecId, int index, int& n, std::span<T> values) {
  // Purely an output: the value passed in is ignored, and the capacity is taken from
  // values.size().
  n = 0;
  const H5Group place = open_place(xsecId, d.place, index);
  if (!place.ok()) return status_of(place);
  // Tested before the dataset is opened for reading, so an absent one gives -4304 without adding
  // to the recorded errors.
  if (const int s = require_dataset(place.get(), d.name); s < 0) return s;
  int count = 0;
  if (const int s = xfGetPropertyNumber(place.get(), d.name, count); s < 0) return s;
  // All or nothing: 12 stored values do not fit a span of 10, so nothing is read and n stays 0. A
  // negative count turns into a huge unsigned number and is refused by the same test. A larger
  // span is accepted, and n then tells how many values count.
  if (static_cast<std::size_t>(count) > values.size()) return xfstatus::general_failure;
  if (const int s = read_values<T>(place.get(), d.name, count, values); s < 0) return s;
  // Set only after the read succeeded, so a non-zero n means that many values were delivered.
  n = count;
  return 1;
}

int write_strings(XsecDataset d, hid_t xsecId, int index, int n, std::span<const std::string> strings,
                  int length) {
  // The sign test has to come first: the next line casts n to an unsigned type, where -1 would
  // become a huge number and give a different status.
  if (n < 0 || length < 0) return xfstatus::wrong_count;
  if (strings.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  const H5Group place = open_place(xsecId, d.place, index);
  if (!place.ok()) return status_of(place);
  // Takes just the first n strings, as the span may hold more. They are copied as they are; length
  // is passed along separately as the stored width.
  const std::vector<std::string> texts(strings.begin(), strings.begin() + n);
  return xfWritePropertyString(place.get(), d.name, n, length, texts);
}

// Gives count and width without reading the texts, for callers that must prepare storage. Both
// outputs are 0 on any failure.
int strings_size(XsecDataset d, hid_t xsecId, int index, int& n, int& size) {
  n = 0;
  size = 0;
  const H5Group place = open_place(xsecId, d.place, index);
  if (!place.ok()) return status_of(place);
  if (const int s = require_dataset(place.get(), d.name); s < 0) return s;
  int count = 0, width = 0;
  if (const int s = xfGetPropertyStringLength(place.get(), d.name, count, width); s < 0) return s;
  n = count;
  size = width;
  return 1;
}

// Asks the dataset for count and width itself, so strings_size need not be called first and the
// incoming n and size do not matter.
int read_strings(XsecDataset d, hid_t xsecId, int index, int& n, std::vector<std::string>& strings, int& size) {
  n = 0;
  size = 0;
  // Old contents are dropped even when the call then fails, so strings and n agree: both empty.
  strings.clear();
  const H5Group place = open_place(xsecId, d.place, index);
  if (!place.ok()) return status_of(place);
  if (const int s = require_dataset(place.get(), d.name); s < 0) return s;
  int count = 0, width = 0;
  if (const int s = xfGetPropertyStringLength(place.get(), d.name, count, width); s < 0) return s;
  // The texts arrive in a local vector and are moved out with n and size only at the end, which
  // keeps a half-finished read from reaching the caller.
  std::vector<std::string> texts;
  if (const int s = xfReadPropertyString(place.get(), d.name, count, width, texts); s < 0) return s;
  n = count;
  size = width;
  strings = std::move(texts);
  return 1;
}

// The model keeps n strings of length characters end to end in one character
// array; each becomes one string of length characters.
int split_strings(std::string_view all, int n, int length, std::vector<std::string>& strings) {
  // Negative values are refused before the casts below, which would turn them into huge unsigned
  // sizes.
  if (n < 0 || length < 0) return xfstatus::wrong_count;
  const auto width = static_cast<std::size_t>(length);
  // The product is formed in size_t, so large n and length do not overflow an int. Characters
  // beyond n * length are ignored.
  if (all.size() < static_cast<std::size_t>(n) * width) return xfstatus::general_failure;
  // Reached only when all tests passed, so a refused call leaves the caller's vector as it was.
  strings.clear();
  // With n = 2, length = 4 and "AB  CD  " the pieces start at 0 and 4 and give "AB  " and "CD  ".
  // The padding blanks stay in the strings. A length of 0 gives n empty strings.
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) strings.emplace_back(all.substr(k * width, width));
  return 1;
}

// Splits the model's character array, then calls the core writer.
template <class Write>
XfStatus write_split(std::string_view all, int n, int length, Write write) {
  // Owns the pieces while the writer runs; the span handed to it points into this vector and must
  // not be kept.
  std::vector<std::string> strings;
  // A split failure becomes the operation's status and the core writer is not called, so the file
  // is untouched.
  if (const int s = split_strings(all, n, length, strings); s < 0) return s;
  return write(std::span<const std::string>(strings));
}

}  // namespace

// ---------------------------------------------------------------------------
// The cross-section group

hid_t xfCreateXsecGroup(hid_t parentId, const std::string& path, hid_t& xsecId) {
  // Set before anything can fail, so each early return gives -1 in both the result and xsecId. The
  // original HDF5 status is not passed on.
  xsecId = -1;
  H5Group group(xfpCreateGroupPath(parentId, path, xsec_kind));
  if (!group.ok()) return xsecId;
  // All five subgroups are made up front because the property operations only open them. Each one
  // is closed again at once. If one fails, the owner closes the main group, but what was created
  // so far remains in the file.
  for (const Subgroup* sub : subgroups) {
    const H5Group member(xfpCreateGroupPath(group.get(), sub->name, sub->kind));
    if (!member.ok()) return xsecId;
  }
  // Ownership passes to the caller only when the structure is complete; the caller closes the
  // group.
  xsecId = group.release();
  return xsecId;
}

// Groups are found by kind, whatever their path. The count and longest path length reported here
// are the values xfGetXsecGroupPaths takes.
int xfCountXsecGroups(hid_t fileId, int& count, int& maxPathLength) {
  return xfpCountGroupsOfType(fileId, xsec_kind, count, maxPathLength, false);
}

// The count and path length are inputs, so xfCountXsecGroups has to run first, on the same
// unchanged file.
int xfGetXsecGroupPaths(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths) {
  return xfpGetGroupPathsOfType(fileId, xsec_kind, count, maxPathLength, paths, false);
}

void XF_CREATE_XSEC_GROUP(hid_t parentId, std::string_view path, hid_t& xsecId, XfStatus& err) {
  // The trailing blanks of the model's fixed-length text must go, or they would become part of the
  // group name. On success err holds the new identifier, on failure -1.
  err = xfCreateXsecGroup(parentId, trimmed(path), xsecId);
}

void XF_COUNT_XSEC_GROUPS(hid_t fileId, int& count, int& maxPathLength, XfStatus& err) {
  err = xfCountXsecGroups(fileId, count, maxPathLength);
}

void XF_GET_XSEC_GROUP_PATHS(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths,
                             XfStatus& err) {
  err = xfGetXsecGroupPaths(fileId, count, maxPathLength, paths);
}

// ---------------------------------------------------------------------------
// The property operations, one set per row of the table.

// clang-format off
#define HOV_XSEC_DEFINE_COUNT(T, Stem, STEM, Dataset, Place)                                                      \
  int xfSet##Stem(hid_t xsecId, int n, int compression) {                                                         \
    return set_count({Dataset, XsecPlace::Place}, xsecId, unnumbered, n, compression);                            \
  }                                                                                                               \
  int xfGet##Stem(hid_t xsecId, int& n) { return get_count({Dataset, XsecPlace::Place}, xsecId, unnumbered, n); } \
  void XF_SET_##STEM(hid_t xsecId, int n, int compression, XfStatus& err) {                                       \
    err = xfSet##Stem(xsecId, n, compression);                                                                    \
  }                                                                                                               \
  void XF_GET_##STEM(hid_t xsecId, int& n, XfStatus& err) { err = xfGet##Stem(xsecId, n); }

// Same as the plain count, but the caller's index reaches open_place instead of the constant 0. T
// is unused in the count shapes; it is there because HOV_XSEC_DEFINE passes the same five
// arguments to every shape.
#define HOV_XSEC_DEFINE_INDEXED_COUNT(T, Stem, STEM, Dataset, Place)                                              \
  int xfSet##Stem(hid_t xsecId, int index, int n, int compression) {                                              \
    return set_count({Dataset, XsecPlace::Place}, xsecId, index, n, compression);                                 \
  }                                                                                                               \
  int xfGet##Stem(hid_t xsecId, int index, int& n) {                                                              \
    return get_count({Dataset, XsecPlace::Place}, xsecId, index, n);                                              \
  }                                                                                                               \
  void XF_SET_##STEM(hid_t xsecId, int index, int n, int compression, XfStatus& err) {                            \
    err = xfSet##Stem(xsecId, index, n, compression);                                                             \
  }                                                                                                               \
  void XF_GET_##STEM(hid_t xsecId, int index, int& n, XfStatus& err) { err = xfGet##Stem(xsecId, index, n); }

// One row gives four functions: a core writer and reader, and the two model-facing forms that
// store their status in err. The braces build the XsecDataset from the row's name and place, so
// all the work stays in the ordinary functions above.
#define HOV_XSEC_DEFINE_ARRAY(T, Stem, STEM, Dataset, Place)                                                      \
  int xfWrite##Stem(hid_t xsecId, int n, std::span<const T> values, int compression) {                            \
    return write_array<T>({Dataset, XsecPlace::Place}, xsecId, unnumbered, n, values, compression);               \
  }                                                                                                               \
  int xfRead##Stem(hid_t xsecId, int& n, std::span<T> values) {                                                   \
    return read_array<T>({Dataset, XsecPlace::Place}, xsecId, unnumbered, n, values);                             \
  }                                                                                                               \
  void XF_WRITE_##STEM(hid_t xsecId, int n, std::span<const T> values, int compression, XfStatus& err) {          \
    err = xfWrite##Stem(xsecId, n, values, compression);                                                          \
  }                                                                                                               \
  void XF_READ_##STEM(hid_t xsecId, int& n, std::span<T> values, XfStatus& err) {                                 \
    err = xfRead##Stem(xsecId, n, values);                                                                        \
  }

// The index comes right after xsecId in all four signatures and picks the numbered group. It must
// be below the count set earlier, otherwise the group does not exist and the open fails.
#define HOV_XSEC_DEFINE_INDEXED_ARRAY(T, Stem, STEM, Dataset, Place)                                              \
  int xfWrite##Stem(hid_t xsecId, int index, int n, std::span<const T> values, int compression) {                 \
    return write_array<T>({Dataset, XsecPlace::Place}, xsecId, index, n, values, compression);                    \
  }                                                                                                               \
  int xfRead##Stem(hid_t xsecId, int index, int& n, std::span<T> values) {                                        \
    return read_array<T>({Dataset, XsecPlace::Place}, xsecId, index, n, values);                                  \
  }                                                                                                               \
  void XF_WRITE_##STEM(hid_t xsecId, int index, int n, std::span<const T> values, int compression,                \
                       XfStatus& err) {                                                                           \
    err = xfWrite##Stem(xsecId, index, n, values, compression);                                                   \
  }                                                                                                               \
  void XF_READ_##STEM(hid_t xsecId, int index, int& n, std::span<T> values, XfStatus& err) {                      \
    err = xfRead##Stem(xsecId, index, n, values);                                                                 \
  }

// Shared by the two unnumbered string shapes, which differ only in their readers. The core writer
// takes separate strings, while the model-facing one takes a single character array and has
// write_split cut it up. The lambda supplies xsecId, n and length, which write_split does not pass
// on. The unnamed int is accepted and ignored.
#define HOV_XSEC_DEFINE_STRING_WRITER_AND_SIZE(Stem, STEM, Dataset, Place)                                        \
  int xfWrite##Stem(hid_t xsecId, int n, std::span<const std::string> strings, int length) {                      \
    return write_strings({Dataset, XsecPlace::Place}, xsecId, unnumbered, n, strings, length);                    \
  }                                                                                                               \
  int xfGet##Stem##Size(hid_t xsecId, int& n, int& size) {                                                        \
    return strings_size({Dataset, XsecPlace::Place}, xsecId, unnumbered, n, size);                                \
  }                                                                                                               \
  void XF_WRITE_##STEM(hid_t xsecId, int n, std::string_view strings, int length, int /*reserved*/,               \
                       XfStatus& err) {                                                                           \
    err = write_split(strings, n, length,                                                                         \
                      [&](std::span<const std::string> s) { return xfWrite##Stem(xsecId, n, s, length); });       \
  }                                                                                                               \
  void XF_GET_##STEM##_SIZE(hid_t xsecId, int& n, int& size, XfStatus& err) {                                     \
    err = xfGet##Stem##Size(xsecId, n, size);                                                                     \
  }

// Adds a reader that returns the strings before the size. A call needs no preparation, because
// read_strings sizes the vector itself.
#define HOV_XSEC_DEFINE_STRINGS(T, Stem, STEM, Dataset, Place)                                                    \
  HOV_XSEC_DEFINE_STRING_WRITER_AND_SIZE(Stem, STEM, Dataset, Place)                                              \
  int xfRead##Stem(hid_t xsecId, int& n, std::vector<std::string>& strings, int& size) {                          \
    return read_strings({Dataset, XsecPlace::Place}, xsecId, unnumbered, n, strings, size);                       \
  }                                                                                                               \
  void XF_READ_##STEM(hid_t xsecId, int& n, std::vector<std::string>& strings, int& size, XfStatus& err) {        \
    err = xfRead##Stem(xsecId, n, strings, size);                                                                 \
  }

// Differs from the shape above only in the parameter order, with size ahead of strings. Both call
// read_strings with the same order, so the behaviour is the same; the row's shape must match the
// order its callers use.
#define HOV_XSEC_DEFINE_STRINGS_SIZE_FIRST(T, Stem, STEM, Dataset, Place)                                         \
  HOV_XSEC_DEFINE_STRING_WRITER_AND_SIZE(Stem, STEM, Dataset, Place)                                              \
  int xfRead##Stem(hid_t xsecId, int& n, int& size, std::vector<std::string>& strings) {                          \
    return read_strings({Dataset, XsecPlace::Place}, xsecId, unnumbered, n, strings, size);                       \
  }                                                                                                               \
  void XF_READ_##STEM(hid_t xsecId, int& n, int& size, std::vector<std::string>& strings, XfStatus& err) {        \
    err = xfRead##Stem(xsecId, n, size, strings);                                                                 \
  }

// Defines all six functions itself, since each needs the index. Its model-facing writer has no
// ignored int before err, unlike the unnumbered one.
#define HOV_XSEC_DEFINE_INDEXED_STRINGS(T, Stem, STEM, Dataset, Place)                                            \
  int xfWrite##Stem(hid_t xsecId, int index, int n, std::span<const std::string> strings, int length) {           \
    return write_strings({Dataset, XsecPlace::Place}, xsecId, index, n, strings, length);                         \
  }                                                                                                               \
  int xfRead##Stem(hid_t xsecId, int index, int& n, std::vector<std::string>& strings, int& size) {               \
    return read_strings({Dataset, XsecPlace::Place}, xsecId, index, n, strings, size);                            \
  }                                                                                                               \
  int xfGet##Stem##Size(hid_t xsecId, int index, int& n, int& size) {                                             \
    return strings_size({Dataset, XsecPlace::Place}, xsecId, index, n, size);                                     \
  }                                                                                                               \
  void XF_WRITE_##STEM(hid_t xsecId, int index, int n, std::string_view strings, int length, XfStatus& err) {     \
    err = write_split(strings, n, length,                                                                         \
                      [&](std::span<const std::string> s) { return xfWrite##Stem(xsecId, index, n, s, length); }); \
  }                                                                                                               \
  void XF_READ_##STEM(hid_t xsecId, int index, int& n, std::vector<std::string>& strings, int& size,             \
                      XfStatus& err) {                                                                            \
    err = xfRead##Stem(xsecId, index, n, strings, size);                                                          \
  }                                                                                                               \
  void XF_GET_##STEM##_SIZE(hid_t xsecId, int index, int& n, int& size, XfStatus& err) {                          \
    err = xfGet##Stem##Size(xsecId, index, n, size);                                                              \
  }

// Joins the row's first column to the prefix: a row with shape INDEXED_ARRAY expands
// HOV_XSEC_DEFINE_INDEXED_ARRAY with its remaining five columns. A new shape therefore needs a
// macro of that name here, and a misspelt one fails to compile. The table line below then defines
// the functions of every row.
#define HOV_XSEC_DEFINE(shape, T, Stem, STEM, Dataset, Place) HOV_XSEC_DEFINE_##shape(T, Stem, STEM, Dataset, Place)
// clang-format on

HOV_XSEC_PROPERTIES(HOV_XSEC_DEFINE)

}  // namespace hov
