/*
 * Turns a CartesianLayout into the two other forms tests need: telescoping records, which
 * write_tel_file can put in a file, and the float arrays of CartGridRecords. Both keep the
 * layout's record order, so record k means the same cell in each. The hand-made refined grid
 * covers what a Cartesian layout cannot express, a side with two neighbours.
 */
#include "support/grid_fixtures.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace hov::test {

namespace {

// Nine significant digits: 1234.567891 is written as 1234.56789.
std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

double CartesianLayout::active_area() const {
  double a = 0.0;
  // The coordinates are edges, not widths: edges 10 and 25 give columns 10 and 15 wide, since
  // west(1) is 0.
  for (int j = 1; j <= nj(); ++j)
    for (int i = 1; i <= ni(); ++i)
      if (active(record(i, j)))
        a += (coordi[static_cast<std::size_t>(i - 1)] - west(i)) * (coordj[static_cast<std::size_t>(j - 1)] - south(j));
  return a;
}

void write_tel_file(const std::string& path, const std::vector<TelRecord>& records, const std::string& title) {
  std::ofstream f(path, std::ios::out | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  f << title << "\n";
  f << "0.0 0.0 0.0 " << records.size() << "\n";
  for (const TelRecord& r : records) {
    f << r.id << ' ' << num(r.x) << ' ' << num(r.y) << ' ' << num(r.dx) << ' ' << num(r.dy);
    for (long s : r.slot) f << ' ' << s;
    f << ' ' << num(r.depth) << '\n';
  }
}

std::vector<TelRecord> tel_from_cartesian(const CartesianLayout& c) {
  std::vector<TelRecord> out;
  for (int j = 1; j <= c.nj(); ++j) {
    for (int i = 1; i <= c.ni(); ++i) {
      const int k = c.record(i, j);
      TelRecord r;
      r.id = k;
      r.dx = c.coordi[static_cast<std::size_t>(i - 1)] - c.west(i);
      r.dy = c.coordj[static_cast<std::size_t>(j - 1)] - c.south(j);
      r.x = c.west(i) + 0.5 * r.dx;
      r.y = c.south(j) + 0.5 * r.dy;
      // Slot 0 marks a side on the grid's border. With 3 columns and 2 rows, record 2 gets north
      // 5, east 3, south 0 and west 1. An inactive neighbour is still named; only its depth tells.
      r.slot[0] = j < c.nj() ? c.record(i, j + 1) : 0;
      r.slot[2] = i < c.ni() ? c.record(i + 1, j) : 0;
      r.slot[4] = j > 1 ? c.record(i, j - 1) : 0;
      r.slot[6] = i > 1 ? c.record(i - 1, j) : 0;
      r.depth = c.active(k) ? c.depth[static_cast<std::size_t>(k - 1)] : -999.0;
      out.push_back(r);
    }
  }
  return out;
}

TelRecord tel_cell(long id, double x, double y, double size, std::array<long, 8> slot, double depth) {
  TelRecord r;
  r.id = id;
  r.x = x;
  r.y = y;
  r.dx = r.dy = size;
  r.slot = slot;
  r.depth = depth;
  return r;
}

// Links must agree from both sides: record 1 names 3 and 4 to its north, and each of these names 1
// to its south.
std::vector<TelRecord> refined_2to1() {
  //  slots: N(w) N(e) E(n) E(s) S(e) S(w) W(s) W(n)
  return {
      tel_cell(1, 10, 10, 20, {3, 4, 2, 0, 0, 0, 0, 0}),  tel_cell(2, 30, 10, 20, {5, 6, 0, 0, 0, 0, 1, 0}),
      tel_cell(3, 5, 25, 10, {7, 0, 4, 0, 1, 0, 0, 0}),   tel_cell(4, 15, 25, 10, {8, 0, 5, 0, 1, 0, 3, 0}),
      tel_cell(5, 25, 25, 10, {9, 0, 6, 0, 2, 0, 4, 0}),  tel_cell(6, 35, 25, 10, {10, 0, 0, 0, 2, 0, 5, 0}, -999.0),
      tel_cell(7, 5, 35, 10, {0, 0, 8, 0, 3, 0, 0, 0}),   tel_cell(8, 15, 35, 10, {0, 0, 9, 0, 4, 0, 7, 0}),
      tel_cell(9, 25, 35, 10, {0, 0, 10, 0, 5, 0, 8, 0}), tel_cell(10, 35, 35, 10, {0, 0, 0, 0, 6, 0, 9, 0}),
  };
}

CartGridRecords cart_records(const CartesianLayout& c) {
  CartGridRecords r;
  // Array1 counts from 1 here, so v[0] lands in a(1), the place of record 1.
  const auto to_float = [](const std::vector<double>& v) {
    Array1<float> a(static_cast<std::ptrdiff_t>(v.size()));
    for (std::size_t k = 0; k < v.size(); ++k) a(static_cast<std::ptrdiff_t>(k) + 1) = static_cast<float>(v[k]);
    return a;
  };
  r.coordi = to_float(c.coordi);
  r.coordj = to_float(c.coordj);
  r.depthrec = to_float(c.depth);
  // A layout without friction gives an array of length zero.
  r.fricrec = to_float(c.fric);
  r.celltype.assign(static_cast<std::ptrdiff_t>(c.celltype.size()), 0);
  for (std::size_t k = 0; k < c.celltype.size(); ++k) r.celltype(static_cast<std::ptrdiff_t>(k) + 1) = c.celltype[k];
  return r;
}

}  // namespace hov::test
