// Cross sections: a group of kind "XSECS" that holds a set of channel cross
// sections (ids, names, stations, type codes, notes), their geometry, line and
// point properties along them, the definitions of those properties with their
// enumerated values, and topography names. Every value is a property dataset
// (xmdf_properties.h) in one of the group's subgroups:
//
//   <path>                                   "XSECS"
//     XSECS                                  "XSECSGroup"     per cross section
//     CrossSectionGeometry                   "GeomGroup"
//       CrossSectionGeometry<i>              "GeomGroup"      geometry of cross section i
//     LineProperties                         "LineGroup"      line-property definitions
//       LineProperties<i>                    "LineGroup"      line properties of cross section i
//       Material Enums<j>                    "LineGroup"      enumerated values of line property j
//     PointProperties                        "PointGroup"     point-property definitions
//       PointProperties<i>                   "PointGroup"     point properties of cross section i
//     Profiles                               "ProfilesGroup"  topography names
//
// Indices i (0 .. number of cross sections - 1) and j (0 .. number of line
// properties - 1) are appended in decimal without leading zeros.
//
// The library gives the stored codes and numbers no meaning and checks no count
// against another: a dataset holds as many entries as its writer was given.
//
// The property operations all follow one pattern; they are generated from the
// table HOV_XSEC_PROPERTIES below, one row per dataset. A row
//   X(shape, T, Stem, STEM, "dataset", place)
// makes the operations named in its shape's comment, e.g. the row
// (ARRAY, int, CsIds, CS_IDS, "CS ID", xsecs) makes xfWriteCsIds, xfReadCsIds,
// XF_WRITE_CS_IDS and XF_READ_CS_IDS on the dataset "CS ID" in "XSECS".
//
// Statuses: writers return the property write's status (0) or a negative one
// (a dataset of that name exists already, a group that cannot be opened, ...).
// Readers return 1; a missing or unreadable dataset, a group that cannot be
// opened, or a caller's span too small for what the dataset holds (-9901) gives
// a negative status with the count output 0 and the values untouched.
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Where a cross-section dataset lives, below the cross-section group.
enum class XsecPlace {
  xsecs,               // "XSECS"
  line_properties,     // "LineProperties"
  point_properties,    // "PointProperties"
  profiles,            // "Profiles"
  geometry_i,          // "CrossSectionGeometry/CrossSectionGeometry<i>"
  line_properties_i,   // "LineProperties/LineProperties<i>"
  point_properties_i,  // "PointProperties/PointProperties<i>"
  enums_j,             // "LineProperties/Material Enums<j>"
};

// Creates (or opens, when they exist with their kinds) the cross-section group
// at path below parent and its five subgroups; stores and returns the group's
// id, or -1 (stored too) when one of the six cannot be created or opened.
[[nodiscard]] hid_t xfCreateXsecGroup(hid_t parentId, const std::string& path, hid_t& xsecId);
// Number of cross-section groups below the file (searching "Generic" and
// untyped groups only) and the longest path + 1; 1 or a failure.
[[nodiscard]] int xfCountXsecGroups(hid_t fileId, int& count, int& maxPathLength);
// Their paths (full, without the leading "/"); -9901 when more than count of
// them or one of maxPathLength characters or more are found; 1 or a failure.
[[nodiscard]] int xfGetXsecGroupPaths(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths);

void XF_CREATE_XSEC_GROUP(hid_t parentId, std::string_view path, hid_t& xsecId, XfStatus& err);
void XF_COUNT_XSEC_GROUPS(hid_t fileId, int& count, int& maxPathLength, XfStatus& err);
void XF_GET_XSEC_GROUP_PATHS(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths,
                             XfStatus& err);

