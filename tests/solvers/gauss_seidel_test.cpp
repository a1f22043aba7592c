#include "hydro/solver_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "equation_fixtures.h"
#include "model.h"
#include "platform/threads.h"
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
  p.m.solver.itlim(1) = 7;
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
  m.solver.itlim(2) = 1;
  GSITER2D(m, phi, ap, 2);
  EXPECT_EQ(phi(10), 3.0f);
}

TEST(GaussSeidel, EdgeCases) {
  threads::set_count(3);
  Poisson p(12);
  const Array1<float> start = p.phi;

  p.m.solver.itlim(1) = 0;  // no sweep
  GSITER2D(p.m, p.phi, p.ap, 1);
  GSITER2D_SOR(p.m, p.phi, p.ap, 1);
  for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), start(i));

  // wsor = 1: the over-relaxed sweep computes exactly the plain one.
  p.m.solver.itlim(1) = 5;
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
  p.m.solver.itlim(1) = 1;
  GSITER2D(p.m, p.phi, p.ap, 1);
  EXPECT_EQ(p.phi(c), 2.0f);
  p.m.solver.itlim(1) = 4;
  GSITER2D(p.m, p.phi, p.ap, 1);
  EXPECT_EQ(p.phi(c), 2.0f);
  for (int i = p.m.grid.ncells + 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), start(i));
}

// Renumbers the active cells: new number perm[old − 1] (ghosts keep theirs), moving
// the neighbour table, coefficients, sources, diagonal and values along.
void renumber(Model& m, Array1<float>& phi, Array1<float>& ap, const std::vector<int>& perm) {
  GridState& g = m.grid;
  FlowState& f = m.flow;
  const int n = g.ncells;
  const auto to = [&](int c) { return c <= n ? perm[static_cast<std::size_t>(c - 1)] : c; };
  const GridState g0 = g;
  const Array2<float> a0 = f.acoef;
  const Array1<float> su0 = f.su, ap0 = ap, phi0 = phi;
  for (int i = 1; i <= g.ncellsD; ++i) {
    const int ni = to(i);
    g.ncface(ni) = g0.ncface(i);
    for (int k = 1; k <= 6; ++k) {
      g.cell2cell(ni, k) = g0.cell2cell(i, k) == 0 ? 0 : to(g0.cell2cell(i, k));
      f.acoef(ni, k) = a0(i, k);
    }
    f.su(ni) = su0(i);
    phi(ni) = phi0(i);
    if (i <= n) ap(ni) = ap0(i);
  }
}

// Sweeps of each thread's block in ascending order, other blocks' cells read as
// they stood at the start of the sweep: what GSITER2D promises for nt threads.
// With sor, what GSITER2D_SOR promises: factor wsor, and 1 for a cell that reads
// a cell of another block.
void reference_block_sweeps(const Model& m, Array1<float>& phi, const Array1<float>& ap, int nsweep, int nt,
                            bool sor = false) {
  const int n = m.grid.ncells;
  for (int s = 0; s < nsweep; ++s) {
    const Array1<float> start = phi;
    for (int t = 0; t < nt; ++t) {
      std::ptrdiff_t b, e;
      threads::static_block(1, n + 1, t, nt, b, e);
      for (auto i = b; i < e; ++i) {
        float sum = 0.0f;
        bool other = false;
        for (int k = 1; k <= m.grid.ncface(i); ++k) {
          const int c = m.grid.cell2cell(i, k);
          const bool outside = c <= n && (c < b || c >= e);
          other = other || outside;
          sum += m.flow.acoef(i, k) * (outside ? start(c) : phi(c));
        }
        if (sor) {
          const float w = other ? 1.0f : m.flow.wsor;
          phi(i) = (1.0f - w) * phi(i) + w * (sum + m.flow.su(i)) / ap(i);
        } else {
          phi(i) = (sum + m.flow.su(i)) / ap(i);
        }
      }
    }
  }
}

