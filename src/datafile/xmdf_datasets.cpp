// Scalar and vector dataset groups: creation (replacing a group at the same
// path), the extendable scalar group, location codes, units, the search for
// dataset groups, and the kind test shared by the dataset operations.
#include "datafile/xmdf_datasets.h"

#include <algorithm>

#include "datafile/xmdf_dataset_private.h"
#include "datafile/xmdf_private.h"
#include "datafile/xmdf_properties.h"

namespace hov {

using namespace xfdetail;

namespace {

// Replaces any group at path below parent by a new dataset group of the kind
// with its units and compression attributes.
hid_t create_dataset_group(hid_t parent, const std::string& path, const std::string& units,
                           const std::string& timeUnits, int compression, const char* kind, hid_t& datasetId) {
  // Refused before anything changes: a stored level outside -1..9 would make
  // every later time step fail.
  if (!xfpCheckCompression(compression)) return xfstatus::bad_dataset;
  // Only a path that opens as a group counts as existing. If something else is linked there,
  // existed stays false, nothing is deleted, and the group creation below has to deal with the
  // occupied path.
  bool existed = false;
  {
    // A path that is not there yet is the normal case, so a failing open is an expected answer
    // here and not an error. The block also ends the lifetime of the old handle before the link is
    // deleted.
    Hdf5ErrorsOff quiet;
    H5Group old(H5Gopen2(parent, path.c_str(), H5P_DEFAULT));
    existed = old.ok();
  }
  if (existed) {
    // The old group and everything in it go; the file keeps no part of it.
    if (const herr_t s = H5Ldelete(parent, path.c_str(), H5P_DEFAULT); s < 0) return s;
  }
  // The old group is already deleted at this point, so an error from here on does not bring it
  // back.
  H5Group group(xfpCreateGroupPath(parent, path, kind));
  // The invalid id is itself the negative error code, so it is passed on as the status.
  if (!group.ok()) return group.get();
  // Each early return from here leaves the new group to the H5Group destructor, and datasetId
  // keeps the value the caller had.
  if (const int s = xfpWriteAttributeString(group.get(), "TimeUnits", timeUnits); s < 0) return s;
  if (const int s = xfpWriteAttributeString(group.get(), "DatasetUnits", units); s < 0) return s;
  if (const int s = xfpWriteAttributeInt(group.get(), "DatasetCompression", 1, std::span(&compression, 1)); s < 0)
    return s;
  // Ownership passes to the caller only after all three attributes are written. The return value
  // is the same id, so callers test for a negative result and must not expect 1.
  datasetId = group.release();
  return datasetId;
}

int write_location(hid_t datasetId, const char* name, int value) {
  return xfpWriteAttributeInt(datasetId, name, 1, std::span(&value, 1));
}

int read_location(hid_t datasetId, const char* name, int& value) {
  return xfpReadAttributeInt(datasetId, name, 1, std::span(&value, 1));
}

// A string attribute of a dataset group, refused when longer than maxLength.
int read_units(hid_t datasetId, const char* name, std::size_t maxLength, std::string& units) {
  // The kind is tested first, so a group that is neither a scalar nor a vector dataset gives
  // bad_dataset even if it has an attribute of this name.
  if (const int s = xfpRequireDatasetKind(datasetId, XfDatasetKind::either); s < 0) return s;
  // Reading goes through a local string, so units changes only when the read succeeds and the
  // length is accepted.
  std::string text;
  const int status = xfpReadAttributeString(datasetId, name, text);
  if (status < 0) return status;
  // The limit itself is allowed: with maxLength 25, a text of 25 characters passes and one of 26
  // is refused, never cut short.
  if (text.size() > maxLength) return xfstatus::bad_dataset;
  units = std::move(text);
  return status;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers shared by the dataset sources

int xfpRequireDatasetKind(hid_t datasetId, XfDatasetKind kind) {
  std::string stored;
  // Whatever the reason the type cannot be read, the caller sees bad_dataset and not the status of
  // the read.
  if (xfpReadGroupType(datasetId, stored) < 0) return xfstatus::bad_dataset;
  const bool scalar = stored == xf_dataset_scalar;
  const bool vector = stored == xf_dataset_vector;
  // The last branch serves XfDatasetKind::either. For a stored vector group, scalar is false and
  // vector is true, so a request for scalar gives bad_dataset, while vector and either both give
  // 1.
  const bool ok = kind == XfDatasetKind::scalar ? scalar : kind == XfDatasetKind::vector ? vector : scalar || vector;
  return ok ? 1 : xfstatus::bad_dataset;
}

bool xfpHasMember(hid_t group, const std::string& name) {
  Hdf5ErrorsOff quiet;
  // H5Lexists gives a positive value for a link, 0 for none and a negative one for a failure, such
  // as a missing group in the middle of a longer name. The last two both become false. It tests
  // the link, not whether its target can be opened.
  return H5Lexists(group, name.c_str(), H5P_DEFAULT) > 0;
}

// False means there is no usable null value, whether the property group is missing or the property
// cannot be read, so callers can treat it as "no value is null".
bool xfpGetNullValue(hid_t datasetId, int dataType, double& nullValue) {
  Hdf5ErrorsOff quiet;
  H5Group properties;
  {
    hid_t id = -1;
    if (xfpOpenPropertyGroup(datasetId, id) < 0) return false;
    // The wrapper takes over the raw id so that each return below closes the property group.
    properties.reset(id);
  }
  // Type 1 is read straight into the double. Other types are read as a float and then widened,
  // which keeps the exact float value: a null value of 0.1f becomes about 0.10000000149, equal to
  // a widened 0.1f from the data but not to the double 0.1.
  if (dataType == 1) return xfReadPropertyDouble(properties.get(), "nullvalue", 1, std::span(&nullValue, 1)) >= 0;
  float value = 0.0f;
  if (xfReadPropertyFloat(properties.get(), "nullvalue", 1, std::span(&value, 1)) < 0) return false;
  nullValue = value;
  return true;
}

// ---------------------------------------------------------------------------
// Creation and extension

hid_t xfCreateScalarDataset(hid_t parent, const std::string& path, const std::string& units,
                            const std::string& timeUnits, int compression, hid_t& datasetId) {
  return create_dataset_group(parent, path, units, timeUnits, compression, xf_dataset_scalar, datasetId);
}

hid_t xfCreateVectorDataset(hid_t parent, const std::string& path, const std::string& units,
                            const std::string& timeUnits, int compression, hid_t& datasetId) {
  return create_dataset_group(parent, path, units, timeUnits, compression, xf_dataset_vector, datasetId);
}

int xfCreateScalarDatasetExtendable(hid_t parent, const std::string& path, const std::string& units,
                                    const std::string& timeUnits, float fillValue, int compression, hid_t& datasetId) {
  // The id stays local until the fill value is stored, so datasetId is untouched on failure.
  // Unlike plain creation, this function returns 1 on success and reduces every failure to -1,
  // dropping the detailed status.
  hid_t id = -1;
  if (xfCreateScalarDataset(parent, path, units, timeUnits, compression, id) < 0) return -1;
  H5Group group(id);
  if (xfpWriteAttributeFloat(group.get(), "DatasetExtendFillValue", 1, std::span(&fillValue, 1)) < 0) {
    xfpPushError("Error: couldn't add the fill value to this stupid data set");
    return -1;
  }
  datasetId = group.release();
  return 1;
}

int xfExtendScalarDataset(hid_t datasetId, int newNumValues) {
  H5Dset values(H5Dopen2(datasetId, "Values", H5P_DEFAULT));
  if (!values.ok()) {
    xfpPushError("Error: couldn't extend this stupid data set");
    return -1;
  }
  H5Space space(H5Dget_space(values.get()));
  // H5Sis_simple has three outcomes, so both 0 (not simple) and a negative value (the query
  // failed) are rejected.
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) {
    xfpPushError("Error-Dataset Values are not simple");
    return -1;
  }
  hsize_t dims[2] = {0, 0};
  // The rank has to be tested before the sizes are fetched: dims has room for two entries, and
  // H5Sget_simple_extent_dims writes one for each dimension. The short circuit keeps that order.
  if (H5Sget_simple_extent_ndims(space.get()) != 2 || H5Sget_simple_extent_dims(space.get(), dims, nullptr) < 0) {
    xfpPushError("Error-Can't get dataset info or rank is wrong");
    return -1;
  }
  // The number of rows is kept and the width can only grow. With 5 rows of 100 values, a request
  // for 150 gives 5 x 150, while 80 leaves 5 x 100. A negative request is raised to 0 before the
  // cast, as it would otherwise turn into a huge unsigned width.
  const hsize_t wanted[2] = {dims[0], std::max(dims[1], static_cast<hsize_t>(std::max(newNumValues, 0)))};
  // HDF5 can resize only a chunked dataset, and only up to its maximum dimensions; otherwise this
  // call fails. On success the HDF5 status is returned as it is, so callers should test for a
  // negative value.
  const herr_t status = H5Dset_extent(values.get(), wanted);
  if (status < 0) xfpPushError("Error-Can't extend the space of the Data Set");
  return status;
}

// ---------------------------------------------------------------------------
// Locations, local coordinates, units

int xfScalarDataLocation(hid_t datasetId, int location) {
  return write_location(datasetId, "DatasetLocation", location);
}

int xfVector2DDataLocations(hid_t datasetId, int locI, int locJ) {
  if (const int s = write_location(datasetId, "DatasetLocationI", locI); s < 0) return s;
  return write_location(datasetId, "DatasetLocationJ", locJ);
}

int xfVector3DDataLocations(hid_t datasetId, int locI, int locJ, int locK) {
  // The first two codes share the attributes of the 2D form, so the 2D reader also works on a
  // group written here.
  if (const int s = xfVector2DDataLocations(datasetId, locI, locJ); s < 0) return s;
  return write_location(datasetId, "DatasetLocationK", locK);
}

int xfGetScalarDataLocation(hid_t datasetId, int& location) {
  return read_location(datasetId, "DatasetLocation", location);
}

int xfGetVector2DDataLocations(hid_t datasetId, int& locI, int& locJ) {
  // A negative status does not mean that both outputs are unchanged: locI may already be set when
  // reading J fails.
  if (const int s = read_location(datasetId, "DatasetLocationI", locI); s < 0) return s;
  return read_location(datasetId, "DatasetLocationJ", locJ);
}

int xfGetVector3DDataLocations(hid_t datasetId, int& locI, int& locJ, int& locK) {
  if (const int s = xfGetVector2DDataLocations(datasetId, locI, locJ); s < 0) return s;
  return read_location(datasetId, "DatasetLocationK", locK);
}

int xfSetLocalCoords(hid_t datasetId) { return write_location(datasetId, "LocalCoords", 1); }

int xfGetLocalCoords(hid_t datasetId, bool& local) {
  // Set before the read, so the answer is false even when the status is negative.
  local = false;
  int value = 0;
  const int status = read_location(datasetId, "LocalCoords", value);
  // Only a stored 1, the value xfSetLocalCoords writes, counts as local; a 0 or a 2 reads as
  // false.
  if (status >= 0) local = value == 1;
  return status;
}

int xfGetDatasetTimeUnits(hid_t datasetId, std::string& units) { return read_units(datasetId, "TimeUnits", 25, units); }

int xfGetDatasetUnits(hid_t datasetId, std::string& units) { return read_units(datasetId, "DatasetUnits", 100, units); }

// ---------------------------------------------------------------------------
// Searching and opening

int xfCountScalarDatasetGroups(hid_t id, int& count, int& maxPathLength) {
  // Meant to run before xfGetScalarDatasetGroupPaths, which takes the count and the longest path
  // length found here as its arguments.
  return xfpCountGroupsOfType(id, xf_dataset_scalar, count, maxPathLength, false);
}

int xfGetScalarDatasetGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths) {
  return xfpGetGroupPathsOfType(id, xf_dataset_scalar, count, maxPathLength, paths, false);
}

int xfCountVectorDatasetGroups(hid_t id, int& count, int& maxPathLength) {
  return xfpCountGroupsOfType(id, xf_dataset_vector, count, maxPathLength, false);
}

int xfGetVectorDatasetGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths) {
  return xfpGetGroupPathsOfType(id, xf_dataset_vector, count, maxPathLength, paths, false);
}

