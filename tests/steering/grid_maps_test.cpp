// The two maps between the grids (flow-to-wave stencils, wave-to-flow maps): their
// rules, and linear fields carried exactly both ways on turned and shifted grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "steering/flow_to_wave_coefficients.h"
#include "steering/grid_transfer.h"
#include "steering/wave_to_flow_coefficients.h"
#include "steering_grids.h"
#include "support/expect_stop.h"

namespace hov {
namespace {

using test::Frames;
using test::SteeringModel;

double linear(double X, double Y) { return 3.0 + 0.002 * X - 0.0015 * Y; }

TEST(TriangleHelpers, AreaContainmentAndWeights) {
  const float x[3] = {1000.0f, 1004.0f, 1000.0f}, y[3] = {2000.0f, 2000.0f, 2003.0f};
  EXPECT_FLOAT_EQ(TRIANGLE_AREA(x, y), 6.0f);
  EXPECT_LE(IN_TRIANGLE(x, y, 1001.0f, 2001.0f), 1e-4f);
  EXPECT_LE(IN_TRIANGLE(x, y, 1002.0f, 2001.5f), 1e-4f);  // on the long side
  EXPECT_GT(IN_TRIANGLE(x, y, 1003.0f, 2002.0f), 1e-4f);
  test::TestModel t;
  float w[3];
  EXPECT_TRUE(TRIANGLE_WEIGHTS(t.m, x, y, 1001.0f, 2001.0f, w));
  EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-6f);
  EXPECT_NEAR(w[0] * x[0] + w[1] * x[1] + w[2] * x[2], 1001.0f, 1e-3f);
  EXPECT_NEAR(w[0] * y[0] + w[1] * y[1] + w[2] * y[2], 2001.0f, 1e-3f);
  EXPECT_EQ(t.console(), "");

  // A triangle of zero area never accepts a point; its weights draw the report.
  const float lx[3] = {0.0f, 1.0f, 2.0f}, ly[3] = {0.0f, 1.0f, 2.0f};
  EXPECT_FALSE(IN_TRIANGLE(lx, ly, 1.0f, 1.0f) <= 1e-4f);
  (void)TRIANGLE_WEIGHTS(t.m, lx, ly, 1.0f, 1.5f, w);
  const std::string out = t.console();
  EXPECT_TRUE(out.starts_with("ERROR: Problem calculating interpolation coefficients\n w = ")) << out;
  for (const char* item : {"\n sum = w(1:3) = ", "\n x(1:3) = 0 1 2\n y(1:3) = 0 1 2\n xi = 1\n yi = 1.5\n d = 1e-15\n"})
    EXPECT_NE(out.find(item), std::string::npos) << out;

