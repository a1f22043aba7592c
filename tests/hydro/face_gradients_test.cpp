#include "hydro/face_gradients.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "hydro_fixtures.h"
#include "platform/threads.h"

namespace hov {
namespace {

using test::HydroModel;

// A linear field a·x + b·y + c.
constexpr double kA = 0.3, kB = -0.7, kC = 5.0;
double linear(double x, double y) { return kA * x + kB * y + kC; }

// Face values of a linear field are its values at the face centres: the centre of
// the shorter of the two cell sides, on the line between the two cells.
void expect_linear_faces(const Model& m, const Array2<float>& phik, float tol) {
  const GridState& g = m.grid;
  for (int c = 1; c <= g.ncells; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) {
      double xfc, yfc;
      test::face_centre(m, c, k, xfc, yfc);
      EXPECT_NEAR(phik(c, k), linear(xfc, yfc), tol) << "cell " << c << " slot " << k;
    }
  }
}

void expect_linear_gradients(const Model& m, const Array1<float>& gx, const Array1<float>& gy, float tol) {
  for (int c = 1; c <= m.grid.ncells; ++c) {
    EXPECT_NEAR(gx(c), kA, tol) << "cell " << c;
    EXPECT_NEAR(gy(c), kB, tol) << "cell " << c;
  }
}

TEST(FaceGradients, LinearFieldIsExactOnACartesianGridInOneCall) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(5, 4, 10.0));
  Array1<float> phi, gx(m.grid.ncellsD, 9.0f), gy(m.grid.ncellsD, -9.0f);
  Array2<float> phik(m.grid.ncellsD, 6, 0.0f);
  test::fill_field(m, phi, linear);
  INTERP2FACEGRAD(m, phi, gx, gy, phik);
  expect_linear_faces(m, phik, 2e-5f);
  expect_linear_gradients(m, gx, gy, 1e-6f);
  // CELL_GRADIENT from the cell values alone, boundary cells included.
  for (int c = 1; c <= m.grid.ncells; ++c) {
    float dx = 0, dy = 0;
    CELL_GRADIENT(m, c, phi, dx, dy);
    EXPECT_NEAR(dx, kA, 1e-6f);
    EXPECT_NEAR(dy, kB, 1e-6f);
  }
}

// At a 2:1 step the face value carries the larger cell's tangential derivative from
// the previous call: the first call starts from wrong gradients, the repeated calls
// reproduce the linear field on every face and in every cell, the joint cells (five
// faces on the coarse side of the step) included. The coarse cells, numbered first,
// own the faces of the step.
TEST(FaceGradients, LinearFieldIsExactOnATelescopingPatchAfterRepeatedCalls) {
  {
    const bool coarse_first = true;
    HydroModel t;
    Model& m = t.m;
    test::build_grid(m, test::refined_patch(coarse_first));
    ASSERT_EQ(m.grid.ncells, 48);
    ASSERT_GT(m.grid.njointcell, 0);
    int five = 0;
    for (int c = 1; c <= m.grid.ncells; ++c) five += m.grid.ncface(c) == 5;
    ASSERT_EQ(five, 8);
    Array1<float> phi, gx(m.grid.ncellsD, 0.0f), gy(m.grid.ncellsD, 0.0f);
    Array2<float> phik(m.grid.ncellsD, 6, 0.0f);
    test::fill_field(m, phi, linear);
    for (int call = 1; call <= 3; ++call) INTERP2FACEGRAD(m, phi, gx, gy, phik);
    expect_linear_faces(m, phik, 5e-5f);
    expect_linear_gradients(m, gx, gy, 2e-5f);
  }
}

