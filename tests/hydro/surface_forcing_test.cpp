#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hydro/eddy_viscosity.h"
#include "hydro/surface_forcing.h"
#include "hydro_fixtures.h"
#include "support/simple_grid.h"

namespace hov {
namespace {

using test::HydroModel;

// Every ghost face of the grid in the boundary-face list, in cell and slot order.
void boundary_faces_all_round(Model& m) {
  GridState& g = m.grid;
  g.ibndface_cell.clear();
  g.ibndface_face.clear();
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k)
      if (g.cell2cell(c, k) > g.ncells) {
        g.ibndface_cell.push_back(c);
        g.ibndface_face.push_back(k);
      }
  g.nbndface = static_cast<int>(g.ibndface_cell.size());
}

void pressure_field(Model& m, double p0, double bx, double by) {
  m.wind.pressatm.assign(m.grid.ncellsD, 0.0f);
  m.wind.dpatmx.assign(m.grid.ncellsD, 0.0f);
  m.wind.dpatmy.assign(m.grid.ncellsD, 0.0f);
  for (int c = 1; c <= m.grid.ncells; ++c)  // ghost cells hold no pressure
    m.wind.pressatm(c) = static_cast<float>(p0 + bx * m.grid.x(c) + by * m.grid.y(c));
}

TEST(PressureGradient, UniformFieldGivesNoGradient) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(5, 4, 100.0));
  boundary_faces_all_round(m);
  pressure_field(m, 101325.0, 0.0, 0.0);
  PRESSURE_GRADIENT(m);
  for (int c = 1; c <= m.grid.ncells; ++c) {
    EXPECT_EQ(m.wind.dpatmx(c), 0.0f) << c;
    EXPECT_EQ(m.wind.dpatmy(c), 0.0f) << c;
  }
}

TEST(PressureGradient, LinearFieldOnEqualCellsBoundaryCellsIncluded) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(5, 4, 100.0));
  boundary_faces_all_round(m);
  // 10 hPa over 10 km along x, 4 hPa along y, about the standard atmosphere.
  pressure_field(m, 101325.0, 0.1, -0.04);
  PRESSURE_GRADIENT(m);
  const float rhow = m.flow.rhow;
  for (int c = 1; c <= m.grid.ncells; ++c) {
    EXPECT_NEAR(m.wind.dpatmx(c), 0.1f / rhow, 1e-3 * 0.1 / rhow) << c;
    EXPECT_NEAR(m.wind.dpatmy(c), -0.04f / rhow, 1e-3 * 0.04 / rhow) << c;
  }
  for (int c = m.grid.ncells + 1; c <= m.grid.ncellsD; ++c) EXPECT_EQ(m.wind.dpatmx(c), 0.0f);  // not written
}

// Three columns of 20 m cells (x 0..60 m, three rows), then a column of six 10 m cells
// on the east side: the east boundary cells are a quarter of their west neighbours.
TEST(PressureGradient, BoundaryCellTakesItsNeighboursGradientWhateverItsSize) {
  HydroModel t;
  Model& m = t.m;
  std::vector<test::Rect> cells;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) cells.push_back({i * 20.0, j * 20.0, (i + 1) * 20.0, (j + 1) * 20.0});
  for (int j = 0; j < 6; ++j) cells.push_back({60.0, j * 10.0, 70.0, (j + 1) * 10.0});
  test::build_grid(m, cells);
  boundary_faces_all_round(m);
  pressure_field(m, 0.0, 2.0, 0.0);
  PRESSURE_GRADIENT(m);
  // pressatm = 2 Pa/m · x. A big cell next to the small ones: west face 20 m at weight
  // 0.5, two east faces of 10 m at the weight q/(q + 10) of the small cell's centre,
  // q = sqrt(20² + 10²), 15 m away from the big cell's centre.
  const double rhow = m.flow.rhow;
  const double q = std::sqrt(500.0), w = q / (q + 10.0);
  const double big = (0.5 * 40.0 * 20.0 + 2.0 * w * 30.0 * 10.0) / (rhow * 400.0);
  for (int c = 1; c <= m.grid.ncells; ++c) {
    const double x = m.grid.x(c);
    // The small east boundary cells copy their west neighbour's gradient; their own
    // face sums over their own (quarter) area would be four times that.
    const double want = x > 40.0 ? big : 2.0 / rhow;
    EXPECT_NEAR(m.wind.dpatmx(c), want, 1e-5 * want) << "cell " << c << " at x " << x;
    EXPECT_NEAR(m.wind.dpatmy(c), 0.0f, 1e-5 * want) << c;
  }
}