  // Weights that are not finite reject the triangle (the map then tries its next rule).
  test::TestModel bad;
  EXPECT_FALSE(TRIANGLE_WEIGHTS(bad.m, x, y, std::nanf(""), 2001.0f, w));
  const float huge[3] = {0.0f, 3e19f, 0.0f}, tall[3] = {0.0f, 0.0f, 3e19f};  // the determinant overflows
  EXPECT_FALSE(TRIANGLE_WEIGHTS(bad.m, huge, tall, 1e19f, 1e19f, w));
}

// The NaN report over a wave-grid field: one line per NaN element, rows outer, and a
// flag that is set and never reset.
TEST(PrintNan2d, ReportsEveryNanElementAndNeverResetsTheFlag) {
  test::TestModel t;
  Array2<float> a(3, 2, 1.5f);
  a(3, 1) = std::nanf("");
  a(2, 2) = std::nanf("");
  int flag = 0;
  PRINT_NAN_2D(t.m, 3, 2, a, "hgtwav", flag);
  EXPECT_EQ(flag, 1);
  const std::string out = t.console();
  const auto first = out.find("hgtwav ( 2 2 )= "), second = out.find("hgtwav ( 3 1 )= ");
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_LT(first, second) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_EQ(out.find("1.5"), std::string::npos) << out;

  // A field without NaN: nothing written, the flag left as it was.
  test::TestModel quiet;
  a.fill(0.0f);
  PRINT_NAN_2D(quiet.m, 3, 2, a, "hgtwav", flag);
  EXPECT_EQ(flag, 1);
  int clear = 0;
  PRINT_NAN_2D(quiet.m, 3, 2, a, "hgtwav", clear);
  EXPECT_EQ(clear, 0);
  EXPECT_EQ(quiet.console(), "");
}

TEST(ExtrapolationTaper, OneAtTheBoundaryZeroFromDistanceDAndNoExtrapolationForZero) {
  const float pi = 3.1415927f;
  EXPECT_EQ(extrapolation_taper(0.0f, 40.0f, pi), 1.0f);
  EXPECT_NEAR(extrapolation_taper(20.0f, 40.0f, pi), 0.5f, 1e-6f);
  EXPECT_NEAR(extrapolation_taper(40.0f, 40.0f, pi), 0.0f, 1e-7f);
  EXPECT_NEAR(extrapolation_taper(400.0f, 40.0f, pi), 0.0f, 1e-7f);
  EXPECT_EQ(extrapolation_taper(0.0f, 0.0f, pi), 0.0f);
  EXPECT_EQ(extrapolation_taper(5.0f, 0.0f, pi), 0.0f);
}

// A flow grid of 30 x 20 cells of 10 m turned by 30 degrees and a wave grid of
// 40 x 30 nodes of 8 m turned by -15 degrees, other origins; the grids overlap in
// part. The flow grid's west column is a water-level boundary.
struct TurnedGrids : SteeringModel {
  Frames f{30.0, 1000.0, 2000.0, -15.0, 894.0, 2087.0};
  explicit TurnedGrids(int nx = 30, int ny = 20) : SteeringModel(nx, ny, 10.0) {
    test::place_wave_grid(m, test::widths(40, 8.0f), test::widths(30, 8.0f), f);
    BoundaryState& b = m.bnd;
    b.nwsebnd = 1;
    b.iwsebnd_ptr.assign(2, 0, 0);
    b.iwsebnd_ptr(1) = ny;
    b.iwsebnd_cell.assign(ny);
    for (int j = 1; j <= ny; ++j) b.iwsebnd_cell(j) = (j - 1) * nx + 1;
  }
};

TEST(FlowToWaveMap, CarriesLinearFieldsExactlyAtCoveredNodesOfTurnedGrids) {
  TurnedGrids g;
  INTPCOEF_FLWAV(g.m);
  Array1<float> cells;
  Array2<float> nodes, expected, got(g.m.steer.niw, g.m.steer.njw);
  test::flow_field(g.m, g.f, linear, cells);
  test::wave_field(g.m, g.f, linear, expected);
  INTPOLATE_FLWAV(g.m, cells, got);
  int counts[5] = {0, 0, 0, 0, 0};
  const SteeringState& s = g.m.steer;
  for (int j = 1; j <= s.njw; ++j)
    for (int i = 1; i <= s.niw; ++i) {
      const int n = s.iflwav(i, j, 0);
      ASSERT_TRUE(n == 0 || n == 1 || n == 3 || n == 4);
      ++counts[n];
      if (n == 0) {
        EXPECT_EQ(got(i, j), 0.0f);
        EXPECT_GT(s.iflwav(i, j, 1), 0);  // the nearest boundary cell
        EXPECT_TRUE(s.wflwav(i, j, 1) >= 0.0f && s.wflwav(i, j, 1) <= 1.0f);
        continue;
      }
      EXPECT_NEAR(got(i, j), expected(i, j), 1e-5 * std::fabs(expected(i, j))) << i << " " << j << " n " << n;
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) sum += s.wflwav(i, j, k);
      EXPECT_NEAR(sum, 1.0, 1e-5);
    }
  EXPECT_GT(counts[4], 300);
  EXPECT_GT(counts[0], 50);
  const std::string diag = g.diag();
  EXPECT_NE(diag.find("\nCalculating flow-to-wave interpolation coefficients\n\n Extrapolation distance: 20\n"),
            std::string::npos)
      << diag;
  EXPECT_NE(diag.find("\nSaving flow-to-wave interpolation coefficients\n\n"), std::string::npos) << diag;
}