// clang-format off
// The cross-section datasets. Shapes and the operations a row makes:
// COUNT          one int, the number of what the place's numbered groups stand for:
//                  xfSet<Stem>(xsecId, n, compression)  also creates the numbered groups 0 .. n-1
//                  (cross sections: CrossSectionGeometry<i>, LineProperties<i>, PointProperties<i>;
//                  line properties: Material Enums<j>); xfGet<Stem>(xsecId, n out)
// INDEXED_COUNT  the same in a numbered group, without numbered groups of its own:
//                  xfSet<Stem>(xsecId, j, n, compression); xfGet<Stem>(xsecId, j, n out)
// ARRAY          n values of T: xfWrite<Stem>(xsecId, n, values, compression);
//                  xfRead<Stem>(xsecId, n out, values out)
// INDEXED_ARRAY  the same in numbered group i (or j):
//                  xfWrite<Stem>(xsecId, i, n, values, compression); xfRead<Stem>(xsecId, i, n out, values out)
// STRINGS        n strings stored in length + 1 bytes each:
//                  xfWrite<Stem>(xsecId, n, strings, length); xfRead<Stem>(xsecId, n out, strings out, size out);
//                  xfGet<Stem>Size(xsecId, n out, size out); size is the stored size, length + 1
// STRINGS_SIZE_FIRST  as STRINGS, but the reader takes the size before the strings:
//                  xfRead<Stem>(xsecId, n out, size out, strings out)
// INDEXED_STRINGS  as STRINGS in numbered group j, with j after xsecId
// Each has its model-facing form XF_<verb>_<STEM> (XF_GET_<STEM>_SIZE) with the
// status last; the model-facing string writers take the n strings of length
// characters end to end (and an unused integer before the status, except the
// indexed one), as the model keeps them in a character array.
#define HOV_XSEC_PROPERTIES(X)                                                                   \
  X(COUNT,              int,         NumberOfXsecs,        NUMBER_OF_XSECS,         "XSECS",                  xsecs)              \
  X(ARRAY,              int,         CsIds,                CS_IDS,                  "CS ID",                  xsecs)              \
  X(STRINGS,            std::string, CsNames,              CS_NAMES,                "CS Name",                xsecs)              \
  X(STRINGS,            std::string, ReachNames,           REACH_NAMES,             "Reach Name",             xsecs)              \
  X(STRINGS_SIZE_FIRST, std::string, TopoIds,              TOPO_IDS,                "Topo ID",                xsecs)              \
  X(ARRAY,              double,      Stations,             STATIONS,                "Station",                xsecs)              \
  X(ARRAY,              int,         XsecTypes,            XSEC_TYPES,              "Type",                   xsecs)              \
  X(ARRAY,              int,         PTypes,               P_TYPES,                 "pType",                  xsecs)              \
  X(ARRAY,              int,         CsdBlinks,            CSD_BLINKS,              "CSDBlink",               xsecs)              \
  X(STRINGS,            std::string, Notes,                NOTES,                   "Note",                   xsecs)              \
  X(INDEXED_ARRAY,      double,      GeometryX,            GEOMETRY_X,              "Geometry X",             geometry_i)         \
  X(INDEXED_ARRAY,      double,      GeometryY,            GEOMETRY_Y,              "Geometry Y",             geometry_i)         \
  X(INDEXED_ARRAY,      double,      GeometryD,            GEOMETRY_D,              "Geometry D",             geometry_i)         \
  X(INDEXED_ARRAY,      double,      GeometryZ,            GEOMETRY_Z,              "Geometry Z",             geometry_i)         \
  X(INDEXED_ARRAY,      double,      LinePropFrom,         LINE_PROP_FROM,          "Line Prop. From",        line_properties_i)  \
  X(INDEXED_ARRAY,      double,      LinePropTo,           LINE_PROP_TO,            "Line Prop. To",          line_properties_i)  \
  X(INDEXED_ARRAY,      int,         LinePropType,         LINE_PROP_TYPE,          "Line Prop. Type",        line_properties_i)  \
  X(INDEXED_ARRAY,      int,         LinePropIValue,       LINE_PROP_I_VALUE,       "Line Prop. I-Value",     line_properties_i)  \
  X(INDEXED_ARRAY,      double,      LinePropFValue,       LINE_PROP_F_VALUE,       "Line Prop. F-Value",     line_properties_i)  \
  X(ARRAY,              int,         LinePropIds,          LINE_PROP_IDS,           "Line Prop. ID",          line_properties)    \
  X(STRINGS,            std::string, LinePropNames,        LINE_PROP_NAMES,         "Line Prop. Name",        line_properties)    \
  X(STRINGS,            std::string, LinePropDescriptions, LINE_PROP_DESCRIPTIONS,  "Line Prop. Description", line_properties)    \
  X(ARRAY,              int,         LinePropCategories,   LINE_PROP_CATEGORIES,    "Line Prop. Category",    line_properties)    \
  X(ARRAY,              double,      LinePropFDefaults,    LINE_PROP_F_DEFAULTS,    "Line Prop. F-Default",   line_properties)    \
  X(ARRAY,              int,         LinePropExclusive,    LINE_PROP_EXCLUSIVE,     "Line Prop. Exclusive",   line_properties)    \
  X(COUNT,              int,         NumberOfLineProps,    NUMBER_OF_LINE_PROPS,    "Line Prop. Number",      line_properties)    \
  X(INDEXED_COUNT,      int,         NumberOfEnums,        NUMBER_OF_ENUMS,         "Number of Enums",        enums_j)            \
  X(INDEXED_ARRAY,      int,         EnumLinePropIds,      ENUM_LINE_PROP_IDS,      "Line Prop. ID",          enums_j)            \
  X(INDEXED_ARRAY,      int,         EnumValues,           ENUM_VALUES,             "Line Prop. Enum",        enums_j)            \
  X(INDEXED_STRINGS,    std::string, EnumNames,            ENUM_NAMES,              "Line Prop. Name",        enums_j)            \
  X(INDEXED_ARRAY,      double,      PointPropMeasures,    POINT_PROP_MEASURES,     "Point Prop. Measure",    point_properties_i) \
  X(INDEXED_ARRAY,      int,         PointPropTypes,       POINT_PROP_TYPES,        "Point Prop. Type",       point_properties_i) \
  X(ARRAY,              int,         PointPropIds,         POINT_PROP_IDS,          "Point Prop. ID",         point_properties)   \
  X(STRINGS,            std::string, PointPropNames,       POINT_PROP_NAMES,        "Point Prop. Name",       point_properties)   \
  X(STRINGS,            std::string, PointPropDescs,       POINT_PROP_DESCS,        "Point Prop. Desc",       point_properties)   \
  X(ARRAY,              int,         PointPropExclusive,   POINT_PROP_EXCLUSIVE,    "Point Prop. Exclusive",  point_properties)   \
  X(STRINGS,            std::string, TopoNames,            TOPO_NAMES,              "Topo Name",              profiles)           \
  X(STRINGS,            std::string, TopoDescs,            TOPO_DESCS,              "Topo Desc",              profiles)

