#include "core/face_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/cartesian_grid.h"
#include "core/cell_numbering.h"
#include "core/telescoping_grid.h"
#include "grid_fixtures_core.h"
#include "model.h"

namespace hov {
namespace {

using test::read_tel;
using test::TelRecord;
using test::TestModel;

TelRecord box(long id, double x, double y, double dx, double dy, std::array<long, 8> slot) {
  TelRecord r;
  r.id = id;
  r.x = x;
  r.y = y;
  r.dx = dx;
  r.dy = dy;
  r.slot = slot;
  r.depth = 2.0;
  return r;
}

// A face of the grid: the two cells it joins, the lower first (a ghost cell is
// always above every active cell).
std::pair<int, int> face_key(int i, int n) { return {std::min(i, n), std::max(i, n)}; }

// Checks that hold on every grid: each face seen from both sides consistently,
// owned exactly once, the faces of each cell closing around it, weights adding
// up to 1 across each face, and the active area equal to the domain's.
void check_face_invariants(const GridState& g, double domain_area, const std::string& name) {
  SCOPED_TRACE(name);
  // Faces counted from the adjacency alone.
  std::map<std::pair<int, int>, int> seen;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) ++seen[face_key(i, g.cell2cell(i, k))];
  for (const auto& [key, count] : seen)
    EXPECT_EQ(count, key.second > g.ncells ? 1 : 2) << key.first << "-" << key.second;

  std::set<std::pair<int, int>> owned;
  int nowned = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_EQ(g.njface(i), g.njfacex(i) + g.njfacey(i)) << i;
    for (int m = 1; m <= g.njface(i); ++m) {
      owned.insert(face_key(i, g.cell2cell(i, g.ijface(i, m))));
      ++nowned;
    }
    for (int m = 1; m <= g.njfacex(i); ++m) EXPECT_EQ(g.idirface(i, g.ijfacex(i, m)) % 2, 0);
    for (int m = 1; m <= g.njfacey(i); ++m) EXPECT_EQ(g.idirface(i, g.ijfacey(i, m)) % 2, 1);
  }
  EXPECT_EQ(nowned, static_cast<int>(seen.size()));
  EXPECT_EQ(owned.size(), seen.size());

  double area = 0.0;
  for (int i = 1; i <= g.ncells; ++i) {
    area += g.area(i);
    double sx = 0.0, sy = 0.0, scale = 0.0;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int d = g.idirface(i, k);
      sx += g.ds(i, k) * FaceDirTable::sign(d) * FaceDirTable::xnormal(d);
      sy += g.ds(i, k) * FaceDirTable::sign(d) * FaceDirTable::ynormal(d);
      scale += g.ds(i, k);
      const int n = g.cell2cell(i, k);
      const int back = g.idjface(i, k);
      if (n > g.ncells) {
        EXPECT_EQ(back, FaceDirTable::iopposite(d));
        continue;
      }
      ASSERT_EQ(g.cell2cell(n, back), i);
      EXPECT_EQ(g.idirface(n, back), FaceDirTable::iopposite(d));
      EXPECT_EQ(g.ds(n, back), g.ds(i, k));
      EXPECT_NEAR(g.fintp(i, k) + g.fintp(n, back), 1.0, 1e-6) << "cell " << i << " face " << k;
      EXPECT_FLOAT_EQ(g.dsdn(n, back), g.dsdn(i, k));
    }
    EXPECT_NEAR(sx, 0.0, 1e-6 * scale) << "cell " << i;
    EXPECT_NEAR(sy, 0.0, 1e-6 * scale) << "cell " << i;
  }
  EXPECT_NEAR(area, domain_area, 1e-6 * domain_area);
  EXPECT_NEAR(g.areamean, domain_area / g.ncells, 1e-5 * domain_area / g.ncells);
}

TEST(FaceGeometry, InvariantsOnEveryFixture) {
  {
    TestModel t;
    const auto c = test::nonuniform_5x4();
    build_cartesian_grid(t.m, test::cart_records(c));
    FACEGEOM_SETUP(t.m);
    check_face_invariants(t.m.grid, c.active_area(), "non-uniform Cartesian");
  }
  {
    TestModel t;
    const auto c = test::uniform_5x4(10);
    read_tel(t, test::tel_from_cartesian(c));
    FACEGEOM_SETUP(t.m);
    check_face_invariants(t.m.grid, c.active_area(), "uniform telescoping");
  }
  {
    TestModel t;
    read_tel(t, test::refined_2to1());
    FACEGEOM_SETUP(t.m);
    check_face_invariants(t.m.grid, 40.0 * 40.0 - 100.0, "2:1 refinement");
  }
  {
    TestModel t;
    read_tel(t, test::fifth_face_only());
    FACEGEOM_SETUP(t.m);
    check_face_invariants(t.m.grid, 400.0 + 100.0, "fifth face");
  }
}