TEST(WaveToFlowMap, CarriesLinearFieldsExactlyAtInteriorCellsOfTurnedGrids) {
  TurnedGrids g;
  INTPCOEF_WAVFL(g.m);
  Array1<float> expected, got(g.m.grid.ncellsD);
  Array2<float> nodes;
  test::wave_field(g.m, g.f, linear, nodes);
  test::flow_field(g.m, g.f, linear, expected);
  INTPOLATE_WAVFL(g.m, nodes, got);
  const SteeringState& s = g.m.steer;
  int interior = 0, outside = 0;
  for (int c = 1; c <= g.m.grid.ncells; ++c) {
    const float xc = s.xcellwav(c), yc = s.ycellwav(c);
    const bool inside = xc >= s.xcolwav(1) && xc <= s.xcolwav(s.niw) && yc >= s.yrowwav(1) && yc <= s.yrowwav(s.njw);
    if (inside) {
      ++interior;
      EXPECT_NEAR(got(c), expected(c), 1e-5 * std::fabs(expected(c))) << c;
    } else if (xc < 0.0f || yc < 0.0f || xc > 320.0f || yc > 240.0f) {
      // Beyond the wave grid's edge: the nearest edge node with its taper (D = 16 m).
      ++outside;
      const int i = s.iwavfl(c, 1), j = s.iwavfl(c, 2);
      ASSERT_TRUE(i == 1 || i == s.niw || j == 1 || j == s.njw) << c;
      const double d = std::hypot(xc - s.xcolwav(i), yc - s.yrowwav(j));
      EXPECT_NEAR(s.wwavfl(c, 1), extrapolation_taper(static_cast<float>(d), 16.0f, 3.1415927f), 1e-5) << c;
      EXPECT_EQ(s.wwavfl(c, 2) + s.wwavfl(c, 3) + s.wwavfl(c, 4), 0.0f);
    } else {
      // Inside the outermost half cell: the containing wave cell, weight 1.
      EXPECT_EQ(s.wwavfl(c, 1), 1.0f) << c;
      EXPECT_NEAR(std::fabs(xc - s.xcolwav(s.iwavfl(c, 1))), 0.0, 4.0001);
    }
  }
  EXPECT_GT(interior, 300);
  EXPECT_GT(outside, 20);
  for (int c = g.m.grid.ncells + 1; c <= g.m.grid.ncellsD; ++c) {
    EXPECT_EQ(s.iwavfl(c, 1), 0);
    EXPECT_EQ(s.iwavfl(c, 2), 0);
    EXPECT_EQ(got(c), 0.0f);
  }
  EXPECT_NE(g.diag().find("\nCalculating wave-to-flow interpolation coefficients\n\n Extrapolation distance: 16\n"),
            std::string::npos)
      << g.diag();
}

// The telescoping patch (2:1 step inside it) under a wave grid turned by 20 degrees:
// nodes beside the step take the triangle rule, and every covered node is exact.
TEST(FlowToWaveMap, TelescopingPatchUsesTrianglesAndIsExactOnLinearFields) {
  for (const bool coarse_first : {true, false}) {
    SteeringModel g(test::refined_patch(coarse_first));
    const Frames f{10.0, 50.0, -20.0, 30.0, 40.0, -40.0};
    test::place_wave_grid(g.m, test::widths(30, 4.5f), test::widths(30, 4.5f), f);
    INTPCOEF_FLWAV(g.m);
    Array1<float> cells;
    Array2<float> expected, got(30, 30);
    test::flow_field(g.m, f, linear, cells);
    test::wave_field(g.m, f, linear, expected);
    INTPOLATE_FLWAV(g.m, cells, got);
    int triangles = 0, quads = 0;
    const SteeringState& s = g.m.steer;
    for (int j = 1; j <= 30; ++j)
      for (int i = 1; i <= 30; ++i) {
        const int n = s.iflwav(i, j, 0);
        triangles += n == 3;
        quads += n == 4;
        if (n > 0) {
          EXPECT_NEAR(got(i, j), expected(i, j), 1e-5 * std::fabs(expected(i, j))) << i << " " << j;
        }
      }
    EXPECT_GT(triangles, 10);
    EXPECT_GT(quads, 100);
  }
}

