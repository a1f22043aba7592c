// Unstructured meshes. A group of kind "MESH" holds:
//   "Nodes"     subgroup of kind "NodeGroup": int attribute "NumNodes", dataset
//               "NodeLocs" [nNodes x 3] of the file double type (columns x, y, z)
//   "Elements"  subgroup of kind "ElemGroup": int attribute "NumElems", datasets
//               "Types" ([1]: every element of that type, or [nElems]) and
//               "Nodeids" [nElems x maxNodes] of native ints
//   "PROPERTIES", "Nodes/PROPERTIES", "Elements/PROPERTIES": property groups
// Type codes and node ids are stored as given. No mesh dataset is extendible.
// Storage of "Types" of nElems, "Nodeids" and "NodeLocs" from the compression
// c and the first extent n: contiguous without a filter when c < 0, or c > 0
// and n < 50 (or n = 0); otherwise chunked, the first dimension in chunks of
// n/100 held in [10, 1000] and at most n, the second whole, deflate level c.
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Creates (or opens) the mesh group path with its "Nodes" and "Elements":
// the mesh id, also in meshId (the caller closes it); -1 when one of the
// three cannot be created or opened, with nothing left open.
[[nodiscard]] hid_t xfCreateMeshGroup(hid_t parentId, const std::string& path, hid_t& meshId);
// The groups of kind "MESH" below the file: their number and the longest path
// + 1, then their paths; 1 or a failure.
[[nodiscard]] int xfCountMeshGroups(hid_t fileId, int& count, int& maxPathLength);
[[nodiscard]] int xfGetMeshGroupPaths(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths);

// Writers. The count attributes are created or rewritten; the datasets are
// created once. -4501 / -4502 when the count given is not the stored
// "NumElems" / "NumNodes" (nothing written); -9901 when the values hold fewer
// than the count asks for.
[[nodiscard]] int xfSetNumberOfElements(hid_t meshId, int nElems);
[[nodiscard]] int xfSetAllElementsSameType(hid_t meshId, int type);
[[nodiscard]] int xfWriteElemTypes(hid_t meshId, int nElems, std::span<const int> types, int compression);
// ids: the maxNodes ids of the first element, then of the second, ...; nothing
// is written for 0 elements.
[[nodiscard]] int xfWriteElemNodeIds(hid_t meshId, int nElems, int maxNodes, std::span<const int> ids, int compression);
[[nodiscard]] int xfSetNumberOfNodes(hid_t meshId, int nNodes);
// Creates "NodeLocs" and writes its x column; y and z need it to exist.
[[nodiscard]] int xfWriteXNodeLocations(hid_t meshId, int nNodes, std::span<const double> x, int compression);
[[nodiscard]] int xfWriteYNodeLocations(hid_t meshId, int nNodes, std::span<const double> y);
[[nodiscard]] int xfWriteZNodeLocations(hid_t meshId, int nNodes, std::span<const double> z);

// Readers: -4503 when the group is not a mesh; -4505 when "Types", "Nodeids"
// or "NodeLocs" is missing or not of the shape asked for; -9901 when the
// caller's array holds fewer values than asked for. Non-negative on success.
[[nodiscard]] int xfGetNumberOfElements(hid_t meshId, int& nElems);
[[nodiscard]] int xfAreAllElemsSameType(hid_t meshId, bool& same);
[[nodiscard]] int xfReadElemTypesSingleValue(hid_t meshId, int& type);
// One type per element: a one-element "Types" fills all nElems entries,
// otherwise "Types" must hold exactly nElems.
[[nodiscard]] int xfReadElemTypes(hid_t meshId, int nElems, std::span<int> types);
[[nodiscard]] int xfGetMaxNodesInElem(hid_t meshId, int& maxNodes);
// "Nodeids" of exactly nElems x maxNodes; nElems 0 or less reads nothing.
[[nodiscard]] int xfReadElemNodeIds(hid_t meshId, int nElems, int maxNodes, std::span<int> ids);
[[nodiscard]] int xfGetNumberOfNodes(hid_t meshId, int& nNodes);
// One column of "NodeLocs" of exactly nNodes rows.
[[nodiscard]] int xfReadXNodeLocations(hid_t meshId, int nNodes, std::span<double> x);
[[nodiscard]] int xfReadYNodeLocations(hid_t meshId, int nNodes, std::span<double> y);
[[nodiscard]] int xfReadZNodeLocations(hid_t meshId, int nNodes, std::span<double> z);