TEST(FaceGeometry, UniformGridValues) {
  TestModel t;
  build_cartesian_grid(t.m, test::cart_records(test::uniform_5x4(10)));
  FACEGEOM_SETUP(t.m);
  const GridState& g = t.m.grid;
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_EQ(g.area(i), 100.0f);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(g.idjface(i, k), FaceDirTable::iopposite(k));
      EXPECT_EQ(g.ds(i, k), 10.0f);
      EXPECT_EQ(g.fintp(i, k), 0.5f);
      EXPECT_EQ(g.fvar6b(i, k), 10.0f);
      EXPECT_EQ(g.dsdn(i, k), 1.0f);
      EXPECT_EQ(g.fofs1(i, k), 0.0f);
      EXPECT_EQ(g.fofs2(i, k), k <= 2 ? 10.0f : -10.0f);
    }
  }
  EXPECT_EQ(g.areamean, 100.0f);
  EXPECT_EQ(g.njointcell, 0);
  ASSERT_EQ(g.nregcell, g.ncells);
  for (int n = 1; n <= g.ncells; ++n) EXPECT_EQ(g.idregcell(n), n);
  // Cell 1 (record 2) owns its four faces: its neighbours are higher-numbered or ghosts.
  EXPECT_EQ(g.njface(1), 4);
  EXPECT_EQ(g.njfacex(1), 2);
  EXPECT_EQ(g.ijfacex(1, 1), 2);
  EXPECT_EQ(g.ijfacex(1, 2), 4);
}

TEST(FaceGeometry, TwoToOneRefinement) {
  TestModel t;
  read_tel(t, test::refined_2to1());
  FACEGEOM_SETUP(t.m);
  const GridState& g = t.m.grid;
  const float r5 = std::sqrt(5.0f);
  // Fine cell 3 (record 3) over coarse cell 1: its south face is face 3.
  const int fine = g.grid2cell(3);
  ASSERT_EQ(g.cell2cell(fine, 3), 1);
  EXPECT_EQ(g.ds(fine, 3), 10.0f);
  EXPECT_FLOAT_EQ(g.fintp(fine, 3), 1.0f / (1.0f + r5));
  EXPECT_FLOAT_EQ(g.dsdn(fine, 3), 2.0f / 3.0f);
  // The coarse cell's north face toward it.
  ASSERT_EQ(g.cell2cell(1, 1), fine);
  EXPECT_EQ(g.ds(1, 1), 10.0f);
  EXPECT_FLOAT_EQ(g.fintp(1, 1), r5 / (1.0f + r5));
  EXPECT_FLOAT_EQ(g.dsdn(1, 1), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.fofs1(1, 1), -5.0f);  // the fine centre lies west of the coarse one
  EXPECT_FLOAT_EQ(g.fofs2(1, 1), 15.0f);
  EXPECT_FLOAT_EQ(g.fvar6b(1, 1), std::sqrt(250.0f));
  // Toward the half-size ghost: the same weight as toward a fine active cell.
  EXPECT_FLOAT_EQ(g.fintp(2, 2), r5 / (1.0f + r5));
  EXPECT_EQ(g.ds(2, 2), 10.0f);

  // Joint cells: exactly the cells on the interface (coarse 1, 2 and fine 3, 4, 5).
  ASSERT_EQ(g.njointcell, 5);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(g.idjointcell(n), n);
  ASSERT_EQ(g.nregcell, 4);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(g.idregcell(n), n + 5);
}

TEST(FaceGeometry, SizeRatioAndToleranceEdges) {
  // A row of four cells 1 wide with heights 1.2, 1.0, 1.25, 1.3 (bottoms at y = 0).
  TestModel t;
  read_tel(
      t, {box(1, 0.5, 0.6, 1, 1.2, {0, 0, 2, 0, 0, 0, 0, 0}), box(2, 1.5, 0.5, 1, 1.0, {0, 0, 3, 0, 0, 0, 1, 0}),
          box(3, 2.5, 0.625, 1, 1.25, {0, 0, 4, 0, 0, 0, 2, 0}), box(4, 3.5, 0.65, 1, 1.3, {0, 0, 0, 0, 0, 0, 3, 0})});
  FACEGEOM_SETUP(t.m);
  const GridState& g = t.m.grid;
  // Ratio exactly 1.2 is a size change; exactly 0.8 (1.0 beside 1.25) is not.
  ASSERT_EQ(g.njointcell, 2);
  EXPECT_EQ(g.idjointcell(1), 1);
  EXPECT_EQ(g.idjointcell(2), 3);
  ASSERT_EQ(g.nregcell, 2);
  EXPECT_EQ(g.idregcell(1), 2);
  EXPECT_EQ(g.idregcell(2), 4);
  // Heights 1.0 and 1.25 differ by more than 0.1 x the smallest size: the taller
  // neighbour's formula. 1.25 and 1.3 differ by less: equal sizes.
  ASSERT_EQ(g.idirface(2, 2), 2);
  EXPECT_FLOAT_EQ(g.fintp(2, 2), 1.0f / (1.0f + std::sqrt(1.0f + 1.0f)));
  ASSERT_EQ(g.idirface(3, 2), 2);
  EXPECT_EQ(g.fintp(3, 2), 0.5f);
}