TEST(ForceAct, WindAndWavesByRunMode) {
  struct Case {
    RunMode mode;
    bool curve, field;
    float fx, fy;
  };
  // Wind 0.002, -0.001; waves 0.03, 0.04; forcing found before: 7, 8.
  const std::vector<Case> cases = {
      {RunMode::flow_alone, false, false, 7.0f, 8.0f},
      {RunMode::flow_alone, true, false, 0.002f, -0.001f},
      {RunMode::flow_alone, false, true, 0.002f, -0.001f},
      {RunMode::wave_alone, true, false, 0.002f, -0.001f},
      {RunMode::flow_with_waves, false, false, 0.03f, 0.04f},
      {RunMode::flow_with_wave_datasets, false, false, 0.03f, 0.04f},
      {RunMode::flow_with_waves, true, false, 0.03f + 0.002f, 0.04f - 0.001f},
      {RunMode::flow_with_wave_datasets, false, true, 0.03f + 0.002f, 0.04f - 0.001f},
  };
  for (const Case& c : cases) {
    HydroModel t;
    Model& m = t.m;
    test::build_grid(m, test::cartesian_cells(3, 3, 10.0));
    const int nd = m.grid.ncellsD;
    m.run.irunmode = c.mode;
    m.wind.lwindcurve = c.curve;
    m.wind.lwindfld = c.field;
    m.wind.tauwindx.assign(nd, 0.002f);
    m.wind.tauwindy.assign(nd, -0.001f);
    m.flow.waves.wavestrx.assign(nd, 0.03f);
    m.flow.waves.wavestry.assign(nd, 0.04f);
    m.flow.forcex.fill(7.0f);
    m.flow.forcey.fill(8.0f);
    FORCEACT(m);
    for (int i = 1; i <= m.grid.ncells; ++i) {
      EXPECT_EQ(m.flow.forcex(i), c.fx) << static_cast<int>(c.mode) << c.curve << c.field;
      EXPECT_EQ(m.flow.forcey(i), c.fy) << static_cast<int>(c.mode) << c.curve << c.field;
    }
    EXPECT_EQ(m.flow.forcex(nd), 7.0f);  // ghost cells are not written
  }
}

// A 4 x 3 grid whose east side is open: row 1 a flux boundary, row 2 a water-level
// segment, row 3 a cross-shore string; every other ghost face a wall.
TEST(EddyViscosity, OpenBoundaryGhostCellsTakeTheirCellsValue) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(4, 3, 10.0));
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  BoundaryState& b = m.bnd;
  f.turbul = 2;  // parabolic: vis = cvisbot·ustar·h + visconst
  for (int c = 1; c <= g.ncellsD; ++c) {
    f.h(c) = 3.0f;
    f.ustar(c) = 0.01f * static_cast<float>(c);
    f.idry(c) = 1;
  }
  auto one_entry = [](Array1<int>& ptr, Array1<int>& cell, Array1<int>& face, int& count, int c, int k) {
    count = 1;
    ptr.assign(2, 0, 0);
    ptr(1) = 1;
    cell.assign(1, c);
    face.assign(1, k);
  };
  auto east_slot = [&](int c) {
    for (int k = 1; k <= g.ncface(c); ++k)
      if (g.idirface(c, k) == 2) return k;
    return 0;
  };
  const int q = test::cartesian_cell(4, 4, 1), w = test::cartesian_cell(4, 4, 2), s = test::cartesian_cell(4, 4, 3);
  one_entry(b.iqbnd_ptr, b.iqbnd_cell, b.iqbnd_face, b.nqbnd, q, east_slot(q));
  one_entry(b.iwsebnd_ptr, b.iwsebnd_cell, b.iwsebnd_face, b.nwsebnd, w, east_slot(w));
  one_entry(b.icsbnd_ptr, b.icsbnd_cell, b.icsbnd_face, b.ncsbnd, s, east_slot(s));
  std::vector<std::pair<int, int>> walls;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb <= g.ncells || (g.idirface(c, k) == 2 && g.x(c) > 30.0f)) continue;
      f.idry(nb) = 0;
      walls.emplace_back(c, k);
    }
  EDDYVIS(m);
  // The corner cells meet their south or north wall after their open east face, so they
  // keep the far-side value of the wall face; their open ghost cells copy it.
  for (int c : {q, w, s}) EXPECT_EQ(f.vis(g.cell2cell(c, east_slot(c))), f.vis(c)) << c;
  // The south-east corner: the east face's far side (the west neighbour) is replaced by
  // that of the south wall face (the north neighbour, the water-level cell).
  EXPECT_FLOAT_EQ(f.vis(q), f.cvisbot * f.ustar(w) * f.h(w) + f.visconst);
  EXPECT_GT(std::abs(f.ustar(w) - f.ustar(q - 1)), 0.01f);
  // A wall ghost cell keeps the far-side value of its face: visconst plus the excess of
  // the cell across the opposite face.
  for (const auto& [c, k] : walls) {
    const int o = FaceDirTable::iopposite(g.idirface(c, k));
    int far = 0;
    for (int j = 1; j <= g.ncface(c); ++j)
      if (g.idirface(c, j) == o) far = g.cell2cell(c, j);
    if (far > g.ncells) continue;  // a one-cell-wide column: no interior value
    const float before = f.cvisbot * f.ustar(far) * f.h(far) + f.visconst;
    EXPECT_FLOAT_EQ(f.vis(g.cell2cell(c, k)), f.visconst + (before - f.visconst) / (1.0f + f.tiny)) << c << " " << k;
  }
}

}  // namespace
}  // namespace hov
