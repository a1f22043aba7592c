// Structured grids: the grid group, its range-tested attributes, coordinate
// and extrusion datasets, and property groups.
#include "datafile/xmdf_grids.h"

#include <array>
#include <cstdint>

#include "datafile/xmdf_private.h"
#include "datafile/xmdf_private_layouts.h"

namespace hov {

using namespace xfdetail;

namespace {

const char* const grid_kind = "GRID";
// Named once because writer, reader and the check in xfSetGridCoordsK must all use the same
// attribute.
const char* const num_dimensions = "Numdimensions";
const char* const extrude_type = "Extrudetype";

// Writes the attribute when value lies in [low, high], else gives code.
int write_int_in_range(hid_t grid, const char* name, int value, int low, int high, int code) {
  // Both bounds are allowed values. A refused value never reaches the file, so an earlier stored
  // value stays.
  if (value < low || value > high) return code;
  return write_int_attribute(grid, name, value);
}

// The answer comes in exists and the return value only tells whether the question could be asked;
// a caller needs to look at both.
int defined(hid_t grid, const char* name, bool& exists) { return xfpDoesAttributeExist(grid, name, exists); }

// A one-dimensional dataset of n doubles, contiguous, not extendible.
int write_doubles(hid_t grid, const char* name, int n, std::span<const double> values) {
  // Has to precede the cast, since -1 would become the largest unsigned extent.
  if (n < 0) return xfstatus::wrong_count;
  const auto extent = static_cast<hsize_t>(n);
  DsetCreation rec;
  // The false makes the dataset fixed in size and the -1 asks for no compression, unlike the
  // growing datasets of the geometric paths.
  if (const int s = xfpInitDsetCreation(rec, 1, false, -1); s < 0) return s;
  // Current and maximum size are both n, so the dataset can't grow later.
  if (const int s = xfpSetDsetDim(rec, 0, extent, extent, extent); s < 0) return s;
  return xfpWriteDsetDouble(grid, name, rec, values);
}

int read_doubles(hid_t grid, const char* name, int n, std::span<double> values) {
  // Reports a negative count with another code than write_doubles does, so callers can't treat the
  // two alike.
  if (n < 0) return xfstatus::bad_dataset;
  return xfpReadDset1DDouble(grid, name, static_cast<hsize_t>(n), values);
}

// The number of extrusion values that the grid's "Extrudetype" asks for with
// nLayers layers, in required: 1, -4603 for a type without values, or a read's status.
int required_extrude_values(hid_t grid, int nLayers, std::int64_t& required) {
  int type = 0;
  // The type must have been stored with xfSetExtrusionType before; without it the read's failure
  // is returned and no count is worked out.
  if (const int s = read_int_attribute(grid, extrude_type, type); s < 0) return s;
  // Type 1 can be stored by xfSetExtrusionType but has no value count here, so layer data for it
  // is refused.
  if (type != 0 && type != 2 && type != 3) return xfstatus::extrusion_type;
  // Type 0 needs one value for each layer, whatever the cell counts are, so "NumI" and "NumJ" need
  // not exist yet.
  if (type == 0) {
    required = nLayers;
    return 1;
  }
  int ni = 0;
  int nj = 0;
  // Types 2 and 3 depend on the cell counts, so both must be set before any layer data is written.
  if (const int s = read_int_attribute(grid, "NumI", ni); s < 0) return s;
  if (const int s = read_int_attribute(grid, "NumJ", nj); s < 0) return s;
  // Type 2: values at the cell corners of every layer; type 3: at the cells.
  const std::int64_t corners = type == 2 ? 1 : 0;
  // With 4 by 3 cells and 2 layers, type 2 needs 5 * 4 * 2 = 40 values and type 3 needs 4 * 3 * 2
  // = 24. The factors are widened first because a layer of 50000 by 50000 cells already exceeds a
  // 32-bit int.
  required = (std::int64_t{ni} + corners) * (std::int64_t{nj} + corners) * nLayers;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Grid groups

hid_t xfCreateGridGroup(hid_t parentId, const std::string& path, hid_t& gridId) {
  // The id goes out unwrapped, so the caller owns the open group and must close it. A failure
  // appears as the same negative number in gridId and in the return value.
  gridId = xfpCreateGroupPath(parentId, path, grid_kind);
  return gridId;
}

int xfCountGridGroups(hid_t fileId, int& count, int& maxPathLength) {
  // Matches groups by the kind string given to them in xfCreateGridGroup.
  return xfpCountGroupsOfType(fileId, grid_kind, count, maxPathLength, false);
}

int xfGetGridGroupPaths(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths) {
  // The count and length arguments are meant to come from xfCountGridGroups on the same file.
  return xfpGetGroupPathsOfType(fileId, grid_kind, count, maxPathLength, paths, false);
}

// ---------------------------------------------------------------------------
// Attribute writers

int xfSetGridType(hid_t gridId, int type) {
  // Types 0 to 3 are stored; 4 or -1 gives the grid_value status and writes nothing.
  return write_int_in_range(gridId, "Gridtype", type, 0, 3, xfstatus::grid_value);
}

int xfSetNumberOfDimensions(hid_t gridId, int n) {
  // Only 2 and 3 are possible. Set this before the K coordinates, which are accepted for 3 alone.
  return write_int_in_range(gridId, num_dimensions, n, 2, 3, xfstatus::grid_dims);
}

int xfSetExtrusionType(hid_t gridId, int type) {
  // The stored type later decides how many values xfWriteExtrudeLayerData demands, so it has to be
  // in place before that call.
  return write_int_in_range(gridId, extrude_type, type, 0, 3, xfstatus::grid_value);
}

int xfSetOrigin(hid_t gridId, double x, double y, double z) {
  // Three numbers are stored even for a two-dimensional grid, which lets xfGetOrigin ask for a
  // fixed count of 3.
  const std::array<double, 3> origin{x, y, z};
  return xfpWriteAttributeDouble(gridId, "Origin", 3, origin);
}

int xfSetOrientation(hid_t gridId, int value) {
  // A two-way choice stored as 0 or 1.
  return write_int_in_range(gridId, "Orientation", value, 0, 1, xfstatus::grid_value);
}

// The three angles are written as given, with no range test and no conversion; a reader gets back
// the same number.
int xfSetBearing(hid_t gridId, double value) { return write_double_attribute(gridId, "Bearing", value); }
int xfSetDip(hid_t gridId, double value) { return write_double_attribute(gridId, "Dip", value); }
int xfSetRoll(hid_t gridId, double value) { return write_double_attribute(gridId, "Roll", value); }
// Unlike the type and orientation setters, this one and the next store whatever integer they are
// given.
int xfSetComputationalOrigin(hid_t gridId, int value) { return write_int_attribute(gridId, "CompOrigin", value); }
int xfSetUDirection(hid_t gridId, int value) { return write_int_attribute(gridId, "Direction", value); }
int xfSetNumberCellsInI(hid_t gridId, int n) { return write_int_attribute(gridId, "NumI", n); }
int xfSetNumberCellsInJ(hid_t gridId, int n) { return write_int_attribute(gridId, "NumJ", n); }
// Not used by the extrusion check, which takes its layer count from the caller.
int xfSetNumberCellsInK(hid_t gridId, int n) { return write_int_attribute(gridId, "NumK", n); }

// ---------------------------------------------------------------------------
// Coordinates and extrusion

int xfSetGridCoordsI(hid_t gridId, int n, std::span<const double> values) {
  // The length n is the caller's choice; it is not compared with the stored "NumI".
  return write_doubles(gridId, "CoordsI", n, values);
}

int xfSetGridCoordsJ(hid_t gridId, int n, std::span<const double> values) {
  // As for I, independent of "NumJ" and of the number of dimensions.
  return write_doubles(gridId, "CoordsJ", n, values);
}

int xfSetGridCoordsK(hid_t gridId, int n, std::span<const double> values) {
  int dims = 0;
  // The stored dimension count is the authority, so a grid where it was never set refuses K
  // coordinates with the read's status.
  if (const int s = read_int_attribute(gridId, num_dimensions, dims); s < 0) return s;
  // A two-dimensional grid has no K axis; refusing here keeps a "CoordsK" dataset out of it.
  if (dims != 3) return xfstatus::grid_dims;
  return write_doubles(gridId, "CoordsK", n, values);
}

int xfWriteExtrudeLayerData(hid_t gridId, int nLayers, int nValues, std::span<const double> values) {
  std::int64_t required = 0;
  // Asks the grid first, so a missing or unsuitable extrusion type is reported ahead of any wrong
  // count.
  if (const int s = required_extrude_values(gridId, nLayers, required); s < 0) return s;
  // nValues has to match exactly, neither fewer nor more. The negative tests are needed as well:
  // type 0 with nLayers = -1 and nValues = -1 would otherwise match.
  if (nLayers < 0 || nValues < 0 || nValues != required) return xfstatus::extrusion_count;
  // A separate status tells a buffer shorter than its announced length from a count that does not
  // fit the grid.
  if (values.size() < static_cast<std::size_t>(nValues)) return xfstatus::general_failure;
  // The values first: they can be written once only, so a second call fails
  // before the layer count could change under the stored values. A layer count
  // that cannot be written is reported too.
  if (const int s = write_doubles(gridId, "Extrudevals", nValues, values); s < 0) return s;
  // Written last, so a layer count is recorded by this function only after its values were stored.
  return write_int_attribute(gridId, "Extrudelayers", nLayers);
}

// ---------------------------------------------------------------------------
// Readers

int xfGetGridType(hid_t gridId, int& type) { return read_int_attribute(gridId, "Gridtype", type); }
// Reads the number back without the range test that the setter applies.
int xfGetExtrusionType(hid_t gridId, int& type) { return read_int_attribute(gridId, extrude_type, type); }
// Together with the extrusion type and cell counts this is what a reader needs to size its buffers
// before fetching the arrays.
int xfGetNumberOfDimensions(hid_t gridId, int& n) { return read_int_attribute(gridId, num_dimensions, n); }
int xfGetOrientation(hid_t gridId, int& value) { return read_int_attribute(gridId, "Orientation", value); }
int xfGetComputationalOrigin(hid_t gridId, int& value) { return read_int_attribute(gridId, "CompOrigin", value); }
int xfGetUDirection(hid_t gridId, int& value) { return read_int_attribute(gridId, "Direction", value); }
// One more than this is the number of corners along I, as counted for extrusion type 2.
int xfGetNumberCellsInI(hid_t gridId, int& n) { return read_int_attribute(gridId, "NumI", n); }
int xfGetNumberCellsInJ(hid_t gridId, int& n) { return read_int_attribute(gridId, "NumJ", n); }
int xfGetNumberCellsInK(hid_t gridId, int& n) { return read_int_attribute(gridId, "NumK", n); }
// Gives the layer count from which, with the extrusion type and cell counts, the length of the
// extrusion values can be worked out again.
int xfGetExtrudeNumLayers(hid_t gridId, int& nLayers) { return read_int_attribute(gridId, "Extrudelayers", nLayers); }

int xfGetOrigin(hid_t gridId, double& x, double& y, double& z) {
  // A local buffer takes the read, so a failed one can't leave the caller with a partly changed
  // origin.
  std::array<double, 3> origin{};
  const int status = xfpReadAttributeDouble(gridId, "Origin", 3, origin);
  // On failure x, y and z keep the values they had before the call, so callers should test the
  // status before using them.
  if (status >= 0) {
    x = origin[0];
    y = origin[1];
    z = origin[2];
  }
  return status;
}

// A grid where the angle was never set gives a failure status; xfBearingDefined can be asked first
// to tell this case apart.
int xfGetBearing(hid_t gridId, double& value) { return read_double_attribute(gridId, "Bearing", value); }
int xfGetDip(hid_t gridId, double& value) { return read_double_attribute(gridId, "Dip", value); }
int xfGetRoll(hid_t gridId, double& value) { return read_double_attribute(gridId, "Roll", value); }

// The six queries from here on cover attributes a grid may lack, and let a caller choose its own
// default without provoking a failed read.
int xfOriginDefined(hid_t gridId, bool& exists) { return defined(gridId, "Origin", exists); }
int xfBearingDefined(hid_t gridId, bool& exists) { return defined(gridId, "Bearing", exists); }
int xfDipDefined(hid_t gridId, bool& exists) { return defined(gridId, "Dip", exists); }
int xfRollDefined(hid_t gridId, bool& exists) { return defined(gridId, "Roll", exists); }
int xfComputationalOriginDefined(hid_t gridId, bool& exists) { return defined(gridId, "CompOrigin", exists); }
int xfUDirectionDefined(hid_t gridId, bool& exists) { return defined(gridId, "Direction", exists); }

int xfGetGridCoordsI(hid_t gridId, int n, std::span<double> values) {
  // The caller supplies the count, and it has to be the number of values that was written: the
  // shared reader refuses another count.
  return read_doubles(gridId, "CoordsI", n, values);
}
int xfGetGridCoordsJ(hid_t gridId, int n, std::span<double> values) {
  return read_doubles(gridId, "CoordsJ", n, values);
}
int xfGetGridCoordsK(hid_t gridId, int n, std::span<double> values) {
  // No dimension test is made here, unlike in the writer; for a two-dimensional grid the read
  // fails because the dataset was not written.
  return read_doubles(gridId, "CoordsK", n, values);
}
int xfGetExtrudeValues(hid_t gridId, int n, std::span<double> values) {
  // n is the full number of values, not of layers: 40 for type 2 with 4 by 3 cells and 2 layers.
  return read_doubles(gridId, "Extrudevals", n, values);
}

// ---------------------------------------------------------------------------
// Property groups

hid_t xfCreateGridPropertyGroup(hid_t gridId, hid_t& propId) {
  // The three kinds of property group differ only in the group name below the grid. The opened id
  // goes to the caller, who has to close it.
  return xfpOpenOrCreatePropertyGroup(gridId, "PROPERTIES", propId);
}
// The same call as the create function, so both names give the same result and callers can use
// either one first.
hid_t xfGetGridPropertyGroup(hid_t gridId, hid_t& propId) { return xfCreateGridPropertyGroup(gridId, propId); }
hid_t xfCreateGridCellPropertyGroup(hid_t gridId, hid_t& propId) {
  // Kept apart from the node group, so cell values and node values, which differ in number, do not
  // share one place.
  return xfpOpenOrCreatePropertyGroup(gridId, "GridCellProps", propId);
}
hid_t xfGetGridCellPropertyGroup(hid_t gridId, hid_t& propId) { return xfCreateGridCellPropertyGroup(gridId, propId); }
hid_t xfCreateGridNodePropertyGroup(hid_t gridId, hid_t& propId) {
  return xfpOpenOrCreatePropertyGroup(gridId, "GridNodeProps", propId);
}
// Like the other two get functions, it forwards to its create function, so a change there alters
// both.
hid_t xfGetGridNodePropertyGroup(hid_t gridId, hid_t& propId) { return xfCreateGridNodePropertyGroup(gridId, propId); }

// ---------------------------------------------------------------------------
// Model-facing operations

void XF_CREATE_GRID_GROUP(hid_t parentId, std::string_view path, hid_t& gridId, XfStatus& err) {
  // The path goes through trimmed before use; the other arguments pass unchanged.
  err = xfCreateGridGroup(parentId, trimmed(path), gridId);
}
void XF_COUNT_GRID_GROUPS(hid_t fileId, int& count, int& maxPathLength, XfStatus& err) {
  // Call this before XF_GET_GRID_GROUP_PATHS, which wants both results as input.
  err = xfCountGridGroups(fileId, count, maxPathLength);
}
void XF_GET_GRID_GROUP_PATHS(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths,
                             XfStatus& err) {
  err = xfGetGridGroupPaths(fileId, count, maxPathLength, paths);
}
void XF_SET_GRID_TYPE(hid_t gridId, int type, XfStatus& err) { err = xfSetGridType(gridId, type); }
// A value outside 2 to 3 shows up only in err, so a caller that ignores err would go on with a
// grid lacking the attribute.
void XF_SET_NUMBER_OF_DIMENSIONS(hid_t gridId, int n, XfStatus& err) { err = xfSetNumberOfDimensions(gridId, n); }
void XF_SET_EXTRUSION_TYPE(hid_t gridId, int type, XfStatus& err) { err = xfSetExtrusionType(gridId, type); }
void XF_SET_ORIGIN(hid_t gridId, double x, double y, double z, XfStatus& err) { err = xfSetOrigin(gridId, x, y, z); }
void XF_SET_ORIENTATION(hid_t gridId, int value, XfStatus& err) { err = xfSetOrientation(gridId, value); }
void XF_SET_BEARING(hid_t gridId, double value, XfStatus& err) { err = xfSetBearing(gridId, value); }
void XF_SET_DIP(hid_t gridId, double value, XfStatus& err) { err = xfSetDip(gridId, value); }
void XF_SET_ROLL(hid_t gridId, double value, XfStatus& err) { err = xfSetRoll(gridId, value); }
void XF_SET_COMPUTATIONAL_ORIGIN(hid_t gridId, int value, XfStatus& err) {
  err = xfSetComputationalOrigin(gridId, value);
}
void XF_SET_U_DIRECTION(hid_t gridId, int value, XfStatus& err) { err = xfSetUDirection(gridId, value); }
void XF_SET_NUMBER_CELLS_IN_I(hid_t gridId, int n, XfStatus& err) { err = xfSetNumberCellsInI(gridId, n); }
void XF_SET_NUMBER_CELLS_IN_J(hid_t gridId, int n, XfStatus& err) { err = xfSetNumberCellsInJ(gridId, n); }
void XF_SET_NUMBER_CELLS_IN_K(hid_t gridId, int n, XfStatus& err) { err = xfSetNumberCellsInK(gridId, n); }
void XF_SET_GRID_COORDS_I(hid_t gridId, int n, std::span<const double> values, XfStatus& err) {
  err = xfSetGridCoordsI(gridId, n, values);
}
void XF_SET_GRID_COORDS_J(hid_t gridId, int n, std::span<const double> values, XfStatus& err) {
  err = xfSetGridCoordsJ(gridId, n, values);
}
void XF_SET_GRID_COORDS_K(hid_t gridId, int n, std::span<const double> values, XfStatus& err) {
  err = xfSetGridCoordsK(gridId, n, values);
}
void XF_WRITE_EXTRUDE_LAYER_DATA(hid_t gridId, int nLayers, int nValues, std::span<const double> values,
                                 XfStatus& err) {
  // Of all the setters here this one depends most on order: extrusion type first, then cell
  // counts, then this call.
  err = xfWriteExtrudeLayerData(gridId, nLayers, nValues, values);
}
void XF_GET_GRID_TYPE(hid_t gridId, int& type, XfStatus& err) { err = xfGetGridType(gridId, type); }
void XF_GET_EXTRUSION_TYPE(hid_t gridId, int& type, XfStatus& err) { err = xfGetExtrusionType(gridId, type); }
void XF_GET_NUMBER_OF_DIMENSIONS(hid_t gridId, int& n, XfStatus& err) { err = xfGetNumberOfDimensions(gridId, n); }
void XF_GET_ORIENTATION(hid_t gridId, int& value, XfStatus& err) { err = xfGetOrientation(gridId, value); }
void XF_GET_COMPUTATIONAL_ORIGIN(hid_t gridId, int& value, XfStatus& err) {
  err = xfGetComputationalOrigin(gridId, value);
}
void XF_GET_U_DIRECTION(hid_t gridId, int& value, XfStatus& err) { err = xfGetUDirection(gridId, value); }
void XF_GET_NUMBER_CELLS_IN_I(hid_t gridId, int& n, XfStatus& err) { err = xfGetNumberCellsInI(gridId, n); }
void XF_GET_NUMBER_CELLS_IN_J(hid_t gridId, int& n, XfStatus& err) { err = xfGetNumberCellsInJ(gridId, n); }
void XF_GET_NUMBER_CELLS_IN_K(hid_t gridId, int& n, XfStatus& err) { err = xfGetNumberCellsInK(gridId, n); }
void XF_GET_EXTRUDE_NUM_LAYERS(hid_t gridId, int& nLayers, XfStatus& err) {
  err = xfGetExtrudeNumLayers(gridId, nLayers);
}
// When err is negative the three coordinates are still the caller's old values.
void XF_GET_ORIGIN(hid_t gridId, double& x, double& y, double& z, XfStatus& err) { err = xfGetOrigin(gridId, x, y, z); }
void XF_GET_BEARING(hid_t gridId, double& value, XfStatus& err) { err = xfGetBearing(gridId, value); }
void XF_GET_DIP(hid_t gridId, double& value, XfStatus& err) { err = xfGetDip(gridId, value); }
void XF_GET_ROLL(hid_t gridId, double& value, XfStatus& err) { err = xfGetRoll(gridId, value); }
// The parameter hides the helper named defined inside these functions, so the test has to be
// reached through xfOriginDefined and its siblings.
void XF_ORIGIN_DEFINED(hid_t gridId, bool& defined, XfStatus& err) { err = xfOriginDefined(gridId, defined); }
void XF_BEARING_DEFINED(hid_t gridId, bool& defined, XfStatus& err) { err = xfBearingDefined(gridId, defined); }
void XF_DIP_DEFINED(hid_t gridId, bool& defined, XfStatus& err) { err = xfDipDefined(gridId, defined); }
void XF_ROLL_DEFINED(hid_t gridId, bool& defined, XfStatus& err) { err = xfRollDefined(gridId, defined); }
void XF_COMPUTATIONAL_ORIGIN_DEFINED(hid_t gridId, bool& defined, XfStatus& err) {
  err = xfComputationalOriginDefined(gridId, defined);
}
void XF_U_DIRECTION_DEFINED(hid_t gridId, bool& defined, XfStatus& err) { err = xfUDirectionDefined(gridId, defined); }
void XF_GET_GRID_COORDS_I(hid_t gridId, int n, std::span<double> values, XfStatus& err) {
  err = xfGetGridCoordsI(gridId, n, values);
}
void XF_GET_GRID_COORDS_J(hid_t gridId, int n, std::span<double> values, XfStatus& err) {
  err = xfGetGridCoordsJ(gridId, n, values);
}
void XF_GET_GRID_COORDS_K(hid_t gridId, int n, std::span<double> values, XfStatus& err) {
  err = xfGetGridCoordsK(gridId, n, values);
}
void XF_GET_EXTRUDE_VALUES(hid_t gridId, int n, std::span<double> values, XfStatus& err) {
  // The caller must work out n itself, from the extrusion type, the layer count and, for types 2
  // and 3, the cell counts.
  err = xfGetExtrudeValues(gridId, n, values);
}
void XF_CREATE_GRID_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err) {
  // propId is an open identifier on success and has to be closed by the caller, here and in the
  // five functions below.
  err = xfCreateGridPropertyGroup(gridId, propId);
}
void XF_GET_GRID_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err) {
  err = xfGetGridPropertyGroup(gridId, propId);
}
void XF_CREATE_GRID_CELL_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err) {
  err = xfCreateGridCellPropertyGroup(gridId, propId);
}
void XF_GET_GRID_CELL_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err) {
  err = xfGetGridCellPropertyGroup(gridId, propId);
}
void XF_CREATE_GRID_NODE_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err) {
  err = xfCreateGridNodePropertyGroup(gridId, propId);
}
void XF_GET_GRID_NODE_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err) {
  // Has the same effect as XF_CREATE_GRID_NODE_PROPERTY_GROUP, because the function it calls
  // forwards to the create function.
  err = xfGetGridNodePropertyGroup(gridId, propId);
}

}  // namespace hov