// Numbers the records as a ".tel" file "grid.tel" would give them (record k on
// line k + 2), without the file reader's checks, so that the face geometry meets
// what the reader would refuse.
void number_unchecked(TestModel& t, const std::vector<TelRecord>& records) {
  GridRecords rec(static_cast<int>(records.size()));
  rec.source = "grid.tel";
  for (int k = 1; k <= rec.count(); ++k) {
    const TelRecord& r = records[static_cast<std::size_t>(k - 1)];
    rec.active(k) = 1;
    rec.x(k) = static_cast<float>(r.x);
    rec.y(k) = static_cast<float>(r.y);
    rec.dx(k) = static_cast<float>(r.dx);
    rec.dy(k) = static_cast<float>(r.dy);
    rec.depth(k) = static_cast<float>(r.depth);
    for (int s = 1; s <= 8; ++s) rec.nbrec(k, s) = static_cast<int>(r.slot[static_cast<std::size_t>(s - 1)]);
  }
  number_cells(t.m, rec);
  t.m.grid.recline.assign(rec.count(), 0);
  for (int k = 1; k <= rec.count(); ++k) t.m.grid.recline(k) = k + 2;
}

TEST(FaceGeometry, NeighbourNotNamingTheCellBackStopsNamingTheRecord) {
  TestModel t;
  // Record 1 names 2 as its east neighbour; record 2 names only 3.
  number_unchecked(t, {box(1, 5, 5, 10, 10, {0, 0, 2, 0, 0, 0, 0, 0}), box(2, 15, 5, 10, 10, {0, 0, 3, 0, 0, 0, 0, 0}),
                       box(3, 25, 5, 10, 10, {0, 0, 0, 0, 0, 0, 2, 0})});
  const RunStop s = test::expect_stop([&] { FACEGEOM_SETUP(t.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(s.file(), "grid.tel");
  EXPECT_EQ(s.record(), 3);  // the line of record 1
  EXPECT_EQ(t.out.str(), " problem in deriving idjface at record 1 (line 3) of grid.tel, face 2 of the cell\n");
  EXPECT_EQ(t.diag(), t.out.str());

  // The ".tel" reader refuses such a file before any cell is made.
  TestModel r;
  test::expect_stop([&] {
    read_tel(r, {box(1, 5, 5, 10, 10, {0, 0, 2, 0, 0, 0, 0, 0}), box(2, 15, 5, 10, 10, {0, 0, 3, 0, 0, 0, 0, 0}),
                 box(3, 25, 5, 10, 10, {0, 0, 0, 0, 0, 0, 2, 0})});
  });
  EXPECT_NE(r.out.str().find("Record 1 (line 3): record 2 (line 4) is its east neighbour, but does not name record 1"),
            std::string::npos)
      << r.out.str();
}

TEST(FaceGeometry, ZeroCellSizeStopsNamingTheRecord) {
  TestModel t;
  number_unchecked(t, {box(1, 5, 5, 10, 10, {0, 0, 2, 0, 0, 0, 0, 0}), box(2, 10, 5, 0, 10, {0, 0, 0, 0, 0, 0, 1, 0})});
  const RunStop s = test::expect_stop([&] { FACEGEOM_SETUP(t.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(t.out.str(), " problem in deriving ds at record 2 (line 4) of grid.tel, face 1 of the cell\n");
  EXPECT_EQ(t.diag(), t.out.str());

  // Column edges that go back west give a negative width: stopped the same way.
  TestModel c;
  c.m.run.gridfile = "back_grid.h5";
  test::CartesianLayout back;
  back.coordi = {10, 5, 20};
  back.coordj = {10};
  back.celltype = {1, 1, 1};
  back.depth = {1, 1, 1};
  build_cartesian_grid(c.m, test::cart_records(back));
  test::expect_stop([&] { FACEGEOM_SETUP(c.m); });
  EXPECT_EQ(c.out.str(), " problem in deriving ds at record 2 of back_grid.h5, face 1 of the cell\n");
}

}  // namespace
}  // namespace hov