int xfCountStationGroups(hid_t id, int& count, int& maxPathLength) {
  return xfpCountGroupsOfType(id, "Station", count, maxPathLength, false);
}

int xfGetStationGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths) {
  return xfpGetGroupPathsOfType(id, "Station", count, maxPathLength, paths, false);
}

// The constant that xfpRequireDatasetKind compares with a group's type serves here as a link name
// directly below id. The caller owns the returned id and has to close it; a negative value means
// the open failed.
hid_t xfOpenScalarDatasetsGroup(hid_t id) { return H5Gopen2(id, xf_dataset_scalar, H5P_DEFAULT); }

hid_t xfOpenVectorDatasetsGroup(hid_t id) { return H5Gopen2(id, xf_dataset_vector, H5P_DEFAULT); }

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_CREATE_SCALAR_DATASET(hid_t parent, std::string_view path, std::string_view units, std::string_view timeUnits,
                              int compression, hid_t& datasetId, XfStatus& err) {
  // On success the value assigned to err is the new group's id, the same as in datasetId, so
  // success is any value that is not negative.
  err = xfCreateScalarDataset(parent, trimmed(path), trimmed(units), trimmed(timeUnits), compression, datasetId);
}

void XF_CREATE_VECTOR_DATASET(hid_t parent, std::string_view path, std::string_view units, std::string_view timeUnits,
                              int compression, hid_t& datasetId, XfStatus& err) {
  err = xfCreateVectorDataset(parent, trimmed(path), trimmed(units), trimmed(timeUnits), compression, datasetId);
}

