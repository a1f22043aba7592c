// Coordinate systems: the group "Coordinates" and its attributes.
#include "datafile/xmdf_coordinates.h"

#include <span>

#include "datafile/xmdf_groups.h"
#include "datafile/xmdf_private.h"
#include "datafile/xmdf_private_layouts.h"

namespace hov {

using namespace xfdetail;

namespace {

// The name serves twice: as the path below the file and as the kind the group is created with.
// xfOpenCoordinateGroup passes it as a path only, so no kind is compared at that call.
const char* const coordinates = "Coordinates";
// Written on each create call, including one that opens an existing group, so a group that held an
// older version number carries 2 afterwards.
constexpr int coordinate_version = 2;

}  // namespace

// ---------------------------------------------------------------------------
// The group

int xfCreateCoordinateGroup(hid_t fileId, hid_t& groupId) {
  // The owner closes the group on both failure returns below; only release() at the end lets it
  // outlive this function.
  H5Group group(xfpCreateGroupPath(fileId, coordinates, coordinates));
  // A failed creation leaves its negative identifier in the owner. That value is the status as
  // well, so groupId and the return value agree.
  if (!group.ok()) {
    groupId = group.get();
    return static_cast<int>(groupId);
  }
  // The version is written while the owner still holds the group, so a failure here closes it and
  // the caller has nothing to close. The group itself is not removed from the file.
  if (const int s = write_int_attribute(group.get(), "Version", coordinate_version); s < 0) {
    groupId = s;
    return s;
  }
  // From here on the caller owns the open group. Success is reported as 1, so the identifier is
  // found in groupId and not in the return value.
  groupId = group.release();
  return 1;
}

// Unlike the create call this returns the identifier itself, hence the hid_t result: narrowing it
// to int could lose part of a valid identifier.
hid_t xfOpenCoordinateGroup(hid_t fileId, hid_t& groupId) { return xfOpenGroup(fileId, coordinates, groupId); }

// ---------------------------------------------------------------------------
// Readers

int xfGetHorizontalDatum(hid_t groupId, int& value) { return read_int_attribute(groupId, "HorizontalDatum", value); }
int xfGetHorizontalUnits(hid_t groupId, int& value) { return read_int_attribute(groupId, "HorizontalUnits", value); }
int xfGetVerticalDatum(hid_t groupId, int& value) { return read_int_attribute(groupId, "VerticalDatum", value); }
int xfGetVerticalUnits(hid_t groupId, int& value) { return read_int_attribute(groupId, "VerticalUnits", value); }
// Reads the int form only. If the attribute was created by xfSetLatitudeValue it is of another
// class and the result is -4201, not a rounded value. Longitude behaves alike.
int xfGetLatitude(hid_t groupId, int& value) { return read_int_attribute(groupId, "Latitude", value); }
int xfGetLongitude(hid_t groupId, int& value) { return read_int_attribute(groupId, "Longitude", value); }
int xfGetUtmZone(hid_t groupId, int& value) { return read_int_attribute(groupId, "UtmZone", value); }
int xfGetSpcZone(hid_t groupId, int& value) { return read_int_attribute(groupId, "SpcZone", value); }
int xfGetHpgnArea(hid_t groupId, int& value) { return read_int_attribute(groupId, "HpgnArea", value); }
// Reads the same attribute name as xfGetLatitude but expects the double form. A caller must know
// which form a file holds, or try one reader and fall back to the other on -4201.
int xfGetLatitudeValue(hid_t groupId, double& value) { return read_double_attribute(groupId, "Latitude", value); }
int xfGetLongitudeValue(hid_t groupId, double& value) { return read_double_attribute(groupId, "Longitude", value); }
int xfGetEllipse(hid_t groupId, int& value) { return read_int_attribute(groupId, "Ellipse", value); }
int xfGetMajorR(hid_t groupId, double& value) { return read_double_attribute(groupId, "MajorR", value); }
int xfGetMinorR(hid_t groupId, double& value) { return read_double_attribute(groupId, "MinorR", value); }

// ---------------------------------------------------------------------------
// Writers

int xfSetHorizontalDatum(hid_t groupId, int value) { return write_int_attribute(groupId, "HorizontalDatum", value); }
int xfSetHorizontalUnits(hid_t groupId, int value) { return write_int_attribute(groupId, "HorizontalUnits", value); }
int xfSetVerticalDatum(hid_t groupId, int value) { return write_int_attribute(groupId, "VerticalDatum", value); }
int xfSetVerticalUnits(hid_t groupId, int value) { return write_int_attribute(groupId, "VerticalUnits", value); }
// The form created first decides the stored type. After xfSetLatitudeValue(40.5), a call with 41
// leaves a double attribute holding 41.0, which xfGetLatitudeValue reads and xfGetLatitude still
// refuses.
int xfSetLatitude(hid_t groupId, int value) { return write_int_attribute(groupId, "Latitude", value); }
int xfSetLongitude(hid_t groupId, int value) { return write_int_attribute(groupId, "Longitude", value); }
int xfSetUtmZone(hid_t groupId, int value) { return write_int_attribute(groupId, "UtmZone", value); }
int xfSetSpcZone(hid_t groupId, int value) { return write_int_attribute(groupId, "SpcZone", value); }
int xfSetHpgnArea(hid_t groupId, int value) { return write_int_attribute(groupId, "HpgnArea", value); }
// Creates the attribute, so it has to come before any xfSetLatitude on the same group and can
// succeed only once.
int xfSetLatitudeValue(hid_t groupId, double value) { return write_double_attribute(groupId, "Latitude", value); }
int xfSetLongitudeValue(hid_t groupId, double value) { return write_double_attribute(groupId, "Longitude", value); }
int xfSetEllipse(hid_t groupId, int value) { return write_int_attribute(groupId, "Ellipse", value); }
// The radii are written once only, while the Ellipse code can be rewritten. Nothing here ties the
// three together, so keeping them consistent is up to the caller.
int xfSetMajorR(hid_t groupId, double value) { return write_double_attribute(groupId, "MajorR", value); }
int xfSetMinorR(hid_t groupId, double value) { return write_double_attribute(groupId, "MinorR", value); }

// ---------------------------------------------------------------------------
// Version, local flag, well-known text

int xfGetCoordVersion(hid_t groupId, int& version) {
  int stored = 0;
  // The inner block limits the guard to the one probing read: HDF5's error handler is back in
  // place before the status is looked at.
  int status = 0;
  {
    // A group written before the version existed has none: version 1.
    Hdf5ErrorsOff quiet;
    status = read_int_attribute(groupId, "Version", stored);
  }
  // Every negative status ends here, not just that of an absent attribute, and it is replaced by
  // 0. The caller therefore sees version 1 as an ordinary successful read.
  if (status < 0) {
    version = 1;
    return 0;
  }
  version = stored;
  return status;
}

int xfGetCoordLocal(hid_t groupId, bool& local) {
  int stored = 0;
  const int status = read_int_attribute(groupId, "Local", stored);
  // The flag is assigned on failure too, so the caller's variable never keeps an old value. A
  // stored 2 also reads as false; the returned status tells "false" from "not readable".
  local = status >= 0 && stored == 1;
  return status;
}

// Writes exactly the 1 that xfGetCoordLocal tests for. As an int attribute the flag can be changed
// later.
int xfSetCoordLocal(hid_t groupId, bool local) { return write_int_attribute(groupId, "Local", local ? 1 : 0); }

int xfSetWkt(hid_t groupId, const std::string& text) { return xfpWriteAttributeString(groupId, "WKT", text); }

int xfGetWktStringSize(hid_t groupId, int& size) {
  // The length is found by reading the whole text into a temporary, so this costs as much as
  // xfGetWkt itself. A caller that builds a character buffer from the size must add room for the
  // NUL.
  std::string text;
  const int status = xfpReadAttributeString(groupId, "WKT", text);
  if (status >= 0) size = static_cast<int>(text.size());
  return status;
}

int xfGetWkt(hid_t groupId, std::string& text) {
  // Reading into a local string first is what keeps the caller's text intact when the read fails.
  std::string stored;
  const int status = xfpReadAttributeString(groupId, "WKT", stored);
  if (status >= 0) text = std::move(stored);
  return status;
}

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_CREATE_COORDINATE_GROUP(hid_t fileId, hid_t& groupId, XfStatus& err) {
  // On success err is 1 here, as the core function returns 1; the new identifier is in groupId
  // alone.
  err = xfCreateCoordinateGroup(fileId, groupId);
}
void XF_OPEN_COORDINATE_GROUP(hid_t fileId, hid_t& groupId, XfStatus& err) {
  // On success err holds the same identifier as groupId, so callers must test its sign and not
  // compare it with 1.
  err = xfOpenCoordinateGroup(fileId, groupId);
}

// None of the attribute operations takes a text argument, so they forward without trimming and
// only widen the status.
void XF_GET_HORIZONTAL_DATUM(hid_t groupId, int& value, XfStatus& err) { err = xfGetHorizontalDatum(groupId, value); }
void XF_GET_HORIZONTAL_UNITS(hid_t groupId, int& value, XfStatus& err) { err = xfGetHorizontalUnits(groupId, value); }
void XF_GET_VERTICAL_DATUM(hid_t groupId, int& value, XfStatus& err) { err = xfGetVerticalDatum(groupId, value); }
void XF_GET_VERTICAL_UNITS(hid_t groupId, int& value, XfStatus& err) { err = xfGetVerticalUnits(groupId, value); }
void XF_GET_LATITUDE(hid_t groupId, int& value, XfStatus& err) { err = xfGetLatitude(groupId, value); }
void XF_GET_LONGITUDE(hid_t groupId, int& value, XfStatus& err) { err = xfGetLongitude(groupId, value); }
void XF_GET_UTM_ZONE(hid_t groupId, int& value, XfStatus& err) { err = xfGetUtmZone(groupId, value); }
void XF_GET_SPC_ZONE(hid_t groupId, int& value, XfStatus& err) { err = xfGetSpcZone(groupId, value); }
void XF_GET_HPGN_AREA(hid_t groupId, int& value, XfStatus& err) { err = xfGetHpgnArea(groupId, value); }
void XF_GET_LATITUDE_VALUE(hid_t groupId, double& value, XfStatus& err) { err = xfGetLatitudeValue(groupId, value); }
void XF_GET_LONGITUDE_VALUE(hid_t groupId, double& value, XfStatus& err) { err = xfGetLongitudeValue(groupId, value); }
void XF_GET_ELLIPSE(hid_t groupId, int& value, XfStatus& err) { err = xfGetEllipse(groupId, value); }
void XF_GET_MAJOR_R(hid_t groupId, double& value, XfStatus& err) { err = xfGetMajorR(groupId, value); }
void XF_GET_MINOR_R(hid_t groupId, double& value, XfStatus& err) { err = xfGetMinorR(groupId, value); }

void XF_SET_HORIZONTAL_DATUM(hid_t groupId, int value, XfStatus& err) { err = xfSetHorizontalDatum(groupId, value); }
void XF_SET_HORIZONTAL_UNITS(hid_t groupId, int value, XfStatus& err) { err = xfSetHorizontalUnits(groupId, value); }
void XF_SET_VERTICAL_DATUM(hid_t groupId, int value, XfStatus& err) { err = xfSetVerticalDatum(groupId, value); }
void XF_SET_VERTICAL_UNITS(hid_t groupId, int value, XfStatus& err) { err = xfSetVerticalUnits(groupId, value); }
void XF_SET_LATITUDE(hid_t groupId, int value, XfStatus& err) { err = xfSetLatitude(groupId, value); }
void XF_SET_LONGITUDE(hid_t groupId, int value, XfStatus& err) { err = xfSetLongitude(groupId, value); }
void XF_SET_UTM_ZONE(hid_t groupId, int value, XfStatus& err) { err = xfSetUtmZone(groupId, value); }
void XF_SET_SPC_ZONE(hid_t groupId, int value, XfStatus& err) { err = xfSetSpcZone(groupId, value); }
void XF_SET_HPGN_AREA(hid_t groupId, int value, XfStatus& err) { err = xfSetHpgnArea(groupId, value); }
void XF_SET_LATITUDE_VALUE(hid_t groupId, double value, XfStatus& err) { err = xfSetLatitudeValue(groupId, value); }
void XF_SET_LONGITUDE_VALUE(hid_t groupId, double value, XfStatus& err) { err = xfSetLongitudeValue(groupId, value); }
void XF_SET_ELLIPSE(hid_t groupId, int value, XfStatus& err) { err = xfSetEllipse(groupId, value); }
void XF_SET_MAJOR_R(hid_t groupId, double value, XfStatus& err) { err = xfSetMajorR(groupId, value); }
void XF_SET_MINOR_R(hid_t groupId, double value, XfStatus& err) { err = xfSetMinorR(groupId, value); }

}  // namespace hov