TEST(FlowToWaveMap, ACentreOnTheNodeWinsAndQuadEdgesAreInclusive) {
  SteeringModel g(6, 6, 10.0);
  // Wave nodes every 5 m from 5 m: (5 + 10 k) lie on cell centres, (10 k) on quad edges.
  test::place_wave_grid(g.m, test::widths(10, 5.0f), test::widths(10, 5.0f), {0, 0, 0, 0, 2.5, 2.5});
  INTPCOEF_FLWAV(g.m);
  const SteeringState& s = g.m.steer;
  // Node (2, 2) at (10, 10), (3, 3) at (15, 15) is cell 8's centre, (3, 2) at (15, 10).
  EXPECT_EQ(s.iflwav(3, 3, 0), 1);
  EXPECT_EQ(s.iflwav(3, 3, 1), 8);
  EXPECT_EQ(s.wflwav(3, 3, 1), 1.0f);
  EXPECT_EQ(s.iflwav(2, 2, 0), 4);
  EXPECT_EQ(s.iflwav(2, 2, 1), 1);
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(s.wflwav(2, 2, k), 0.25f);
  // On the east edge of cell 1's quad (x = x(E)): that quad (the first), ax = 1.
  EXPECT_EQ(s.iflwav(3, 2, 0), 4);
  EXPECT_EQ(s.iflwav(3, 2, 1), 1);
  EXPECT_FLOAT_EQ(s.wflwav(3, 2, 1), 0.0f);
  EXPECT_FLOAT_EQ(s.wflwav(3, 2, 2), 0.5f);
  EXPECT_FLOAT_EQ(s.wflwav(3, 2, 3), 0.5f);
  EXPECT_FLOAT_EQ(s.wflwav(3, 2, 4), 0.0f);
}

TEST(FlowToWaveMap, UncoveredNodesTakeTheNearestBoundaryCellOrNothing) {
  for (const bool boundary : {true, false}) {
    SteeringModel g(4, 4, 10.0);
    // A wave grid from x = -40 m: its western nodes lie west of the flow grid.
    test::place_wave_grid(g.m, test::widths(6, 10.0f), test::widths(4, 10.0f), {0, 0, 0, 0, -45.0, 0.0});
    if (boundary) {
      g.m.bnd.nqbnd = 1;  // the west column as a flux boundary
      g.m.bnd.iqbnd_ptr.assign(2, 0, 0);
      g.m.bnd.iqbnd_ptr(1) = 4;
      g.m.bnd.iqbnd_cell.assign(4);
      for (int j = 1; j <= 4; ++j) g.m.bnd.iqbnd_cell(j) = (j - 1) * 4 + 1;
    }
    g.m.steer.iextrapfl = 1;
    g.m.steer.extrapfl = 40.0f;
    INTPCOEF_FLWAV(g.m);
    const SteeringState& s = g.m.steer;
    for (int j = 1; j <= 4; ++j) {
      // Node (1, j) at x = -40 m is 45 m from the west column's centres: weight 0.
      // Node (2, j) at x = -30 m: 35 m, weight 0.5 + 0.5 cos(35 pi/40).
      EXPECT_EQ(s.iflwav(1, j, 0), 0);
      EXPECT_EQ(s.iflwav(2, j, 0), 0);
      EXPECT_EQ(s.iflwav(1, j, 1), boundary ? (j - 1) * 4 + 1 : 0);
      EXPECT_EQ(s.wflwav(1, j, 1), 0.0f);
      EXPECT_NEAR(s.wflwav(2, j, 1), boundary ? 0.5 + 0.5 * std::cos(35.0 * M_PI / 40.0) : 0.0, 1e-6);
    }
  }
}

