// Multi-dataset groups: a group of kind "MULTI DATASETS" gathers the dataset
// groups that belong to one spatial object (a mesh or a grid) and names the
// object by its identifier text, the one-string dataset "Guid" (at most 36
// characters). A mesh or grid keeps its datasets in its member "Datasets",
// such a group; its own identifier is its string property "PROPERTIES/Guid".
#pragma once

#include <hdf5.h>

#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Overwrite options of xfOpenMultiDatasetsForWriting.
inline constexpr int xf_multi_add = 0;       // add to the file and group as they are (any value but 1 and 2)
inline constexpr int xf_multi_new_file = 1;  // start the file anew
inline constexpr int xf_multi_clear = 2;     // empty the target group

// Prepares a file and a target group for a run of dataset writes. A missing
// file is created. An existing file must be a data file of this layout that
// opens for writing (else its open status, -4001 or -4002, and it is left as
// it was); with option 1 it is then replaced by a new, empty data file. The
// multi-dataset group multiPath is created with guid when new, else it must
// be of kind "MULTI DATASETS" with that "Guid". The target is that group
// (subPath empty) or its generic subgroup subPath, created when missing;
// option 2 empties the target (a cleared multi-dataset group gets its "Guid"
// again). Returns 1 with fileId and groupId open (the caller closes both);
// otherwise -1 (or the create's status) with nothing left open.
[[nodiscard]] int xfOpenMultiDatasetsForWriting(const std::string& fileName, const std::string& multiPath,
                                                const std::string& subPath, const std::string& guid, int option,
                                                hid_t& fileId, hid_t& groupId);
// Creates the group path of kind "MULTI DATASETS" below parent and writes
// "Guid": the write's status (0) with the group open in groupId; on failure
// the negative status, also in groupId, and nothing left open.
[[nodiscard]] int xfCreateMultiDatasetsGroup(hid_t parentId, const std::string& path, const std::string& guid,
                                             hid_t& groupId);
// The groups of kind "MULTI DATASETS" below id: their number and the longest
// path + 1, then their paths; 1 or a failure.
[[nodiscard]] int xfCountMultiDatasetGroups(hid_t id, int& count, int& maxPathLength);
[[nodiscard]] int xfGetMultiDatasetGroupPaths(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths);
// The group's "Guid" (at most 36 characters): the read's status.
[[nodiscard]] int xfReadMultiDatasetsGuid(hid_t groupId, std::string& guid);
// The member "Datasets" of a group of kind "MESH" or "GRID", opened or, when
// missing, created (with the mesh's or grid's "PROPERTIES/Guid" when it has
// one): the id, also in datasetsGroupId; -1 for a group of another kind.
[[nodiscard]] hid_t xfGetMeshOrGridDatasetsGroup(hid_t groupId, hid_t& datasetsGroupId);

void XF_OPEN_MULTI_DATASETS_FOR_WRITING(std::string_view fileName, std::string_view multiPath, std::string_view subPath,
                                        std::string_view guid, int option, hid_t& fileId, hid_t& groupId,
                                        XfStatus& err);
void XF_CREATE_MULTI_DATASETS_GROUP(hid_t parentId, std::string_view path, std::string_view guid, hid_t& groupId,
                                    XfStatus& err);
void XF_COUNT_MULTI_DATASET_GROUPS(hid_t id, int& count, int& maxPathLength, XfStatus& err);
void XF_GET_MULTI_DATASET_GROUP_PATHS(hid_t id, int count, int maxPathLength, std::vector<std::string>& paths,
                                      XfStatus& err);
void XF_READ_MULTI_DATASETS_GUID(hid_t groupId, std::string& guid, XfStatus& err);
void XF_GET_MESH_OR_GRID_DATASETS_GROUP(hid_t groupId, hid_t& datasetsGroupId, XfStatus& err);

}  // namespace hov