// Property groups of the mesh, its nodes and its elements, opened or created
// ("create" and "get" of a pair do the same): the id, also in propId.
[[nodiscard]] hid_t xfCreateMeshPropertyGroup(hid_t meshId, hid_t& propId);
[[nodiscard]] hid_t xfGetMeshPropertyGroup(hid_t meshId, hid_t& propId);
[[nodiscard]] hid_t xfCreateMeshNodePropertyGroup(hid_t meshId, hid_t& propId);
[[nodiscard]] hid_t xfGetMeshNodePropertyGroup(hid_t meshId, hid_t& propId);
[[nodiscard]] hid_t xfCreateMeshElementPropertyGroup(hid_t meshId, hid_t& propId);
[[nodiscard]] hid_t xfGetMeshElementPropertyGroup(hid_t meshId, hid_t& propId);

// Groups of kinds "Material Simulation" and "Station", created or opened: the id, also in groupId.
[[nodiscard]] hid_t xfCreateMaterialSimulationGroup(hid_t parentId, const std::string& path, hid_t& groupId);
[[nodiscard]] hid_t xfCreateStationGroup(hid_t parentId, const std::string& path, hid_t& groupId);

void XF_CREATE_MESH_GROUP(hid_t parentId, std::string_view path, hid_t& meshId, XfStatus& err);
void XF_COUNT_MESH_GROUPS(hid_t fileId, int& count, int& maxPathLength, XfStatus& err);
void XF_GET_MESH_GROUP_PATHS(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths,
                             XfStatus& err);
void XF_SET_NUMBER_OF_ELEMENTS(hid_t meshId, int nElems, XfStatus& err);
void XF_SET_ALL_ELEMENTS_SAME_TYPE(hid_t meshId, int type, XfStatus& err);
void XF_WRITE_ELEM_TYPES(hid_t meshId, int nElems, std::span<const int> types, int compression, XfStatus& err);
void XF_WRITE_ELEM_NODE_IDS(hid_t meshId, int nElems, int maxNodes, std::span<const int> ids, int compression,
                            XfStatus& err);
void XF_SET_NUMBER_OF_NODES(hid_t meshId, int nNodes, XfStatus& err);
void XF_WRITE_X_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<const double> x, int compression, XfStatus& err);
void XF_WRITE_Y_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<const double> y, XfStatus& err);
void XF_WRITE_Z_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<const double> z, XfStatus& err);
void XF_GET_NUMBER_OF_ELEMENTS(hid_t meshId, int& nElems, XfStatus& err);
void XF_ARE_ALL_ELEMS_SAME_TYPE(hid_t meshId, bool& same, XfStatus& err);
void XF_READ_ELEM_TYPES_SINGLE_VALUE(hid_t meshId, int& type, XfStatus& err);
void XF_READ_ELEM_TYPES(hid_t meshId, int nElems, std::span<int> types, XfStatus& err);
void XF_GET_MAX_NODES_IN_ELEM(hid_t meshId, int& maxNodes, XfStatus& err);
void XF_READ_ELEM_NODE_IDS(hid_t meshId, int nElems, int maxNodes, std::span<int> ids, XfStatus& err);
void XF_GET_NUMBER_OF_NODES(hid_t meshId, int& nNodes, XfStatus& err);
void XF_READ_X_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<double> x, XfStatus& err);
void XF_READ_Y_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<double> y, XfStatus& err);
void XF_READ_Z_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<double> z, XfStatus& err);
void XF_CREATE_MESH_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err);
void XF_GET_MESH_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err);
void XF_CREATE_MESH_NODE_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err);
void XF_GET_MESH_NODE_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err);
void XF_CREATE_MESH_ELEMENT_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err);
void XF_GET_MESH_ELEMENT_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err);

}  // namespace hov
