#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hydro/bed_shear.h"
#include "hydro/momentum_boundaries.h"
#include "hydro/momentum_coefficients.h"
#include "hydro/momentum_sources.h"
#include "hydro_fixtures.h"

namespace hov {
namespace {

using test::HydroModel;

TEST(MomentumCoefficients, SchemeFunctionsFollowTheirFormulas) {
  const float tiny = 1e-15f;
  struct Case {
    float D, F, hybrid, linear;
    double expon;  // D·P/(exp(P) − 1) + max(0, −F) in 64 bits, P clamped to 1e-6..30
  };
  const double e1 = 2.0 / (std::exp(1.0) - 1.0);
  const double e30 = 2.0 * 30.0 / (std::exp(30.0) - 1.0);
  const double e0 = 2.0 * 1e-6 / std::expm1(1e-6);
  const Case cases[] = {
      {2.0f, 0.0f, 2.0f, 2.0f, e0},             // no flux: D (P = 1e-6)
      {2.0f, 2.0f, 1.0f, 2.0f, e1},             // outflow, P = 1
      {2.0f, -2.0f, 3.0f, 4.0f, e1 + 2.0},      // inflow adds |F|
      {2.0f, 4.0f, 0.0f, 2.0f, 2.0 * 2.0 / (std::exp(2.0) - 1.0)},  // |F| = 2D: pure upwind
      {2.0f, -5.0f, 5.0f, 7.0f, 2.0 * 2.5 / (std::exp(2.5) - 1.0) + 5.0},
      {2.0f, 80.0f, 0.0f, 2.0f, e30},           // P = 40 taken as 30
      {2.0f, -80.0f, 80.0f, 82.0f, e30 + 80.0},
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(hybrid_coefficient(c.D, c.F, tiny), c.hybrid) << c.D << " " << c.F;
    EXPECT_FLOAT_EQ(linear_coefficient(c.D, c.F), c.linear) << c.D << " " << c.F;
    EXPECT_NEAR(exponential_coefficient(c.D, c.F, tiny), c.expon, 1e-6 * (1.0 + std::abs(c.expon)))
        << c.D << " " << c.F;
  }
  // A face without flux gets D to single precision, not a library-dependent multiple.
  EXPECT_NEAR(exponential_coefficient(3.0f, 0.0f, tiny), 3.0f, 3.0f * 1e-6f);
  // P = 1e-6 exactly.
  EXPECT_FLOAT_EQ(exponential_coefficient(1.0f, 1e-6f, tiny), static_cast<float>(1e-6 / std::expm1(1e-6)));
}

// The clamps of P take expm1's value from constants: the coefficient must have the
// same bits as with the library call, at the clamps, beyond them and next to them.
TEST(MomentumCoefficients, ExponentialCoefficientHasTheBitsOfTheLibraryCall) {
  const float tiny = 1e-15f;
  const auto by_call = [tiny](float D, float F) {
    float P = std::min(std::abs(F) / std::max(D, tiny), 30.0f);
    P = std::max(P, 1e-6f);
    volatile float arg = P;  // the library's expm1, not a folded constant
    return D * P / std::max(std::expm1(arg), tiny) + std::max(0.0f, -F);
  };
  const float D = 2.0f;
  const float faces[] = {0.0f,  -0.0f, 2e-6f, std::nextafter(2e-6f, 1.0f), 60.0f, -60.0f,
                         std::nextafter(60.0f, 0.0f), 61.0f, -1e6f, 1e-9f, 3.7f, -0.25f};
  for (const float F : faces) {
    const float got = exponential_coefficient(D, F, tiny), want = by_call(D, F);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "F = " << F << ": " << got << " against " << want;
  }
}

// Face data for the assembly tests: visk, hk from the cell pair, cdflux a face
// quantity from the face centre (one value on both sides of a face).
void face_fields(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  for (int c = 1; c <= g.ncells; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      const bool xf = FaceDirTable::along_x(g.idirface(c, k));
      double xd, yd;
      test::face_centre(m, c, k, xd, yd);
      const float xfc = static_cast<float>(xd), yfc = static_cast<float>(yd);
      const float v = 0.4f + 0.01f * xfc - 0.02f * yfc;
      f.visk(c, k) = f.visk(nb, g.idjface(c, k)) = 0.5f + 0.001f * (xfc + yfc);
      f.hk(c, k) = f.hk(nb, g.idjface(c, k)) = 2.0f;
      f.cdflux(c, k) = f.cdflux(nb, g.idjface(c, k)) = v * g.ds(c, k) * (xf ? 1.0f : -0.5f);
    }
  }
}

TEST(MomentumCoefficients, HybridAssemblyOfTheUEquation) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(4, 3, 10.0));
  face_fields(m);
  FlowState& f = m.flow;
  m.run.dtime = 20.0f;
  f.fcoriolis = 1e-4f;
  f.maxit = 10;
  m.solver.iter = 1;
  f.h.fill(3.0f);
  f.h1.fill(2.5f);
  f.cfrict.fill(0.003f);
  f.uelwc.fill(0.4f);
  f.u1.fill(0.2f);
  f.v.fill(0.3f);
  f.dpx.fill(-0.01f);
  f.forcex.fill(1e-4f);
  f.us.fill(0.05f);
  f.idry(6) = 0;
  COEFFHYBRID_SOURCE_U(m);
  const GridState& g = m.grid;
  for (int c = 1; c <= g.ncells; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) {
      const float D = f.visk(c, k) * f.hk(c, k) * g.dsdn(c, k);
      const float F = FaceDirTable::sign(g.idirface(c, k)) * f.cdflux(c, k);
      EXPECT_FLOAT_EQ(f.acoef(c, k), D * std::max(0.0f, 1.0f - 0.5f * std::abs(F) / D) + std::max(0.0f, -F));
    }
    const float A = c == 6 ? 0.0f : 100.0f;
    const float apf = 0.003f * 0.4f * A, apt = 2.5f * A / 20.0f;
    EXPECT_FLOAT_EQ(f.sp(c), -(apf + apt));
    EXPECT_NEAR(f.su(c), ((1e-4f * 0.3f + 0.01f) * 3.0f + 1e-4f) * A + 0.2f * apt + 0.05f * apf, 1e-5f);
  }
  EXPECT_EQ(f.sp(6), 0.0f);
  EXPECT_EQ(f.su(6), 0.0f);
}

