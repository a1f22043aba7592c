// Meshes: storage from the element count, round trip of every dataset, count
// and shape checks, readers refusing groups that are not meshes.
#include <functional>

#include "datafile/xmdf_layout_checks.h"

namespace hov::test {
namespace {

// Adds to the file fixture a way to open a mesh and the id counts to expect while groups are open.
// Tests compare against these counts to prove that the operations close what they open.
class XmdfMeshes : public XmdfFileTest {
 protected:
  // A mesh group below the file, open (the caller closes it).
  hid_t mesh(const std::string& name) {
    hid_t id = -1;
    XfStatus err = -1;
    XF_CREATE_MESH_GROUP(fid_, name, id, err);
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. A
    // failed create thus still hands its id to the caller.
    EXPECT_GT(err, 0) << name;
    EXPECT_EQ(err, id);
    return id;
  }
  H5OpenIds with_groups(long n) const {
    H5OpenIds ids = with_file();
    // Every group the test holds open counts as one file object on top of the file itself.
    ids.file_objects += n;
    return ids;
  }
};

std::vector<int> iota_ints(std::size_t n, int from) {
  std::vector<int> v(n);
  // Consecutive values make each entry distinct, so a shifted or swapped element shows up in a
  // comparison.
  for (std::size_t i = 0; i < n; ++i) v[i] = from + static_cast<int>(i);
  return v;
}

// Writes one mesh per case through the library, then reads layout, chunk and filter of each
// dataset through a raw handle. The same expectation is applied to integer and floating point data
// and to one and two dimensions.
TEST_F(XmdfMeshes, StorageFollowsCountAndCompression) {
  struct Case {
    int n;
    int compression;
    bool chunked;
    hsize_t chunk;
  };
  // Chunks of n/100 held in [10, 1000] and at most n; short datasets (n < 50)
  // are not compressed, except with level 0, which always chunks.
  const Case cases[] = {
      {30, 4, false, 0},       {30, 0, true, 10},    {5000, 4, true, 50},
      {200000, 4, true, 1000}, {5000, -1, false, 0}, {7, 0, true, 7},
  };
  // Traced by the rule above: 200000 / 100 = 2000 is cut to 1000, 5000 / 100 = 50 stays, 30 / 100
  // = 0 is raised to 10, and for 7 elements the raised 10 is cut to 7. With level 4 the 30
  // elements stay contiguous because 30 < 50, and level -1 asks for no compression at all.
  XfStatus err = -1;
  for (const Case& c : cases) {
    const std::string name = "M" + std::to_string(c.n) + "_" + std::to_string(c.compression);
    SCOPED_TRACE(name);
    const hid_t id = mesh(name);
    // The count has to be stored before the element arrays, since a write whose count differs from
    // the stored one is refused.
    XF_SET_NUMBER_OF_ELEMENTS(id, c.n, err);
    EXPECT_EQ(err, 0);
    XF_WRITE_ELEM_TYPES(id, c.n, iota_ints(static_cast<std::size_t>(c.n), 1), c.compression, err);
    EXPECT_EQ(err, 0);
    XF_WRITE_ELEM_NODE_IDS(id, c.n, 3, iota_ints(3 * static_cast<std::size_t>(c.n), 1), c.compression, err);
    EXPECT_EQ(err, 0);
    XF_SET_NUMBER_OF_NODES(id, c.n, err);
    EXPECT_EQ(err, 0);
    // Writing x alone creates the whole n x 3 location dataset, so y and z are not needed to check
    // its storage.
    XF_WRITE_X_NODE_LOCATIONS(id, c.n, std::vector<double>(static_cast<std::size_t>(c.n), 2.5), c.compression, err);
    EXPECT_EQ(err, 0);
    EXPECT_GE(xfCloseGroup(id), 0);
  }
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  for (const Case& c : cases) {
    // Must be built exactly as in the writing loop, or the raw lookups below find no mesh.
    const std::string name = "M" + std::to_string(c.n) + "_" + std::to_string(c.compression);
    SCOPED_TRACE(name);
    const auto n = static_cast<hsize_t>(c.n);
    const struct {
      const char* path;
      std::vector<hsize_t> dims, chunk;
    } datasets[] = {
        {"/Elements/Types", {n}, {c.chunk}},
        {"/Elements/Nodeids", {n, 3}, {c.chunk, 3}},
        {"/Nodes/NodeLocs", {n, 3}, {c.chunk, 3}},
    };
    // Only the rows are divided into chunks; the second dimension of a chunk is the full 3
    // columns.
    for (const auto& d : datasets) {
      const H5DsetInfo info = h5_dset_info(raw, name + d.path);
      ASSERT_TRUE(info.ok) << d.path;
      EXPECT_EQ(info.dims, d.dims) << d.path;
      EXPECT_EQ(info.maxdims, d.dims) << d.path;  // never extendible
      EXPECT_EQ(info.layout, c.chunked ? H5D_CHUNKED : H5D_CONTIGUOUS) << d.path;
      if (c.chunked) {
        EXPECT_EQ(info.chunk, d.chunk) << d.path;
        // Fatal, because the next two lines index the first filter.
        ASSERT_EQ(info.filters.size(), 1u) << d.path;
        EXPECT_EQ(info.filters[0].id, H5Z_FILTER_DEFLATE);
        // The first deflate parameter is the level. For the cases with level 0 the filter must
        // still be there, storing 0.
        EXPECT_EQ(info.filters[0].values[0], static_cast<unsigned>(c.compression));
      } else {
        EXPECT_TRUE(info.filters.empty()) << d.path;
      }
    }
  }
}

// Checks the data twice: through the library on a newly opened group, and through a raw handle.
// The second pass pins the layout in the file, which matching errors in writer and reader would
// otherwise hide.
TEST_F(XmdfMeshes, EveryDatasetRoundTrips) {
  // Two triangles and a quadrilateral on six nodes; maxNodes 4, unused ids 0.
  const std::vector<int> types{3, 3, 4};
  const std::vector<int> ids{1, 2, 3, 0, 2, 4, 3, 0, 3, 4, 6, 5};
  // All values are whole numbers or halves, which a double holds exactly, so the comparisons below
  // can ask for equality.
  const std::vector<double> x{0, 1, 0, 1, 0, 1}, y{0, 0, 1, 1, 2, 2}, z{-1.5, -2, -2.5, -3, -3.5, -4};
  const hid_t id = mesh("Bay/Mesh");
  XfStatus err = -1;
  // Each count goes in before the arrays that are checked against it, and x goes before y and z
  // because it creates the dataset they fill. That is also why only the x call takes a compression
  // level.
  XF_SET_NUMBER_OF_ELEMENTS(id, 3, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_ELEM_TYPES(id, 3, types, -1, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_ELEM_NODE_IDS(id, 3, 4, ids, -1, err);
  EXPECT_EQ(err, 0);
  XF_SET_NUMBER_OF_NODES(id, 6, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_X_NODE_LOCATIONS(id, 6, x, -1, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_Y_NODE_LOCATIONS(id, 6, y, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_Z_NODE_LOCATIONS(id, 6, z, err);
  EXPECT_EQ(err, 0);
  EXPECT_GE(xfCloseGroup(id), 0);

  hid_t again = -1;
  XF_CREATE_MESH_GROUP(fid_, "Bay/Mesh", again, err);  // an existing mesh opens
  ASSERT_GT(err, 0);
  int n = 0;
  XF_GET_NUMBER_OF_ELEMENTS(again, n, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(n, 3);
  XF_GET_NUMBER_OF_NODES(again, n, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(n, 6);
  // Starts as the opposite of the expected answer, so a call that leaves it untouched cannot pass.
  bool same = true;
  XF_ARE_ALL_ELEMS_SAME_TYPE(again, same, err);
  EXPECT_GE(err, 0);
  EXPECT_FALSE(same);
  int single = -1;
  // Asking for the single type is an error when one type per element is stored, even though a
  // first value could be read.
  XF_READ_ELEM_TYPES_SINGLE_VALUE(again, single, err);
  EXPECT_EQ(err, xfstatus::mesh_dataset);
  std::vector<int> t(3);
  XF_READ_ELEM_TYPES(again, 3, t, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(t, types);
  // This is the row width given when the node ids were written, the 4 of the 3 x 4 dataset. It
  // tells a reader how large an array to bring: 3 * 4 = 12 below.
  XF_GET_MAX_NODES_IN_ELEM(again, n, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(n, 4);
  std::vector<int> back(12);
  XF_READ_ELEM_NODE_IDS(again, 3, 4, back, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(back, ids);
  std::vector<double> bx(6), by(6), bz(6);
  XF_READ_X_NODE_LOCATIONS(again, 6, bx, err);
  EXPECT_GE(err, 0);
  XF_READ_Y_NODE_LOCATIONS(again, 6, by, err);
  EXPECT_GE(err, 0);
  XF_READ_Z_NODE_LOCATIONS(again, 6, bz, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(bx, x);
  EXPECT_EQ(by, y);
  EXPECT_EQ(bz, z);
  EXPECT_GE(xfCloseGroup(again), 0);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  // The mesh and its two subgroups each carry a kind, and each count stands as an attribute on the
  // subgroup whose arrays it governs.
  EXPECT_EQ(h5_attr_info(raw, "Bay/Mesh", "Grouptype").text, "MESH");
  EXPECT_EQ(h5_attr_info(raw, "Bay/Mesh/Nodes", "Grouptype").text, "NodeGroup");
  EXPECT_EQ(h5_attr_info(raw, "Bay/Mesh/Elements", "Grouptype").text, "ElemGroup");
  EXPECT_EQ(h5_attr_info(raw, "Bay/Mesh/Elements", "NumElems").numbers, std::vector<double>{3});
  EXPECT_EQ(h5_attr_info(raw, "Bay/Mesh/Nodes", "NumNodes").numbers, std::vector<double>{6});
  EXPECT_EQ(h5_read_ints(raw, "Bay/Mesh/Elements/Types"), types);
  EXPECT_EQ(h5_dset_info(raw, "Bay/Mesh/Elements/Nodeids").dims, (std::vector<hsize_t>{3, 4}));
  EXPECT_EQ(h5_read_ints(raw, "Bay/Mesh/Elements/Nodeids"), ids);  // element by element
  const H5DsetInfo locs = h5_dset_info(raw, "Bay/Mesh/Nodes/NodeLocs");
  EXPECT_EQ(locs.type_size, 8u);
  EXPECT_EQ(locs.order, H5T_ORDER_LE);
  EXPECT_EQ(locs.dims, (std::vector<hsize_t>{6, 3}));
  const std::vector<double> rows = h5_read_doubles(raw, "Bay/Mesh/Nodes/NodeLocs");
  // Six nodes of three coordinates; fatal, since the loop indexes up to 17.
  ASSERT_EQ(rows.size(), 18u);
  for (std::size_t i = 0; i < 6; ++i) {
    // Coordinates are stored node by node, although the library takes them one axis at a time.
    // Node index 1 fills rows[3] to rows[5] with 1, 0, -2.
    EXPECT_EQ(rows[3 * i], x[i]);
    EXPECT_EQ(rows[3 * i + 1], y[i]);
    EXPECT_EQ(rows[3 * i + 2], z[i]);
  }
}

// No element count is set here at all. The one stored value stands for however many elements the
// reader asks for.
TEST_F(XmdfMeshes, OneTypeForEveryElement) {
  const hid_t id = mesh("Same");
  XfStatus err = -1;
  XF_SET_ALL_ELEMENTS_SAME_TYPE(id, 7, err);
  EXPECT_EQ(err, 0);
  std::vector<int> t(5, 0);
  // The reader spreads the single stored 7 over all five entries. They start as 0, so an entry it
  // skipped would show.
  XF_READ_ELEM_TYPES(id, 5, t, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(t, std::vector<int>(5, 7));
  bool same = false;
  XF_ARE_ALL_ELEMS_SAME_TYPE(id, same, err);
  EXPECT_GE(err, 0);
  EXPECT_TRUE(same);
  int single = 0;
  XF_READ_ELEM_TYPES_SINGLE_VALUE(id, single, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(single, 7);
  EXPECT_GE(xfCloseGroup(id), 0);
  const hid_t raw = reopen_raw();
  const H5DsetInfo info = h5_dset_info(raw, "Same/Elements/Types");
  // One entry on disk is what marks the mesh as having a single type; an array of equal types
  // would have one entry per element.
  EXPECT_EQ(info.dims, std::vector<hsize_t>{1});
  EXPECT_EQ(info.layout, H5D_CONTIGUOUS);
}

// Goes from refused writes to valid ones to refused reads on the same open mesh. The raw check at
// the end shows that none of the refused calls changed the stored data.
TEST_F(XmdfMeshes, CountsAndShapesAreChecked) {
  const hid_t id = mesh("M");
  XfStatus err = -1;
  // Before the counts are set, and with other counts, nothing is written.
  XF_WRITE_ELEM_TYPES(id, 3, std::vector<int>{1, 2, 3}, -1, err);
  EXPECT_EQ(err, xfstatus::mesh_elem_count);
  XF_WRITE_X_NODE_LOCATIONS(id, 2, std::vector<double>{0, 1}, -1, err);
  EXPECT_EQ(err, xfstatus::mesh_node_count);
  XF_SET_NUMBER_OF_ELEMENTS(id, 3, err);
  XF_SET_NUMBER_OF_NODES(id, 4, err);
  // The stored counts are now 3 elements and 4 nodes, so each of the next three writes is one
  // short.
  XF_WRITE_ELEM_TYPES(id, 2, std::vector<int>{1, 2}, -1, err);
  EXPECT_EQ(err, xfstatus::mesh_elem_count);
  XF_WRITE_ELEM_NODE_IDS(id, 2, 3, std::vector<int>(6, 1), -1, err);
  EXPECT_EQ(err, xfstatus::mesh_elem_count);
  XF_WRITE_X_NODE_LOCATIONS(id, 3, std::vector<double>(3, 0.0), -1, err);
  EXPECT_EQ(err, xfstatus::mesh_node_count);
  // y needs the locations that x creates.
  XF_WRITE_Y_NODE_LOCATIONS(id, 4, std::vector<double>(4, 0.0), err);
  EXPECT_LT(err, 0);
  // The node count is tested before the locations are looked up. They do not exist yet for z
  // either, but the status names the wrong count.
  XF_WRITE_Z_NODE_LOCATIONS(id, 3, std::vector<double>(3, 0.0), err);
  EXPECT_EQ(err, xfstatus::mesh_node_count);
  // Arrays shorter than their counts are refused before anything is written.
  XF_WRITE_ELEM_TYPES(id, 3, std::vector<int>{1, 2}, -1, err);
  EXPECT_EQ(err, xfstatus::general_failure);
  // Three elements of three nodes need 9 ids and only 8 are given. The length is checked against
  // the product, not against the element count alone.
  XF_WRITE_ELEM_NODE_IDS(id, 3, 3, std::vector<int>(8, 1), -1, err);
  EXPECT_EQ(err, xfstatus::general_failure);
  XF_WRITE_X_NODE_LOCATIONS(id, 4, std::vector<double>(3, 0.0), -1, err);
  EXPECT_EQ(err, xfstatus::general_failure);
  // Only the mesh group itself is open, so the early returns above closed their subgroups.
  EXPECT_OPEN_IDS(with_groups(1));

  // The same calls with fitting counts and arrays succeed, so the refusals left nothing behind
  // that stands in their way.
  XF_WRITE_ELEM_TYPES(id, 3, std::vector<int>{1, 2, 3}, -1, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_ELEM_NODE_IDS(id, 3, 3, iota_ints(9, 1), -1, err);
  EXPECT_EQ(err, 0);
  XF_WRITE_X_NODE_LOCATIONS(id, 4, std::vector<double>{0, 1, 2, 3}, -1, err);
  EXPECT_EQ(err, 0);

  // Readers ask for exactly what is stored; a caller's array is never overrun.
  struct Read {
    // The call takes the status by reference so that one loop can run operations with different
    // arguments and compare them with the expected status.
    const char* what;
    std::function<void(XfStatus&)> call;
    XfStatus status;
  };
  // Twenty entries of -1 are more than any read below asks for. No stored value is -1, so even one
  // written entry is noticed.
  std::vector<int> ints(20, -1);
  std::vector<double> doubles(20, -1.0);
  // Short views of the same arrays. A read that ran past the end of a view would land in the rest
  // of the array, where the comparison sees it.
  const std::span<int> ints2 = std::span(ints).first(2), ints8 = std::span(ints).first(8);
  const std::span<double> doubles3 = std::span(doubles).first(3);
  const Read reads[] = {
      {"types 2 of 3", [&](XfStatus& e) { XF_READ_ELEM_TYPES(id, 2, ints, e); }, xfstatus::mesh_dataset},
      {"types 4 of 3", [&](XfStatus& e) { XF_READ_ELEM_TYPES(id, 4, ints, e); }, xfstatus::mesh_dataset},
      {"types into 2", [&](XfStatus& e) { XF_READ_ELEM_TYPES(id, 3, ints2, e); }, xfstatus::general_failure},
      {"node ids 3 x 2", [&](XfStatus& e) { XF_READ_ELEM_NODE_IDS(id, 3, 2, ints, e); }, xfstatus::mesh_dataset},
      {"node ids into 8", [&](XfStatus& e) { XF_READ_ELEM_NODE_IDS(id, 3, 3, ints8, e); }, xfstatus::general_failure},
      {"x 3 of 4", [&](XfStatus& e) { XF_READ_X_NODE_LOCATIONS(id, 3, doubles, e); }, xfstatus::mesh_dataset},
      {"y into 3", [&](XfStatus& e) { XF_READ_Y_NODE_LOCATIONS(id, 4, doubles3, e); }, xfstatus::general_failure},
  };
  for (const Read& r : reads) {
    // Reset for each case, so that a status left by the case before cannot pass for this one.
    err = 0;
    r.call(err);
    EXPECT_EQ(err, r.status) << r.what;
    // Both arrays are compared after every case, including the one the call was not given.
    EXPECT_EQ(ints, std::vector<int>(20, -1)) << r.what;
    EXPECT_EQ(doubles, std::vector<double>(20, -1.0)) << r.what;
  }
  // No elements asked: nothing read, no failure.
  XF_READ_ELEM_NODE_IDS(id, 0, 3, ints, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(ints, std::vector<int>(20, -1));
  EXPECT_GE(xfCloseGroup(id), 0);

  const hid_t raw = reopen_raw();
  EXPECT_EQ(h5_read_ints(raw, "M/Elements/Types"), (std::vector<int>{1, 2, 3}));
  // Each node is a row of x, y, z. Only x was ever written with success, so the 0 to 3 stand in
  // the first column and the other two hold 0.
  EXPECT_EQ(h5_read_doubles(raw, "M/Nodes/NodeLocs"), (std::vector<double>{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}));
}

// The mesh readers must report the wrong kind of group itself, not a dataset or count that a grid
// happens to lack.
TEST_F(XmdfMeshes, ReadersRefuseGroupsThatAreNotMeshes) {
  hid_t grid = -1;
  ASSERT_GT(xfCreateGridGroup(fid_, "Grid", grid), 0);
  std::vector<int> ints(4);
  std::vector<double> doubles(4);
  int n = 0;
  bool same = false;
  XfStatus err = 0;
  // The lambdas share the outputs and the status by reference, so they run one at a time in the
  // loop and the status is read right after each call.
  const std::function<void()> readers[] = {
      [&] { XF_GET_NUMBER_OF_ELEMENTS(grid, n, err); },
      [&] { XF_ARE_ALL_ELEMS_SAME_TYPE(grid, same, err); },
      [&] { XF_READ_ELEM_TYPES_SINGLE_VALUE(grid, n, err); },
      [&] { XF_READ_ELEM_TYPES(grid, 4, ints, err); },
      [&] { XF_GET_MAX_NODES_IN_ELEM(grid, n, err); },
      [&] { XF_READ_ELEM_NODE_IDS(grid, 2, 2, ints, err); },
      [&] { XF_GET_NUMBER_OF_NODES(grid, n, err); },
      [&] { XF_READ_X_NODE_LOCATIONS(grid, 4, doubles, err); },
      [&] { XF_READ_Y_NODE_LOCATIONS(grid, 4, doubles, err); },
      [&] { XF_READ_Z_NODE_LOCATIONS(grid, 4, doubles, err); },
  };
  for (std::size_t i = 0; i < std::size(readers); ++i) {
    // Starts at a success value, so the refusal must come from this reader and not from the one
    // before.
    err = 0;
    readers[i]();
    EXPECT_EQ(err, xfstatus::not_a_mesh) << "reader " << i;
  }
  EXPECT_GE(xfCloseGroup(grid), 0);
  EXPECT_OPEN_IDS(with_file());
}

TEST_F(XmdfMeshes, PropertyGroupsListingAndOtherKinds) {
  const hid_t id = mesh("Folder/Mesh");
  const PropertyGroupPair pairs[] = {
      {XF_CREATE_MESH_PROPERTY_GROUP, XF_GET_MESH_PROPERTY_GROUP, "Folder/Mesh/PROPERTIES"},
      {XF_CREATE_MESH_NODE_PROPERTY_GROUP, XF_GET_MESH_NODE_PROPERTY_GROUP, "Folder/Mesh/Nodes/PROPERTIES"},
      {XF_CREATE_MESH_ELEMENT_PROPERTY_GROUP, XF_GET_MESH_ELEMENT_PROPERTY_GROUP, "Folder/Mesh/Elements/PROPERTIES"},
  };
  // The mesh stays open throughout, while the pairs put one subgroup under the mesh, one under its
  // nodes and one under its elements. The expected paths are full paths from the root.
  for (const PropertyGroupPair& p : pairs) expect_property_group_pair(id, p);
  // A mesh inside a mesh is not listed; a mesh in a generic or untyped group is.
  const hid_t inner = mesh("Folder/Mesh/Inner");
  const hid_t plain = mesh("Plain");
  for (const hid_t g : {id, inner, plain}) EXPECT_GE(xfCloseGroup(g), 0);
  int count = 0, length = 0;
  XfStatus err = -1;
  XF_COUNT_MESH_GROUPS(fid_, count, length, err);
  EXPECT_EQ(err, 1);
  // "Folder" has no kind and is entered, which leads to "Folder/Mesh". The search stops at that
  // match, so "Folder/Mesh/Inner" is left out, and "Plain" is the second.
  EXPECT_EQ(count, 2);
  // The longest path, "Folder/Mesh", has 11 characters, plus 1.
  EXPECT_EQ(length, 12);
  std::vector<std::string> paths;
  // Takes the count and length from the call above as its limits, so the count call has to come
  // first.
  XF_GET_MESH_GROUP_PATHS(fid_, count, length, paths, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(paths, (std::vector<std::string>{"Folder/Mesh", "Plain"}));

  hid_t gid = -1;
  EXPECT_GT(xfCreateMaterialSimulationGroup(fid_, "Materials", gid), 0);
  EXPECT_TRUE(xfpIsGroupOfType(gid, "Material Simulation"));
  EXPECT_GE(xfCloseGroup(gid), 0);
  EXPECT_GT(xfCreateStationGroup(fid_, "Gauges/North", gid), 0);
  EXPECT_TRUE(xfpIsGroupOfType(gid, "Station"));
  EXPECT_GE(xfCloseGroup(gid), 0);
  // A mesh path over a group of another kind fails and leaves nothing open.
  hid_t bad = 5;
  // The output id starts at 5, so the -1 expected below shows that a failed create overwrites it
  // and leaves no stale id to the caller.
  XF_CREATE_MESH_GROUP(fid_, "Materials", bad, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(bad, -1);
  EXPECT_OPEN_IDS(with_file());
}

}  // namespace
}  // namespace hov::test