TEST(FaceGradients, FirstCallAtAStepUsesThePreviousGradients) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::refined_patch(true));
  Array1<float> phi, gx(m.grid.ncellsD, 0.0f), gy(m.grid.ncellsD, 0.0f);
  Array2<float> phik(m.grid.ncellsD, 6, 0.0f);
  test::fill_field(m, phi, linear);
  INTERP2FACEGRAD(m, phi, gx, gy, phik);
  // Coarse cell (50, 30) below the step: its north faces lie at x = 45 and 55.
  const int c = test::cell_at(m, 50, 30);
  ASSERT_EQ(m.grid.ncface(c), 5);
  const int k = 1;  // the north-west half face
  // Without a tangential derivative the face value is the value on the line of centres.
  const int nb = m.grid.cell2cell(c, k);
  const float L = 20.0f / 30.0f;
  EXPECT_NEAR(phik(c, k), L * phi(nb) + (1 - L) * phi(c), 1e-5f);
  // INTERP2FACE computes the derivative on the spot and is exact at once.
  Array2<float> direct(m.grid.ncellsD, 6, 0.0f);
  INTERP2FACE(m, phi, direct);
  EXPECT_NEAR(direct(c, k), linear(45, 40), 5e-5f);
}

TEST(FaceGradients, Interp2faceMatchesInterp2facegradWithCurrentGradients) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::refined_patch(true));
  Array1<float> phi, gx(m.grid.ncellsD, 0.0f), gy(m.grid.ncellsD, 0.0f);
  test::fill_field(m, phi, [](double x, double y) { return std::sin(x / 17.0) * std::cos(y / 23.0); });
  for (int c = 1; c <= m.grid.ncells; ++c) {
    gx(c) = CELL_GRADX(m, c, phi);
    gy(c) = CELL_GRADY(m, c, phi);
  }
  Array2<float> a(m.grid.ncellsD, 6, 0.0f), b(m.grid.ncellsD, 6, 0.0f);
  INTERP2FACE(m, phi, a);
  INTERP2FACEGRAD(m, phi, gx, gy, b);
  for (int c = 1; c <= m.grid.ncells; ++c)
    for (int k = 1; k <= m.grid.ncface(c); ++k) EXPECT_EQ(a(c, k), b(c, k)) << c << " " << k;
}

TEST(FaceGradients, BothSidesOfAFaceHoldOneValue) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::refined_patch(false));
  Array1<float> phi, gx(m.grid.ncellsD, 0.0f), gy(m.grid.ncellsD, 0.0f);
  Array2<float> phik(m.grid.ncellsD, 6, 0.0f);
  test::fill_field(m, phi, [](double x, double y) { return x * x - y; });
  INTERP2FACEGRAD(m, phi, gx, gy, phik);
  const GridState& g = m.grid;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) EXPECT_EQ(phik(c, k), phik(g.cell2cell(c, k), g.idjface(c, k)));
}

// The wet state of the far cell decides; the owner is the lower-numbered cell.
TEST(FaceGradients, DryNeighboursAndFluxBoundaryGhosts) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(3, 1, 10.0));  // cells 1, 2, 3 west to east
  Array1<float> phi(m.grid.ncellsD, 0.0f), gx(m.grid.ncellsD, 0.0f), gy(m.grid.ncellsD, 0.0f);
  Array2<float> phik(m.grid.ncellsD, 6, 0.0f);
  phi(1) = 1.0f;
  phi(2) = 3.0f;
  phi(3) = 7.0f;
  auto& idry = m.flow.idry;

  // Face 1|2 owned by 1: far cell 2 dry -> owner's value.
  idry(2) = 0;
  INTERP2FACEGRAD(m, phi, gx, gy, phik);
  EXPECT_EQ(phik(1, 2), 1.0f);
  // Face 2|3 owned by the dry cell 2, far cell wet -> interpolated.
  EXPECT_EQ(phik(2, 2), 5.0f);
  // Both dry -> the owner's value.
  idry(3) = 0;
  INTERP2FACEGRAD(m, phi, gx, gy, phik);
  EXPECT_EQ(phik(2, 2), 3.0f);

  // A wet ghost behind a flux boundary east of cell 3: extrapolated through cell 3
  // from its west face, whatever the ghost holds.
  idry.fill(1);
  const int ghost = m.grid.cell2cell(3, 2);
  ASSERT_GT(ghost, m.grid.ncells);
  m.flow.iqghost(ghost) = 1;
  for (float gv : {0.0f, 100.0f}) {
    phi(ghost) = gv;
    INTERP2FACEGRAD(m, phi, gx, gy, phik);
    EXPECT_EQ(phik(3, 2), 1.5f * 7.0f - 0.5f * 3.0f);
  }
}