TEST(MomentumCoefficients, CoriolisTermsHaveOppositeSigns) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(2, 2, 10.0));
  FlowState& f = m.flow;
  m.run.dtime = 10.0f;
  f.fcoriolis = 1e-4f;
  f.h.fill(2.0f);
  f.u.fill(0.5f);
  f.v.fill(0.5f);
  COEFFEXPON_SOURCE_U(m);
  EXPECT_GT(f.su(1), 0.0f);
  COEFFEXPON_SOURCE_V(m);
  EXPECT_LT(f.su(1), 0.0f);
  EXPECT_FLOAT_EQ(f.su(1), -1e-4f * 0.5f * 2.0f * 100.0f);
}

// Scheme NONE: with no friction the cell's own equation gives
// u = u1 + dtime·((fcoriolis·v − dpx)·h + forcex)/h1.
TEST(MomentumSources, SchemeNoneSolvesTheLocalBalance) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(2, 1, 5.0));
  FlowState& f = m.flow;
  m.run.dtime = 30.0f;
  f.fcoriolis = 1e-4f;
  f.h.fill(4.0f);
  f.h1.fill(3.0f);
  f.u1.fill(0.1f);
  f.v.fill(0.2f);
  f.dpx.fill(0.002f);
  f.forcex.fill(3e-4f);
  f.acoef.fill(1.0f);
  SOURCE_U(m);  // adds to whatever stands
  f.acoef.fill(0.0f);
  f.su.fill(0.0f);
  f.sp.fill(0.0f);
  SOURCE_U(m);
  const float want = 0.1f + 30.0f * ((1e-4f * 0.2f - 0.002f) * 4.0f + 3e-4f) / 3.0f;
  EXPECT_NEAR(f.su(1) / -f.sp(1), want, 1e-6f);
}

