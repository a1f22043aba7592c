// Scalar and vector dataset groups: one quantity over time at n locations.
//
// A dataset group is a group of kind "DATASET SCALAR" or "DATASET VECTOR"
// holding "Times" (64-bit, one per time step), "Values" ([times x n] or
// [times x n x components]), "Mins", "Maxs", the attributes "TimeUnits",
// "DatasetUnits", "DatasetCompression" and, as written, "Data Type",
// "NumTimes", "Reftime", the location codes and "LocalCoords", and a
// "PROPERTIES" subgroup whose "nullvalue" marks locations without data. Row t
// of "Times", "Values", "Mins" and "Maxs" belongs to time step t+1; every
// operation numbers time steps from 1. The group's id (opened with
// xfOpenGroup, closed with xfCloseGroup) is the dataset id of every operation.
// Time steps are written by xmdf_dataset_writers.h and read by
// xmdf_dataset_readers.h.
#pragma once

#include <hdf5.h>

#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Group kinds of the two dataset families.
inline constexpr const char* xf_dataset_scalar = "DATASET SCALAR";
inline constexpr const char* xf_dataset_vector = "DATASET VECTOR";

// Creates a scalar dataset group at path below parent, replacing whatever
// group stands there (its time steps and attributes are gone), with the
// attributes "TimeUnits", "DatasetUnits" and "DatasetCompression" (a deflate
// level for every dataset later created in the group, -1 none). Stores the
// group's id in datasetId and returns it; on failure a negative status and
// datasetId is left as it was (a group made before a failed attribute write
// stays in the file, closed).
[[nodiscard]] hid_t xfCreateScalarDataset(hid_t parent, const std::string& path, const std::string& units,
                                          const std::string& timeUnits, int compression, hid_t& datasetId);
// The same with kind "DATASET VECTOR".
[[nodiscard]] hid_t xfCreateVectorDataset(hid_t parent, const std::string& path, const std::string& units,
                                          const std::string& timeUnits, int compression, hid_t& datasetId);
// A scalar group whose number of values per step can grow later
// (xfExtendScalarDataset), the new values reading fillValue. 1 with the id in
// datasetId, or -1 (nothing open).
[[nodiscard]] int xfCreateScalarDatasetExtendable(hid_t parent, const std::string& path, const std::string& units,
                                                  const std::string& timeUnits, float fillValue, int compression,
                                                  hid_t& datasetId);
// Widens every time step of "Values" to newNumValues values (never narrows);
// -1 with a message on the error stack, or HDF5's status.
[[nodiscard]] int xfExtendScalarDataset(hid_t datasetId, int newNumValues);

// Location codes, stored without interpretation: "DatasetLocation" (scalars),
// "DatasetLocationI", "DatasetLocationJ" and "DatasetLocationK" (vectors).
[[nodiscard]] int xfScalarDataLocation(hid_t datasetId, int location);
[[nodiscard]] int xfVector2DDataLocations(hid_t datasetId, int locI, int locJ);
[[nodiscard]] int xfVector3DDataLocations(hid_t datasetId, int locI, int locJ, int locK);
[[nodiscard]] int xfGetScalarDataLocation(hid_t datasetId, int& location);
[[nodiscard]] int xfGetVector2DDataLocations(hid_t datasetId, int& locI, int& locJ);
[[nodiscard]] int xfGetVector3DDataLocations(hid_t datasetId, int& locI, int& locJ, int& locK);
// "LocalCoords" = 1: the vectors are in the grid's local frame.
[[nodiscard]] int xfSetLocalCoords(hid_t datasetId);
// local = "LocalCoords" holds 1; absent: the read's negative status, local false.
[[nodiscard]] int xfGetLocalCoords(hid_t datasetId, bool& local);

// "TimeUnits" (fewer than 26 characters) and "DatasetUnits" (at most 100) of a
// dataset group; -4304 for another kind of group or a longer text.
[[nodiscard]] int xfGetDatasetTimeUnits(hid_t datasetId, std::string& units);
[[nodiscard]] int xfGetDatasetUnits(hid_t datasetId, std::string& units);

// Counting and collecting passes over the dataset groups below id (not inside
// groups of other kinds than "Generic"): their number and the longest path
// plus 1, then their paths relative to id. 1, or -9901 when more paths or a
// longer one are found than the caller allows.
[[nodiscard]] int xfCountScalarDatasetGroups(hid_t id, int& count, int& maxPathLength);
[[nodiscard]] int xfGetScalarDatasetGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths);
[[nodiscard]] int xfCountVectorDatasetGroups(hid_t id, int& count, int& maxPathLength);
[[nodiscard]] int xfGetVectorDatasetGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths);
// The same for groups of kind "Station".
[[nodiscard]] int xfCountStationGroups(hid_t id, int& count, int& maxPathLength);
[[nodiscard]] int xfGetStationGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths);

// Opens the member of id named literally "DATASET SCALAR" ("DATASET VECTOR");
// its id or a negative status.
[[nodiscard]] hid_t xfOpenScalarDatasetsGroup(hid_t id);
[[nodiscard]] hid_t xfOpenVectorDatasetsGroup(hid_t id);

void XF_CREATE_SCALAR_DATASET(hid_t parent, std::string_view path, std::string_view units, std::string_view timeUnits,
                              int compression, hid_t& datasetId, XfStatus& err);
void XF_CREATE_VECTOR_DATASET(hid_t parent, std::string_view path, std::string_view units, std::string_view timeUnits,
                              int compression, hid_t& datasetId, XfStatus& err);
void XF_CREATE_SCALAR_DATASET_EXTENDABLE(hid_t parent, std::string_view path, std::string_view units,
                                         std::string_view timeUnits, float fillValue, int compression, hid_t& datasetId,
                                         XfStatus& err);
void XF_EXTEND_SCALAR_DATASET(hid_t datasetId, int newNumValues, XfStatus& err);
void XF_SCALAR_DATA_LOCATION(hid_t datasetId, int location, XfStatus& err);
void XF_VECTOR_2D_DATA_LOCS(hid_t datasetId, int locI, int locJ, XfStatus& err);
void XF_VECTOR_3D_DATA_LOCS(hid_t datasetId, int locI, int locJ, int locK, XfStatus& err);
void XF_GET_SCALAR_DATA_LOCATION(hid_t datasetId, int& location, XfStatus& err);
void XF_GET_VECTOR_2D_DATA_LOCS(hid_t datasetId, int& locI, int& locJ, XfStatus& err);
void XF_GET_VECTOR_3D_DATA_LOCS(hid_t datasetId, int& locI, int& locJ, int& locK, XfStatus& err);
void XF_SET_LOCAL_COORDS(hid_t datasetId, XfStatus& err);
void XF_GET_LOCAL_COORDS(hid_t datasetId, bool& local, XfStatus& err);
void XF_GET_DATASET_TIME_UNITS(hid_t datasetId, std::string& units, XfStatus& err);
void XF_COUNT_SCALAR_DATASET_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err);
void XF_GET_SCALAR_DATASET_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                       XfStatus& err);
void XF_COUNT_VECTOR_DATASET_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err);
void XF_GET_VECTOR_DATASET_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                       XfStatus& err);
// err = the subgroup's id, or a negative status.
void XF_OPEN_SCALAR_DATASETS_GROUP(hid_t id, XfStatus& err);
void XF_OPEN_VECTOR_DATASETS_GROUP(hid_t id, XfStatus& err);

}  // namespace hov
