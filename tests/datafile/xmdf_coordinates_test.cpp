// Coordinate systems: the "Coordinates" group, its version, and the round trip
// of every attribute through the model-facing operations.
#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfCoordinates = XmdfFileTest;

using IntSetter = void (*)(hid_t, int, XfStatus&);
using IntGetter = void (*)(hid_t, int&, XfStatus&);
using DoubleSetter = void (*)(hid_t, double, XfStatus&);
using DoubleGetter = void (*)(hid_t, double&, XfStatus&);

// One int attribute: its stored name, the setter and getter under test, and the value sent through
// them. The name finds the attribute in the raw file and labels failures. The values differ from
// row to row, apart from the 1 shared by two of them, so a setter wired to the wrong attribute
// shows up.
struct IntCase {
  const char* name;
  IntSetter set;
  IntGetter get;
  int value;
};
// The same for an attribute stored as a double. The rows go to a separate group from the int rows,
// since both tables use the names "Latitude" and "Longitude".
struct DoubleCase {
  const char* name;
  DoubleSetter set;
  DoubleGetter get;
  double value;
};

// "Latitude" and "Longitude" are int codes in the first table and double
// values in the second: a group holds one form or the other.
const IntCase int_cases[] = {
    {"HorizontalDatum", XF_SET_HORIZONTAL_DATUM, XF_GET_HORIZONTAL_DATUM, 1},
    {"HorizontalUnits", XF_SET_HORIZONTAL_UNITS, XF_GET_HORIZONTAL_UNITS, 2},
    {"VerticalDatum", XF_SET_VERTICAL_DATUM, XF_GET_VERTICAL_DATUM, 3},
    {"VerticalUnits", XF_SET_VERTICAL_UNITS, XF_GET_VERTICAL_UNITS, 4},
    {"Latitude", XF_SET_LATITUDE, XF_GET_LATITUDE, 0},
    {"Longitude", XF_SET_LONGITUDE, XF_GET_LONGITUDE, 1},
    {"UtmZone", XF_SET_UTM_ZONE, XF_GET_UTM_ZONE, 31},
    {"SpcZone", XF_SET_SPC_ZONE, XF_GET_SPC_ZONE, 3301},
    {"HpgnArea", XF_SET_HPGN_AREA, XF_GET_HPGN_AREA, -7},
    {"Ellipse", XF_SET_ELLIPSE, XF_GET_ELLIPSE, 22},
};
const DoubleCase double_cases[] = {
    {"Latitude", XF_SET_LATITUDE_VALUE, XF_GET_LATITUDE_VALUE, 52.0116},
    {"Longitude", XF_SET_LONGITUDE_VALUE, XF_GET_LONGITUDE_VALUE, -4.3571},
    {"MajorR", XF_SET_MAJOR_R, XF_GET_MAJOR_R, 6378137.0},
    {"MinorR", XF_SET_MINOR_R, XF_GET_MINOR_R, 6356752.314245},
};