TEST(FaceGradients, FaceGradientAgreesFromBothSidesAndCarriesTheStepCorrection) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::refined_patch(true));
  const GridState& g = m.grid;
  Array1<float> phi, gx(g.ncellsD, 0.0f), gy(g.ncellsD, 0.0f);
  Array2<float> phik(g.ncellsD, 6, 0.0f);
  test::fill_field(m, phi, linear);
  for (int call = 1; call <= 3; ++call) INTERP2FACEGRAD(m, phi, gx, gy, phik);
  for (int c = 1; c <= g.ncells; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      const int d = g.idirface(c, k);
      const float want = (d == 2 || d == 4) ? kA : kB;
      // Normal derivative along the positive axis: exact for a linear field between
      // cells of one size and, with the tangential correction, from the larger side of
      // a step (a four-face cell takes the plain difference across the step).
      const bool equal = g.dx(c) == g.dx(nb);
      if (equal || g.ncface(c) > 4) {
        EXPECT_NEAR(FACE_GRADIENT(m, c, k, phi, gx, gy), want, 2e-5f) << c << " " << k;
      }
      if (nb <= g.ncells && g.ncface(c) == 4 && g.ncface(nb) == 4) {
        EXPECT_EQ(FACE_GRADIENT(m, c, k, phi, gx, gy), FACE_GRADIENT(m, nb, g.idjface(c, k), phi, gx, gy));
      }
    }
  }
}

TEST(FaceGradients, VanLeerLimiter) {
  EXPECT_EQ(LIMITER_VANLEER(1.0f, 3.0f), 1.0f);
  EXPECT_EQ(LIMITER_VANLEER(1.0f, -1.0f), 0.0f);
  EXPECT_NEAR(LIMITER_VANLEER(0.2f, 0.6f), 0.3f, 1e-6f);
}

// Four fields at once give the bits of four calls in turn: on a telescoping patch
// (tangential terms from each field's previous gradients), with a dry cell and a
// flux-boundary ghost, on 1 and 3 threads.
TEST(FaceGradients, FourFieldsAtOnceEqualFourCallsInTurn) {
  for (const int nt : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "threads " << nt);
    threads::set_count(nt);
    HydroModel t;
    Model& m = t.m;
    test::build_grid(m, test::refined_patch(true));
    const int nd = m.grid.ncellsD;
    m.flow.idry(7) = 0;
    const int ghost = m.grid.ncells + 1;
    m.flow.iqghost(ghost) = 1;
    struct Field {
      Array1<float> phi, gx, gy;
      Array2<float> phik;
    };
    Field one[4], four[4];
    for (int q = 0; q < 4; ++q) {
      test::fill_field(m, one[q].phi,
                       [q](double x, double y) { return std::sin(0.01 * (q + 1) * x) + 0.002 * q * y * y; });
      one[q].gx.assign(nd, 0.0f);
      one[q].gy.assign(nd, 0.0f);
      for (int c = 1; c <= nd; ++c) {
        one[q].gx(c) = 0.01f * static_cast<float>(q + 1);
        one[q].gy(c) = -0.02f * static_cast<float>(c % 5);
      }
      one[q].phik.assign(nd, 6, 0.0f);
      four[q] = one[q];
    }
    for (int q = 0; q < 4; ++q) INTERP2FACEGRAD(m, one[q].phi, one[q].gx, one[q].gy, one[q].phik);
    std::array<FaceGradField, 4> fields;
    for (int q = 0; q < 4; ++q) fields[q] = {&four[q].phi, &four[q].gx, &four[q].gy, &four[q].phik};
    INTERP2FACEGRAD_FOUR(m, fields);
    for (int q = 0; q < 4; ++q) {
      ASSERT_EQ(one[q].phik.size(), four[q].phik.size());
      EXPECT_EQ(std::memcmp(one[q].phik.data(), four[q].phik.data(), sizeof(float) * one[q].phik.size()), 0)
          << "field " << q;
      EXPECT_EQ(one[q].gx.storage(), four[q].gx.storage()) << "field " << q;
      EXPECT_EQ(one[q].gy.storage(), four[q].gy.storage()) << "field " << q;
    }
  }
  threads::set_count(1);
}

