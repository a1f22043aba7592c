// Geometric paths: creation, time steps with their extremes, counts and
// location readers.
#include "datafile/xmdf_geom_paths.h"

#include <array>
#include <limits>
#include <new>

#include "datafile/xmdf_private.h"
#include "datafile/xmdf_private_layouts.h"

namespace hov {

using namespace xfdetail;

namespace {

// Stores and reads the tracks of moving points as two growing datasets, one of times and one of
// locations, that must stay equally long. A group is created first with its compression level and
// null value; the step writer later reads both back to shape the datasets, which come into being
// only with the first step. Each later step appends one entry to both and then widens the stored
// extremes. The readers take the coordinate count from the stored extent and turn step and path
// numbers that start at 1 into offsets that start at 0. The upper-case functions at the end
// forward to the others and hand the status back in err.
const char* const kind = "GEOMETRIC PATHS";
const char* const guid_name = "Guid";
const char* const compression_name = "GeompathCompression";
const char* const null_name = "GeompathNullvalue";
const char* const times_name = "Times";
const char* const locations_name = "Locations";
const char* const mins_name = "GeompathMins";
const char* const maxs_name = "GeompathMaxs";

// Sizes the Coords buffers, so a coordinate count must be tested against it before update_extremes
// indexes them; xfWriteGeomPathTimestep does that test.
constexpr int max_dims = 3;
using Coords = std::array<double, max_dims>;

// Pushes the message and gives -1: the failures of the time-step writer.
int fail(const char* message) {
  // The fixed -1 lets a caller write "return fail(...)" in one statement; failures that already
  // carry an HDF5 or library status are returned as they are instead.
  xfpPushError(message);
  return -1;
}

// Probes for a dataset by trying to open it, so a failed open of whatever cause counts as absent.
bool dataset_opens(hid_t group, const char* name) {
  // Declared before the dataset handle so that it outlives it: a missing dataset is the normal
  // case at the first step and should not raise HDF5 errors.
  Hdf5ErrorsOff quiet;
  const H5Dset dset(H5Dopen2(group, name, H5P_DEFAULT));
  return dset.ok();
}

// Checks the stored "Locations" against a step of nPaths paths of nDims
// coordinates and widens it to nPaths paths when the step has more: 1, or -1
// with the message pushed. Nothing is changed when a check fails.
int prepare_locations(hid_t group, int nDims, int nPaths) {
  // The open handle is kept for the whole function because the same dataset may be resized at the
  // end.
  H5Dset dset(H5Dopen2(group, locations_name, H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return fail("Error-Geometric Paths data is not simple");
  std::array<hsize_t, 3> dims{};
  // The rank is compared first because dims has room for three extents only; the || stops before
  // HDF5 could write more of them. The last extent must equal nDims, since the coordinate
  // dimension is created with a fixed size.
  if (H5Sget_simple_extent_ndims(space.get()) != 3 ||
      H5Sget_simple_extent_dims(space.get(), dims.data(), nullptr) < 0 || dims[2] != static_cast<hsize_t>(nDims))
    return fail("Error-Can't get Geometric Paths data info");
  const auto paths = static_cast<hsize_t>(nPaths);
  // With 5 paths stored, a step of 4 is refused, a step of 5 passes unchanged and a step of 7
  // widens the dataset.
  if (paths < dims[1]) return fail("Error-Can't reduce the number of Geometric Paths");
  if (paths > dims[1]) {
    // Only the path extent changes. For example [12 x 5 x 3] becomes [12 x 7 x 3]; the step extent
    // stays 12 here and grows in the append that follows.
    dims[1] = paths;
    if (H5Dset_extent(dset.get(), dims.data()) < 0) return fail("Error-Can't extend the space of the Geometric Paths");
  }
  return 1;
}

// "Times" of one step, rank 1, unlimited, chunk 10.
int create_times(hid_t group, int compression, double time) {
  DsetCreation rec;
  if (const int s = xfpInitDsetCreation(rec, 1, true, compression); s < 0) return s;
  // Starts with one entry and no upper limit, which is what lets xfWriteGeomPathTimestep append
  // later times one by one.
  if (const int s = xfpSetDsetDim(rec, 0, 1, H5S_UNLIMITED, 10); s < 0) return s;
  return xfpWriteDsetDouble(group, times_name, rec, std::span(&time, 1));
}

// "Locations" of one step: [1 x nPaths x nDims], the first two dimensions
// unlimited, chunks 1 x 20 x nDims, fill value the group's null value.
int create_locations(hid_t group, int compression, int nDims, int nPaths, double nullValue,
                     std::span<const double> step) {
  const auto dims = static_cast<hsize_t>(nDims);
  DsetCreation rec;
  // Rank 3, extendible, with the group's compression level; the dimension calls below fill in the
  // sizes.
  if (const int s = xfpInitDsetCreation(rec, 3, true, compression); s < 0) return s;
  (void)xfpSetDsetDim(rec, 0, 1, H5S_UNLIMITED, 1);
  (void)xfpSetDsetDim(rec, 1, static_cast<hsize_t>(nPaths), H5S_UNLIMITED, 20);
  (void)xfpSetDsetDim(rec, 2, dims, dims, dims);
  (void)xfpSetDsetFillValue(rec, H5T_NATIVE_DOUBLE, &nullValue);
  return xfpWriteDsetDouble(group, locations_name, rec, step);
}

// Rewrites an existing double attribute whose extent the caller has read.
int rewrite_doubles(hid_t object, const char* name, const double* values) {
  // Opens instead of creating, so the attribute keeps its stored extent and H5Awrite reads as many
  // doubles from values as that extent holds.
  H5Attr attr(H5Aopen(object, name, H5P_DEFAULT));
  if (!attr.ok()) return static_cast<int>(attr.get());
  return H5Awrite(attr.get(), H5T_NATIVE_DOUBLE, values);
}

// Widens "GeompathMins" and "GeompathMaxs" by every value of the step,
// creating both at the first step: 0, or a failure.
int update_extremes(hid_t group, int nDims, int nPaths, std::span<const double> step) {
  bool haveMins = false;
  bool haveMaxs = false;
  (void)xfpDoesAttributeExist(group, mins_name, haveMins);
  (void)xfpDoesAttributeExist(group, maxs_name, haveMaxs);
  // The two attributes are created together, so finding just one means the group is inconsistent
  // and there is no sound starting point to widen from.
  if (haveMins != haveMaxs) return fail("Error-Inconsistend mins and maxes of Geometric Paths");

  Coords mins, maxs;
  // Starting from the opposite ends of the range lets the first ordinary value replace both. The
  // upper search begins at -max() because min() of a floating type is the smallest positive normal
  // number, not the most negative one.
  mins.fill(std::numeric_limits<double>::max());
  maxs.fill(-std::numeric_limits<double>::max());
  const auto n = static_cast<std::size_t>(nDims);
  if (haveMins) {
    // Reading exactly nDims values also establishes the extent that rewrite_doubles relies on
    // later.
    if (const int s = xfpReadAttributeDouble(group, mins_name, nDims, std::span(mins).first(n)); s < 0) return s;
    if (const int s = xfpReadAttributeDouble(group, maxs_name, nDims, std::span(maxs).first(n)); s < 0) return s;
  }
  for (std::size_t p = 0; p < static_cast<std::size_t>(nPaths); ++p) {
    for (std::size_t c = 0; c < n; ++c) {
      // Coordinates of one path lie side by side: with n = 3, path 2 and coordinate 1 (both from
      // 0) are found at index 2 * 3 + 1 = 7.
      const double v = step[p * n + c];
      // Two separate tests, not an else: the first value of a new group has to set both the
      // minimum and the maximum. A NaN fails both comparisons and leaves the extremes as they
      // were.
      if (v < mins[c]) mins[c] = v;
      if (v > maxs[c]) maxs[c] = v;
    }
  }
  if (!haveMins) {
    if (xfpWriteAttributeDouble(group, mins_name, nDims, std::span(mins).first(n)) < 0 ||
        xfpWriteAttributeDouble(group, maxs_name, nDims, std::span(maxs).first(n)) < 0)
      return fail("Error-Can't setup mins and maxes of Geometric Paths");
    return 0;
  }
  // An existing pair is overwritten in place, while a new pair goes through the creating call
  // above.
  if (const int s = rewrite_doubles(group, mins_name, mins.data()); s < 0) return s;
  return rewrite_doubles(group, maxs_name, maxs.data());
}

// An extent of a dataset of the group: 1; the open's status, -4101 not simple, -1 another rank.
int stored_extent(hid_t group, const char* name, int rank, int dim, int& value) {
  // Shared by the three count queries, which differ only in the dataset, the expected rank and the
  // index of the extent they want.
  H5Dset dset(H5Dopen2(group, name, H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::not_simple;
  int stored = 0;
  std::vector<hsize_t> dims, maxdims;
  // The rank is checked before dims is indexed; dim must be below rank, which holds for the fixed
  // pairs the callers pass.
  if (xfpGetDataspaceDims(space.get(), stored, dims, maxdims) < 0 || stored != rank) return -1;
  value = static_cast<int>(dims[static_cast<std::size_t>(dim)]);
  return 1;
}

// The dimension of the stored locations, for the readers: 1, or -1 with the message pushed.
int reader_dimension(hid_t group, int& nDims) {
  // Fails for a group that has no steps yet, because "Locations" does not exist until the first
  // one is written.
  if (xfGetGeomPathDimension(group, nDims) < 0) return fail("Error-Unable to get particle dimensionality");
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writers

int xfCreateGeomPathGroup(hid_t parentId, const std::string& path, const std::string& guid, int compression,
                          hid_t& groupId, double nullValue) {
  // Tested before the group is touched, so a bad level leaves no half-made group behind.
  if (!xfpCheckCompression(compression)) {
    groupId = xfstatus::bad_dataset;
    return xfstatus::bad_dataset;
  }
  H5Group group(xfpCreateGroupPath(parentId, path, kind));
  // Stored before the test so that a failed creation hands its negative status to the caller
  // through groupId as well.
  groupId = group.get();
  if (!group.ok()) {
    xfpPushError("Failure creating Geometric Path Group");
    return static_cast<int>(groupId);
  }
  // Each later attribute is written only if the one before succeeded, so the first failure decides
  // the status and exactly one message is added here.
  int status = xfpWriteDsetString(group.get(), guid_name, guid);
  if (status < 0) {
    xfpPushError("Failure writing GUID for Geometric Path Group");
  } else if (status = write_int_attribute(group.get(), compression_name, compression); status < 0) {
    xfpPushError("Failure writing compression type for Geometric Path Group");
  } else if (status = write_double_attribute(group.get(), null_name, nullValue); status < 0) {
    xfpPushError("Failure writing NULLVALUE for Geometric Path Group");
  }
  // Release passes ownership to the caller, who must close the group. On failure the wrapper keeps
  // the id and closes it when the function ends.
  groupId = status < 0 ? status : group.release();
  return status;
}

int xfWriteGeomPathTimestep(hid_t groupId, int nDims, double time, int nPaths, std::span<const double> locations) {
  if (nPaths <= 0) return fail("Error-Trying to save a timestep with 0 Geometric Paths");
  if (nDims < 1 || nDims > max_dims) return fail("Error-Geometric Paths have 1 to 3 dimensions");
  // Both factors are widened before multiplying, so a large step does not overflow int. A longer
  // span is accepted: 5 paths of 2 coordinates use the first 10 values.
  const std::size_t nValues = static_cast<std::size_t>(nPaths) * static_cast<std::size_t>(nDims);
  if (locations.size() < nValues) return xfstatus::general_failure;
  const std::span<const double> step = locations.first(nValues);

  const bool haveTimes = dataset_opens(groupId, times_name);
  const bool haveLocations = dataset_opens(groupId, locations_name);
  int compression = -1;
  // Needed only when a dataset is created, yet read at every step, so a group without this
  // attribute refuses all steps.
  if (const int s = read_int_attribute(groupId, compression_name, compression); s < 0) return s;
  // Everything that can refuse the step is checked before anything is written,
  // so a refused step leaves "Times" and "Locations" of one length.
  double nullValue = 0.0;
  if (haveLocations) {
    // Must come before the append below, which passes nPaths as the path extent and so needs the
    // dataset widened already.
    if (const int s = prepare_locations(groupId, nDims, nPaths); s < 0) return s;
  } else if (const int s = read_double_attribute(groupId, null_name, nullValue); s < 0) {
    xfpPushError("Error-Unable to read Geometric Path NullValue");
    return s;
  }

  if (!haveTimes) {
    if (const int s = create_times(groupId, compression, time); s < 0) {
      xfpPushError("Error-Unable to write Geometric Path times");
      return s;
    }
  } else if (const int s = xfpAppendDset1DDouble(groupId, times_name, 1, std::span(&time, 1)); s < 0) {
    return s;
  }

  int status = 0;
  if (!haveLocations) {
    // The null value becomes the dataset's fill value, which is what earlier steps show for paths
    // added later.
    status = create_locations(groupId, compression, nDims, nPaths, nullValue, step);
  } else {
    status = xfpAppendDset3DDouble(groupId, locations_name, 1, static_cast<hsize_t>(nPaths),
                                   static_cast<hsize_t>(nDims), step);
  }
  if (status < 0) return status;
  // Runs after the locations are stored, so the extremes are not widened by a step whose write
  // failed.
  if (const int s = update_extremes(groupId, nDims, nPaths, step); s < 0) return s;
  return status;
}

// ---------------------------------------------------------------------------
// Queries and readers

int xfReadGeomPathNullValue(hid_t groupId, double& nullValue) {
  // Gives the value stored at creation, which readers compare with locations to recognise a path
  // that has none at a step.
  return read_double_attribute(groupId, null_name, nullValue);
}

// For stored locations of [12 x 5 x 3] index 1 gives 5 paths; the dimension query takes index 2
// and gives 3.
int xfGetGeomPathCount(hid_t groupId, int& nPaths) { return stored_extent(groupId, locations_name, 3, 1, nPaths); }

// Counts entries of "Times", not the first extent of "Locations"; the step writer adds to both.
int xfGetGeomPathTimeCount(hid_t groupId, int& nTimes) { return stored_extent(groupId, times_name, 1, 0, nTimes); }

int xfGetGeomPathDimension(hid_t groupId, int& nDims) { return stored_extent(groupId, locations_name, 3, 2, nDims); }

int xfReadGeomPathTimes(hid_t groupId, int nTimes, std::span<double> times) {
  // Refused before the cast, which would turn a negative count into a huge unsigned one.
  if (nTimes < 0) return xfstatus::bad_dataset;
  return xfpReadDset1DDouble(groupId, times_name, static_cast<hsize_t>(nTimes), times);
}

int xfReadGeomPathLocationsAtTime(hid_t groupId, int step, int firstPath, int nPaths, std::span<double> locations) {
  int nDims = 0;
  if (const int s = reader_dimension(groupId, nDims); s < 0) return s;
  if (step < 1 || firstPath < 1 || nPaths < 1) return xfstatus::wrong_count;
  // Three start and count pairs, for step, path and coordinate. Step 3, firstPath 2 and nPaths 4
  // with 3 coordinates give (2, 1), (1, 4), (0, 3), that is 12 values.
  return xfpReadDset3DDoublePortion(groupId, locations_name, static_cast<hsize_t>(step - 1), 1,
                                    static_cast<hsize_t>(firstPath - 1), static_cast<hsize_t>(nPaths), 0,
                                    static_cast<hsize_t>(nDims), locations);
}

int xfReadGeomPathLocationsOfPath(hid_t groupId, int path, int firstStep, int nSteps, std::span<double> locations) {
  int nDims = 0;
  if (const int s = reader_dimension(groupId, nDims); s < 0) return s;
  if (path < 1 || firstStep < 1 || nSteps < 1) return xfstatus::wrong_count;
  // The same selection turned round: path 4 over steps 2 to 6 gives (1, 5), (3, 1) and all
  // coordinates, so the values come out in time order.
  return xfpReadDset3DDoublePortion(groupId, locations_name, static_cast<hsize_t>(firstStep - 1),
                                    static_cast<hsize_t>(nSteps), static_cast<hsize_t>(path - 1), 1, 0,
                                    static_cast<hsize_t>(nDims), locations);
}

int xfReadGeomPathLocationsOfPaths(hid_t groupId, int count, std::span<const int> paths, int firstStep, int nSteps,
                                   std::span<double> locations) {
  int nDims = 0;
  if (const int s = reader_dimension(groupId, nDims); s < 0) return s;
  if (count < 1 || firstStep < 1 || nSteps < 1) return xfstatus::wrong_count;
  if (paths.size() < static_cast<std::size_t>(count)) return xfstatus::general_failure;
  try {
    std::vector<hsize_t> boxes;
    // Six numbers describe one box: a start and a count for each of the three dimensions.
    boxes.reserve(6 * static_cast<std::size_t>(count));
    for (const int p : paths.first(static_cast<std::size_t>(count))) {
      // One bad number rejects the whole list before anything is read.
      if (p < 1) return xfstatus::wrong_count;
      // Path 4 over steps 2 to 4 with 2 coordinates becomes 1, 3, 3, 1, 0, 2.
      boxes.insert(boxes.end(), {static_cast<hsize_t>(firstStep - 1), static_cast<hsize_t>(nSteps),
                                 static_cast<hsize_t>(p - 1), 1, 0, static_cast<hsize_t>(nDims)});
    }
    return xfpReadDset3DDoublePortions(groupId, locations_name, count, boxes, locations);
  } catch (const std::bad_alloc&) {
    // Keeps an allocation failure from leaving as an exception, since callers expect a status.
    return -1;
  }
}

int xfCountGeomPathGroups(hid_t id, int& count, int& maxPathLength) {
  // Searches for the same kind string that xfCreateGeomPathGroup gives its groups, so the two must
  // stay in step.
  return xfpCountGroupsOfType(id, kind, count, maxPathLength, false);
}

int xfGetGeomPathGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths) {
  // Takes the count and length that xfCountGeomPathGroups delivered for the same id.
  return xfpGetGroupPathsOfType(id, kind, count, maxPathLength, paths, false);
}

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_CREATE_GEOM_PATH_GROUP(hid_t parentId, std::string_view path, std::string_view guid, int compression,
                               hid_t& groupId, double nullValue, XfStatus& err) {
  // Path and guid pass through trimmed first, so padding around them does not become part of the
  // stored names.
  err = xfCreateGeomPathGroup(parentId, trimmed(path), trimmed(guid), compression, groupId, nullValue);
}

void XF_WRITE_GEOM_PATH_TIMESTEP(hid_t groupId, int nDims, double time, int nPaths, std::span<const double> locations,
                                 XfStatus& err) {
  err = xfWriteGeomPathTimestep(groupId, nDims, time, nPaths, locations);
}

void XF_READ_GEOM_PATH_NULL_VALUE(hid_t groupId, double& nullValue, XfStatus& err) {
  err = xfReadGeomPathNullValue(groupId, nullValue);
}

void XF_GET_GEOM_PATH_COUNT(hid_t groupId, int& nPaths, XfStatus& err) { err = xfGetGeomPathCount(groupId, nPaths); }

void XF_GET_GEOM_PATH_TIME_COUNT(hid_t groupId, int& nTimes, XfStatus& err) {
  err = xfGetGeomPathTimeCount(groupId, nTimes);
}

void XF_GET_GEOM_PATH_DIMENSION(hid_t groupId, int& nDims, XfStatus& err) {
  err = xfGetGeomPathDimension(groupId, nDims);
}

void XF_READ_GEOM_PATH_TIMES(hid_t groupId, int nTimes, std::span<double> times, XfStatus& err) {
  err = xfReadGeomPathTimes(groupId, nTimes, times);
}

void XF_READ_GEOM_PATH_LOCATIONS_AT_TIME(hid_t groupId, int step, int firstPath, int nPaths,
                                         std::span<double> locations, XfStatus& err) {
  err = xfReadGeomPathLocationsAtTime(groupId, step, firstPath, nPaths, locations);
}

void XF_READ_GEOM_PATH_LOCATIONS_OF_PATH(hid_t groupId, int path, int firstStep, int nSteps,
                                         std::span<double> locations, XfStatus& err) {
  err = xfReadGeomPathLocationsOfPath(groupId, path, firstStep, nSteps, locations);
}

void XF_READ_GEOM_PATH_LOCATIONS_OF_PATHS(hid_t groupId, int count, std::span<const int> paths, int firstStep,
                                          int nSteps, std::span<double> locations, XfStatus& err) {
  // As in the other forwarding functions, err receives success values too, so callers must test
  // its sign and not compare it with 0.
  err = xfReadGeomPathLocationsOfPaths(groupId, count, paths, firstStep, nSteps, locations);
}

void XF_COUNT_GEOM_PATH_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err) {
  err = xfCountGeomPathGroups(id, count, maxPathLength);
}

void XF_GET_GEOM_PATH_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                  XfStatus& err) {
  err = xfGetGeomPathGroupPaths(id, count, maxPathLength, paths);
}

}  // namespace hov