// A regular cell with φU = 0, φC = 1, φE = 3 and outflow 2 through its east face.
TEST(HlpaCorrection, StatedExampleAndItsLimits) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(3, 3, 10.0));
  FlowState& f = m.flow;
  const GridState& g = m.grid;
  const int c = 5, east = 6, west = 4;
  ASSERT_EQ(g.cell2cell(c, 2), east);
  f.cdflux(c, 2) = f.cdflux(east, 4) = 2.0f;
  Array1<float> phi(g.ncellsD, 0.0f);
  phi(west) = 0.0f, phi(c) = 1.0f, phi(east) = 3.0f;
  HLPA_CORRECTION(m, phi);
  EXPECT_FLOAT_EQ(f.su(c), -4.0f / 3.0f);
  EXPECT_EQ(f.sp(c), 0.0f);
  EXPECT_EQ(f.acoef(c, 2), 0.0f);   // D = 0, outflow
  EXPECT_EQ(f.acoef(east, 4), 2.0f);  // inflow
  // The same face seen from the downwind cell: C = 5, E = 6, U = 4.
  EXPECT_FLOAT_EQ(f.su(east), 0.0f + 2.0f * (3.0f - 1.0f) * (1.0f - 0.0f) / 3.0f);

  // A local maximum at C: upwind, no correction.
  phi(c) = 5.0f;
  HLPA_CORRECTION(m, phi);
  EXPECT_EQ(f.su(c), 0.0f);

  // Toward a dry cell or a tidal-gate cell: the HYBRID coefficient, no correction.
  phi(c) = 1.0f;
  f.visk.fill(1.0f);
  f.hk.fill(1.0f);
  for (int which = 0; which < 2; ++which) {
    f.idry.fill(1);
    f.icellmask.fill(1);
    (which == 0 ? f.idry : f.icellmask)(east) = 0;
    HLPA_CORRECTION(m, phi);
    const float D = g.dsdn(c, 2);
    EXPECT_FLOAT_EQ(f.acoef(c, 2), D * std::max(0.0f, 1.0f - 0.5f * 2.0f / (1e-15f + D)));
    EXPECT_EQ(f.su(c), 0.0f);
  }
}

TEST(HlpaCorrection, UniformFieldGivesTheLinearCoefficientsAndJointCellsTheHybrid) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::refined_patch(true));
  face_fields(m);
  FlowState& f = m.flow;
  const GridState& g = m.grid;
  Array1<float> phi(g.ncellsD, 2.0f);
  f.su.fill(9.0f);
  f.sp.fill(9.0f);
  HLPA_CORRECTION(m, phi);
  for (int n = 1; n <= g.nregcell; ++n) {
    const int c = g.idregcell(n);
    EXPECT_EQ(f.su(c), 0.0f);
    EXPECT_EQ(f.sp(c), 0.0f);
    for (int k = 1; k <= 4; ++k) {
      const float D = f.visk(c, k) * f.hk(c, k) * g.dsdn(c, k);
      const float F = FaceDirTable::sign(k) * f.cdflux(c, k);
      if (g.cell2cell(c, k) <= g.ncells) {
        EXPECT_FLOAT_EQ(f.acoef(c, k), linear_coefficient(D, F));
      }
    }
  }
  for (int n = 1; n <= g.njointcell; ++n) {
    const int c = g.idjointcell(n);
    EXPECT_EQ(f.su(c), 0.0f);
    EXPECT_EQ(f.sp(c), 0.0f);
    for (int k = 1; k <= g.ncface(c); ++k) {
      const float D = f.visk(c, k) * f.hk(c, k) * g.dsdn(c, k);
      const float F = FaceDirTable::sign(g.idirface(c, k)) * f.cdflux(c, k);
      EXPECT_FLOAT_EQ(f.acoef(c, k), hybrid_coefficient(D, F, 1e-15f));
    }
  }
}

// The joint-face correction alone (no cell sources): per record of the patch.
std::vector<float> joint_corrections(bool coarse_first, int nthreads, const std::vector<test::Rect>& rects,
                                     int iter = 6) {
  HydroModel t;
  Model& m = t.m;
  threads::set_count(nthreads);
  test::build_grid(m, test::refined_patch(coarse_first));
  face_fields(m);
  FlowState& f = m.flow;
  m.run.dtime = 10.0f;
  f.maxit = 10;
  m.solver.iter = iter;
  for (int c = 1; c <= m.grid.ncellsD; ++c) {
    f.duy(c) = 0.01f * m.grid.x(c) - 0.002f * m.grid.y(c);
    f.dux(c) = 0.3f + 0.001f * m.grid.y(c);
  }
  COEFFHYBRID_SOURCE_U(m);
  threads::set_count(1);
  std::vector<float> out;
  for (const auto& r : rects) out.push_back(f.su(test::cell_at(m, 0.5 * (r.x0 + r.x1), 0.5 * (r.y0 + r.y1))));
  return out;
}

TEST(MomentumCoefficients, JointFacePassIsConservativeWhateverTheOwner) {
  const auto rects = test::refined_patch(true);
  const std::vector<float> a = joint_corrections(true, 1, rects);
  const std::vector<float> b = joint_corrections(false, 1, rects);
  const std::vector<float> a4 = joint_corrections(true, 4, rects);
  double sum = 0.0, scale = 0.0;
  int changed = 0;
  for (std::size_t r = 0; r < rects.size(); ++r) {
    sum += a[r];
    scale += std::abs(a[r]);
    changed += a[r] != 0.0f;
    EXPECT_NEAR(a[r], b[r], 1e-5f * (1.0f + std::abs(a[r]))) << "record " << r + 1;
    EXPECT_EQ(a[r], a4[r]) << "record " << r + 1;
  }
  EXPECT_GT(changed, 8);
  EXPECT_NEAR(sum, 0.0, 1e-6 * scale);
  // Up to iteration maxit/2 nothing is applied.
  for (float v : joint_corrections(true, 1, rects, 5)) EXPECT_EQ(v, 0.0f);
}

