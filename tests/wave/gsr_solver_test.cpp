// GSR against a dense elimination of the same system, its thread behaviour and its
// failure types.
#include "wave/gsr_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "store_system.h"

namespace hov {
namespace {

// A column-like system: nrow rows of nd direction bins; each equation couples to
// its neighbouring bins (e -+ 1) and rows (e -+ nd), like the column equations.
// Diagonally dominant M-matrix with a positive solution.
struct Column {
  int nd, nrow, n;
  EquationStore s;
  Column(int nd_, int nrow_, float dominance) : nd(nd_), nrow(nrow_), n(nd_ * nrow_) {
    s.size(n + 2 * nd, 8);
    s.xsol.fill(1000.0f);  // values beyond n left from an earlier call count nothing
    unsigned seed = 12345u;
    auto rnd = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<float>((seed >> 8) & 0xffff) / 65536.0f;
    };
    for (int e = 1; e <= n; ++e) {
      const int nb[4] = {e - 1, e + 1, e - nd, e + nd};  // e + nd may lie above n
      float off = 0.0f;
      for (int k = 0; k < 4; ++k) {
        const float c = -(0.2f + 0.8f * rnd());
        s.amat(k + 2, e) = c;
        s.jamat(k + 2, e) = nb[k];
        off += std::fabs(c);
      }
      s.amat(1, e) = off * dominance;
      s.jamat(1, e) = e;
      s.brhs(e) = 0.5f + rnd();
    }
  }
  // Dense elimination in double of the couplings that lie inside 1..n.
  std::vector<double> dense() const { return test::dense_store_solution(s, n); }
};

TEST(Gsr, MatchesDenseEliminationOnOneAndFourThreads) {
  for (int nt : {1, 4}) {
    Column col(7, 30, 1.05f);
    const std::vector<double> x = col.dense();
    const GsrOutcome r = gsr_solve(col.s, col.n, 0.5f, nt);
    SCOPED_TRACE(testing::Message() << nt << " threads");
    ASSERT_EQ(r.status, 0);
    EXPECT_GT(r.sweeps, 1);
    EXPECT_LE(r.diff, 1e-6f);
    for (int e = 1; e <= col.n; ++e) EXPECT_NEAR(col.s.xsol(e) / x[static_cast<std::size_t>(e - 1)], 1.0, 1e-5) << e;
  }
}

TEST(Gsr, OneThreadIsTheInOrderSweep) {
  Column col(5, 12, 1.2f);
  Column ref(5, 12, 1.2f);
  const GsrOutcome r = gsr_solve(col.s, col.n, 0.6f, 1);
  ASSERT_EQ(r.status, 0);
  // The same number of plain Gauss-Seidel sweeps in equation order.
  auto& s = ref.s;
  for (int e = 1; e <= ref.n; ++e) s.xsol(e) = s.brhs(e) / s.amat(1, e);
  for (int sweep = 0; sweep < r.sweeps; ++sweep)
    for (int e = 1; e <= ref.n; ++e) {
      float sum = 0.0f;
      for (int k = 2; k <= 5; ++k) {
        const int mm = s.jamat(k, e);
        if (mm >= 1 && mm <= ref.n) sum += s.amat(k, e) * s.xsol(mm);
      }
      s.xsol(e) = (s.brhs(e) - sum) / s.amat(1, e);
    }
  for (int e = 1; e <= col.n; ++e) EXPECT_EQ(col.s.xsol(e), s.xsol(e)) << e;
}

TEST(Gsr, FourThreadsRepeatBitwise) {
  Column a(9, 40, 1.02f), b(9, 40, 1.02f);
  const GsrOutcome ra = gsr_solve(a.s, a.n, 0.5f, 4);
  const GsrOutcome rb = gsr_solve(b.s, b.n, 0.5f, 4);
  ASSERT_EQ(ra.status, 0);
  EXPECT_EQ(ra.sweeps, rb.sweeps);
  for (int e = 1; e <= a.n; ++e) EXPECT_EQ(a.s.xsol(e), b.s.xsol(e)) << e;
}

TEST(Gsr, FailureTypes) {
  // Type 1: an equation's diagonal index differs from its number.
  Column one(4, 5, 1.5f);
  one.s.jamat(1, 7) = 8;
  EXPECT_EQ(gsr_solve(one.s, one.n, 1.0f, 2).status, 1);
  // Type 2: a slow system on a coarse grid (1e-3, at most 1000 sweeps).
  Column slow(4, 200, 1.0f);
  const GsrOutcome r = gsr_solve(slow.s, slow.n, 0.51f, 1);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.sweeps, 1000);
  EXPECT_GT(r.diff, 1e-3f);
}

TEST(Gsr, ZeroRightHandSideSmallDiagonalAndLargeValues) {
  EquationStore s;
  s.size(3, 2);
  for (int e = 1; e <= 3; ++e) {
    s.amat(1, e) = 2.0f;
    s.jamat(1, e) = e;
  }
  // Zero right-hand side: zeros without a sweep.
  const GsrOutcome z = gsr_solve(s, 3, 1.0f, 2);
  EXPECT_EQ(z.status, 0);
  EXPECT_EQ(z.sweeps, 0);
  for (int e = 1; e <= 3; ++e) EXPECT_EQ(s.xsol(e), 0.0f);
  // A value of 6000 is stored as 0, -3 stays -3; a diagonal below 1e-4 leaves 0.
  s.brhs(1) = 12000.0f;
  s.brhs(2) = -6.0f;
  s.amat(1, 3) = 5e-5f;
  s.brhs(3) = 1.0f;
  const GsrOutcome r = gsr_solve(s, 3, 1.0f, 2);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.xsol(1), 0.0f);
  EXPECT_EQ(s.xsol(2), -3.0f);
  EXPECT_EQ(s.xsol(3), 0.0f);
}

}  // namespace
}  // namespace hov