// Whatever the numbering (here: a random one, local exchanges that keep the
// couplings short, and row by row), the face counts and the thread count, the
// sweeps give exactly the values of the definition. A block waits only for the
// blocks it reads or that read it, so a one-way coupling (a cell reading a far
// cell that does not read it back) must still hold the far block back; with a
// random numbering every block reads every other one.
TEST(GaussSeidel, ExactForAnyCellNumbering) {
  std::mt19937 gen(11);
  for (int variant = 0; variant < 3; ++variant) {
    for (int nt : {1, 3, 8}) {
      SCOPED_TRACE(testing::Message() << "variant " << variant << ", threads " << nt);
      threads::set_count(nt);
      Poisson p(25);  // with 3 threads the blocks begin inside grid rows
      // Five-face cells as on a telescoping grid: two far-apart cells coupled by a
      // fifth face, and one with a fifth face to a ghost cell.
      GridState& g = p.m.grid;
      const int c1 = 40, c2 = 300, c3 = 200;
      for (auto [c, nb] : {std::pair{c1, c2}, std::pair{c2, c1}, std::pair{c3, g.ncells + 1}}) {
        g.ncface(c) = 5;
        g.cell2cell(c, 5) = nb;
        p.m.flow.acoef(c, 5) = 0.5f;
        p.ap(c) += 0.5f;
      }
      // One way: cell 500 reads cell 20, which does not read it.
      g.ncface(500) = 5;
      g.cell2cell(500, 5) = 20;
      p.m.flow.acoef(500, 5) = 0.25f;
      p.ap(500) += 0.25f;
      std::vector<int> perm(static_cast<std::size_t>(p.m.grid.ncells));
      std::iota(perm.begin(), perm.end(), 1);
      if (variant == 0) {
        std::shuffle(perm.begin(), perm.end(), gen);
      } else if (variant == 1) {
        for (std::size_t i = 0; i + 7 < perm.size(); i += 3) std::swap(perm[i], perm[i + gen() % 7]);
      }
      renumber(p.m, p.phi, p.ap, perm);
      const Array1<float> start = p.phi;
      Array1<float> want = p.phi;
      p.m.solver.itlim(1) = 40;
      GSITER2D(p.m, p.phi, p.ap, 1);
      reference_block_sweeps(p.m, want, p.ap, 40, nt);
      for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), want(i)) << "cell " << i;
      // Over-relaxed the same, with factor 1 where a cell reads another block.
      p.phi = start;
      want = start;
      GSITER2D_SOR(p.m, p.phi, p.ap, 1);
      reference_block_sweeps(p.m, want, p.ap, 40, nt, true);
      for (int i = 1; i <= p.m.grid.ncellsD; ++i) ASSERT_EQ(p.phi(i), want(i)) << "SOR, cell " << i;
    }
  }
}

// Several threads: each block reads its neighbours' values from the start of the
// sweep, so two runs give the same bits, and the sweeps converge to the same answer.
// On 18 x 18 cells the four blocks of 81 cells start inside grid rows, so both the
// one-lane groups and the four-lane groups meet the block edges.
TEST(GaussSeidel, FourThreadsAreRepeatableAndConverge) {
  threads::set_count(4);
  Poisson a(18), b(18);
  a.m.solver.itlim(1) = 1500;
  b.m.solver.itlim(1) = 1500;
  GSITER2D(a.m, a.phi, a.ap, 1);
  GSITER2D(b.m, b.phi, b.ap, 1);
  for (int i = 1; i <= a.m.grid.ncellsD; ++i) ASSERT_EQ(a.phi(i), b.phi(i)) << "cell " << i;
  EXPECT_LT(test::relative_error(a.phi, test::direct_solve(a.m, a.ap, a.phi)), 1e-4);
}

// Over-relaxed with the default factor 1.8, in calls of 80 sweeps as the flow step
// makes them for the pressure correction, on 1, 2, 4 and 8 threads: the residual
// falls at every call (above round-off) by at least the given factor over the
// calls, the values reach the discrete solution, and two runs on one thread count
// give the same bits.
void expect_sor_converges(int n, int calls, double reduction) {
  constexpr double kRoundOff = 1e-4;  // residual norm of a float solution of order 1 on these grids
  for (const int nt : {1, 2, 4, 8}) {
    SCOPED_TRACE(testing::Message() << n << " x " << n << ", threads " << nt);
    threads::set_count(nt);
    Poisson a(n), b(n);
    ASSERT_EQ(a.m.flow.wsor, 1.8f);
    a.m.solver.itlim(1) = 80;
    b.m.solver.itlim(1) = 80;
    double first = 0.0, last = 0.0;
    for (int call = 1; call <= calls; ++call) {
      GSITER2D_SOR(a.m, a.phi, a.ap, 1);
      const double r = test::true_residual(a.m, a.ap, a.phi, 2);
      ASSERT_TRUE(std::isfinite(r)) << "call " << call;
      if (call > 1 && last > kRoundOff) {
        ASSERT_LT(r, last) << "call " << call;
      }
      if (call == 1) {
        first = r;
        GSITER2D_SOR(b.m, b.phi, b.ap, 1);
        for (int i = 1; i <= a.m.grid.ncellsD; ++i) ASSERT_EQ(a.phi(i), b.phi(i)) << "cell " << i;
      }
      last = r;
    }
    EXPECT_LT(last, std::max(reduction * first, kRoundOff));
    EXPECT_LT(test::relative_error(a.phi, test::direct_solve(a.m, a.ap, a.phi)), 1e-3);
  }
}

// Eight threads make blocks of four grid rows of a 32 x 32 grid, where
// over-relaxing against the start-of-sweep values of the neighbouring blocks diverged.
TEST(GaussSeidel, OverRelaxedSweepsConvergeOnEveryThreadCount32) { expect_sor_converges(32, 10, 1e-3); }

TEST(GaussSeidel, OverRelaxedSweepsConvergeOnEveryThreadCount64) { expect_sor_converges(64, 20, 1e-3); }

}  // namespace
}  // namespace hov
