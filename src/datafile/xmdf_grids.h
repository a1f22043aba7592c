// Structured (i, j, k) grids. A group of kind "GRID" holds one-element
// attributes that say what kind of grid it is and where it lies, the
// coordinates along each axis, optional extrusion layers and property groups:
//   "Gridtype" 0..3, "Numdimensions" 2 or 3, "Extrudetype" 0..3, "Orientation"
//   0 or 1, "CompOrigin", "Direction", "NumI", "NumJ", "NumK", "Extrudelayers":
//   int attributes, created or rewritten;
//   "Origin" (x, y, z), "Bearing", "Dip", "Roll": double attributes, written
//   once (a second write fails and keeps the first value);
//   "CoordsI", "CoordsJ", "CoordsK" (3-D grids), "Extrudevals": doubles,
//   contiguous, not extendible;
//   "PROPERTIES", "GridCellProps", "GridNodeProps": property groups.
// The codes have no meaning here beyond the ranges tested on writing; no
// grid operation checks the kind of the group it is given. The model's grid
// file meets this layout through the property readers ("CoordsI", "CoordsJ"
// read as floats).
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Creates (or opens, when it exists with that kind) the grid group path: the
// id, also in gridId, or a negative status.
[[nodiscard]] hid_t xfCreateGridGroup(hid_t parentId, const std::string& path, hid_t& gridId);
// The groups of kind "GRID" below the file: their number and the longest path
// + 1, then their paths; 1 or a failure.
[[nodiscard]] int xfCountGridGroups(hid_t fileId, int& count, int& maxPathLength);
[[nodiscard]] int xfGetGridGroupPaths(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths);

// Attribute writers: the write's status. A value outside its range gives
// -4601 (grid type, extrusion type, orientation) or -4602 (dimensions) and
// writes nothing.
[[nodiscard]] int xfSetGridType(hid_t gridId, int type);
[[nodiscard]] int xfSetNumberOfDimensions(hid_t gridId, int n);
[[nodiscard]] int xfSetExtrusionType(hid_t gridId, int type);
[[nodiscard]] int xfSetOrigin(hid_t gridId, double x, double y, double z);
[[nodiscard]] int xfSetOrientation(hid_t gridId, int value);
[[nodiscard]] int xfSetBearing(hid_t gridId, double value);
[[nodiscard]] int xfSetDip(hid_t gridId, double value);
[[nodiscard]] int xfSetRoll(hid_t gridId, double value);
[[nodiscard]] int xfSetComputationalOrigin(hid_t gridId, int value);
[[nodiscard]] int xfSetUDirection(hid_t gridId, int value);
[[nodiscard]] int xfSetNumberCellsInI(hid_t gridId, int n);
[[nodiscard]] int xfSetNumberCellsInJ(hid_t gridId, int n);
[[nodiscard]] int xfSetNumberCellsInK(hid_t gridId, int n);

// Coordinate datasets of n values: the write's status; "CoordsK" only on a
// grid whose "Numdimensions" is 3 (else -4602, or the read's status).
[[nodiscard]] int xfSetGridCoordsI(hid_t gridId, int n, std::span<const double> values);
[[nodiscard]] int xfSetGridCoordsJ(hid_t gridId, int n, std::span<const double> values);
[[nodiscard]] int xfSetGridCoordsK(hid_t gridId, int n, std::span<const double> values);
// "Extrudelayers" = nLayers and "Extrudevals" of nValues values. nValues must
// be what "Extrudetype" asks for: nLayers (type 0), (NumI + 1)(NumJ + 1) nLayers
// (type 2), NumI NumJ nLayers (type 3); -4603 for another type, -4604 for
// another count, nothing written. Written once: a second call fails (HDF5's
// status) and changes neither.
[[nodiscard]] int xfWriteExtrudeLayerData(hid_t gridId, int nLayers, int nValues, std::span<const double> values);