// Writes every attribute, closes the groups, reads the values back through the getters, and
// finally inspects the stored types and sizes without the getters. The last stage catches a setter
// and getter that agree with each other but use the wrong layout.
TEST_F(XmdfCoordinates, EveryAttributeRoundTrips) {
  // Int codes in the file's group, double values in a group below "Other".
  hid_t other = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "Other", other), 0);
  hid_t codes = -1, values = -1;
  XfStatus err = -1;
  XF_CREATE_COORDINATE_GROUP(fid_, codes, err);
  // Creating reports 1 on success, while the setters below report 0, so the two results can't be
  // checked alike.
  EXPECT_EQ(err, 1);
  ASSERT_GT(codes, 0);
  XF_CREATE_COORDINATE_GROUP(other, values, err);
  EXPECT_EQ(err, 1);
  for (const IntCase& c : int_cases) {
    c.set(codes, c.value, err);
    EXPECT_EQ(err, 0) << c.name;
  }
  for (const DoubleCase& c : double_cases) {
    c.set(values, c.value, err);
    EXPECT_EQ(err, 0) << c.name;
  }
  EXPECT_EQ(xfSetCoordLocal(codes, true), 0);
  EXPECT_EQ(xfSetWkt(codes, "PROJCS[\"UTM 31N\"]"), 0);
  EXPECT_GE(xfCloseGroup(codes), 0);
  EXPECT_GE(xfCloseGroup(values), 0);
  // "Other" is still open here and is needed to reach its coordinate group again, so one object
  // more than the file alone is expected. A count above that means a setter or a close has leaked
  // an identifier.
  H5OpenIds withOther = with_file();
  withOther.file_objects += 1;
  EXPECT_OPEN_IDS(withOther);

  XF_OPEN_COORDINATE_GROUP(fid_, codes, err);
  ASSERT_GT(err, 0);
  // Opening reports the group identifier itself as its status, unlike creating, which reports 1.
  // Success is therefore any positive number.
  EXPECT_EQ(err, codes);
  XF_OPEN_COORDINATE_GROUP(other, values, err);
  ASSERT_GT(err, 0);
  for (const IntCase& c : int_cases) {
    // The start value occurs in no table row, so a getter that reports success without writing its
    // result fails the comparison.
    int v = -999;
    c.get(codes, v, err);
    EXPECT_EQ(err, 0) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
  }
  for (const DoubleCase& c : double_cases) {
    double v = -999.0;
    c.get(values, v, err);
    EXPECT_EQ(err, 0) << c.name;
    // Exact comparison is right even for a value such as 52.0116 that has no exact binary form,
    // because the same 8-byte double is stored and read back without conversion.
    EXPECT_EQ(v, c.value) << c.name;
  }
  int version = 0;
  EXPECT_EQ(xfGetCoordVersion(codes, version), 0);
  // No setter wrote this number: creating the group did.
  EXPECT_EQ(version, 2);
  bool local = false;
  EXPECT_EQ(xfGetCoordLocal(codes, local), 0);
  EXPECT_TRUE(local);
  int size = 0;
  EXPECT_EQ(xfGetWktStringSize(codes, size), 0);
  // The 17 characters of the text, without a terminator: 6 for PROJCS, 2 for the opening bracket
  // and quote, 7 for UTM 31N and 2 to close.
  EXPECT_EQ(size, 17);
  std::string wkt;
  EXPECT_EQ(xfGetWkt(codes, wkt), 0);
  EXPECT_EQ(wkt, "PROJCS[\"UTM 31N\"]");
  // An attribute of the other group is absent here.
  double absentValue = 5.0;
  // A failed read must leave the caller's variable as it was, so both variables start at 5 and are
  // checked for it afterwards.
  XF_GET_MAJOR_R(codes, absentValue, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(absentValue, 5.0);
  int absentCode = 5;
  XF_GET_UTM_ZONE(values, absentCode, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(absentCode, 5);
  EXPECT_GE(xfCloseGroup(codes), 0);
  EXPECT_GE(xfCloseGroup(values), 0);
  EXPECT_GE(xfCloseGroup(other), 0);
  EXPECT_OPEN_IDS(with_file());

  // Every group is closed by now, as the count just above confirms, so the raw checks look at
  // finished contents.
  const hid_t raw = reopen_raw();
  const H5AttrInfo kind = h5_attr_info(raw, "Coordinates", "Grouptype");
  EXPECT_EQ(kind.text, "Coordinates");
  EXPECT_EQ(h5_attr_info(raw, "Other/Coordinates", "Grouptype").text, "Coordinates");
  const H5AttrInfo v = h5_attr_info(raw, "Coordinates", "Version");
  EXPECT_EQ(v.type_class, H5T_INTEGER);
  EXPECT_EQ(v.npoints, 1);
  EXPECT_EQ(v.numbers, std::vector<double>{2.0});
  for (const IntCase& c : int_cases) {
    const H5AttrInfo a = h5_attr_info(raw, "Coordinates", c.name);
    EXPECT_EQ(a.type_class, H5T_INTEGER) << c.name;
    EXPECT_EQ(a.type_size, 4u) << c.name;
    EXPECT_EQ(a.numbers, std::vector<double>{static_cast<double>(c.value)}) << c.name;
  }
  for (const DoubleCase& c : double_cases) {
    const H5AttrInfo a = h5_attr_info(raw, "Other/Coordinates", c.name);
    EXPECT_EQ(a.type_class, H5T_FLOAT) << c.name;
    EXPECT_EQ(a.type_size, 8u) << c.name;
    EXPECT_EQ(a.numbers, std::vector<double>{c.value}) << c.name;
  }
  EXPECT_EQ(h5_attr_info(raw, "Coordinates", "Local").numbers, std::vector<double>{1.0});
  const H5AttrInfo w = h5_attr_info(raw, "Coordinates", "WKT");
  EXPECT_EQ(w.type_class, H5T_STRING);
  // One byte more than the 17 reported by the size query: the stored string type has room for the
  // terminator.
  EXPECT_EQ(w.type_size, 18u);
  EXPECT_EQ(w.text, "PROJCS[\"UTM 31N\"]");
}

// Covers the three states creation can meet: a coordinate group without a version, one with a
// different version, and a group of another kind under the same name.
TEST_F(XmdfCoordinates, VersionIsTwoWhenCreatedAndOneWhenAbsent) {
  // A coordinate group written before versions existed: kind, no "Version".
  hid_t old = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "Old", old), 0);
  // Builds the group through the lower-level path call, which sets the kind but no version. The
  // normal create call would write version 2 and hide the case.
  const hid_t bare = xfpCreateGroupPath(old, "Coordinates", "Coordinates");
  ASSERT_GT(bare, 0);
  const int before = error_count();
  int version = 0;
  EXPECT_EQ(xfGetCoordVersion(bare, version), 0);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(error_count(), before);  // an expected absence records nothing
  EXPECT_GE(xfCloseGroup(bare), 0);

  // Creating over an existing coordinate group reopens it and rewrites "Version".
  hid_t gid = -1;
  XfStatus err = -1;
  XF_CREATE_COORDINATE_GROUP(old, gid, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(xfGetCoordVersion(gid, version), 0);
  EXPECT_EQ(version, 2);
  // A version of 5 shows that creation overwrites an existing number and doesn't merely fill in a
  // missing one.
  const int five = 5;
  ASSERT_EQ(xfpWriteAttributeInt(gid, "Version", 1, std::span(&five, 1)), 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  XF_CREATE_COORDINATE_GROUP(old, gid, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(xfGetCoordVersion(gid, version), 0);
  EXPECT_EQ(version, 2);
  EXPECT_GE(xfCloseGroup(gid), 0);

  // A "Coordinates" group of another kind is refused, and nothing stays open.
  hid_t generic = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "Wrong/Coordinates", generic), 0);
  EXPECT_GE(xfCloseGroup(generic), 0);
  hid_t wrong = -1;
  ASSERT_GT(xfOpenGroup(fid_, "Wrong", wrong), 0);
  XF_CREATE_COORDINATE_GROUP(wrong, gid, err);
  EXPECT_EQ(err, xfstatus::bad_dataset);
  // The identifier carries the same negative code as the status, so a caller that tests only the
  // identifier still sees the refusal.
  EXPECT_EQ(gid, xfstatus::bad_dataset);
  EXPECT_GE(xfCloseGroup(wrong), 0);
  EXPECT_GE(xfCloseGroup(old), 0);
  EXPECT_OPEN_IDS(with_file());
}

