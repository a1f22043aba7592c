// The bed-slope term: bed load moving downslope as a diffusion of the bed.
#include "sediment/bed_slope.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model.h"
#include "sediment_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// Uniform bed load qb (kg/m/s) in every active cell: h 1 m, uv 1 m/s, rsk 0, Ctk qb.
void uniform_bed_load(Model& m, float qb) {
  for (int i = 1; i <= m.grid.ncells; ++i) {
    m.flow.uv(i) = 1.0f;
    for (int k = 1; k <= m.sed.nsed; ++k) m.sed.Ctk(i, k) = qb;
  }
}

TEST(BedSlope, AGaussianBumpSpreadsAsDiffusionOfTheBed) {
  // A strip of 201 cells of 1 m; with Ctk = Ctkstar the single-size bed change is
  // dz = morfac dt Sb/((1 - p) rhos), so the bed diffuses with
  // D = slopecoef qb morfac/((1 - p) rhos) and its variance grows by 2 D t.
  test::TestModel t;
  Model& m = t.m;
  test::build_sediment_grid(m, test::cartesian_cells(201, 1, 1.0));
  const float qb = 10.0f, morfac = 2.0f, dt = 100.0f;
  uniform_bed_load(m, qb);
  const double D = m.sed.slopecoef * qb * morfac / ((1.0 - m.sed.porosity) * m.sed.rhosed);
  const double x0 = 100.5, s0 = 5.0;
  for (int i = 1; i <= m.grid.ncells; ++i)
    m.sed.zb1(i) = 0.1f * float(std::exp(-std::pow(m.grid.x(i) - x0, 2) / (2 * s0 * s0)));
  const auto variance = [&] {
    double w = 0, wx = 0, wxx = 0;
    for (int i = 1; i <= m.grid.ncells; ++i) {
      const double z = m.sed.zb1(i), x = m.grid.x(i);
      w += z;
      wx += z * x;
      wxx += z * x * x;
    }
    return wxx / w - (wx / w) * (wx / w);
  };
  const double v0 = variance();
  const int steps = 400;
  for (int n = 0; n < steps; ++n) {
    BEDLOAD_FACEFLUX(m);
    for (int i = 1; i <= m.grid.ncells; ++i)
      m.sed.zb1(i) += morfac * dt * m.sed.Sb(i, 1) / ((1.0f - m.sed.porosity) * m.sed.rhosed);
  }
  const double growth = variance() - v0, expected = 2.0 * D * steps * dt;
  EXPECT_GT(expected, 2.0 * v0);  // a real spreading
  EXPECT_NEAR(growth, expected, 0.05 * expected);
}

TEST(BedSlope, AClosedBasinKeepsItsBedMaterialOnATelescopingGrid) {
  test::TestModel t;
  Model& m = t.m;
  test::build_sediment_grid(m, test::refined_patch(true), 2);
  for (int i = 1; i <= m.grid.ncells; ++i) {
    const float x = m.grid.x(i), y = m.grid.y(i);
    m.flow.h(i) = 1.0f + 0.01f * x;
    m.flow.uv(i) = 0.5f + 0.002f * y;
    m.sed.zb1(i) = 0.3f * std::sin(0.07f * x) * std::cos(0.05f * y);
    for (int k = 1; k <= 2; ++k) {
      m.sed.Ctk(i, k) = 0.2f * k + 0.001f * x;
      m.sed.rsk(i, k) = 0.3f * k;
    }
  }
  BEDLOAD_FACEFLUX(m);
  for (int k = 1; k <= 2; ++k) {
    double sum = 0, mag = 0;
    for (int i = 1; i <= m.grid.ncells; ++i) {
      sum += m.sed.Sb(i, k) * m.grid.area(i);
      mag += std::fabs(m.sed.Sb(i, k) * m.grid.area(i));
    }
    EXPECT_GT(mag, 0.0);
    EXPECT_NEAR(sum, 0.0, 1e-6 * mag) << k;
    // qbk = h uv (1 - rsk) Ctk.
    EXPECT_FLOAT_EQ(m.sed.qbk(5, k), m.flow.h(5) * m.flow.uv(5) * (1.0f - m.sed.rsk(5, k)) * m.sed.Ctk(5, k));
  }
}

// A 3 x 3 grid of 1 m cells under uniform bed load 2 kg/m/s with the middle cell
// 5 raised by 0.4 m: Sb = slopecoef qb sum over its open faces of the level
// differences. `change` closes faces; the expected sources of cells 5 and 6.
struct Closure {
  const char* name;
  void (*change)(Model&);
  int open5;   // open faces of cell 5
  bool open6;  // the face between 5 and 6 open
};

TEST(BedSlope, DryGateGhostAndExposedHardBottomFacesCarryNothing) {
  const Closure cases[] = {
      {"all open", [](Model&) {}, 4, true},
      {"east neighbour dry", [](Model& m) { m.flow.idry(6) = 0; }, 3, false},
      {"east neighbour a gate cell", [](Model& m) { m.flow.icellmask(6) = 0; }, 3, false},
      {"all suspended", [](Model& m) { m.sed.rsk.fill(1.0f); }, 0, false},
      {"exposed hard bottom above lower neighbours",
       [](Model& m) {
         m.sed.nhard = 1;
         m.sed.idhard.assign(1, 5);
         m.sed.hardzb(5) = m.flow.zb(5);
       },
       0, false},
  };
  for (const Closure& c : cases) {
    test::TestModel t;
    Model& m = t.m;
    test::build_sediment_grid(m, test::cartesian_cells(3, 3, 1.0));
    uniform_bed_load(m, 2.0f);
    m.sed.zb1(5) = m.flow.zb(5) = 0.4f;
    c.change(m);
    BEDLOAD_FACEFLUX(m);
    const float unit = m.sed.slopecoef * 2.0f * 0.4f;  // one open face of cell 5
    EXPECT_FLOAT_EQ(m.sed.Sb(5, 1), -unit * c.open5) << c.name;
    EXPECT_FLOAT_EQ(m.sed.Sb(6, 1), c.open6 ? unit : 0.0f) << c.name;
    // Cell 1 (a corner: two wall faces, two faces to level cells) gets nothing.
    EXPECT_EQ(m.sed.Sb(1, 1), 0.0f) << c.name;
  }
}

TEST(BedSlope, AFlatBedGivesNoSource) {
  test::TestModel t;
  Model& m = t.m;
  test::build_sediment_grid(m, test::refined_patch(false));
  uniform_bed_load(m, 3.0f);
  m.sed.zb1.fill(-2.0f);
  m.sed.Sb.fill(7.0f);  // replaced, not added to
  BEDLOAD_FACEFLUX(m);
  for (int i = 1; i <= m.grid.ncells; ++i) EXPECT_EQ(m.sed.Sb(i, 1), 0.0f) << i;
}

}  // namespace
}  // namespace hov