void XF_CREATE_SCALAR_DATASET_EXTENDABLE(hid_t parent, std::string_view path, std::string_view units,
                                         std::string_view timeUnits, float fillValue, int compression, hid_t& datasetId,
                                         XfStatus& err) {
  // Here err gets 1 or -1, not the id as in the two plain creation calls, so the id has to be
  // taken from datasetId.
  err = xfCreateScalarDatasetExtendable(parent, trimmed(path), trimmed(units), trimmed(timeUnits), fillValue,
                                        compression, datasetId);
}

void XF_EXTEND_SCALAR_DATASET(hid_t datasetId, int newNumValues, XfStatus& err) {
  err = xfExtendScalarDataset(datasetId, newNumValues);
}

void XF_SCALAR_DATA_LOCATION(hid_t datasetId, int location, XfStatus& err) {
  err = xfScalarDataLocation(datasetId, location);
}

void XF_VECTOR_2D_DATA_LOCS(hid_t datasetId, int locI, int locJ, XfStatus& err) {
  err = xfVector2DDataLocations(datasetId, locI, locJ);
}

void XF_VECTOR_3D_DATA_LOCS(hid_t datasetId, int locI, int locJ, int locK, XfStatus& err) {
  err = xfVector3DDataLocations(datasetId, locI, locJ, locK);
}

