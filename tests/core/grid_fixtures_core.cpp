#include "grid_fixtures_core.h"

#include "core/telescoping_grid.h"

namespace hov::test {

void read_tel(TestModel& t, const std::vector<TelRecord>& records) {
  t.m.run.telfile = t.dir.file("grid.tel");
  write_tel_file(t.m.run.telfile, records);
  READ_TELGRID(t.m);
}

CartGridRecords cart_records(const CartesianLayout& c) {
  CartGridRecords r;
  const auto to_float = [](const std::vector<double>& v) {
    Array1<float> a(static_cast<std::ptrdiff_t>(v.size()));
    for (std::size_t k = 0; k < v.size(); ++k) a(static_cast<std::ptrdiff_t>(k) + 1) = static_cast<float>(v[k]);
    return a;
  };
  r.coordi = to_float(c.coordi);
  r.coordj = to_float(c.coordj);
  r.depthrec = to_float(c.depth);
  r.fricrec = to_float(c.fric);
  r.celltype.assign(static_cast<std::ptrdiff_t>(c.celltype.size()), 0);
  for (std::size_t k = 0; k < c.celltype.size(); ++k) r.celltype(static_cast<std::ptrdiff_t>(k) + 1) = c.celltype[k];
  return r;
}

namespace {

CartesianLayout pattern_5x4(std::vector<double> coordi, std::vector<double> coordj) {
  CartesianLayout c;
  c.coordi = std::move(coordi);
  c.coordj = std::move(coordj);
  // Rows from the south.
  c.celltype = {0, 1, 1, 1, 1,  //
                1, 1, 0, 1, 1,  //
                1, 1, 1, 1, 1,  //
                1, 1, 1, 1, -1};
  for (int k = 1; k <= 20; ++k) {
    c.depth.push_back(1.0 + k / 10.0);
    c.fric.push_back(0.02 + k / 1000.0);
  }
  return c;
}

TelRecord cell(long id, double x, double y, double size, std::array<long, 8> slot, double depth = 5.0) {
  TelRecord r;
  r.id = id;
  r.x = x;
  r.y = y;
  r.dx = r.dy = size;
  r.slot = slot;
  r.depth = depth;
  return r;
}

}  // namespace

CartesianLayout nonuniform_5x4() { return pattern_5x4({3, 7, 12, 20, 30}, {2, 5, 9, 14}); }

CartesianLayout uniform_5x4(double h) { return pattern_5x4({h, 2 * h, 3 * h, 4 * h, 5 * h}, {h, 2 * h, 3 * h, 4 * h}); }

std::vector<TelRecord> refined_2to1() {
  //  slots: N(w) N(e) E(n) E(s) S(e) S(w) W(s) W(n)
  return {
      cell(1, 10, 10, 20, {3, 4, 2, 0, 0, 0, 0, 0}),  cell(2, 30, 10, 20, {5, 6, 0, 0, 0, 0, 1, 0}),
      cell(3, 5, 25, 10, {7, 0, 4, 0, 1, 0, 0, 0}),   cell(4, 15, 25, 10, {8, 0, 5, 0, 1, 0, 3, 0}),
      cell(5, 25, 25, 10, {9, 0, 6, 0, 2, 0, 4, 0}),  cell(6, 35, 25, 10, {10, 0, 0, 0, 2, 0, 5, 0}, -999.0),
      cell(7, 5, 35, 10, {0, 0, 8, 0, 3, 0, 0, 0}),   cell(8, 15, 35, 10, {0, 0, 9, 0, 4, 0, 7, 0}),
      cell(9, 25, 35, 10, {0, 0, 10, 0, 5, 0, 8, 0}), cell(10, 35, 35, 10, {0, 0, 0, 0, 6, 0, 9, 0}),
  };
}

std::vector<TelRecord> fifth_face_only() {
  return {
      cell(1, 20, 20, 20, {0, 0, 0, 0, 0, 0, 2, 3}),
      cell(2, 5, 15, 10, {3, 0, 1, 0, 0, 0, 0, 0}, -999.0),
      cell(3, 5, 25, 10, {0, 0, 1, 0, 2, 0, 0, 0}),
  };
}

}  // namespace hov::test