TEST(FaceGradients, SameResultWithOneAndFourThreads) {
  Array2<float> out[2];
  Array1<float> gxs[2];
  for (int run = 0; run < 2; ++run) {
    threads::set_count(run == 0 ? 1 : 4);
    HydroModel t;
    Model& m = t.m;
    test::build_grid(m, test::refined_patch(false));
    Array1<float> phi, gx(m.grid.ncellsD, 0.0f), gy(m.grid.ncellsD, 0.0f);
    out[run].assign(m.grid.ncellsD, 6, 0.0f);
    test::fill_field(m, phi, [](double x, double y) { return std::exp(x / 50.0) - y * y / 900.0; });
    for (int call = 1; call <= 2; ++call) INTERP2FACEGRAD(m, phi, gx, gy, out[run]);
    gxs[run] = gx;
  }
  threads::set_count(1);
  ASSERT_EQ(out[0].size(), out[1].size());
  EXPECT_EQ(std::memcmp(out[0].data(), out[1].data(), sizeof(float) * out[0].size()), 0);
  EXPECT_EQ(gxs[0].storage(), gxs[1].storage());
}

// The face rule for the owner c of slot k, taken as the header states it, with the
// tangential derivative T from the gradients gx, gy as they stand.
float rule_face_value(const Model& m, int c, int k, const Array1<float>& phi, const Array1<float>& gx,
                      const Array1<float>& gy) {
  const GridState& g = m.grid;
  const int nb = g.cell2cell(c, k), d = g.idirface(c, k);
  if (m.flow.idry(nb) != 1) return phi(c);
  if (m.flow.iqghost(nb) == 1) {
    float sum = 0.0f;
    int count = 0;
    for (int j = 1; j <= g.ncface(c); ++j) {
      if (g.idirface(c, j) != FaceDirTable::iopposite(d)) continue;
      const float w = g.fintp(c, j);
      sum += (1.0f + w) * phi(c) - w * phi(g.cell2cell(c, j));
      ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : phi(c);
  }
  bool ghost = false;
  for (int j = 1; j <= g.ncface(c); ++j) ghost = ghost || g.cell2cell(c, j) > g.ncells;
  if (g.ncface(c) == 4 || ghost) return g.fintp(c, k) * phi(nb) + (1.0f - g.fintp(c, k)) * phi(c);
  const bool xf = d == 2 || d == 4;
  const Array1<float>& size = xf ? g.dx : g.dy;  // across the face
  const Array1<float>& along = xf ? g.dy : g.dx;
  const Array1<float>& tang = xf ? gy : gx;
  const float L = size(c) / (size(c) + size(nb)), r = along(c) / along(nb);
  float value = L * phi(nb) + (1.0f - L) * phi(c);
  if (r > 1.2f) {
    value += (1.0f - L) * g.fofs1(c, k) * tang(c);
  } else if (r < 0.8f) {
    value -= L * g.fofs1(c, k) * tang(nb);
  }
  return value;
}

// The face values and Green-Gauss gradients of the vectorised passes equal the face
// rule taken face by face, bit for bit. Fields from a fixed pseudo-random sequence,
// a fifth of the cells dry (ghosts too), wet flux-boundary cells (ghosts and one
// active cell: iqghost) and stale values in every slot: rows of 600 cells give runs
// that cross the passes' chunks and end inside them, rows of 3 cells runs of one to
// three cells whose cells own two faces of an axis, the refined patch cells of five
// and six faces with tangential terms; one and four fields, 1 and 3 threads.
TEST(FaceGradients, VectorPassesEqualTheFaceRuleBitForBit) {
  struct Case {
    const char* name;
    int nx, ny;  // Cartesian grid, or 0: the refined patch
  };
  for (const Case cs : {Case{"600 x 4 cells", 600, 4}, Case{"3 x 100 cells", 3, 100}, Case{"refined patch", 0, 0}}) {
    for (const int nt : {1, 3}) {
      SCOPED_TRACE(std::string(cs.name) + ", " + std::to_string(nt) + " threads");
      threads::set_count(nt);
      HydroModel t;
      Model& m = t.m;
      test::build_grid(m, cs.nx > 0 ? test::cartesian_cells(cs.nx, cs.ny, 10.0) : test::refined_patch(true));
      const GridState& g = m.grid;
      const int nd = g.ncellsD;
      std::uint32_t seed = 2024u;
      auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
      };
      for (int c = 1; c <= nd; ++c) {
        m.flow.idry(c) = next(0.0f, 1.0f) < 0.2f ? 0 : 1;
        m.flow.iqghost(c) = c > g.ncells && next(0.0f, 1.0f) < 0.3f ? 1 : 0;
      }
      m.flow.iqghost(g.ncells / 2) = 1;  // a gate cell
      m.flow.idry(g.ncells / 2) = 1;
      struct Field {
        Array1<float> phi, gx, gy;
        Array2<float> phik;
      };
      std::array<Field, 4> four, one, before;
      for (Field& fd : four) {
        for (Array1<float>* a : {&fd.phi, &fd.gx, &fd.gy}) {
          a->assign(nd, 0.0f);
          for (int c = 1; c <= nd; ++c) (*a)(c) = next(-2.0f, 2.0f);
        }
        fd.phik.assign(nd, kMaxFaces, 0.0f);
        for (int k = 1; k <= kMaxFaces; ++k)
          for (int c = 1; c <= nd; ++c) fd.phik(c, k) = next(-9.0f, 9.0f);
      }
      one = before = four;
      std::array<FaceGradField, 4> fields;
      for (int q = 0; q < 4; ++q) fields[q] = {&four[q].phi, &four[q].gx, &four[q].gy, &four[q].phik};
      INTERP2FACEGRAD_FOUR(m, fields);
      INTERP2FACEGRAD(m, one[0].phi, one[0].gx, one[0].gy, one[0].phik);

      for (int q = 0; q < 4; ++q) {
        // The rule: face values from the gradients before the call, stored on both
        // sides; then the gradients from the slots in order.
        Field ref = before[q];
        for (int c = 1; c <= g.ncells; ++c)
          for (int j = 1; j <= g.njface(c); ++j) {
            const int k = g.ijface(c, j);
            const float v = rule_face_value(m, c, k, ref.phi, before[q].gx, before[q].gy);
            ref.phik(c, k) = v;
            ref.phik(g.cell2cell(c, k), g.idjface(c, k)) = v;
          }
        for (int c = 1; c <= g.ncells; ++c) {
          float sx = 0.0f, sy = 0.0f;
          for (int k = 1; k <= g.ncface(c); ++k) {
            const int d = g.idirface(c, k);
            const float term = FaceDirTable::sign(d) * g.ds(c, k) * ref.phik(c, k);
            if (d == 2 || d == 4) {
              sx += term;
            } else {
              sy += term;
            }
          }
          ref.gx(c) = sx / g.area(c);
          ref.gy(c) = sy / g.area(c);
        }
        for (const Field* got :
             q == 0 ? std::vector<const Field*>{&four[0], &one[0]} : std::vector<const Field*>{&four[q]}) {
          ASSERT_EQ(got->phik.size(), ref.phik.size());
          EXPECT_EQ(std::memcmp(got->phik.data(), ref.phik.data(), sizeof(float) * ref.phik.size()), 0)
              << "field " << q;
          EXPECT_EQ(std::memcmp(got->gx.data(), ref.gx.data(), sizeof(float) * ref.gx.size()), 0) << "field " << q;
          EXPECT_EQ(std::memcmp(got->gy.data(), ref.gy.data(), sizeof(float) * ref.gy.size()), 0) << "field " << q;
        }
      }
    }
  }
  threads::set_count(1);
}

}  // namespace
}  // namespace hov
