// Property groups ("PROPERTIES") and property datasets: named one-dimensional
// datasets of integers, unsigned integers, floats, doubles or fixed-length
// strings, below any group or file.
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Property type codes of xfGetPropertyType.
inline constexpr int xf_property_int = 1;      // integer, signed
inline constexpr int xf_property_float = 2;    // float, 4 bytes
inline constexpr int xf_property_double = 3;   // float, 8 bytes
inline constexpr int xf_property_string = 4;   // string
inline constexpr int xf_property_uint = 5;     // integer, unsigned
inline constexpr int xf_property_other = 11;   // anything else

// Creates (or opens, when it exists with that kind) the subgroup "PROPERTIES"
// of kind "PROPERTIES"; stores and returns its id or a negative status.
[[nodiscard]] hid_t xfCreatePropertyGroup(hid_t parent, hid_t& groupId);

// Writers of n values (the span holds at least n); compression is a deflate
// level, -1 none (a property of fewer than 50 values is never compressed).
// 0, or a negative status (a property of that name exists, ...).
[[nodiscard]] int xfWritePropertyInt(hid_t group, const std::string& name, int n, std::span<const int> values,
                                     int compression);
[[nodiscard]] int xfWritePropertyUInt(hid_t group, const std::string& name, int n,
                                      std::span<const unsigned> values, int compression);
[[nodiscard]] int xfWritePropertyFloat(hid_t group, const std::string& name, int n, std::span<const float> values,
                                       int compression);
[[nodiscard]] int xfWritePropertyDouble(hid_t group, const std::string& name, int n,
                                        std::span<const double> values, int compression);
// count strings of width + 1 bytes each (texts cut to width characters).
[[nodiscard]] int xfWritePropertyString(hid_t group, const std::string& name, int count, int width,
                                        const std::vector<std::string>& texts);

// exists = a dataset of that name opens (probing call); 1.
[[nodiscard]] int xfDoesPropertyWithNameExist(hid_t group, const std::string& name, bool& exists);
// n = the first extent: 1; -4101 when not simple or without dimensions.
[[nodiscard]] int xfGetPropertyNumber(hid_t group, const std::string& name, int& n);
// count strings of width bytes (NUL included): 1; -4201 not strings; -4101 not rank 1.
[[nodiscard]] int xfGetPropertyStringLength(hid_t group, const std::string& name, int& count, int& width);
// The property type code: 1.
[[nodiscard]] int xfGetPropertyType(hid_t group, const std::string& name, int& type);

// Readers of exactly n values: 0; -4201 another class; -4304 not
// one-dimensional of extent n (values untouched).
[[nodiscard]] int xfReadPropertyInt(hid_t group, const std::string& name, int n, std::span<int> values);
[[nodiscard]] int xfReadPropertyUInt(hid_t group, const std::string& name, int n, std::span<unsigned> values);
[[nodiscard]] int xfReadPropertyFloat(hid_t group, const std::string& name, int n, std::span<float> values);
[[nodiscard]] int xfReadPropertyDouble(hid_t group, const std::string& name, int n, std::span<double> values);
// count strings when width is at least the stored width and the extent is
// count: the read's status; otherwise -4304; -4201 not strings.
[[nodiscard]] int xfReadPropertyString(hid_t group, const std::string& name, int count, int width,
                                       std::vector<std::string>& texts);
// Asks the count and width, then reads all strings.
[[nodiscard]] int xfAllocateReadPropertyString(hid_t group, const std::string& name, int& count, int& width,
                                               std::vector<std::string>& texts);

void XF_CREATE_PROPERTY_GROUP(hid_t parent, hid_t& groupId, XfStatus& err);
void XF_OPEN_PROPERTY_GROUP(hid_t group, hid_t& propertyGroup, XfStatus& err);
// One string: the text without its trailing blanks.
void XF_WRITE_PROPERTY_STRING(hid_t group, std::string_view name, std::string_view text, XfStatus& err);
void XF_WRITE_PROPERTY_INT(hid_t group, std::string_view name, int n, std::span<const int> values, int compression,
                           XfStatus& err);
void XF_WRITE_PROPERTY_UINT(hid_t group, std::string_view name, int n, std::span<const unsigned> values,
                            int compression, XfStatus& err);
void XF_WRITE_PROPERTY_FLOAT(hid_t group, std::string_view name, int n, std::span<const float> values,
                             int compression, XfStatus& err);
void XF_WRITE_PROPERTY_DOUBLE(hid_t group, std::string_view name, int n, std::span<const double> values,
                              int compression, XfStatus& err);
void XF_DOES_PROPERTY_WITH_NAME_EXIST(hid_t group, std::string_view name, bool& exists, XfStatus& err);
void XF_GET_PROPERTY_NUMBER(hid_t group, std::string_view name, int& n, XfStatus& err);
void XF_GET_PROPERTY_TYPE(hid_t group, std::string_view name, int& type, XfStatus& err);
void XF_GET_PROPERTY_STRING_LENGTH(hid_t group, std::string_view name, int& count, int& width, XfStatus& err);
void XF_READ_PROPERTY_INT(hid_t group, std::string_view name, int n, std::span<int> values, XfStatus& err);
void XF_READ_PROPERTY_FLOAT(hid_t group, std::string_view name, int n, std::span<float> values, XfStatus& err);
void XF_READ_PROPERTY_DOUBLE(hid_t group, std::string_view name, int n, std::span<double> values, XfStatus& err);
void XF_READ_PROPERTY_STRING(hid_t group, std::string_view name, int count, int width,
                             std::vector<std::string>& texts, XfStatus& err);

}  // namespace hov