#define HOV_XSEC_DECLARE_COUNT(T, Stem, STEM)                                                                     \
  [[nodiscard]] int xfSet##Stem(hid_t xsecId, int n, int compression);                                            \
  [[nodiscard]] int xfGet##Stem(hid_t xsecId, int& n);                                                            \
  void XF_SET_##STEM(hid_t xsecId, int n, int compression, XfStatus& err);                                        \
  void XF_GET_##STEM(hid_t xsecId, int& n, XfStatus& err);

#define HOV_XSEC_DECLARE_INDEXED_COUNT(T, Stem, STEM)                                                             \
  [[nodiscard]] int xfSet##Stem(hid_t xsecId, int index, int n, int compression);                                 \
  [[nodiscard]] int xfGet##Stem(hid_t xsecId, int index, int& n);                                                 \
  void XF_SET_##STEM(hid_t xsecId, int index, int n, int compression, XfStatus& err);                             \
  void XF_GET_##STEM(hid_t xsecId, int index, int& n, XfStatus& err);

#define HOV_XSEC_DECLARE_ARRAY(T, Stem, STEM)                                                                     \
  [[nodiscard]] int xfWrite##Stem(hid_t xsecId, int n, std::span<const T> values, int compression);               \
  [[nodiscard]] int xfRead##Stem(hid_t xsecId, int& n, std::span<T> values);                                      \
  void XF_WRITE_##STEM(hid_t xsecId, int n, std::span<const T> values, int compression, XfStatus& err);           \
  void XF_READ_##STEM(hid_t xsecId, int& n, std::span<T> values, XfStatus& err);