TEST(MomentumCoefficients, LinearDeferredCorrectionMovesTheExtrapolatedFlux) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(3, 1, 10.0));
  FlowState& f = m.flow;
  const GridState& g = m.grid;
  m.run.dtime = 10.0f;
  f.maxit = 8;
  for (int c = 1; c <= 3; ++c) {
    f.cdflux(c, 2) = 2.0f;  // eastward through every east and west face
    f.cdflux(c, 4) = 2.0f;
  }
  f.dux(1) = 0.5f, f.dux(2) = 1.0f, f.dux(3) = 2.0f;
  m.solver.iter = 2;  // not after maxit/4: no correction
  COEFFLINEAR_SOURCE_U(m);
  EXPECT_EQ(f.su(2), 0.0f);
  m.solver.iter = 3;
  COEFFLINEAR_SOURCE_U(m);
  // Cell 2: out through east with its own slope over 5 m, in through west with cell 1's.
  EXPECT_FLOAT_EQ(f.su(2), -2.0f * 1.0f * 5.0f + 2.0f * 0.5f * 5.0f);
  EXPECT_FLOAT_EQ(f.su(3), -2.0f * 2.0f * 5.0f + 2.0f * 1.0f * 5.0f);
  // Inflow from the western ghost cell carries no correction.
  EXPECT_FLOAT_EQ(f.su(1), -2.0f * 0.5f * 5.0f);
  (void)g;
}

// The longshore balance of a cross-shore string is the balance of the cells' own V
// equations: along a string of equal cells under one longshore forcing, with waves
// (W09), the velocity it converges to makes the bed friction on the current less the
// Stokes velocity, cfrict·uelwc·(v − vs), equal to the forcing; without and with the
// wave mass flux (vs 0.08 m/s).
TEST(MomentumBoundaries, CrossShoreBalanceIsTheBalanceOfTheCellsOwnEquation) {
  for (const float stokes : {0.0f, 0.08f}) {
    SCOPED_TRACE("vs " + std::to_string(stokes));
    HydroModel t;
    Model& m = t.m;
    test::build_grid(m, test::cartesian_cells(4, 1, 10.0));
    const GridState& g = m.grid;
    const int nd = g.ncellsD;
    FlowState& f = m.flow;
    m.run.irunmode = RunMode::flow_with_wave_datasets;
    f.iwcstress = 1;
    f.h.fill(2.0f);
    f.vis.fill(0.3f);
    f.cfrict.fill(0.003f);
    f.forcey.fill(2e-3f);
    f.vs.fill(stokes);
    m.flow.waves.waveob.assign(nd, 0.8f);
    m.flow.waves.wavet.assign(nd, 8.0f);
    m.flow.waves.waveangle.assign(nd, 0.3f);
    // The string: the four cells' south faces, from the west.
    BoundaryState& b = m.bnd;
    b.ncsbnd = 1;
    b.icsbnd_ptr.assign(2, 0, 0);
    b.icsbnd_ptr(1) = 4;
    b.icsbnd_cell.assign(4, 0), b.icsbnd_face.assign(4, 0), b.icsbnd_dir.assign(4, 3);
    for (int c = 1; c <= 4; ++c) {
      b.icsbnd_cell(c) = c;
      for (int k = 1; k <= g.ncface(c); ++k)
        if (g.idirface(c, k) == 3) b.icsbnd_face(c) = k;
      ASSERT_GT(g.cell2cell(c, b.icsbnd_face(c)), g.ncells);
    }
    b.ucsbnd.assign(4, 0.0f), b.vcsbnd.assign(4, 0.0f);
    m.solver.iter = 1;
    for (int call = 0; call < 20; ++call) BOUND_V(m);
    for (int e = 1; e <= 4; ++e) {
      const float v = b.vcsbnd(e);
      const float cf = WCSTRESS_CELL(m, 2.0f, 0.003f, f.z0(e), 0.0f, v, 0.0f, stokes, 0.8f, 8.0f, 0.3f);
      EXPECT_NEAR(cf * (v - stokes), 2e-3f, 1e-7f) << "entry " << e << ", v " << v;
      EXPECT_EQ(b.ucsbnd(e), 0.0f);
    }
  }
}

}  // namespace
}  // namespace hov