// A flow grid of 6 x 4 cells of 10 m (x 0 to 60 m, y 0 to 40 m) whose west column is a
// water-level boundary and whose south and north rows are cross-shore strings, under a
// wave grid of 5 m nodes from x, y = -27.5 m to 87.5 m; D = 20 m.
TEST(FlowToWaveMap, NodesBesideACrossShoreStringTakeItsCellAsItIs) {
  SteeringModel g(6, 4, 10.0);
  test::place_wave_grid(g.m, test::widths(24, 5.0f), test::widths(24, 5.0f), {0, 0, 0, 0, -30.0, -30.0});
  BoundaryState& b = g.m.bnd;
  const auto cell = [](int i, int j) { return (j - 1) * 6 + i; };
  b.nwsebnd = 1;
  b.iwsebnd_ptr.assign(2, 0, 0);
  b.iwsebnd_ptr(1) = 4;
  b.iwsebnd_cell.assign(4);
  for (int j = 1; j <= 4; ++j) b.iwsebnd_cell(j) = cell(1, j);
  b.ncsbnd = 2;  // the south row (faces towards 3, south) and the north row (1, north)
  b.icsbnd_ptr.assign(3, 0, 0);
  b.icsbnd_ptr(1) = 6;
  b.icsbnd_ptr(2) = 12;
  b.icsbnd_cell.assign(12);
  b.icsbnd_dir.assign(12);
  for (int i = 1; i <= 6; ++i) {
    b.icsbnd_cell(i) = cell(i, 1), b.icsbnd_dir(i) = 3;
    b.icsbnd_cell(6 + i) = cell(i, 4), b.icsbnd_dir(6 + i) = 1;
  }
  g.m.steer.iextrapfl = 1;
  g.m.steer.extrapfl = 20.0f;
  INTPCOEF_FLWAV(g.m);

  struct Node {
    const char* where;
    double x, y;
    int cell;    // the stencil's cell
    bool as_is;  // count 1, weight 1; else count 0 with the taper of the distance to the cell
  };
  const Node nodes[] = {
      {"in the outer half of a south-row cell", 22.5, 2.5, cell(3, 1), true},
      {"beyond the south row", 22.5, -12.5, cell(3, 1), true},
      {"beyond the south row, farther than D", 47.5, -27.5, cell(5, 1), true},
      {"beyond the north row, farther than D", 57.5, 82.5, cell(6, 4), true},
      {"beyond the corner cell of both boundaries, along the string", 2.5, -7.5, cell(1, 1), true},
      {"beyond the offshore corner", -2.5, -7.5, cell(1, 1), false},
      {"offshore of the water-level boundary", -12.5, 22.5, cell(1, 3), false},
      {"beyond the shoreward edge, nearest a string's last cell", 62.5, 22.5, cell(6, 4), false},
      {"beyond the shoreward corner", 62.5, -2.5, cell(6, 1), false},
  };
  const SteeringState& s = g.m.steer;
  for (const Node& n : nodes) {
    SCOPED_TRACE(n.where);
    const int i = static_cast<int>(std::lround((n.x + 27.5) / 5.0)) + 1;
    const int j = static_cast<int>(std::lround((n.y + 27.5) / 5.0)) + 1;
    ASSERT_NEAR(s.xwav(i, j), n.x, 1e-4);
    ASSERT_NEAR(s.ywav(i, j), n.y, 1e-4);
    EXPECT_EQ(s.iflwav(i, j, 0), n.as_is ? 1 : 0);
    EXPECT_EQ(s.iflwav(i, j, 1), n.cell);
    const double d = std::hypot(n.x - g.m.grid.x(n.cell), n.y - g.m.grid.y(n.cell));
    EXPECT_NEAR(s.wflwav(i, j, 1), n.as_is ? 1.0 : 0.5 + 0.5 * std::cos(M_PI * std::min(d, 20.0) / 20.0), 1e-6);
    for (int k = 2; k <= 4; ++k) {
      EXPECT_EQ(s.iflwav(i, j, k), 0);
      EXPECT_EQ(s.wflwav(i, j, k), 0.0f);
    }
  }
}

// What the wave-to-flow map leaves without waves: a flow grid of 4 x 4 cells of 10 m
// (x and y 0 to 40 m) and a wave grid of 6 x 4 cells of 10 m, extrapolation 10 m; or
// a wave grid of n x n cells of w m at (xorig, yorig), automatic extrapolation (2 w).
struct Coverage : SteeringModel {
  explicit Coverage(double xorig) : Coverage(6, 4, 10.0f, xorig, 0.0, 10.0f) {}
  Coverage(int ni, int nj, float w, double xorig, double yorig, float extrap = 0.0f) : SteeringModel(4, 4, 10.0) {
    test::place_wave_grid(m, test::widths(ni, w), test::widths(nj, w), {0, 0, 0, 0, xorig, yorig});
    m.steer.iextrapwv = extrap > 0.0f ? 1 : 0;
    m.steer.extrapwv = extrap;
    m.grid.source = "bay_grid.h5";
    m.wave.names.depfile = "waves.dep";
    m.flow.idry.assign(m.grid.ncellsD, 1);
    INTPCOEF_WAVFL(m);
    out.str("");  // what the check says follows
    m.io.diag.create();
  }
};

