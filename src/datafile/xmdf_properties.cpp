// Property groups and property datasets.
#include "datafile/xmdf_properties.h"

#include <algorithm>
#include <limits>
#include <new>

#include "datafile/xmdf_private.h"

namespace hov {

using namespace xfdetail;

namespace {

const char* const properties = "PROPERTIES";

// Creation record of a numeric property of n values with compression c (a
// deflate level, -1 none): a short property (n < 50) is never compressed;
// otherwise chunked exactly when c > 0, with the chunk n/100 held in
// [10, 1000] and at most n.
int property_creation(DsetCreation& rec, int n, int compression) {
  bool chunked = false;
  int deflate = -1;
  if (!(compression > 0 && n < 50)) {
    chunked = compression > 0;
    deflate = compression;
  }
  const int chunk = std::min(std::clamp(n / 100, 10, 1000), n);
  if (const int s = xfpInitDsetCreation(rec, 1, chunked, deflate); s < 0) return s;
  return xfpSetDsetDim(rec, 0, static_cast<hsize_t>(n), static_cast<hsize_t>(n), static_cast<hsize_t>(chunk));
}

// Checks the count against the caller's values: -4301 for a negative count,
// -9901 for a span that holds fewer.
template <class T>
int check_values(int n, std::span<T> values) {
  if (n < 0) return xfstatus::wrong_count;
  if (values.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  return 1;
}

// Writes n numeric values through the dataset writer with the creation record
// of the property rule.
template <class T, class Writer>
int write_numeric_property(int n, std::span<const T> values, int compression, Writer write) {
  if (const int s = check_values(n, values); s < 0) return s;
  DsetCreation rec;
  if (const int s = property_creation(rec, n, compression); s < 0) return s;
  return write(rec, values.first(static_cast<std::size_t>(n)));
}

// Opens a property dataset by name (errors recorded when absent).
hid_t open_property(hid_t group, const std::string& name) { return H5Dopen2(group, name.c_str(), H5P_DEFAULT); }

}  // namespace

// ---------------------------------------------------------------------------
// Property groups

hid_t xfCreatePropertyGroup(hid_t parent, hid_t& groupId) {
  groupId = xfpCreateGroupPath(parent, properties, properties);
  return groupId;
}

hid_t xfpOpenPropertyGroup(hid_t group, hid_t& propertyGroup) {
  propertyGroup = H5Gopen2(group, properties, H5P_DEFAULT);
  return propertyGroup;
}

// ---------------------------------------------------------------------------
// Writers

int xfWritePropertyInt(hid_t group, const std::string& name, int n, std::span<const int> values, int compression) {
  return write_numeric_property(n, values, compression, [&](const DsetCreation& rec, std::span<const int> v) {
    return xfpWriteDsetInt(group, name, H5T_NATIVE_INT, rec, v);
  });
}

int xfWritePropertyUInt(hid_t group, const std::string& name, int n, std::span<const unsigned> values,
                        int compression) {
  return write_numeric_property(n, values, compression, [&](const DsetCreation& rec, std::span<const unsigned> v) {
    return xfpWriteDsetUInt(group, name, H5T_NATIVE_UINT, rec, v);
  });
}

int xfWritePropertyFloat(hid_t group, const std::string& name, int n, std::span<const float> values,
                         int compression) {
  return write_numeric_property(n, values, compression, [&](const DsetCreation& rec, std::span<const float> v) {
    return xfpWriteDsetFloat(group, name, rec, v);
  });
}

int xfWritePropertyDouble(hid_t group, const std::string& name, int n, std::span<const double> values,
                          int compression) {
  return write_numeric_property(n, values, compression, [&](const DsetCreation& rec, std::span<const double> v) {
    return xfpWriteDsetDouble(group, name, rec, v);
  });
}

int xfWritePropertyString(hid_t group, const std::string& name, int count, int width,
                          const std::vector<std::string>& texts) {
  return xfpWriteDsetStrings(group, name, count, width, texts);
}

// ---------------------------------------------------------------------------
// Queries

int xfDoesPropertyWithNameExist(hid_t group, const std::string& name, bool& exists) {
  Hdf5ErrorsOff quiet;
  H5Dset dset(open_property(group, name));
  exists = dset.get() > 0;
  return 1;
}

int xfGetPropertyNumber(hid_t group, const std::string& name, int& n) {
  H5Dset dset(open_property(group, name));
  if (!dset.ok()) return static_cast<int>(dset.get());
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::not_simple;
  // A scalar dataspace has no first extent.
  const int rank = H5Sget_simple_extent_ndims(space.get());
  if (rank < 1) return xfstatus::not_simple;
  std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
  if (H5Sget_simple_extent_dims(space.get(), dims.data(), nullptr) < 0) return xfstatus::not_simple;
  if (dims[0] > static_cast<hsize_t>(std::numeric_limits<int>::max())) return xfstatus::wrong_count;
  n = static_cast<int>(dims[0]);
  return 1;
}

int xfGetPropertyStringLength(hid_t group, const std::string& name, int& count, int& width) {
  H5Dset dset(open_property(group, name));
  if (!dset.ok()) return static_cast<int>(dset.get());
  {
    H5Type type(H5Dget_type(dset.get()));
    if (!type.ok()) return static_cast<int>(type.get());
    if (H5Tget_class(type.get()) != H5T_STRING) return xfstatus::wrong_class;
    width = static_cast<int>(H5Tget_size(type.get()));
  }
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != 1)
    return xfstatus::not_simple;
  hsize_t extent = 0;
  if (H5Sget_simple_extent_dims(space.get(), &extent, nullptr) < 0) return xfstatus::not_simple;
  count = static_cast<int>(extent);
  return 1;
}

int xfGetPropertyType(hid_t group, const std::string& name, int& type) {
  H5Dset dset(open_property(group, name));
  if (!dset.ok()) return static_cast<int>(dset.get());
  H5Type stored(H5Dget_type(dset.get()));
  if (!stored.ok()) return static_cast<int>(stored.get());
  type = xf_property_other;
  switch (H5Tget_class(stored.get())) {
    case H5T_INTEGER: {
      const H5T_sign_t sign = H5Tget_sign(stored.get());
      if (sign == H5T_SGN_2) type = xf_property_int;
      if (sign == H5T_SGN_NONE) type = xf_property_uint;
      break;
    }
    case H5T_FLOAT: {
      const std::size_t size = H5Tget_size(stored.get());
      if (size == 4) type = xf_property_float;
      if (size == 8) type = xf_property_double;
      break;
    }
    case H5T_STRING: type = xf_property_string; break;
    default: break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Readers

int xfReadPropertyInt(hid_t group, const std::string& name, int n, std::span<int> values) {
  if (const int s = check_values(n, values); s < 0) return s;
  return xfpReadDset1D(group, name, static_cast<hsize_t>(n), H5T_INTEGER, H5T_NATIVE_INT, values.data());
}

int xfReadPropertyUInt(hid_t group, const std::string& name, int n, std::span<unsigned> values) {
  if (const int s = check_values(n, values); s < 0) return s;
  return xfpReadDset1D(group, name, static_cast<hsize_t>(n), H5T_INTEGER, H5T_NATIVE_UINT, values.data());
}

int xfReadPropertyFloat(hid_t group, const std::string& name, int n, std::span<float> values) {
  if (const int s = check_values(n, values); s < 0) return s;
  return xfpReadDset1D(group, name, static_cast<hsize_t>(n), H5T_FLOAT, H5T_NATIVE_FLOAT, values.data());
}

int xfReadPropertyDouble(hid_t group, const std::string& name, int n, std::span<double> values) {
  if (const int s = check_values(n, values); s < 0) return s;
  return xfpReadDset1D(group, name, static_cast<hsize_t>(n), H5T_FLOAT, H5T_NATIVE_DOUBLE, values.data());
}

int xfReadPropertyString(hid_t group, const std::string& name, int count, int width,
                         std::vector<std::string>& texts) {
  H5Dset dset(open_property(group, name));
  if (!dset.ok()) return static_cast<int>(dset.get());
  H5Type stored(H5Dget_type(dset.get()));
  if (!stored.ok()) return static_cast<int>(stored.get());
  if (H5Tget_class(stored.get()) != H5T_STRING) return xfstatus::wrong_class;
  const std::size_t size = H5Tget_size(stored.get());
  if (count < 0 || width < 0 || static_cast<std::size_t>(width) < size) return xfstatus::bad_dataset;
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != 1)
    return xfstatus::bad_dataset;
  hsize_t extent = 0;
  if (H5Sget_simple_extent_dims(space.get(), &extent, nullptr) < 0 || extent != static_cast<hsize_t>(count))
    return xfstatus::bad_dataset;
  H5Type mem(string_type(size));
  if (!mem.ok()) return static_cast<int>(mem.get());
  std::vector<char> buffer(size * static_cast<std::size_t>(count) + 1, '\0');
  const herr_t status = H5Dread(dset.get(), mem.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data());
  if (status >= 0) texts = unpack_strings(buffer, size, count);
  return status;
}

int xfAllocateReadPropertyString(hid_t group, const std::string& name, int& count, int& width,
                                 std::vector<std::string>& texts) {
  const int status = xfGetPropertyStringLength(group, name, count, width);
  if (status < 0 || count < 1 || width < 1) return status;
  try {
    texts.reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return xfstatus::general_failure;
  }
  return xfReadPropertyString(group, name, count, width, texts);
}

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_CREATE_PROPERTY_GROUP(hid_t parent, hid_t& groupId, XfStatus& err) {
  err = xfCreatePropertyGroup(parent, groupId);
}

void XF_OPEN_PROPERTY_GROUP(hid_t group, hid_t& propertyGroup, XfStatus& err) {
  err = xfpOpenPropertyGroup(group, propertyGroup);
}

void XF_WRITE_PROPERTY_STRING(hid_t group, std::string_view name, std::string_view text, XfStatus& err) {
  const std::string t = trimmed(text);
  err = xfWritePropertyString(group, trimmed(name), 1, static_cast<int>(t.size()), {t});
}

void XF_WRITE_PROPERTY_INT(hid_t group, std::string_view name, int n, std::span<const int> values, int compression,
                           XfStatus& err) {
  err = xfWritePropertyInt(group, trimmed(name), n, values, compression);
}

void XF_WRITE_PROPERTY_UINT(hid_t group, std::string_view name, int n, std::span<const unsigned> values,
                            int compression, XfStatus& err) {
  err = xfWritePropertyUInt(group, trimmed(name), n, values, compression);
}

void XF_WRITE_PROPERTY_FLOAT(hid_t group, std::string_view name, int n, std::span<const float> values,
                             int compression, XfStatus& err) {
  err = xfWritePropertyFloat(group, trimmed(name), n, values, compression);
}

void XF_WRITE_PROPERTY_DOUBLE(hid_t group, std::string_view name, int n, std::span<const double> values,
                              int compression, XfStatus& err) {
  err = xfWritePropertyDouble(group, trimmed(name), n, values, compression);
}

void XF_DOES_PROPERTY_WITH_NAME_EXIST(hid_t group, std::string_view name, bool& exists, XfStatus& err) {
  err = xfDoesPropertyWithNameExist(group, trimmed(name), exists);
}

void XF_GET_PROPERTY_NUMBER(hid_t group, std::string_view name, int& n, XfStatus& err) {
  err = xfGetPropertyNumber(group, trimmed(name), n);
}

void XF_GET_PROPERTY_TYPE(hid_t group, std::string_view name, int& type, XfStatus& err) {
  err = xfGetPropertyType(group, trimmed(name), type);
}

void XF_GET_PROPERTY_STRING_LENGTH(hid_t group, std::string_view name, int& count, int& width, XfStatus& err) {
  err = xfGetPropertyStringLength(group, trimmed(name), count, width);
}

void XF_READ_PROPERTY_INT(hid_t group, std::string_view name, int n, std::span<int> values, XfStatus& err) {
  err = xfReadPropertyInt(group, trimmed(name), n, values);
}

void XF_READ_PROPERTY_FLOAT(hid_t group, std::string_view name, int n, std::span<float> values, XfStatus& err) {
  err = xfReadPropertyFloat(group, trimmed(name), n, values);
}

void XF_READ_PROPERTY_DOUBLE(hid_t group, std::string_view name, int n, std::span<double> values, XfStatus& err) {
  err = xfReadPropertyDouble(group, trimmed(name), n, values);
}

void XF_READ_PROPERTY_STRING(hid_t group, std::string_view name, int count, int width,
                             std::vector<std::string>& texts, XfStatus& err) {
  err = xfReadPropertyString(group, trimmed(name), count, width, texts);
}

}  // namespace hov