// Attribute readers: the read's status.
[[nodiscard]] int xfGetGridType(hid_t gridId, int& type);
[[nodiscard]] int xfGetExtrusionType(hid_t gridId, int& type);
[[nodiscard]] int xfGetNumberOfDimensions(hid_t gridId, int& n);
[[nodiscard]] int xfGetOrientation(hid_t gridId, int& value);
[[nodiscard]] int xfGetComputationalOrigin(hid_t gridId, int& value);
[[nodiscard]] int xfGetUDirection(hid_t gridId, int& value);
[[nodiscard]] int xfGetNumberCellsInI(hid_t gridId, int& n);
[[nodiscard]] int xfGetNumberCellsInJ(hid_t gridId, int& n);
[[nodiscard]] int xfGetNumberCellsInK(hid_t gridId, int& n);
[[nodiscard]] int xfGetExtrudeNumLayers(hid_t gridId, int& nLayers);
// x, y, z are stored only when the read succeeds.
[[nodiscard]] int xfGetOrigin(hid_t gridId, double& x, double& y, double& z);
[[nodiscard]] int xfGetBearing(hid_t gridId, double& value);
[[nodiscard]] int xfGetDip(hid_t gridId, double& value);
[[nodiscard]] int xfGetRoll(hid_t gridId, double& value);
// Whether the attribute exists: 1.
[[nodiscard]] int xfOriginDefined(hid_t gridId, bool& defined);
[[nodiscard]] int xfBearingDefined(hid_t gridId, bool& defined);
[[nodiscard]] int xfDipDefined(hid_t gridId, bool& defined);
[[nodiscard]] int xfRollDefined(hid_t gridId, bool& defined);
[[nodiscard]] int xfComputationalOriginDefined(hid_t gridId, bool& defined);
[[nodiscard]] int xfUDirectionDefined(hid_t gridId, bool& defined);
// Datasets of exactly n values: the read's status; -4304 missing, malformed or of another length.
[[nodiscard]] int xfGetGridCoordsI(hid_t gridId, int n, std::span<double> values);
[[nodiscard]] int xfGetGridCoordsJ(hid_t gridId, int n, std::span<double> values);
[[nodiscard]] int xfGetGridCoordsK(hid_t gridId, int n, std::span<double> values);
[[nodiscard]] int xfGetExtrudeValues(hid_t gridId, int n, std::span<double> values);

// Property groups of the grid, its cells and its nodes, opened or created
// ("create" and "get" of a pair do the same): the id, also in propId.
[[nodiscard]] hid_t xfCreateGridPropertyGroup(hid_t gridId, hid_t& propId);
[[nodiscard]] hid_t xfGetGridPropertyGroup(hid_t gridId, hid_t& propId);
[[nodiscard]] hid_t xfCreateGridCellPropertyGroup(hid_t gridId, hid_t& propId);
[[nodiscard]] hid_t xfGetGridCellPropertyGroup(hid_t gridId, hid_t& propId);
[[nodiscard]] hid_t xfCreateGridNodePropertyGroup(hid_t gridId, hid_t& propId);
[[nodiscard]] hid_t xfGetGridNodePropertyGroup(hid_t gridId, hid_t& propId);

void XF_CREATE_GRID_GROUP(hid_t parentId, std::string_view path, hid_t& gridId, XfStatus& err);
void XF_COUNT_GRID_GROUPS(hid_t fileId, int& count, int& maxPathLength, XfStatus& err);
void XF_GET_GRID_GROUP_PATHS(hid_t fileId, int count, int maxPathLength, std::vector<std::string>& paths,
                             XfStatus& err);