// From x = 15 m the wave grid leaves the west column (centres at x = 5 m, 15 m from the
// first nodes) without waves: one warning counts its wet cells.
TEST(WaveCoverage, WetCellsBeyondTheWaveGridAreCountedOnce) {
  Coverage g(15.0);
  g.m.flow.idry(1) = 0;  // cell (1, 1) is dry
  check_wave_coverage(g.m);
  const std::string warning =
      " WARNING: The wave grid of waves.dep covers only part of the flow grid: 3 of its 15 wet cells lie beyond the "
      "wave extrapolation distance (10 m) and get no waves\n";
  EXPECT_EQ(g.console(), warning);
  EXPECT_EQ(g.diag(), warning);
  // Over the whole flow grid: nothing to say.
  Coverage all(-5.0);
  check_wave_coverage(all.m);
  EXPECT_EQ(all.console(), "");
}

// A wave grid that no flow cell centre lies on or near stops the run naming both grids'
// extents and the wave grid's origin, azimuth and cells as read, and from where: a
// grid far outside the flow grid (placed by the ".sim" file's header, or left at the
// defaults by a header cut short), and a grid of 3 x 3 m inside flow cell (2, 2), whose
// nearest centre (15, 15) lies 2.1 m from its nodes, beyond the automatic distance of
// 2 m.
TEST(WaveCoverage, AWaveGridThatHoldsNoFlowCellCentreStops) {
  struct Case {
    const char* name;
    Coverage* g;
    std::string message;
  };
  Coverage far(1000.0), unplaced(1000.0), inside(3, 3, 1.0f, 11.0, 11.0);
  far.m.wave.names.simfile = unplaced.m.wave.names.simfile = "waves.sim";
  far.m.wave.names.placed = true;
  unplaced.m.wave.names.unread = "has a header (line 1) that does not hold the grid origin x, y and azimuth";
  const std::string stop =
      " ERROR: No flow cell would get waves: no active flow cell has its centre on the wave grid or within the wave "
      "extrapolation distance (";
  const std::string flow = "   The flow grid of bay_grid.h5 covers (world) x 0 to 40 m, y 0 to 40 m\n";
  const std::string far_box =
      "10 m) of it\n   The wave grid of waves.dep covers (world) x 1000 to 1060 m, y 0 to 40 m\n";
  const std::string far_cells = ", with 6 x 4 cells spanning 60 m along its x axis and 40 m along its y axis\n";
  const Case cases[] = {
      {"far outside", &far,
       stop + far_box + flow +
           "   The wave grid lies at origin x 1000 m, y 0 m, azimuth 0 degrees (read from line 1 of waves.sim)" +
           far_cells},
      {"far outside, header cut short", &unplaced,
       stop + far_box + flow +
           "   The wave grid lies at origin x 1000 m, y 0 m, azimuth 0 degrees (the defaults: the HOV-Wave Sim File "
           "waves.sim has a header (line 1) that does not hold the grid origin x, y and azimuth)" +
           far_cells},
      {"inside one flow cell", &inside,
       stop + "2 m) of it\n   The wave grid of waves.dep covers (world) x 11 to 14 m, y 11 to 14 m\n" + flow +
           "   The wave grid lies at origin x 11 m, y 11 m, azimuth 0 degrees, with 3 x 3 cells spanning 3 m along "
           "its x axis and 3 m along its y axis\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunStop s = test::expect_stop([&] { check_wave_coverage(c.g->m); });
    EXPECT_NE(s.status(), 0);
    EXPECT_EQ(s.file(), "waves.dep");
    EXPECT_EQ(c.g->console(), c.message);
    EXPECT_NE(c.g->diag().find(c.message), std::string::npos) << c.g->diag();
  }
}

}  // namespace
}  // namespace hov