// Both forms use the attribute name "Latitude", so whichever is written first fixes the stored
// type. Group a starts with the int code and group b with the double value, to try both orders.
TEST_F(XmdfCoordinates, LatitudeCodeAndValueShareOneName) {
  hid_t a = -1, b = -1;
  ASSERT_EQ(xfCreateCoordinateGroup(fid_, a), 1);
  hid_t bParent = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "B", bParent), 0);
  ASSERT_EQ(xfCreateCoordinateGroup(bParent, b), 1);

  // An int code is not a double value, and the double cannot be created over it.
  EXPECT_EQ(xfSetLatitude(a, 1), 0);
  double value = -1.0;
  EXPECT_EQ(xfGetLatitudeValue(a, value), xfstatus::wrong_class);
  EXPECT_EQ(value, -1.0);
  // The failed write must not damage the code already there, which the next read confirms is still
  // 1.
  EXPECT_LT(xfSetLatitudeValue(a, 45.5), 0);
  int code = 0;
  EXPECT_EQ(xfGetLatitude(a, code), 0);
  EXPECT_EQ(code, 1);

  // An int code written after the double value rewrites the double attribute
  // with the converted code (kept as the layout defines it).
  EXPECT_EQ(xfSetLatitudeValue(b, 45.5), 0);
  EXPECT_EQ(xfSetLatitude(b, 7), 0);
  EXPECT_EQ(xfGetLatitudeValue(b, value), 0);
  EXPECT_EQ(value, 7.0);
  // The 7 is now held as a double, so the int getter refuses it even though an int setter wrote
  // it.
  EXPECT_EQ(xfGetLatitude(b, code), xfstatus::wrong_class);

  // Int attributes are rewritten in place: the second value stays.
  EXPECT_EQ(xfSetHorizontalDatum(a, 3), 0);
  EXPECT_EQ(xfSetHorizontalDatum(a, 4), 0);
  EXPECT_EQ(xfGetHorizontalDatum(a, code), 0);
  EXPECT_EQ(code, 4);
  EXPECT_GE(xfCloseGroup(a), 0);
  EXPECT_GE(xfCloseGroup(b), 0);
  EXPECT_GE(xfCloseGroup(bParent), 0);

  const hid_t raw = reopen_raw();
  const H5AttrInfo lat = h5_attr_info(raw, "B/Coordinates", "Latitude");
  EXPECT_EQ(lat.type_class, H5T_FLOAT);
  EXPECT_EQ(lat.numbers, std::vector<double>{7.0});
  EXPECT_EQ(h5_attr_info(raw, "Coordinates", "Latitude").type_class, H5T_INTEGER);
}

