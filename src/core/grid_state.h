// Cell numbering and grid geometry (m.grid).
//
// Active cells 1..ncells in ascending grid-record order, then ghost cells
// ncells+1..ncellsD. Face tables are (cell, slot) with the cell index fastest.
#pragma once

#include <string>

#include "platform/arrays.h"

namespace hov {

// Face slots of a cell: four sides, at most two of which have two neighbours.
inline constexpr int kMaxFaces = 6;

// Face directions 1 north, 2 east, 3 south, 4 west (idirface), and what each means.
struct FaceDirTable {
  static constexpr FixedArray1<float, 4> sign{1, 1, -1, -1};   // outward normal along its axis
  static constexpr FixedArray1<float, 4> xnormal{0, 1, 0, 1};  // magnitude of the x component
  static constexpr FixedArray1<float, 4> ynormal{1, 0, 1, 0};  // magnitude of the y component
  static constexpr FixedArray1<int, 4> axis{2, 1, 2, 1};       // 1 x (east, west), 2 y (north, south)
  static constexpr FixedArray1<int, 4> iopposite{3, 4, 1, 2};  // direction of the opposite face

  // sign(d) for a direction 1..4 without the table (a select the compiler can vectorise).
  static constexpr float sign_of(int d) { return d <= 2 ? 1.0f : -1.0f; }
  // An east or west face (normal along x); false for a face without direction (0).
  static constexpr bool along_x(int d) { return d >= 1 && d <= 4 && axis(d) == 1; }
  // A north or south face (normal along y); false for a face without direction (0).
  static constexpr bool along_y(int d) { return d >= 1 && d <= 4 && axis(d) == 2; }
};

struct GridState {
  int ncells = 0;      // active cells
  int ncellsD = 0;     // active and ghost cells
  int ncellsfull = 0;  // grid records (active and inactive)
  int ncoordi = 0;     // columns of a Cartesian grid (0 for a telescoping grid)
  int ncoordj = 0;     // rows of a Cartesian grid (0 for a telescoping grid)
  // The file the grid records come from and, for a text grid file, the line of
  // each record (empty for a grid data file): messages name records by them.
  std::string source;
  Array1<long> recline;

  // Records and cells. grid2cell has elements 0..ncellsfull (element 0 holds 0);
  // mapid, icell and jcell have ncellsD elements and 0 in ghost cells.
  Array1<int> grid2cell;  // cell of each grid record, 0 for an inactive record
  Array1<int> mapid;      // grid record of each active cell
  Array1<int> icell;      // row j of a Cartesian-grid cell (0 on a telescoping grid)
  Array1<int> jcell;      // column i of a Cartesian-grid cell (0 on a telescoping grid)

  // Face tables, (ncellsD, kMaxFaces) unless noted.
  Array1<int> ncface;                    // faces of the cell (up to kMaxFaces)
  Array2<int> cell2cell;                 // cell across face slot k, 0 = none
  Array2<int> idirface;                  // direction 1 north, 2 east, 3 south, 4 west
  Array2<int> idjface;                   // slot of the same face in the neighbour's list
  Array1<int> njfacex, njfacey, njface;  // owned faces per cell: east/west, north/south, all
  Array2<int> ijfacex, ijfacey;          // (ncellsD, 4) slots of owned east/west and north/south faces
  Array2<int> ijface;                    // slots of all owned faces

  Array2<float> fintp;  // interpolation weight of the neighbour at the face
  Array1<float> x, y, dx, dy, area;
  float areamean = 0.0f;  // mean area of the active cells, m2
  Array2<float> fvar6b;   // distance between the two cell centres across the face
  Array2<float> ds;       // face length
  Array2<float> dsdn;     // face length over the mean size of the two cells across it
  Array2<float> fofs2;    // neighbour centre offset across the face
  Array2<float> fofs1;    // neighbour centre offset along the face

  // Regular cells (every neighbour of the same size) and joint cells (at least one
  // face toward a cell of another size), ascending.
  int nregcell = 0, njointcell = 0;
  Array1<int> idregcell, idjointcell;

  // All boundary faces: the wall faces, then the flux, water-level and
  // cross-shore entries of m.bnd (after the cross-shore strings are ordered).
  int nbndface = 0;
  Array1<int> ibndface_cell, ibndface_face, ibndface_dir;

  // The steering layer's copies of the grid orientation (degrees, as held) and
  // origin (m), set by the grid readers.
  float anglefl = 0.0f, xoriginfl = 0.0f, yoriginfl = 0.0f;

  // Cell latitudes, degrees; exists only while the flow start-up averages them.
  Array1<float> latcell;
};

}  // namespace hov