void XF_SET_GRID_TYPE(hid_t gridId, int type, XfStatus& err);
void XF_SET_NUMBER_OF_DIMENSIONS(hid_t gridId, int n, XfStatus& err);
void XF_SET_EXTRUSION_TYPE(hid_t gridId, int type, XfStatus& err);
void XF_SET_ORIGIN(hid_t gridId, double x, double y, double z, XfStatus& err);
void XF_SET_ORIENTATION(hid_t gridId, int value, XfStatus& err);
void XF_SET_BEARING(hid_t gridId, double value, XfStatus& err);
void XF_SET_DIP(hid_t gridId, double value, XfStatus& err);
void XF_SET_ROLL(hid_t gridId, double value, XfStatus& err);
void XF_SET_COMPUTATIONAL_ORIGIN(hid_t gridId, int value, XfStatus& err);
void XF_SET_U_DIRECTION(hid_t gridId, int value, XfStatus& err);
void XF_SET_NUMBER_CELLS_IN_I(hid_t gridId, int n, XfStatus& err);
void XF_SET_NUMBER_CELLS_IN_J(hid_t gridId, int n, XfStatus& err);
void XF_SET_NUMBER_CELLS_IN_K(hid_t gridId, int n, XfStatus& err);
void XF_SET_GRID_COORDS_I(hid_t gridId, int n, std::span<const double> values, XfStatus& err);
void XF_SET_GRID_COORDS_J(hid_t gridId, int n, std::span<const double> values, XfStatus& err);
void XF_SET_GRID_COORDS_K(hid_t gridId, int n, std::span<const double> values, XfStatus& err);
void XF_WRITE_EXTRUDE_LAYER_DATA(hid_t gridId, int nLayers, int nValues, std::span<const double> values, XfStatus& err);
void XF_GET_GRID_TYPE(hid_t gridId, int& type, XfStatus& err);
void XF_GET_EXTRUSION_TYPE(hid_t gridId, int& type, XfStatus& err);
void XF_GET_NUMBER_OF_DIMENSIONS(hid_t gridId, int& n, XfStatus& err);
void XF_GET_ORIENTATION(hid_t gridId, int& value, XfStatus& err);
void XF_GET_COMPUTATIONAL_ORIGIN(hid_t gridId, int& value, XfStatus& err);
void XF_GET_U_DIRECTION(hid_t gridId, int& value, XfStatus& err);
void XF_GET_NUMBER_CELLS_IN_I(hid_t gridId, int& n, XfStatus& err);
void XF_GET_NUMBER_CELLS_IN_J(hid_t gridId, int& n, XfStatus& err);
void XF_GET_NUMBER_CELLS_IN_K(hid_t gridId, int& n, XfStatus& err);
void XF_GET_EXTRUDE_NUM_LAYERS(hid_t gridId, int& nLayers, XfStatus& err);
void XF_GET_ORIGIN(hid_t gridId, double& x, double& y, double& z, XfStatus& err);
void XF_GET_BEARING(hid_t gridId, double& value, XfStatus& err);
void XF_GET_DIP(hid_t gridId, double& value, XfStatus& err);
void XF_GET_ROLL(hid_t gridId, double& value, XfStatus& err);
void XF_ORIGIN_DEFINED(hid_t gridId, bool& defined, XfStatus& err);
void XF_BEARING_DEFINED(hid_t gridId, bool& defined, XfStatus& err);
void XF_DIP_DEFINED(hid_t gridId, bool& defined, XfStatus& err);
void XF_ROLL_DEFINED(hid_t gridId, bool& defined, XfStatus& err);
void XF_COMPUTATIONAL_ORIGIN_DEFINED(hid_t gridId, bool& defined, XfStatus& err);
void XF_U_DIRECTION_DEFINED(hid_t gridId, bool& defined, XfStatus& err);
void XF_GET_GRID_COORDS_I(hid_t gridId, int n, std::span<double> values, XfStatus& err);
void XF_GET_GRID_COORDS_J(hid_t gridId, int n, std::span<double> values, XfStatus& err);
void XF_GET_GRID_COORDS_K(hid_t gridId, int n, std::span<double> values, XfStatus& err);
void XF_GET_EXTRUDE_VALUES(hid_t gridId, int n, std::span<double> values, XfStatus& err);
void XF_CREATE_GRID_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err);
void XF_GET_GRID_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err);
void XF_CREATE_GRID_CELL_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err);
void XF_GET_GRID_CELL_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err);
void XF_CREATE_GRID_NODE_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err);
void XF_GET_GRID_NODE_PROPERTY_GROUP(hid_t gridId, hid_t& propId, XfStatus& err);

}  // namespace hov
