// Unstructured meshes: the mesh group, element and node datasets with their
// count checks, readers with kind and shape checks, property groups.
#include "datafile/xmdf_meshes.h"

#include <algorithm>

#include "datafile/xmdf_private.h"
#include "datafile/xmdf_private_layouts.h"

namespace hov {

using namespace xfdetail;

namespace {

// Stores and reads unstructured meshes as a group holding "Elements" and "Nodes" subgroups. A
// writer first creates the mesh, then sets the element and node counts as attributes; the array
// writers compare their count with these before touching a dataset. The x locations must be
// written before y and z, because they create the three-column dataset the others fill. Readers
// instead check the group's kind and the dataset's actual shape. The XF_ functions at the end
// forward to the xf functions and store the returned status in err.
const char* const mesh_kind = "MESH";
const char* const nodes_name = "Nodes";
const char* const elements_name = "Elements";
const char* const num_nodes = "NumNodes";
const char* const num_elems = "NumElems";
const char* const types_name = "Types";
const char* const nodeids_name = "Nodeids";
const char* const nodelocs_name = "NodeLocs";
constexpr hsize_t xyz = 3;  // columns of "NodeLocs"

// Creation record of a per-element or per-node dataset of n rows (rank 1) or
// n x cols (rank 2), not extendible, stored by the compression rule of meshes.
int mesh_creation(DsetCreation& rec, int rank, hsize_t n, hsize_t cols, int compression) {
  // Chunks are used for a compression of 0 or more, except that a positive level is ignored below
  // 50 rows. So 40 rows at level 5 are stored unchunked with level -1, while 40 rows at level 0
  // are chunked.
  const bool chunked = n > 0 && compression >= 0 && !(compression > 0 && n < 50);
  if (const int s = xfpInitDsetCreation(rec, rank, chunked, chunked ? compression : -1); s < 0) return s;
  // A hundredth of the rows, held between 10 and 1000 and never above n: 5000 rows give 50, 200
  // give 10, 200000 give 1000, and 5 give 5. The final limit is needed because a chunk may not
  // exceed a fixed-size dimension.
  const hsize_t chunk = std::min(std::clamp<hsize_t>(n / 100, 10, 1000), n);
  (void)xfpSetDsetDim(rec, 0, n, n, chunk);
  if (rank == 2) (void)xfpSetDsetDim(rec, 1, cols, cols, cols);
  return 1;
}

// Opens the mesh's "Elements" or "Nodes" and checks that its count attribute
// holds n: 1, the open's status, or the mismatch code.
int open_counted(hid_t mesh, const char* subgroup, const char* countName, int n, int mismatch, H5Group& sub) {
  sub.reset(H5Gopen2(mesh, subgroup, H5P_DEFAULT));
  if (!sub.ok()) return static_cast<int>(sub.get());
  int stored = 0;
  // A missing or unreadable count attribute is reported like a wrong one, so the count has to be
  // set before any array is written. On success sub stays open for the caller to use.
  if (read_int_attribute(sub.get(), countName, stored) < 0 || stored != n) return mismatch;
  return 1;
}

// The subgroup must already exist, as xfCreateMeshGroup leaves it. The kind of the mesh group is
// not checked here, unlike in read_count.
int write_count(hid_t mesh, const char* subgroup, const char* countName, int n) {
  H5Group sub(H5Gopen2(mesh, subgroup, H5P_DEFAULT));
  if (!sub.ok()) return static_cast<int>(sub.get());
  return write_int_attribute(sub.get(), countName, n);
}

// Selects rows 0 .. n-1 of one column of the [rows x 3] node locations, with
// a memory dataspace of n values: 1 or a failure.
int select_column(hid_t dset, hsize_t n, hsize_t column, H5Space& file, H5Space& mem) {
  file.reset(H5Dget_space(dset));
  if (!file.ok()) return static_cast<int>(file.get());
  // For n = 4 and column 1 this starts at row 0, column 1 and takes four rows of one value each.
  // HDF5 pairs selected elements in order, so value i belongs to row i.
  const hsize_t start[2] = {0, column};
  const hsize_t count[2] = {n, 1};
  if (const herr_t s = H5Sselect_hyperslab(file.get(), H5S_SELECT_SET, start, nullptr, count, nullptr); s < 0) return s;
  mem.reset(H5Screate_simple(1, &n, nullptr));
  return mem.ok() ? 1 : static_cast<int>(mem.get());
}

// Writes n values into one column of the node locations.
int write_column(hid_t dset, hsize_t n, hsize_t column, std::span<const double> values) {
  // Nothing to transfer for an empty mesh, so no selection is built. The callers have already
  // checked that values holds at least n entries.
  if (n == 0) return 0;
  H5Space file, mem;
  if (const int s = select_column(dset, n, column, file, mem); s < 0) return s;
  return H5Dwrite(dset, H5T_NATIVE_DOUBLE, mem.get(), file.get(), H5P_DEFAULT, values.data());
}

// The y or z column of existing node locations.
int write_later_column(hid_t mesh, int nNodes, hsize_t column, std::span<const double> values) {
  // Tested before the cast, because a negative count would turn into a huge unsigned one.
  if (nNodes < 0) return xfstatus::mesh_node_count;
  const auto n = static_cast<hsize_t>(nNodes);
  if (values.size() < n) return xfstatus::general_failure;
  H5Group sub;
  if (const int s = open_counted(mesh, nodes_name, num_nodes, nNodes, xfstatus::mesh_node_count, sub); s < 0) return s;
  // Opens and never creates: without an earlier xfWriteXNodeLocations this fails and its status is
  // returned. The other two columns are left untouched.
  H5Dset dset(H5Dopen2(sub.get(), nodelocs_name, H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  return write_column(dset.get(), n, column, values);
}

// For the readers: checks that the group is a mesh and opens its "Elements"
// or "Nodes": 1, -4503, or the open's status.
int open_subgroup(hid_t mesh, const char* subgroup, H5Group& sub) {
  // The kind is tested first, so a group of another kind gives not_a_mesh even if it happens to
  // have a subgroup of that name.
  if (!xfpIsGroupOfType(mesh, mesh_kind)) return xfstatus::not_a_mesh;
  sub.reset(H5Gopen2(mesh, subgroup, H5P_DEFAULT));
  return sub.ok() ? 1 : static_cast<int>(sub.get());
}

// For the readers: opens a dataset of the mesh's "Elements" or "Nodes" and
// reads its extent, which must be of the given rank: 1, -4503, the subgroup
// open's status, or -4505.
int open_mesh_dataset(hid_t mesh, const char* subgroup, const char* name, int rank, H5Dset& dset,
                      std::vector<hsize_t>& dims) {
  // The subgroup is needed only for opening the dataset. An HDF5 dataset identifier stays valid
  // after the group it was opened through is closed.
  H5Group sub;
  if (const int s = open_subgroup(mesh, subgroup, sub); s < 0) return s;
  dset.reset(H5Dopen2(sub.get(), name, H5P_DEFAULT));
  if (!dset.ok()) return xfstatus::mesh_dataset;
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::mesh_dataset;
  int stored = 0;
  std::vector<hsize_t> maxdims;
  // The rank check is what lets callers index dims[0], and dims[1] for rank 2, without testing the
  // vector's size.
  if (xfpGetDataspaceDims(space.get(), stored, dims, maxdims) < 0 || stored != rank) return xfstatus::mesh_dataset;
  return 1;
}

// One column of "NodeLocs", which must be exactly nNodes x 3.
int read_column(hid_t mesh, int nNodes, hsize_t column, std::span<double> values) {
  if (nNodes < 0) return xfstatus::mesh_dataset;
  const auto n = static_cast<hsize_t>(nNodes);
  if (values.size() < n) return xfstatus::general_failure;
  H5Dset dset;
  std::vector<hsize_t> dims;
  if (const int s = open_mesh_dataset(mesh, nodes_name, nodelocs_name, 2, dset, dims); s < 0) return s;
  // The row count must match exactly; a smaller nNodes does not read a leading part. For 10 stored
  // nodes, asking for 8 gives mesh_dataset.
  if (dims[0] != n || dims[1] != xyz) return xfstatus::mesh_dataset;
  if (n == 0) return 0;
  H5Space file, mem;
  if (const int s = select_column(dset.get(), n, column, file, mem); s < 0) return s;
  return H5Dread(dset.get(), H5T_NATIVE_DOUBLE, mem.get(), file.get(), H5P_DEFAULT, values.data());
}

// Returns the attribute read's status, so a mesh whose count was never set reports a failure and
// not zero.
int read_count(hid_t mesh, const char* subgroup, const char* countName, int& n) {
  H5Group sub;
  if (const int s = open_subgroup(mesh, subgroup, sub); s < 0) return s;
  return read_int_attribute(sub.get(), countName, n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Mesh groups

hid_t xfCreateMeshGroup(hid_t parentId, const std::string& path, hid_t& meshId) {
  H5Group mesh(xfpCreateGroupPath(parentId, path, mesh_kind));
  // The subgroups are attempted only when the mesh group itself succeeded; otherwise -1 stands in
  // for their identifiers.
  const H5Group nodes(mesh.ok() ? xfpCreateGroupPath(mesh.get(), nodes_name, "NodeGroup") : -1);
  const H5Group elements(mesh.ok() ? xfpCreateGroupPath(mesh.get(), elements_name, "ElemGroup") : -1);
  // The mesh identifier is handed out only when all three groups are there, and the caller then
  // has to close it. Any failure becomes a plain -1, and groups created up to that point are not
  // removed from the file.
  meshId = (mesh.ok() && nodes.ok() && elements.ok()) ? mesh.release() : -1;
  return meshId;
}

// Searches with the same kind and the same last argument as xfGetMeshGroupPaths; keep the two
// alike, so that the count and length found here fit that call.
int xfCountMeshGroups(hid_t fileId, int& count, int& maxPathLength) {
  return xfpCountGroupsOfType(fileId, mesh_kind, count, maxPathLength, false);
}

int xfGetMeshGroupPaths(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths) {
  return xfpGetGroupPathsOfType(fileId, mesh_kind, count, maxPathLength, paths, false);
}

hid_t xfCreateMaterialSimulationGroup(hid_t parentId, const std::string& path, hid_t& groupId) {
  groupId = xfpCreateGroupPath(parentId, path, "Material Simulation");
  return groupId;
}

hid_t xfCreateStationGroup(hid_t parentId, const std::string& path, hid_t& groupId) {
  groupId = xfpCreateGroupPath(parentId, path, "Station");
  return groupId;
}

// ---------------------------------------------------------------------------
// Writers

int xfSetNumberOfElements(hid_t meshId, int nElems) { return write_count(meshId, elements_name, num_elems, nElems); }

int xfSetNumberOfNodes(hid_t meshId, int nNodes) { return write_count(meshId, nodes_name, num_nodes, nNodes); }

// Writes a one-row "Types" dataset in place of one row per element; xfReadElemTypes later spreads
// that value over all elements. The element count is not consulted.
int xfSetAllElementsSameType(hid_t meshId, int type) {
  H5Group sub(H5Gopen2(meshId, elements_name, H5P_DEFAULT));
  if (!sub.ok()) return static_cast<int>(sub.get());
  DsetCreation rec;
  // One row with compression -1 gives an unchunked dataset; cols is ignored for rank 1.
  if (const int s = mesh_creation(rec, 1, 1, 0, -1); s < 0) return s;
  return xfpWriteDsetInt(sub.get(), types_name, H5T_NATIVE_INT, rec, std::span(&type, 1));
}

// The arguments are checked before the file is touched. Unlike xfWriteElemNodeIds, a count of 0
// does not return early but goes on to write a dataset of zero rows.
int xfWriteElemTypes(hid_t meshId, int nElems, std::span<const int> types, int compression) {
  if (nElems < 0) return xfstatus::mesh_elem_count;
  const auto n = static_cast<hsize_t>(nElems);
  if (types.size() < n) return xfstatus::general_failure;
  DsetCreation rec;
  if (const int s = mesh_creation(rec, 1, n, 0, compression); s < 0) return s;
  H5Group sub;
  if (const int s = open_counted(meshId, elements_name, num_elems, nElems, xfstatus::mesh_elem_count, sub); s < 0)
    return s;
  // The span may be longer than needed; only its first n values are passed on.
  return xfpWriteDsetInt(sub.get(), types_name, H5T_NATIVE_INT, rec, types.first(n));
}

int xfWriteElemNodeIds(hid_t meshId, int nElems, int maxNodes, std::span<const int> ids, int compression) {
  if (nElems < 0) return xfstatus::mesh_elem_count;
  if (maxNodes < 0) return xfstatus::wrong_count;
  // Multiplied as size_t because the product can exceed an int: 1000000 elements of 4000 nodes
  // make 4000000000 values.
  const auto count = static_cast<std::size_t>(nElems) * static_cast<std::size_t>(maxNodes);
  if (ids.size() < count) return xfstatus::general_failure;
  H5Group sub;
  if (const int s = open_counted(meshId, elements_name, num_elems, nElems, xfstatus::mesh_elem_count, sub); s < 0)
    return s;
  // An empty mesh gets no "Nodeids" dataset, but only after its stored count has been confirmed as
  // 0. xfGetMaxNodesInElem then returns mesh_dataset for it.
  if (nElems == 0) return 0;
  DsetCreation rec;
  if (const int s = mesh_creation(rec, 2, static_cast<hsize_t>(nElems), static_cast<hsize_t>(maxNodes), compression);
      s < 0)
    return s;
  // Ids are laid out element by element. With 2 elements and maxNodes 4, eight values are written
  // and the second element's start at ids[4].
  return xfpWriteDsetInt(sub.get(), nodeids_name, H5T_NATIVE_INT, rec, ids.first(count));
}

// Creates the full n x 3 dataset but fills only column 0; y and z follow through
// write_later_column. The compression given here therefore applies to all three.
int xfWriteXNodeLocations(hid_t meshId, int nNodes, std::span<const double> x, int compression) {
  if (nNodes < 0) return xfstatus::mesh_node_count;
  const auto n = static_cast<hsize_t>(nNodes);
  if (x.size() < n) return xfstatus::general_failure;
  DsetCreation rec;
  if (const int s = mesh_creation(rec, 2, n, xyz, compression); s < 0) return s;
  H5Group sub;
  if (const int s = open_counted(meshId, nodes_name, num_nodes, nNodes, xfstatus::mesh_node_count, sub); s < 0)
    return s;
  hid_t id = -1;
  // The dataset takes the byte order selected for files at this moment. write_column passes native
  // doubles, which HDF5 converts.
  if (const hid_t s = xfpCreateDset(sub.get(), nodelocs_name, rec, xfpGetFileDoubleType(), id); s < 0)
    return static_cast<int>(s);
  const H5Dset dset(id);
  return write_column(dset.get(), n, 0, x);
}

int xfWriteYNodeLocations(hid_t meshId, int nNodes, std::span<const double> y) {
  return write_later_column(meshId, nNodes, 1, y);
}

int xfWriteZNodeLocations(hid_t meshId, int nNodes, std::span<const double> z) {
  return write_later_column(meshId, nNodes, 2, z);
}

// ---------------------------------------------------------------------------
// Readers

int xfGetNumberOfElements(hid_t meshId, int& nElems) { return read_count(meshId, elements_name, num_elems, nElems); }

int xfGetNumberOfNodes(hid_t meshId, int& nNodes) { return read_count(meshId, nodes_name, num_nodes, nNodes); }

// Judges by the extent alone, so a mesh with a single element also reports true. On failure same
// is left as it was.
int xfAreAllElemsSameType(hid_t meshId, bool& same) {
  H5Dset dset;
  std::vector<hsize_t> dims;
  if (const int s = open_mesh_dataset(meshId, elements_name, types_name, 1, dset, dims); s < 0) return s;
  same = dims[0] == 1;
  return 1;
}

int xfReadElemTypesSingleValue(hid_t meshId, int& type) {
  H5Dset dset;
  std::vector<hsize_t> dims;
  if (const int s = open_mesh_dataset(meshId, elements_name, types_name, 1, dset, dims); s < 0) return s;
  // A "Types" dataset with one row per element is refused here, since reading it whole would
  // overrun the single int.
  if (dims[0] != 1) return xfstatus::mesh_dataset;
  return H5Dread(dset.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, &type);
}

int xfReadElemTypes(hid_t meshId, int nElems, std::span<int> types) {
  if (nElems < 0) return xfstatus::mesh_dataset;
  const auto n = static_cast<hsize_t>(nElems);
  if (types.size() < n) return xfstatus::general_failure;
  H5Dset dset;
  std::vector<hsize_t> dims;
  if (const int s = open_mesh_dataset(meshId, elements_name, types_name, 1, dset, dims); s < 0) return s;
  // Tested before the comparison with n, since one stored row is valid for any element count: with
  // 500 elements requested, the one value is copied 500 times.
  if (dims[0] == 1) {
    // Every element of the one type stored.
    int type = 0;
    const herr_t status = H5Dread(dset.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, &type);
    // The value is read into a local first, so a failed read leaves the caller's array unchanged.
    if (status >= 0) std::fill_n(types.begin(), n, type);
    return status;
  }
  if (dims[0] != n) return xfstatus::mesh_dataset;
  if (n == 0) return 0;
  return H5Dread(dset.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, types.data());
}

// The width of the "Nodeids" table, to be passed as maxNodes to xfReadElemNodeIds, which accepts
// no other value.
int xfGetMaxNodesInElem(hid_t meshId, int& maxNodes) {
  H5Dset dset;
  std::vector<hsize_t> dims;
  if (const int s = open_mesh_dataset(meshId, elements_name, nodeids_name, 2, dset, dims); s < 0) return s;
  maxNodes = static_cast<int>(dims[1]);
  return 1;
}

int xfReadElemNodeIds(hid_t meshId, int nElems, int maxNodes, std::span<int> ids) {
  // Checked ahead of the early return below, so a wrong group is reported even when no elements
  // are asked for.
  if (!xfpIsGroupOfType(meshId, mesh_kind)) return xfstatus::not_a_mesh;
  if (nElems <= 0) return 0;
  if (maxNodes < 0) return xfstatus::mesh_dataset;
  const auto count = static_cast<std::size_t>(nElems) * static_cast<std::size_t>(maxNodes);
  if (ids.size() < count) return xfstatus::general_failure;
  H5Dset dset;
  std::vector<hsize_t> dims;
  if (const int s = open_mesh_dataset(meshId, elements_name, nodeids_name, 2, dset, dims); s < 0) return s;
  // Both extents must match, because the whole dataset is read below into a buffer checked only
  // against the requested counts.
  if (dims[0] != static_cast<hsize_t>(nElems) || dims[1] != static_cast<hsize_t>(maxNodes))
    return xfstatus::mesh_dataset;
  if (count == 0) return 0;
  return H5Dread(dset.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, ids.data());
}

int xfReadXNodeLocations(hid_t meshId, int nNodes, std::span<double> x) { return read_column(meshId, nNodes, 0, x); }

int xfReadYNodeLocations(hid_t meshId, int nNodes, std::span<double> y) { return read_column(meshId, nNodes, 1, y); }

int xfReadZNodeLocations(hid_t meshId, int nNodes, std::span<double> z) { return read_column(meshId, nNodes, 2, z); }

// ---------------------------------------------------------------------------
// Property groups

hid_t xfCreateMeshPropertyGroup(hid_t meshId, hid_t& propId) {
  return xfpOpenOrCreatePropertyGroup(meshId, "PROPERTIES", propId);
}

// Same operation as the create function: asking for an absent property group creates it, which
// needs a file open for writing.
hid_t xfGetMeshPropertyGroup(hid_t meshId, hid_t& propId) { return xfCreateMeshPropertyGroup(meshId, propId); }

// The path runs through the "Nodes" subgroup that xfCreateMeshGroup makes, keeping node properties
// apart from those of the mesh itself.
hid_t xfCreateMeshNodePropertyGroup(hid_t meshId, hid_t& propId) {
  return xfpOpenOrCreatePropertyGroup(meshId, "Nodes/PROPERTIES", propId);
}

hid_t xfGetMeshNodePropertyGroup(hid_t meshId, hid_t& propId) { return xfCreateMeshNodePropertyGroup(meshId, propId); }

hid_t xfCreateMeshElementPropertyGroup(hid_t meshId, hid_t& propId) {
  return xfpOpenOrCreatePropertyGroup(meshId, "Elements/PROPERTIES", propId);
}

hid_t xfGetMeshElementPropertyGroup(hid_t meshId, hid_t& propId) {
  return xfCreateMeshElementPropertyGroup(meshId, propId);
}

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_CREATE_MESH_GROUP(hid_t parentId, std::string_view path, hid_t& meshId, XfStatus& err) {
  // Trailing blanks are removed because a fixed-length, blank-padded path would otherwise name a
  // different group. On success err holds the mesh identifier, so test for a negative value, not
  // for nonzero.
  err = xfCreateMeshGroup(parentId, trimmed(path), meshId);
}
void XF_COUNT_MESH_GROUPS(hid_t fileId, int& count, int& maxPathLength, XfStatus& err) {
  err = xfCountMeshGroups(fileId, count, maxPathLength);
}
void XF_GET_MESH_GROUP_PATHS(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths,
                             XfStatus& err) {
  // The paths and their limits pass through unchanged; both numbers are expected from
  // XF_COUNT_MESH_GROUPS.
  err = xfGetMeshGroupPaths(fileId, count, maxPathLength, paths);
}
void XF_SET_NUMBER_OF_ELEMENTS(hid_t meshId, int nElems, XfStatus& err) { err = xfSetNumberOfElements(meshId, nElems); }
void XF_SET_ALL_ELEMENTS_SAME_TYPE(hid_t meshId, int type, XfStatus& err) {
  err = xfSetAllElementsSameType(meshId, type);
}
void XF_WRITE_ELEM_TYPES(hid_t meshId, int nElems, std::span<const int> types, int compression, XfStatus& err) {
  // Needs XF_SET_NUMBER_OF_ELEMENTS with the same nElems first, or err becomes the element-count
  // mismatch code.
  err = xfWriteElemTypes(meshId, nElems, types, compression);
}
void XF_WRITE_ELEM_NODE_IDS(hid_t meshId, int nElems, int maxNodes, std::span<const int> ids, int compression,
                            XfStatus& err) {
  err = xfWriteElemNodeIds(meshId, nElems, maxNodes, ids, compression);
}
void XF_SET_NUMBER_OF_NODES(hid_t meshId, int nNodes, XfStatus& err) { err = xfSetNumberOfNodes(meshId, nNodes); }
void XF_WRITE_X_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<const double> x, int compression, XfStatus& err) {
  // Has to come before the y and z calls, and after XF_SET_NUMBER_OF_NODES.
  err = xfWriteXNodeLocations(meshId, nNodes, x, compression);
}
void XF_WRITE_Y_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<const double> y, XfStatus& err) {
  err = xfWriteYNodeLocations(meshId, nNodes, y);
}
void XF_WRITE_Z_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<const double> z, XfStatus& err) {
  err = xfWriteZNodeLocations(meshId, nNodes, z);
}
void XF_GET_NUMBER_OF_ELEMENTS(hid_t meshId, int& nElems, XfStatus& err) {
  err = xfGetNumberOfElements(meshId, nElems);
}
// Success sets err to 1, not 0; the answer itself is in same and is meaningful only when err is
// not negative.
void XF_ARE_ALL_ELEMS_SAME_TYPE(hid_t meshId, bool& same, XfStatus& err) { err = xfAreAllElemsSameType(meshId, same); }
void XF_READ_ELEM_TYPES_SINGLE_VALUE(hid_t meshId, int& type, XfStatus& err) {
  err = xfReadElemTypesSingleValue(meshId, type);
}
void XF_READ_ELEM_TYPES(hid_t meshId, int nElems, std::span<int> types, XfStatus& err) {
  err = xfReadElemTypes(meshId, nElems, types);
}
void XF_GET_MAX_NODES_IN_ELEM(hid_t meshId, int& maxNodes, XfStatus& err) {
  err = xfGetMaxNodesInElem(meshId, maxNodes);
}
void XF_READ_ELEM_NODE_IDS(hid_t meshId, int nElems, int maxNodes, std::span<int> ids, XfStatus& err) {
  // For nElems of 0 or less on a valid mesh, err is 0 and ids is not touched.
  err = xfReadElemNodeIds(meshId, nElems, maxNodes, ids);
}
void XF_GET_NUMBER_OF_NODES(hid_t meshId, int& nNodes, XfStatus& err) { err = xfGetNumberOfNodes(meshId, nNodes); }
void XF_READ_X_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<double> x, XfStatus& err) {
  err = xfReadXNodeLocations(meshId, nNodes, x);
}
void XF_READ_Y_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<double> y, XfStatus& err) {
  err = xfReadYNodeLocations(meshId, nNodes, y);
}
void XF_READ_Z_NODE_LOCATIONS(hid_t meshId, int nNodes, std::span<double> z, XfStatus& err) {
  err = xfReadZNodeLocations(meshId, nNodes, z);
}
void XF_CREATE_MESH_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err) {
  err = xfCreateMeshPropertyGroup(meshId, propId);
}
void XF_GET_MESH_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err) {
  // Like the other property-group calls, err receives the same value the xf function returns,
  // which is negative on failure.
  err = xfGetMeshPropertyGroup(meshId, propId);
}
void XF_CREATE_MESH_NODE_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err) {
  err = xfCreateMeshNodePropertyGroup(meshId, propId);
}
void XF_GET_MESH_NODE_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err) {
  err = xfGetMeshNodePropertyGroup(meshId, propId);
}
void XF_CREATE_MESH_ELEMENT_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err) {
  err = xfCreateMeshElementPropertyGroup(meshId, propId);
}
void XF_GET_MESH_ELEMENT_PROPERTY_GROUP(hid_t meshId, hid_t& propId, XfStatus& err) {
  err = xfGetMeshElementPropertyGroup(meshId, propId);
}

}  // namespace hov
