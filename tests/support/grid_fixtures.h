// Grid fixtures: Cartesian grid layouts and telescoping grid files.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/cartesian_grid.h"

namespace hov::test {

// A Cartesian grid as its grid file holds it: "CoordsI" (east edges of the
// columns), "CoordsJ" (north edges of the rows), "CellTypes" per record (rows from
// the south, columns from the west fastest; > 0 active), depth per record and an
// optional friction value per record.
struct CartesianLayout {
  std::vector<double> coordi, coordj;
  std::vector<int> celltype;
  std::vector<double> depth;
  std::vector<double> fric;  // empty: no friction dataset

  int ni() const { return static_cast<int>(coordi.size()); }
  int nj() const { return static_cast<int>(coordj.size()); }
  int record(int i, int j) const { return (j - 1) * ni() + i; }
  double west(int i) const { return i > 1 ? coordi[static_cast<std::size_t>(i - 2)] : 0.0; }
  double south(int j) const { return j > 1 ? coordj[static_cast<std::size_t>(j - 2)] : 0.0; }
  bool active(int k) const { return celltype[static_cast<std::size_t>(k - 1)] > 0; }
  // Sum of the areas of the active records.
  double active_area() const;
};

// One cell record of a telescoping grid file.
struct TelRecord {
  long id = 0;
  double x = 0, y = 0, dx = 0, dy = 0;  // centre and size, m
  std::array<long, 8> slot{};           // neighbour slots (see core/cell_numbering.h)
  double depth = 0;                     // m, positive down; -999 inactive
};

// Writes a ".tel" file: the title line, a line with three numbers and the record
// count, then one line per record (id x y dx dy slot1..slot8 depth).
void write_tel_file(const std::string& path, const std::vector<TelRecord>& records,
                    const std::string& title = "Telescoping grid written by the test support");

// The telescoping records of a Cartesian layout, record for record: neighbours in
// the first slot of each side (north 1, east 3, south 5, west 7), inactive records
// with depth -999.
std::vector<TelRecord> tel_from_cartesian(const CartesianLayout& c);

// A 2:1 refinement, h = 10: two cells of 20 x 20 (records 1, 2; y 0..20) below
// two rows of four cells of 10 x 10 (records 3..6 at y 25, records 7..10 at y 35);
// record 6 (x 35, y 25) is inactive.
std::vector<TelRecord> refined_2to1();

// A telescoping record of a square cell of the given size.
TelRecord tel_cell(long id, double x, double y, double size, std::array<long, 8> slot, double depth = 5.0);

// The grid file's arrays of a layout, as READ_CARTGRID hands them over.
CartGridRecords cart_records(const CartesianLayout& c);

}  // namespace hov::test