#define HOV_XSEC_DECLARE_INDEXED_ARRAY(T, Stem, STEM)                                                             \
  [[nodiscard]] int xfWrite##Stem(hid_t xsecId, int index, int n, std::span<const T> values, int compression);    \
  [[nodiscard]] int xfRead##Stem(hid_t xsecId, int index, int& n, std::span<T> values);                           \
  void XF_WRITE_##STEM(hid_t xsecId, int index, int n, std::span<const T> values, int compression, XfStatus& err); \
  void XF_READ_##STEM(hid_t xsecId, int index, int& n, std::span<T> values, XfStatus& err);

#define HOV_XSEC_DECLARE_STRING_WRITER_AND_SIZE(Stem, STEM)                                                       \
  [[nodiscard]] int xfWrite##Stem(hid_t xsecId, int n, std::span<const std::string> strings, int length);         \
  [[nodiscard]] int xfGet##Stem##Size(hid_t xsecId, int& n, int& size);                                           \
  void XF_WRITE_##STEM(hid_t xsecId, int n, std::string_view strings, int length, int reserved, XfStatus& err);   \
  void XF_GET_##STEM##_SIZE(hid_t xsecId, int& n, int& size, XfStatus& err);

#define HOV_XSEC_DECLARE_STRINGS(T, Stem, STEM)                                                                   \
  HOV_XSEC_DECLARE_STRING_WRITER_AND_SIZE(Stem, STEM)                                                             \
  [[nodiscard]] int xfRead##Stem(hid_t xsecId, int& n, std::vector<std::string>& strings, int& size);             \
  void XF_READ_##STEM(hid_t xsecId, int& n, std::vector<std::string>& strings, int& size, XfStatus& err);

#define HOV_XSEC_DECLARE_STRINGS_SIZE_FIRST(T, Stem, STEM)                                                        \
  HOV_XSEC_DECLARE_STRING_WRITER_AND_SIZE(Stem, STEM)                                                             \
  [[nodiscard]] int xfRead##Stem(hid_t xsecId, int& n, int& size, std::vector<std::string>& strings);             \
  void XF_READ_##STEM(hid_t xsecId, int& n, int& size, std::vector<std::string>& strings, XfStatus& err);

#define HOV_XSEC_DECLARE_INDEXED_STRINGS(T, Stem, STEM)                                                           \
  [[nodiscard]] int xfWrite##Stem(hid_t xsecId, int index, int n, std::span<const std::string> strings,           \
                                  int length);                                                                    \
  [[nodiscard]] int xfRead##Stem(hid_t xsecId, int index, int& n, std::vector<std::string>& strings, int& size);  \
  [[nodiscard]] int xfGet##Stem##Size(hid_t xsecId, int index, int& n, int& size);                                \
  void XF_WRITE_##STEM(hid_t xsecId, int index, int n, std::string_view strings, int length, XfStatus& err);      \
  void XF_READ_##STEM(hid_t xsecId, int index, int& n, std::vector<std::string>& strings, int& size,             \
                      XfStatus& err);                                                                             \
  void XF_GET_##STEM##_SIZE(hid_t xsecId, int index, int& n, int& size, XfStatus& err);

#define HOV_XSEC_DECLARE(shape, T, Stem, STEM, dataset, place) HOV_XSEC_DECLARE_##shape(T, Stem, STEM)
// clang-format on

HOV_XSEC_PROPERTIES(HOV_XSEC_DECLARE)

#undef HOV_XSEC_DECLARE
#undef HOV_XSEC_DECLARE_COUNT
#undef HOV_XSEC_DECLARE_INDEXED_COUNT
#undef HOV_XSEC_DECLARE_ARRAY
#undef HOV_XSEC_DECLARE_INDEXED_ARRAY
#undef HOV_XSEC_DECLARE_STRING_WRITER_AND_SIZE
#undef HOV_XSEC_DECLARE_STRINGS
#undef HOV_XSEC_DECLARE_STRINGS_SIZE_FIRST
#undef HOV_XSEC_DECLARE_INDEXED_STRINGS

}  // namespace hov