void XF_GET_SCALAR_DATA_LOCATION(hid_t datasetId, int& location, XfStatus& err) {
  err = xfGetScalarDataLocation(datasetId, location);
}

void XF_GET_VECTOR_2D_DATA_LOCS(hid_t datasetId, int& locI, int& locJ, XfStatus& err) {
  err = xfGetVector2DDataLocations(datasetId, locI, locJ);
}

void XF_GET_VECTOR_3D_DATA_LOCS(hid_t datasetId, int& locI, int& locJ, int& locK, XfStatus& err) {
  err = xfGetVector3DDataLocations(datasetId, locI, locJ, locK);
}

void XF_SET_LOCAL_COORDS(hid_t datasetId, XfStatus& err) { err = xfSetLocalCoords(datasetId); }

void XF_GET_LOCAL_COORDS(hid_t datasetId, bool& local, XfStatus& err) { err = xfGetLocalCoords(datasetId, local); }

void XF_GET_DATASET_TIME_UNITS(hid_t datasetId, std::string& units, XfStatus& err) {
  err = xfGetDatasetTimeUnits(datasetId, units);
}

void XF_COUNT_SCALAR_DATASET_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err) {
  err = xfCountScalarDatasetGroups(id, count, maxPathLength);
}

void XF_GET_SCALAR_DATASET_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                       XfStatus& err) {
  err = xfGetScalarDatasetGroupPaths(id, count, maxPathLength, paths);
}

void XF_COUNT_VECTOR_DATASET_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err) {
  err = xfCountVectorDatasetGroups(id, count, maxPathLength);
}

void XF_GET_VECTOR_DATASET_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                       XfStatus& err) {
  err = xfGetVectorDatasetGroupPaths(id, count, maxPathLength, paths);
}

// There is no separate id parameter: the result of the open, id or failure, is assigned to err
// alone.
void XF_OPEN_SCALAR_DATASETS_GROUP(hid_t id, XfStatus& err) { err = xfOpenScalarDatasetsGroup(id); }

void XF_OPEN_VECTOR_DATASETS_GROUP(hid_t id, XfStatus& err) { err = xfOpenVectorDatasetsGroup(id); }

}  // namespace hov
