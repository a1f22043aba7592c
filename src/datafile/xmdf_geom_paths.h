// Geometric paths: the tracks of moving points (particles). A group of kind
// "GEOMETRIC PATHS" holds at each time step one location of nDims (1 to 3)
// coordinates for every path:
//   "Guid"                dataset, one string: identifier text given at creation
//   "GeompathCompression" int attribute: deflate level of "Times" and "Locations", -1 none
//   "GeompathNullvalue"   double attribute: location of a path without one at a step
//   "Times"               [ntimes] doubles, unlimited, chunk 10
//   "Locations"           [ntimes x npaths x nDims] doubles, unlimited in the first
//                         two dimensions, chunks 1 x 20 x nDims, fill value the null value
//   "GeompathMins/Maxs"   double attributes of nDims: per-coordinate extremes over every
//                         location written (null values included)
// The number of paths may grow from one step to the next, never shrink; the
// added paths read as the null value at the earlier steps. Time steps and
// paths are numbered from 1; locations are nDims consecutive coordinates per path.
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Creates (or opens, when it exists with that kind) the group path below
// parent and writes "Guid", "GeompathCompression" and "GeompathNullvalue":
// 0 with the group open in groupId; on failure the negative status (also in
// groupId), a message on the error stack, nothing left open.
[[nodiscard]] int xfCreateGeomPathGroup(hid_t parentId, const std::string& path, const std::string& guid,
                                        int compression, hid_t& groupId, double nullValue);
// Appends one time step of nPaths locations (nPaths * nDims values): 0, or
// -1 with a message on the error stack, or the failing step's status. A step
// that is refused (fewer paths than stored, another dimension, no null value
// for the first step) changes nothing.
[[nodiscard]] int xfWriteGeomPathTimestep(hid_t groupId, int nDims, double time, int nPaths,
                                          std::span<const double> locations);
[[nodiscard]] int xfReadGeomPathNullValue(hid_t groupId, double& nullValue);
// Counts from the stored extents: 1; the open's status, -4101 not simple, -1 another rank.
[[nodiscard]] int xfGetGeomPathCount(hid_t groupId, int& nPaths);
[[nodiscard]] int xfGetGeomPathTimeCount(hid_t groupId, int& nTimes);
[[nodiscard]] int xfGetGeomPathDimension(hid_t groupId, int& nDims);
// The times of exactly nTimes steps: the read's status, -4304 another count.
[[nodiscard]] int xfReadGeomPathTimes(hid_t groupId, int nTimes, std::span<double> times);
// Locations of paths firstPath .. firstPath + nPaths - 1 at one step.
[[nodiscard]] int xfReadGeomPathLocationsAtTime(hid_t groupId, int step, int firstPath, int nPaths,
                                                std::span<double> locations);
// Locations of one path at steps firstStep .. firstStep + nSteps - 1.
[[nodiscard]] int xfReadGeomPathLocationsOfPath(hid_t groupId, int path, int firstStep, int nSteps,
                                                std::span<double> locations);
// Locations of the count listed paths at steps firstStep .. firstStep + nSteps - 1,
// step by step, the paths of a step in increasing order (a path listed twice
// is delivered once).
[[nodiscard]] int xfReadGeomPathLocationsOfPaths(hid_t groupId, int count, std::span<const int> paths, int firstStep,
                                                 int nSteps, std::span<double> locations);
// The groups of kind "GEOMETRIC PATHS" below id: their number and the longest
// path + 1, then their paths; 1 or a failure.
[[nodiscard]] int xfCountGeomPathGroups(hid_t id, int& count, int& maxPathLength);
[[nodiscard]] int xfGetGeomPathGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths);

void XF_CREATE_GEOM_PATH_GROUP(hid_t parentId, std::string_view path, std::string_view guid, int compression,
                               hid_t& groupId, double nullValue, XfStatus& err);
void XF_WRITE_GEOM_PATH_TIMESTEP(hid_t groupId, int nDims, double time, int nPaths, std::span<const double> locations,
                                 XfStatus& err);
void XF_READ_GEOM_PATH_NULL_VALUE(hid_t groupId, double& nullValue, XfStatus& err);
void XF_GET_GEOM_PATH_COUNT(hid_t groupId, int& nPaths, XfStatus& err);
void XF_GET_GEOM_PATH_TIME_COUNT(hid_t groupId, int& nTimes, XfStatus& err);
void XF_GET_GEOM_PATH_DIMENSION(hid_t groupId, int& nDims, XfStatus& err);
void XF_READ_GEOM_PATH_TIMES(hid_t groupId, int nTimes, std::span<double> times, XfStatus& err);
void XF_READ_GEOM_PATH_LOCATIONS_AT_TIME(hid_t groupId, int step, int firstPath, int nPaths,
                                         std::span<double> locations, XfStatus& err);
void XF_READ_GEOM_PATH_LOCATIONS_OF_PATH(hid_t groupId, int path, int firstStep, int nSteps,
                                         std::span<double> locations, XfStatus& err);
void XF_READ_GEOM_PATH_LOCATIONS_OF_PATHS(hid_t groupId, int count, std::span<const int> paths, int firstStep,
                                          int nSteps, std::span<double> locations, XfStatus& err);
void XF_COUNT_GEOM_PATH_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err);
void XF_GET_GEOM_PATH_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                  XfStatus& err);

}  // namespace hov
