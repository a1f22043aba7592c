// Attributes of groups and datasets, and dataspace extent queries.

#include "datafile/xmdf_private.h"

namespace hov {

using namespace xfdetail;

namespace {

// Opens an attribute by name; quietly when probing.
hid_t open_attribute(hid_t object, const std::string& name, bool quiet) {
  if (quiet) {
    // The guard is a local of this branch, so it still exists while H5Aopen runs in the return
    // statement and goes away before the caller sees the id.
    Hdf5ErrorsOff off;
    return H5Aopen(object, name.c_str(), H5P_DEFAULT);
  }
  return H5Aopen(object, name.c_str(), H5P_DEFAULT);
}

// Reads n numeric values of a rank-1 attribute of class cls as memType.
template <class T>
int read_numeric_attribute(hid_t object, const std::string& name, int n, H5T_class_t cls, hid_t memType,
                           std::span<T> values) {
  // H5Aread takes no element count. The buffer is protected by two checks together: this one makes
  // values hold at least n elements, and the later ones make the attribute hold exactly n.
  if (n < 0 || values.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  H5Attr attr(open_attribute(object, name, false));
  // A missing attribute ends here, and the negative id HDF5 returned becomes the status.
  if (!attr.ok()) return static_cast<int>(attr.get());
  {
    H5Type type(H5Aget_type(attr.get()));
    if (!type.ok()) return static_cast<int>(type.get());
    // Only the class is compared, so the stored width and byte order may differ from memType and
    // HDF5 converts during the read. A 64-bit float attribute can be read as float, but an integer
    // one is refused with wrong_class.
    if (H5Tget_class(type.get()) != cls) return xfstatus::wrong_class;
  }
  H5Space space(H5Aget_space(attr.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::not_simple;
  // Rank 1 as the library writes it, or a scalar (rank 0) for one value, as
  // other writers store a single number.
  const int rank = H5Sget_simple_extent_ndims(space.get());
  if (rank == 0) {
    // A scalar holds exactly one element, so n = 0 is refused as well as n = 2.
    if (n != 1) return xfstatus::wrong_count;
    return H5Aread(attr.get(), memType, values.data());
  }
  if (rank != 1) return xfstatus::not_simple;
  hsize_t extent = 0;
  if (H5Sget_simple_extent_dims(space.get(), &extent, nullptr) < 0) return xfstatus::not_simple;
  // The count must match exactly. With 3 stored elements and n = 2, the read would put 3 values
  // into room checked for 2, so wrong_count is returned first.
  if (extent != static_cast<hsize_t>(n)) return xfstatus::wrong_count;
  return H5Aread(attr.get(), memType, values.data());
}

// Creates an attribute of n elements of the stored type and writes values of memType.
int create_numeric_attribute(hid_t object, const std::string& name, int n, hid_t storedType, hid_t memType,
                             const void* values) {
  const hsize_t count = static_cast<hsize_t>(n);
  // Passing count as both current and maximum size gives a rank-1 extent of fixed length, the
  // shape read_numeric_attribute expects.
  H5Space space(H5Screate_simple(1, &count, &count));
  if (!space.ok()) return static_cast<int>(space.get());
  // H5Acreate2 fails when the name is already taken, so a caller that wants to replace values must
  // look for the attribute first, as xfpWriteAttributeInt does.
  H5Attr attr(H5Acreate2(object, name.c_str(), storedType, space.get(), H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.ok()) return static_cast<int>(attr.get());
  return H5Awrite(attr.get(), memType, values);
}

}  // namespace

// The result is in exists, and the return value is 1 either way. An open that fails for another
// reason, such as an invalid object id, also counts as absent.
int xfpDoesAttributeExist(hid_t object, const std::string& name, bool& exists) {
  H5Attr attr(open_attribute(object, name, true));
  exists = attr.get() > 0;
  return 1;
}

// Makes the same class and extent checks as the numeric reader, but opens quietly and leaves the
// buffer handling to read_texts. The extent is compared with n before anything is read, so texts
// is not touched by a refused request.
int xfpReadAttributeString(hid_t object, const std::string& name, int n, std::vector<std::string>& texts) {
  if (n < 1) return xfstatus::wrong_count;
  H5Attr attr(open_attribute(object, name, true));
  if (!attr.ok()) return static_cast<int>(attr.get());
  H5Type stored(H5Aget_type(attr.get()));
  if (!stored.ok()) return static_cast<int>(stored.get());
  if (H5Tget_class(stored.get()) != H5T_STRING) return xfstatus::wrong_class;
  H5Space space(H5Aget_space(attr.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::not_simple;
  const int rank = H5Sget_simple_extent_ndims(space.get());
  if (rank < 0) return xfstatus::not_simple;
  // A scalar string counts as one text; otherwise only rank 1 with exactly n elements is accepted.
  if (rank == 0) {
    if (n != 1) return xfstatus::wrong_count;
  } else {
    hsize_t extent = 0;
    if (rank != 1) return xfstatus::wrong_count;
    if (H5Sget_simple_extent_dims(space.get(), &extent, nullptr) < 0) return xfstatus::not_simple;
    if (extent != static_cast<hsize_t>(n)) return xfstatus::wrong_count;
  }
  // The lambda holds the plain id, not the wrapper. That works because attr stays open until this
  // function returns, after read_texts has finished calling it.
  const hid_t a = attr.get();
  return read_texts(
      stored.get(), n, [a](hid_t mem, void* buffer) { return H5Aread(a, mem, buffer); }, texts);
}

int xfpReadAttributeString(hid_t object, const std::string& name, std::string& text) {
  std::vector<std::string> texts;
  const int status = xfpReadAttributeString(object, name, 1, texts);
  // Copied only on success, so text keeps its old value on failure. Taking front() relies on a
  // successful read with n = 1 leaving one entry in texts.
  if (status >= 0) text = texts.front();
  return status;
}

int xfpReadAttributeInt(hid_t object, const std::string& name, int n, std::span<int> values) {
  return read_numeric_attribute(object, name, n, H5T_INTEGER, H5T_NATIVE_INT, values);
}

// Probes quietly first, so an absent attribute gives -1 without going through the unquieted open
// in read_numeric_attribute. The int and double readers have no such probe.
int xfpReadAttributeFloat(hid_t object, const std::string& name, int n, std::span<float> values) {
  bool exists = false;
  (void)xfpDoesAttributeExist(object, name, exists);
  if (!exists) return -1;
  return read_numeric_attribute(object, name, n, H5T_FLOAT, H5T_NATIVE_FLOAT, values);
}

int xfpReadAttributeDouble(hid_t object, const std::string& name, int n, std::span<double> values) {
  return read_numeric_attribute(object, name, n, H5T_FLOAT, H5T_NATIVE_DOUBLE, values);
}

int xfpWriteAttributeString(hid_t object, const std::string& name, const std::string& text) {
  const OneString one(text);
  // The type and space inside one are used just below, so its status has to be checked before
  // either id reaches HDF5.
  if (const int s = one.status(); s < 0) return s;
  H5Attr attr(H5Acreate2(object, name.c_str(), one.type.get(), one.space.get(), H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.ok()) return static_cast<int>(attr.get());
  // Memory type and stored type are the same object here, so the text is written without
  // conversion. An attribute that already exists has failed at creation above.
  return H5Awrite(attr.get(), one.type.get(), text.c_str());
}

// The one numeric writer here that can update: a quiet open decides between creating the attribute
// and rewriting it.
int xfpWriteAttributeInt(hid_t object, const std::string& name, int n, std::span<const int> values) {
  if (n < 0 || values.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  H5Attr attr(open_attribute(object, name, true));
  if (!attr.ok()) return create_numeric_attribute(object, name, n, H5T_NATIVE_INT, H5T_NATIVE_INT, values.data());
  // Rewritten in place. HDF5 writes the attribute's whole extent, so an
  // existing attribute of another element count is left alone.
  H5Space space(H5Aget_space(attr.get()));
  if (!space.ok()) return static_cast<int>(space.get());
  // Compares the total number of points, not the shape. A scalar accepts n = 1 and a 2 by 2
  // attribute accepts n = 4, while 3 stored elements with n = 2 give wrong_count.
  if (H5Sget_simple_extent_npoints(space.get()) != static_cast<hssize_t>(n)) return xfstatus::wrong_count;
  // The attribute keeps the type it was created with; HDF5 converts from native int where that
  // differs.
  return H5Awrite(attr.get(), H5T_NATIVE_INT, values.data());
}

// Creates only, so a second write under the same name fails. The stored type comes from
// xfpGetFileFloatType while values are native floats, and HDF5 converts between them.
int xfpWriteAttributeFloat(hid_t object, const std::string& name, int n, std::span<const float> values) {
  if (n < 0 || values.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  return create_numeric_attribute(object, name, n, xfpGetFileFloatType(), H5T_NATIVE_FLOAT, values.data());
}

// Follows the float writer, with the stored type taken from xfpGetFileDoubleType.
int xfpWriteAttributeDouble(hid_t object, const std::string& name, int n, std::span<const double> values) {
  if (n < 0 || values.size() < static_cast<std::size_t>(n)) return xfstatus::general_failure;
  return create_numeric_attribute(object, name, n, xfpGetFileDoubleType(), H5T_NATIVE_DOUBLE, values.data());
}

int xfpGetDataspaceDims(hid_t space, int& rank, std::vector<hsize_t>& dims, std::vector<hsize_t>& maxdims) {
  rank = H5Sget_simple_extent_ndims(space);
  // Zero (a scalar) and a negative failure code are both returned as they are, with dims and
  // maxdims left unchanged.
  if (rank <= 0) return rank;
  dims.assign(static_cast<std::size_t>(rank), 0);
  maxdims.assign(static_cast<std::size_t>(rank), 0);
  // On success HDF5 returns the rank, so a positive result is normal. A 10 by 3 dataset with
  // unlimited rows gives 2, dims {10, 3} and maxdims {H5S_UNLIMITED, 3}.
  return H5Sget_simple_extent_dims(space, dims.data(), maxdims.data());
}

int xfpGetDsetDims(hid_t group, const std::string& name, int& rank, std::vector<hsize_t>& dims,
                   std::vector<hsize_t>& maxdims) {
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  // Failing to open the dataset or its space gives a plain -1 and leaves the three outputs as they
  // were.
  if (!dset.ok()) return -1;
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok()) return -1;
  return xfpGetDataspaceDims(space.get(), rank, dims, maxdims);
}

}  // namespace hov
