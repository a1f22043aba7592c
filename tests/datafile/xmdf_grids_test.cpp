// Grids: range-tested attributes, round trip of every attribute and dataset,
// the 3-D coordinate rule, extrusion counts and property groups.
#include <functional>

#include "datafile/xmdf_layout_checks.h"

namespace hov::test {
namespace {

// Builds on the base fixture's open data file. The tests make grids with grid() and must close
// each one themselves, because TearDown closes only the file and the tests compare the open
// identifiers before that.
class XmdfGrids : public XmdfFileTest {
 protected:
  hid_t grid(const std::string& name) {
    hid_t id = -1;
    XfStatus err = -1;
    XF_CREATE_GRID_GROUP(fid_, name, id, err);
    EXPECT_GT(err, 0) << name;
    // For a grid the creation status is the identifier itself, whereas the creation of a path
    // group reports 0.
    EXPECT_EQ(err, id);
    return id;
  }
};

TEST_F(XmdfGrids, RangeTestedAttributesWriteNothingOutsideTheirRange) {
  // The setters share one signature, so a table can hold them. The cases sit at the edges of each
  // range: the types allow 0 to 3, the orientation ends at 1, and the number of dimensions must be
  // 2 or 3, with a status of its own.
  struct Case {
    void (*set)(hid_t, int, XfStatus&);
    const char* name;
    int value;
    XfStatus status;
  };
  const Case cases[] = {
      {XF_SET_GRID_TYPE, "Gridtype", 0, 0},
      {XF_SET_GRID_TYPE, "Gridtype", 3, 0},
      {XF_SET_GRID_TYPE, "Gridtype", 4, xfstatus::grid_value},
      {XF_SET_GRID_TYPE, "Gridtype", -1, xfstatus::grid_value},
      {XF_SET_EXTRUSION_TYPE, "Extrudetype", 3, 0},
      {XF_SET_EXTRUSION_TYPE, "Extrudetype", 4, xfstatus::grid_value},
      {XF_SET_ORIENTATION, "Orientation", 1, 0},
      {XF_SET_ORIENTATION, "Orientation", 2, xfstatus::grid_value},
      {XF_SET_NUMBER_OF_DIMENSIONS, "Numdimensions", 2, 0},
      {XF_SET_NUMBER_OF_DIMENSIONS, "Numdimensions", 3, 0},
      {XF_SET_NUMBER_OF_DIMENSIONS, "Numdimensions", 1, xfstatus::grid_dims},
      {XF_SET_NUMBER_OF_DIMENSIONS, "Numdimensions", 4, xfstatus::grid_dims},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    // Each case gets a new grid; an attribute written by an earlier case would otherwise hide that
    // a refused value was not stored.
    const hid_t id = grid("G" + std::to_string(i));
    XfStatus err = -1;
    c.set(id, c.value, err);
    EXPECT_EQ(err, c.status);
    // Starting with true means that the query has to set false itself in the refused cases.
    bool exists = true;
    EXPECT_EQ(xfpDoesAttributeExist(id, c.name, exists), 1);
    EXPECT_EQ(exists, c.status == 0);
    EXPECT_GE(xfCloseGroup(id), 0);
  }
}

// The values are written through one handle, read back through a second one, and finally checked
// in the raw file. The first two passes show that the calls agree with each other, the last that
// types and names on disk are right.
TEST_F(XmdfGrids, EveryAttributeAndDatasetRoundTrips) {
  const hid_t id = grid("Bay/Grid");
  XfStatus err = -1;
  using IntSet = void (*)(hid_t, int, XfStatus&);
  using IntGet = void (*)(hid_t, int&, XfStatus&);
  // The table drives the writing, the reading and the raw check, so a new integer attribute needs
  // only one more row.
  const struct {
    IntSet set;
    IntGet get;
    const char* name;
    int value;
  } ints[] = {
      {XF_SET_GRID_TYPE, XF_GET_GRID_TYPE, "Gridtype", 2},
      {XF_SET_NUMBER_OF_DIMENSIONS, XF_GET_NUMBER_OF_DIMENSIONS, "Numdimensions", 3},
      {XF_SET_EXTRUSION_TYPE, XF_GET_EXTRUSION_TYPE, "Extrudetype", 0},
      {XF_SET_ORIENTATION, XF_GET_ORIENTATION, "Orientation", 1},
      {XF_SET_COMPUTATIONAL_ORIGIN, XF_GET_COMPUTATIONAL_ORIGIN, "CompOrigin", 4},
      {XF_SET_U_DIRECTION, XF_GET_U_DIRECTION, "Direction", -2},
      {XF_SET_NUMBER_CELLS_IN_I, XF_GET_NUMBER_CELLS_IN_I, "NumI", 3},
      {XF_SET_NUMBER_CELLS_IN_J, XF_GET_NUMBER_CELLS_IN_J, "NumJ", 2},
      {XF_SET_NUMBER_CELLS_IN_K, XF_GET_NUMBER_CELLS_IN_K, "NumK", 5},
  };
  using DoubleSet = void (*)(hid_t, double, XfStatus&);
  using DoubleGet = void (*)(hid_t, double&, XfStatus&);
  const struct {
    DoubleSet set;
    DoubleGet get;
    const char* name;
    double value;
  } doubles[] = {
      {XF_SET_BEARING, XF_GET_BEARING, "Bearing", 33.75},
      {XF_SET_DIP, XF_GET_DIP, "Dip", -1.5},
      {XF_SET_ROLL, XF_GET_ROLL, "Roll", 0.25},
  };
  for (const auto& a : ints) {
    a.set(id, a.value, err);
    EXPECT_EQ(err, 0) << a.name;
  }
  for (const auto& a : doubles) {
    a.set(id, a.value, err);
    EXPECT_EQ(err, 0) << a.name;
  }
  XF_SET_ORIGIN(id, 500000.0, 4100000.0, -20.0, err);
  EXPECT_EQ(err, 0);
  // There is one coordinate more than there are cells in each direction: 3, 2 and 5 cells from the
  // table above give 4, 3 and 6 values.
  const std::vector<double> ci{0, 10, 25, 45}, cj{0, 100, 200}, ck{-5, -4, -3, -2, -1, 0};
  XF_SET_GRID_COORDS_I(id, 4, ci, err);
  EXPECT_EQ(err, 0);
  XF_SET_GRID_COORDS_J(id, 3, cj, err);
  EXPECT_EQ(err, 0);
  // The coordinates in K are accepted only because the table has already set "Numdimensions" to 3;
  // this call must stay after that loop.
  XF_SET_GRID_COORDS_K(id, 6, ck, err);
  EXPECT_EQ(err, 0);
  // With "Extrudetype" 0 from the table the data holds one value per layer, so 2 layers go with 2
  // values.
  XF_WRITE_EXTRUDE_LAYER_DATA(id, 2, 2, std::vector<double>{1.0, 2.0}, err);
  EXPECT_EQ(err, 0);
  EXPECT_GE(xfCloseGroup(id), 0);
  EXPECT_OPEN_IDS(with_file());

  hid_t again = -1;
  XF_CREATE_GRID_GROUP(fid_, "Bay/Grid", again, err);  // an existing grid opens
  ASSERT_GT(err, 0);
  for (const auto& a : ints) {
    // None of the table's values is -99, so a getter that reports success without setting its
    // result is caught.
    int v = -99;
    a.get(again, v, err);
    EXPECT_EQ(err, 0) << a.name;
    EXPECT_EQ(v, a.value) << a.name;
  }
  for (const auto& a : doubles) {
    double v = -99;
    a.get(again, v, err);
    EXPECT_EQ(err, 0) << a.name;
    EXPECT_EQ(v, a.value) << a.name;
  }
  double x = 0, y = 0, z = 0;
  XF_GET_ORIGIN(again, x, y, z, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(x, 500000.0);
  EXPECT_EQ(y, 4100000.0);
  EXPECT_EQ(z, -20.0);
  int layers = 0;
  XF_GET_EXTRUDE_NUM_LAYERS(again, layers, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(layers, 2);
  const struct {
    void (*get)(hid_t, int, std::span<double>, XfStatus&);
    std::vector<double> values;
  } datasets[] = {{XF_GET_GRID_COORDS_I, ci},
                  {XF_GET_GRID_COORDS_J, cj},
                  {XF_GET_GRID_COORDS_K, ck},
                  {XF_GET_EXTRUDE_VALUES, {1.0, 2.0}}};
  for (const auto& d : datasets) {
    const int n = static_cast<int>(d.values.size());
    // The extra last element is a guard: it must still be -1 after the read, which shows that no
    // more than n values are written.
    std::vector<double> back(d.values.size() + 1, -1.0);
    d.get(again, n, back, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(std::vector<double>(back.begin(), back.end() - 1), d.values);
    EXPECT_EQ(back.back(), -1.0);
    // The array has room for n + 1 values, so this refusal can only come from the number stored.
    d.get(again, n + 1, back, err);  // one more than stored
    EXPECT_EQ(err, xfstatus::bad_dataset);
    // Now the count is right and the array is one short, which gives a different status from a
    // wrong count.
    d.get(again, n, std::span(back).first(d.values.size() - 1), err);  // array too short
    EXPECT_EQ(err, xfstatus::general_failure);
  }
  // The model's grid reader takes the coordinates as 32-bit reals.
  std::vector<float> asFloat(4);
  // The dataset is stored in double precision and converted on reading; these coordinates are
  // small whole numbers, so the comparison can be exact.
  XF_READ_PROPERTY_FLOAT(again, "CoordsI", 4, asFloat, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(asFloat, (std::vector<float>{0, 10, 25, 45}));
  EXPECT_GE(xfCloseGroup(again), 0);

  const hid_t raw = reopen_raw();
  EXPECT_EQ(h5_attr_info(raw, "Bay/Grid", "Grouptype").text, "GRID");
  for (const auto& a : ints) {
    const H5AttrInfo info = h5_attr_info(raw, "Bay/Grid", a.name);
    EXPECT_EQ(info.type_class, H5T_INTEGER) << a.name;
    EXPECT_EQ(info.numbers, std::vector<double>{static_cast<double>(a.value)}) << a.name;
  }
  // The origin is a single attribute holding x, y and z, not three attributes.
  const H5AttrInfo origin = h5_attr_info(raw, "Bay/Grid", "Origin");
  EXPECT_EQ(origin.type_size, 8u);
  EXPECT_EQ(origin.numbers, (std::vector<double>{500000.0, 4100000.0, -20.0}));
  EXPECT_EQ(h5_attr_info(raw, "Bay/Grid", "Bearing").type_size, 8u);
  // No setter was called for this attribute; it was written together with the extrusion values.
  EXPECT_EQ(h5_attr_info(raw, "Bay/Grid", "Extrudelayers").numbers, std::vector<double>{2});
  for (const char* name : {"CoordsI", "CoordsJ", "CoordsK", "Extrudevals"}) {
    const H5DsetInfo info = h5_dset_info(raw, std::string("Bay/Grid/") + name);
    EXPECT_EQ(info.type_size, 8u) << name;
    EXPECT_EQ(info.order, H5T_ORDER_LE) << name;
    EXPECT_EQ(info.layout, H5D_CONTIGUOUS) << name;
    // The greatest size equals the present one, so these datasets cannot be extended later.
    EXPECT_EQ(info.maxdims, info.dims) << name;
    EXPECT_TRUE(info.filters.empty()) << name;
  }
}

// Two ways of not being three-dimensional are told apart: without "Numdimensions" the call fails
// with some negative status, and with the value 2 it gives grid_dims. In both cases no dataset may
// appear.
TEST_F(XmdfGrids, VerticalCoordinatesNeedAThreeDimensionalGrid) {
  const std::vector<double> ck{0.0, 1.0};
  XfStatus err = 0;
  const hid_t none = grid("None");  // without "Numdimensions"
  XF_SET_GRID_COORDS_K(none, 2, ck, err);
  EXPECT_LT(err, 0);
  const hid_t flat = grid("Flat");
  XF_SET_NUMBER_OF_DIMENSIONS(flat, 2, err);
  XF_SET_GRID_COORDS_K(flat, 2, ck, err);
  EXPECT_EQ(err, xfstatus::grid_dims);
  for (const hid_t g : {none, flat}) EXPECT_GE(xfCloseGroup(g), 0);
  const hid_t raw = reopen_raw();
  EXPECT_FALSE(h5_exists(raw, "None/CoordsK"));
  EXPECT_FALSE(h5_exists(raw, "Flat/CoordsK"));
}

TEST_F(XmdfGrids, ExtrusionValuesFollowTheExtrusionType) {
  // "NumI" 3, "NumJ" 4 and 2 layers: type 2 takes (3 + 1)(4 + 1)2 = 40 values,
  // type 3 takes 3 x 4 x 2 = 24, type 0 takes 2, type 1 takes none.
  struct Case {
    // The accepted counts of each type are followed by counts that are near misses or belong to
    // another type, such as 40 for type 3 and 24 for type 0. For type 1 even a plausible count is
    // refused, with a status about the type.
    int type;
    int nValues;
    XfStatus status;
  };
  const Case cases[] = {
      {2, 40, 0},
      {2, 39, xfstatus::extrusion_count},
      {2, 41, xfstatus::extrusion_count},
      {3, 24, 0},
      {3, 40, xfstatus::extrusion_count},
      {0, 2, 0},
      {0, 24, xfstatus::extrusion_count},
      {1, 2, xfstatus::extrusion_type},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.nValues) + " values");
    const hid_t id = grid("G" + std::to_string(i));
    XfStatus err = -1;
    XF_SET_EXTRUSION_TYPE(id, c.type, err);
    XF_SET_NUMBER_CELLS_IN_I(id, 3, err);
    XF_SET_NUMBER_CELLS_IN_J(id, 4, err);
    std::vector<double> values(static_cast<std::size_t>(c.nValues));
    // The values differ from one another, so a shifted or reordered result would fail the
    // comparison.
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = 0.5 * static_cast<double>(k);
    // The array is as long as the count says, so a refusal here is due to the type or the count
    // and not to a short array.
    XF_WRITE_EXTRUDE_LAYER_DATA(id, 2, c.nValues, values, err);
    EXPECT_EQ(err, c.status);
    // Nothing is written by a refused call.
    bool layers = true;
    // The layer count tells whether anything was written: it must be absent after a refusal, so
    // the checks have to come before the first write.
    EXPECT_EQ(xfpDoesAttributeExist(id, "Extrudelayers", layers), 1);
    EXPECT_EQ(layers, c.status == 0);
    if (c.status == 0) {
      std::vector<double> back(values.size());
      EXPECT_EQ(xfGetExtrudeValues(id, c.nValues, back), 0);
      EXPECT_EQ(back, values);
      // The values are written once: a second call changes neither them nor the layer count.
      XF_WRITE_EXTRUDE_LAYER_DATA(id, 1, c.nValues / 2, values, err);
      // The second call asks for 1 layer and half the values, which fits each accepted type (20,
      // 12 and 1 values). It is thus refused because data already exists and not because of its
      // count.
      EXPECT_LT(err, 0);
      int layerCount = 0;
      EXPECT_EQ(xfGetExtrudeNumLayers(id, layerCount), 0);
      EXPECT_EQ(layerCount, 2);
    }
    EXPECT_GE(xfCloseGroup(id), 0);
  }
  // Without "Extrudetype" nothing can be told: the read's status.
  const hid_t bare = grid("Bare");
  EXPECT_LT(xfWriteExtrudeLayerData(bare, 1, 1, std::vector<double>{1.0}), 0);
  // Values shorter than their count are refused.
  XfStatus err = -1;
  // With type 0 set, 2 layers and a count of 2 agree, which leaves the array of one value as the
  // only reason to refuse.
  XF_SET_EXTRUSION_TYPE(bare, 0, err);
  EXPECT_EQ(xfWriteExtrudeLayerData(bare, 2, 2, std::vector<double>{1.0}), xfstatus::general_failure);
  EXPECT_GE(xfCloseGroup(bare), 0);
  EXPECT_OPEN_IDS(with_file());
}

TEST_F(XmdfGrids, DoubleAttributesAreWrittenOnceIntAttributesRewritten) {
  // A single grid serves the whole test, and later steps rely on earlier ones: the bearing of 10
  // read back below is the one set in the loop.
  const hid_t id = grid("G");
  XfStatus err = -1;
  bool defined = true;
  XF_ORIGIN_DEFINED(id, defined, err);
  EXPECT_EQ(err, 1);
  EXPECT_FALSE(defined);
  XF_SET_ORIGIN(id, 1, 2, 3, err);
  XF_ORIGIN_DEFINED(id, defined, err);
  EXPECT_EQ(err, 1);
  EXPECT_TRUE(defined);

  // The setters take different argument types, so each is wrapped in a function object without
  // arguments. They capture err by reference and share it with the queries.
  const struct {
    void (*query)(hid_t, bool&, XfStatus&);
    std::function<void()> define;
  } queries[] = {
      {XF_BEARING_DEFINED, [&] { XF_SET_BEARING(id, 10.0, err); }},
      {XF_DIP_DEFINED, [&] { XF_SET_DIP(id, 1.0, err); }},
      {XF_ROLL_DEFINED, [&] { XF_SET_ROLL(id, 2.0, err); }},
      {XF_COMPUTATIONAL_ORIGIN_DEFINED, [&] { XF_SET_COMPUTATIONAL_ORIGIN(id, 1, err); }},
      {XF_U_DIRECTION_DEFINED, [&] { XF_SET_U_DIRECTION(id, 1, err); }},
  };
  for (const auto& q : queries) {
    // The query comes before and after the definition. An absent attribute is not an error: the
    // status is 1 both times and only the flag changes.
    q.query(id, defined, err);
    EXPECT_EQ(err, 1);
    EXPECT_FALSE(defined);
    q.define();
    q.query(id, defined, err);
    EXPECT_EQ(err, 1);
    EXPECT_TRUE(defined);
  }

  XF_SET_BEARING(id, 20.0, err);  // a second bearing is refused; the first stays
  EXPECT_LT(err, 0);
  double bearing = 0;
  XF_GET_BEARING(id, bearing, err);
  EXPECT_EQ(bearing, 10.0);
  XF_SET_ORIGIN(id, 4, 5, 6, err);
  EXPECT_LT(err, 0);
  double x = 0, y = 0, z = 0;
  XF_GET_ORIGIN(id, x, y, z, err);
  // z still has the 3 of the first origin; the refused second call would have made it 6.
  EXPECT_EQ(z, 3.0);
  XF_SET_GRID_TYPE(id, 1, err);
  XF_SET_GRID_TYPE(id, 2, err);  // int attributes are rewritten
  EXPECT_EQ(err, 0);
  int type = 0;
  XF_GET_GRID_TYPE(id, type, err);
  EXPECT_EQ(type, 2);
  // An absent attribute: a negative status and the value untouched.
  int k = -7;
  // The caller's value is left alone on failure, so a default set beforehand survives a missing
  // attribute.
  XF_GET_NUMBER_CELLS_IN_K(id, k, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(k, -7);
  EXPECT_GE(xfCloseGroup(id), 0);
  EXPECT_OPEN_IDS(with_file());
}

TEST_F(XmdfGrids, PropertyGroupsAndListing) {
  const hid_t id = grid("Folder/Grid");
  // Each row pairs a create call with its get call and the full path at which the group must
  // appear. The three groups lie side by side below the same grid.
  const PropertyGroupPair pairs[] = {
      {XF_CREATE_GRID_PROPERTY_GROUP, XF_GET_GRID_PROPERTY_GROUP, "Folder/Grid/PROPERTIES"},
      {XF_CREATE_GRID_CELL_PROPERTY_GROUP, XF_GET_GRID_CELL_PROPERTY_GROUP, "Folder/Grid/GridCellProps"},
      {XF_CREATE_GRID_NODE_PROPERTY_GROUP, XF_GET_GRID_NODE_PROPERTY_GROUP, "Folder/Grid/GridNodeProps"},
  };
  for (const PropertyGroupPair& p : pairs) expect_property_group_pair(id, p);
  EXPECT_GE(xfCloseGroup(id), 0);
  const hid_t other = grid("Other");
  EXPECT_GE(xfCloseGroup(other), 0);
  int count = 0, length = 0;
  XfStatus err = -1;
  XF_COUNT_GRID_GROUPS(fid_, count, length, err);
  EXPECT_EQ(err, 1);
  // Only the two grids count; neither the folder around the first one nor the property groups
  // inside it are listed.
  EXPECT_EQ(count, 2);
  // The length is that of the longest path with its NUL: "Folder/Grid" has 11 characters, which
  // makes 12.
  EXPECT_EQ(length, 12);
  std::vector<std::string> paths;
  XF_GET_GRID_GROUP_PATHS(fid_, count, length, paths, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(paths, (std::vector<std::string>{"Folder/Grid", "Other"}));
  EXPECT_OPEN_IDS(with_file());
}

}  // namespace
}  // namespace hov::test
