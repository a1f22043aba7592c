// Cartesian grid: cell numbering and geometry from the grid file's records.
//
// The grid file stores ncellsfull = ncoordi * ncoordj records in row order:
// record k = (j-1)*ncoordi + i, column i running east fastest, row j north;
// record 1 is the south-west corner. "CoordsI" holds the east edge of every
// column measured from the grid origin (column i spans coordi(i-1)..coordi(i),
// coordi(0) = 0), "CoordsJ" the north edge of every row. A record is active when
// its cell type is greater than 0.
//
// READ_CARTGRID reads these arrays from the grid file into CartGridRecords and
// hands them to build_cartesian_grid(), which does everything after the reading.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

struct CartGridRecords {
  Array1<float> coordi;    // "CoordsI", ncoordi values, m
  Array1<float> coordj;    // "CoordsJ", ncoordj values, m
  Array1<int> celltype;    // "CellTypes", one per record
  Array1<float> depthrec;  // depth per record (time step 1 of the bathymetry dataset), m, positive down
  Array1<float> fricrec;   // friction value per record; empty when the grid has none
};

// Reads the Cartesian grid of the grid file m.run.gridfile and numbers its cells:
// - "CellTypes" (integers) from the group named by m.flow.celltypespath up to
//   its last "/" (the root when it has none); ncellsfull = its number of values;
// - "CoordsI" and "CoordsJ" from the grid group, m.flow.bathypath before its
//   first "/";
// - the shape check (as build_cartesian_grid) before anything else is read;
// - the depth: time step 1 of the scalar dataset at m.flow.bathypath;
// - the friction per record: m.flow.fricconst when lfricconst, else time step 1
//   of the dataset m.flow.fricpath in m.flow.fricfile when a path is given
//   (without a friction card fricrec stays empty);
// then closes the file and calls build_cartesian_grid.
// A grid file, group or dataset, or a friction file or dataset, that cannot be
// opened or read stops the run with a message naming the file and the path
// (console and diagnostics file) and a non-zero exit status.
void READ_CARTGRID(Model& m);

// The message of a bottom friction dataset that cannot be read: names the file
// and the dataset path (and why the file cannot be opened, when it cannot).
std::string friction_read_failure(const std::string& file, const std::string& path);

// Checks the grid's shape, numbers the cells and fills the geometry: sets
// m.grid.ncoordi and ncoordj, then CELL_MAPPING. Stops the run with
// "MAPPING ERROR: Grid structure is not understood by this code" when
// ncoordi*ncoordj differs from the number of cell types, before anything is
// allocated. Messages name m.run.gridfile.
void build_cartesian_grid(Model& m, const CartGridRecords& cart);

// Numbering and geometry of a Cartesian grid whose shape has been checked:
// active cells in record order, x = coordi(i) - dx/2, y = coordj(j) - dy/2,
// dx = coordi(i) - coordi(i-1), zb = -depth, cmann = friction value, neighbours on
// faces 1 north, 2 east, 3 south, 4 west, ghost cells on open sides by cell, then
// face (number_cells); icell = row j and jcell = column i of each active cell.
// Stops the run at the first active cell without an active neighbour:
// "ERROR: Invalid ocean cell at i=" column " j=" row.
// Writes m.grid (numbering, geometry, face tables) and m.flow.zb, cmann.
void CELL_MAPPING(Model& m, const CartGridRecords& cart);

}  // namespace hov