TEST_F(XmdfCoordinates, LocalFlagAndWellKnownText) {
  hid_t gid = -1;
  ASSERT_EQ(xfCreateCoordinateGroup(fid_, gid), 1);
  bool local = true;
  // Unlike the other getters, this one changes its result on failure: the flag starts true and
  // comes back false, so an absent attribute reads as not local.
  EXPECT_LT(xfGetCoordLocal(gid, local), 0);
  EXPECT_FALSE(local);
  EXPECT_EQ(xfSetCoordLocal(gid, true), 0);
  EXPECT_EQ(xfGetCoordLocal(gid, local), 0);
  EXPECT_TRUE(local);
  EXPECT_EQ(xfSetCoordLocal(gid, false), 0);
  EXPECT_EQ(xfGetCoordLocal(gid, local), 0);
  EXPECT_FALSE(local);
  // Any value but 1 is not local.
  const int two = 2;
  ASSERT_EQ(xfpWriteAttributeInt(gid, "Local", 1, std::span(&two, 1)), 0);
  // Reset to true, because the previous read left it false and an unwritten result would otherwise
  // pass.
  local = true;
  EXPECT_EQ(xfGetCoordLocal(gid, local), 0);
  EXPECT_FALSE(local);

  int size = -3;
  std::string text = "untouched";
  EXPECT_LT(xfGetWktStringSize(gid, size), 0);
  // Neither text query touches its result when the attribute is absent, hence the odd start
  // values.
  EXPECT_EQ(size, -3);
  EXPECT_LT(xfGetWkt(gid, text), 0);
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(xfSetWkt(gid, "LOCAL_CS[\"site\"]"), 0);
  EXPECT_LT(xfSetWkt(gid, "other"), 0);  // written once only
  // Reading after the refused second write shows that the first text survives it.
  EXPECT_EQ(xfGetWkt(gid, text), 0);
  EXPECT_EQ(text, "LOCAL_CS[\"site\"]");
  EXPECT_GE(xfCloseGroup(gid), 0);
  EXPECT_OPEN_IDS(with_file());
}

}  // namespace
}  // namespace hov::test
