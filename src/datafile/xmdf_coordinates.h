// Coordinate systems: the group "Coordinates" of a data file (kind
// "Coordinates", int attribute "Version" = 2) and its one-element attributes:
// datum, unit and zone codes, geographic reference values, ellipsoid
// parameters, a local-coordinates flag and a well-known-text description.
// The library gives the codes no meaning; they are stored and returned as given.
//
// "Latitude" and "Longitude" hold either an int code (xfSetLatitude) or a
// double value (xfSetLatitudeValue) under one name. Int attributes are
// rewritten in place, so xfSetLatitude after xfSetLatitudeValue stores the
// int converted into the existing double attribute; double and string
// attributes are written once only, so xfSetLatitudeValue after xfSetLatitude
// fails.
#pragma once

#include <hdf5.h>

#include <string>

#include "datafile/xmdf_status.h"

namespace hov {

// Creates (or opens, when it exists with that kind) "Coordinates" below the
// file and writes "Version" = 2: 1, with the group open in groupId; on
// failure the negative status, also in groupId, and nothing left open.
[[nodiscard]] int xfCreateCoordinateGroup(hid_t fileId, hid_t& groupId);
// Opens "Coordinates" below the file: stores and returns the id, or a negative status.
[[nodiscard]] hid_t xfOpenCoordinateGroup(hid_t fileId, hid_t& groupId);

// Readers of one attribute: the read's status (0); an absent attribute gives
// HDF5's status, -4201 another class, -4101 / -4301 another shape.
[[nodiscard]] int xfGetHorizontalDatum(hid_t groupId, int& value);
[[nodiscard]] int xfGetHorizontalUnits(hid_t groupId, int& value);
[[nodiscard]] int xfGetVerticalDatum(hid_t groupId, int& value);
[[nodiscard]] int xfGetVerticalUnits(hid_t groupId, int& value);
[[nodiscard]] int xfGetLatitude(hid_t groupId, int& value);
[[nodiscard]] int xfGetLongitude(hid_t groupId, int& value);
[[nodiscard]] int xfGetUtmZone(hid_t groupId, int& value);
[[nodiscard]] int xfGetSpcZone(hid_t groupId, int& value);
[[nodiscard]] int xfGetHpgnArea(hid_t groupId, int& value);
[[nodiscard]] int xfGetLatitudeValue(hid_t groupId, double& value);
[[nodiscard]] int xfGetLongitudeValue(hid_t groupId, double& value);
[[nodiscard]] int xfGetEllipse(hid_t groupId, int& value);
[[nodiscard]] int xfGetMajorR(hid_t groupId, double& value);
[[nodiscard]] int xfGetMinorR(hid_t groupId, double& value);

// Writers of one attribute: the write's status (0). Int attributes are
// created or rewritten; double attributes are created and fail when one of
// that name exists.
[[nodiscard]] int xfSetHorizontalDatum(hid_t groupId, int value);
[[nodiscard]] int xfSetHorizontalUnits(hid_t groupId, int value);
[[nodiscard]] int xfSetVerticalDatum(hid_t groupId, int value);
[[nodiscard]] int xfSetVerticalUnits(hid_t groupId, int value);
[[nodiscard]] int xfSetLatitude(hid_t groupId, int value);
[[nodiscard]] int xfSetLongitude(hid_t groupId, int value);
[[nodiscard]] int xfSetUtmZone(hid_t groupId, int value);
[[nodiscard]] int xfSetSpcZone(hid_t groupId, int value);
[[nodiscard]] int xfSetHpgnArea(hid_t groupId, int value);
[[nodiscard]] int xfSetLatitudeValue(hid_t groupId, double value);
[[nodiscard]] int xfSetLongitudeValue(hid_t groupId, double value);
[[nodiscard]] int xfSetEllipse(hid_t groupId, int value);
[[nodiscard]] int xfSetMajorR(hid_t groupId, double value);
[[nodiscard]] int xfSetMinorR(hid_t groupId, double value);

// "Version": the read's status; a group without it gives version 1 and 0.
[[nodiscard]] int xfGetCoordVersion(hid_t groupId, int& version);
// "Local": local is true exactly when it reads 1 (false when it cannot be
// read); the read's status.
[[nodiscard]] int xfGetCoordLocal(hid_t groupId, bool& local);
// Writes "Local" = 1 (true) or 0 (false).
[[nodiscard]] int xfSetCoordLocal(hid_t groupId, bool local);
// Writes the string attribute "WKT" (once only).
[[nodiscard]] int xfSetWkt(hid_t groupId, const std::string& text);
// Length of "WKT" without its NUL (size untouched on failure); the read's status.
[[nodiscard]] int xfGetWktStringSize(hid_t groupId, int& size);
// "WKT" (text untouched on failure); the read's status.
[[nodiscard]] int xfGetWkt(hid_t groupId, std::string& text);

void XF_CREATE_COORDINATE_GROUP(hid_t fileId, hid_t& groupId, XfStatus& err);
void XF_OPEN_COORDINATE_GROUP(hid_t fileId, hid_t& groupId, XfStatus& err);

void XF_GET_HORIZONTAL_DATUM(hid_t groupId, int& value, XfStatus& err);
void XF_GET_HORIZONTAL_UNITS(hid_t groupId, int& value, XfStatus& err);
void XF_GET_VERTICAL_DATUM(hid_t groupId, int& value, XfStatus& err);
void XF_GET_VERTICAL_UNITS(hid_t groupId, int& value, XfStatus& err);
void XF_GET_LATITUDE(hid_t groupId, int& value, XfStatus& err);
void XF_GET_LONGITUDE(hid_t groupId, int& value, XfStatus& err);
void XF_GET_UTM_ZONE(hid_t groupId, int& value, XfStatus& err);
void XF_GET_SPC_ZONE(hid_t groupId, int& value, XfStatus& err);
void XF_GET_HPGN_AREA(hid_t groupId, int& value, XfStatus& err);
void XF_GET_LATITUDE_VALUE(hid_t groupId, double& value, XfStatus& err);
void XF_GET_LONGITUDE_VALUE(hid_t groupId, double& value, XfStatus& err);
void XF_GET_ELLIPSE(hid_t groupId, int& value, XfStatus& err);
void XF_GET_MAJOR_R(hid_t groupId, double& value, XfStatus& err);
void XF_GET_MINOR_R(hid_t groupId, double& value, XfStatus& err);

void XF_SET_HORIZONTAL_DATUM(hid_t groupId, int value, XfStatus& err);
void XF_SET_HORIZONTAL_UNITS(hid_t groupId, int value, XfStatus& err);
void XF_SET_VERTICAL_DATUM(hid_t groupId, int value, XfStatus& err);
void XF_SET_VERTICAL_UNITS(hid_t groupId, int value, XfStatus& err);
void XF_SET_LATITUDE(hid_t groupId, int value, XfStatus& err);
void XF_SET_LONGITUDE(hid_t groupId, int value, XfStatus& err);
void XF_SET_UTM_ZONE(hid_t groupId, int value, XfStatus& err);
void XF_SET_SPC_ZONE(hid_t groupId, int value, XfStatus& err);
void XF_SET_HPGN_AREA(hid_t groupId, int value, XfStatus& err);
void XF_SET_LATITUDE_VALUE(hid_t groupId, double value, XfStatus& err);
void XF_SET_LONGITUDE_VALUE(hid_t groupId, double value, XfStatus& err);
void XF_SET_ELLIPSE(hid_t groupId, int value, XfStatus& err);
void XF_SET_MAJOR_R(hid_t groupId, double value, XfStatus& err);
void XF_SET_MINOR_R(hid_t groupId, double value, XfStatus& err);

}  // namespace hov
