#include <gtest/gtest.h>

#include <cmath>

#include "equation_fixtures.h"
#include "hydro/solver_calls.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/threads.h"
#include "support/simple_grid.h"

namespace hov {
namespace {

struct ConvectionDiffusion {
  Model m;
  Array1<float> phi, ap;
  explicit ConvectionDiffusion(int nsolv, int n = 32) {
    test::make_cartesian_grid(m, n, n);
    test::assemble_convection_diffusion(m, phi);
    ap = test::plain_diagonal(m);
    m.flow.nsolv = static_cast<MatrixSolver>(nsolv);
    CSR_ALLOC(m);
    CSR_BUILD(m);
  }
};

// One call reduces the true residual as the stopping rules say: GMRES's 2-norm to
// 0.001 of the first cycle's, BiCGSTAB's 1-norm to 0.001 of the start residual's
// (small slack for 32-bit rounding of the recurrences).
TEST(KrylovSolvers, OneCallReducesTheTrueResidualOfANonSymmetricEquation) {
  threads::set_count(2);
  {
    ConvectionDiffusion p(4);
    const double r0 = test::true_residual(p.m, p.ap, p.phi, 2);
    p.m.solver.itlim(2) = 200;
    GMRES2D(p.m, p.phi, p.ap, 2);
    EXPECT_LE(test::true_residual(p.m, p.ap, p.phi, 2), 1.05e-3 * r0);
  }
  {
    ConvectionDiffusion p(3);
    const double r0 = test::true_residual(p.m, p.ap, p.phi, 1);
    p.m.solver.itlim(2) = 200;
    BICGSTAB2D(p.m, p.phi, p.ap, 2);
    EXPECT_LE(test::true_residual(p.m, p.ap, p.phi, 1), 1.05e-3 * r0);
  }
}

// Through the dispatcher, as the momentum equation is solved (relaxation 0.8),
// repeated calls agree with the float64 direct solution of the unrelaxed equation.
TEST(KrylovSolvers, AgreeWithADirectSolveOfTheMomentumLikeEquation) {
  threads::set_count(4);
  for (int nsolv : {3, 4}) {
    SCOPED_TRACE(nsolv);
    ConvectionDiffusion p(nsolv);
    const std::vector<double> want = test::direct_solve(p.m, p.ap, p.phi);
    p.m.solver.itlim = {20, 20, 20, 20, 20};
    for (int call = 0; call < 30; ++call) {
      test::assemble_convection_diffusion(p.m, p.phi);
      SOLVER(p.m, p.phi, 2);
    }
    EXPECT_LT(test::relative_error(p.phi, want), 1e-4);
  }
}

TEST(KrylovSolvers, NoIterationWhenTheLimitIsZero) {
  threads::set_count(1);
  for (int nsolv : {3, 4}) {
    ConvectionDiffusion p(nsolv);
    const Array1<float> start = p.phi;
    p.m.solver.itlim(2) = 0;
    p.m.flow.rnorm(2) = -1.0f;
    if (nsolv == 3) {
      BICGSTAB2D(p.m, p.phi, p.ap, 2);
      EXPECT_GT(p.m.flow.rnorm(2), 0.0f);  // the start norm is still written
    } else {
      GMRES2D(p.m, p.phi, p.ap, 2);
      EXPECT_EQ(p.m.flow.rnorm(2), -1.0f);  // GMRES writes no norm
    }
    for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), start(i));
  }
}

// The serial form computes the same to the last bit on every thread count: the
// residual sum and the dot products that decide the stopping are added in cell order.
TEST(KrylovSolvers, SerialGmresMatchesTheParallelOne) {
  for (int nt : {1, 2, 4, 8}) {
    SCOPED_TRACE(nt);
    threads::set_count(nt);
    ConvectionDiffusion a(4), b(4);
    a.m.solver.itlim(2) = 3;
    b.m.solver.itlim(2) = 3;
    GMRES2D(a.m, a.phi, a.ap, 2);
    GMRES2D_SERIAL(b.m, b.phi, b.ap, 2);
    for (int i = 1; i <= a.m.grid.ncells; ++i) ASSERT_EQ(a.phi(i), b.phi(i)) << "cell " << i;
  }
}

// A call on the matrix of the previous call keeps its values and factors and gives
// the same bits as a call that fills and factors the matrix again; only the source
// and the start values are new.
TEST(KrylovSolvers, SameMatrixCallMatchesAFullCall) {
  threads::set_count(2);
  for (int nsolv : {3, 4}) {
    SCOPED_TRACE(nsolv);
    ConvectionDiffusion a(nsolv), b(nsolv);
    for (ConvectionDiffusion* p : {&a, &b}) {
      p->m.solver.itlim(2) = 3;
      if (nsolv == 3) {
        BICGSTAB2D(p->m, p->phi, p->ap, 2);
      } else {
        GMRES2D(p->m, p->phi, p->ap, 2);
      }
      for (int i = 1; i <= p->m.grid.ncells; ++i) p->m.flow.su(i) = 1.5f * p->m.flow.su(i) + 0.01f;
    }
    if (nsolv == 3) {
      BICGSTAB2D(a.m, a.phi, a.ap, 2);
      bicgstab2d_same_matrix(b.m, b.phi, b.ap, 2);
      EXPECT_EQ(a.m.flow.rnorm(2), b.m.flow.rnorm(2));
    } else {
      GMRES2D(a.m, a.phi, a.ap, 2);
      gmres2d_same_matrix(b.m, b.phi, b.ap, 2);
    }
    for (int i = 1; i <= a.m.grid.ncells; ++i) ASSERT_EQ(a.phi(i), b.phi(i)) << "cell " << i;
  }
}

// A residual too large to square breaks BiCGSTAB down at once: it stops and keeps
// the last finite values, so the dispatcher sees a finite solution.
TEST(KrylovSolvers, BicgstabBreakdownKeepsTheLastFiniteIterate) {
  threads::set_count(2);
  ConvectionDiffusion p(3, 8);
  for (int i = 1; i <= p.m.grid.ncells; ++i) p.m.flow.su(i) = 1e25f;
  p.phi(3) = 0.75f;
  const Array1<float> start = p.phi;
  p.m.solver.itlim(2) = 10;
  BICGSTAB2D(p.m, p.phi, p.ap, 2);
  for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), start(i));
}

}  // namespace
}  // namespace hov
