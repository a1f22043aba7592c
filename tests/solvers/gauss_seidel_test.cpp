#include <gtest/gtest.h>

#include "equation_fixtures.h"
#include "model.h"
#include "platform/threads.h"
#include "solvers/gauss_seidel.h"
#include "support/simple_grid.h"

namespace hov {
namespace {

// In-order Gauss-Seidel written out from the definition:
//   φ(i) := (Σ_k acoef(i,k)·φ(cell2cell(i,k)) + su(i)) / ap(i),  i = 1..ncells.
void reference_sweeps(const Model& m, Array1<float>& phi, const Array1<float>& ap, int nsweep) {
  for (int s = 0; s < nsweep; ++s) {
    for (int i = 1; i <= m.grid.ncells; ++i) {
      float sum = 0.0f;
      for (int k = 1; k <= m.grid.ncface(i); ++k) sum += m.flow.acoef(i, k) * phi(m.grid.cell2cell(i, k));
      phi(i) = (sum + m.flow.su(i)) / ap(i);
    }
  }
}

struct Poisson {
  Model m;
  Array1<float> phi, ap;
  explicit Poisson(int n = 64) {
    test::make_cartesian_grid(m, n, n);
    test::assemble_poisson(m, phi);
    ap = test::plain_diagonal(m);
  }
};

TEST(GaussSeidel, OneThreadIsExactInOrderGaussSeidel) {
  threads::set_count(1);
  Poisson p(20);
  Array1<float> want = p.phi;
  p.m.solver.itlim[0] = 7;
  GSITER2D(p.m, p.phi, p.ap, 1);
  reference_sweeps(p.m, want, p.ap, 7);
  for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), want(i)) << "cell " << i;
}

// One sweep along a chain numbered in order carries the boundary value to the end.
TEST(GaussSeidel, OneSweepCarriesInformationAlongAChain) {
  threads::set_count(1);
  Model m;
  test::make_cartesian_grid(m, 10, 1);
  Array1<float> phi(m.grid.ncellsD, 0.0f);
  for (int i = 1; i <= 10; ++i) m.flow.acoef(i, 4) = 1.0f;  // west neighbour only
  phi(m.grid.cell2cell(1, 4)) = 3.0f;                       // the ghost west of cell 1
  Array1<float> ap(10, 1.0f);
  m.solver.itlim[1] = 1;
  GSITER2D(m, phi, ap, 2);
  EXPECT_EQ(phi(10), 3.0f);
}

TEST(GaussSeidel, EdgeCases) {
  threads::set_count(3);
  Poisson p(12);
  const Array1<float> start = p.phi;

  p.m.solver.itlim[0] = 0;  // no sweep
  GSITER2D(p.m, p.phi, p.ap, 1);
  GSITER2D_SOR(p.m, p.phi, p.ap, 1);
  for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), start(i));

  // wsor = 1: the over-relaxed sweep computes exactly the plain one.
  p.m.solver.itlim[0] = 5;
  p.m.flow.wsor = 1.0f;
  Array1<float> sor = start;
  GSITER2D(p.m, p.phi, p.ap, 1);
  GSITER2D_SOR(p.m, sor, p.ap, 1);
  for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), sor(i));

  // Ghost values never change; a cell without coefficients gets su/ap at once and keeps it.
  const int c = test::cartesian_cell(12, 6, 6);
  for (int k = 1; k <= 4; ++k) p.m.flow.acoef(c, k) = 0.0f;
  p.m.flow.su(c) = 3.0f;
  p.ap(c) = 1.5f;
  p.m.solver.itlim[0] = 1;
  GSITER2D(p.m, p.phi, p.ap, 1);
  EXPECT_EQ(p.phi(c), 2.0f);
  p.m.solver.itlim[0] = 4;
  GSITER2D(p.m, p.phi, p.ap, 1);
  EXPECT_EQ(p.phi(c), 2.0f);
  for (int i = p.m.grid.ncells + 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), start(i));
}

// Several threads: each block reads its neighbours' values from the start of the
// sweep, so two runs give the same bits, and the sweeps converge to the same answer.
TEST(GaussSeidel, FourThreadsAreRepeatableAndConverge) {
  threads::set_count(4);
  Poisson a, b;
  a.m.solver.itlim[0] = 9000;
  b.m.solver.itlim[0] = 9000;
  GSITER2D(a.m, a.phi, a.ap, 1);
  GSITER2D(b.m, b.phi, b.ap, 1);
  for (int i = 1; i <= a.m.grid.ncellsD; ++i) ASSERT_EQ(a.phi(i), b.phi(i)) << "cell " << i;
  EXPECT_LT(test::relative_error(a.phi, test::direct_solve(a.m, a.ap, a.phi)), 1e-4);
}

}  // namespace
}  // namespace hov
