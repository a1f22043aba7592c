#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "equation_fixtures.h"
#include "hydro/solver_calls.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/threads.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// Two cells side by side (2 x 1 grid). Ghosts: 3 north, 4 south, 5 west of cell 1.
//   cell 1: acoef (N, E, S, W) = (1, 2, 0.5, 0.5), sp = −1, su = 1, φ = 2, wet
//   cell 2: acoef all 0, sp = −1, su = 0.5, φ = 2, dry
//   ghosts: φ(3) = 1, φ(4) = 0, φ(5) = 4
// Σ acoef·φ(nb) of cell 1 = 1·1 + 2·2 + 0.5·0 + 0.5·4 = 7; S = 4, S − sp = 5.
void two_cells(Model& m, Array1<float>& phi) {
  test::make_cartesian_grid(m, 2, 1);
  auto& f = m.flow;
  f.acoef(1, 1) = 1.0f;
  f.acoef(1, 2) = 2.0f;
  f.acoef(1, 3) = 0.5f;
  f.acoef(1, 4) = 0.5f;
  f.sp(1) = -1.0f;
  f.sp(2) = -1.0f;
  f.su(1) = 1.0f;
  f.su(2) = 0.5f;
  f.idry(2) = 0;
  f.nsolv = MatrixSolver::none;  // no solve: the dispatcher's own arithmetic alone
  phi.assign(m.grid.ncellsD, 0.0f);
  phi(1) = 2.0f;
  phi(2) = 2.0f;
  phi(3) = 1.0f;
  phi(4) = 0.0f;
  phi(5) = 4.0f;
}

struct HandCase {
  int ieq;
  float ap1, su1, ap2, su2, rnorm;
};

// Worked by hand from the cell values above:
//   relaxed (α = 0.8): ap1 = 5/0.8 = 6.25, su1 = 1 + 0.2·2·6.25 = 3.5, ap2 = 1/0.8 = 1.25,
//     su2 = 0.5 + 0.2·2·1.25 = 1; r1 = 3.5 − 12.5 + 7 = −2, e1 = 4/6.25² = 0.1024,
//     cell 2 dry: e2 = 0; rnorm = sqrt(0.1024/2) = 0.22627417
//   unrelaxed (α = 1, and equation 5 always): ap1 = 5, su1 = 1, ap2 = 1, su2 = 0.5;
//     r1 = 1 − 10 + 7 = −2, e1 = 4/25 = 0.16; rnorm = sqrt(0.16/2) = 0.28284271
const HandCase kHandCases[] = {
    {1, 5.0f, 1.0f, 1.0f, 0.5f, 0.28284271f},   {2, 6.25f, 3.5f, 1.25f, 1.0f, 0.22627417f},
    {3, 6.25f, 3.5f, 1.25f, 1.0f, 0.22627417f}, {4, 6.25f, 3.5f, 1.25f, 1.0f, 0.22627417f},
    {5, 5.0f, 1.0f, 1.0f, 0.5f, 0.28284271f},
};

TEST(SolverDispatch, RelaxationSimplecFactorsAndNormsMatchHandComputation) {
  threads::set_count(2);
  for (const HandCase& c : kHandCases) {
    SCOPED_TRACE(c.ieq);
    Model m;
    Array1<float> phi;
    two_cells(m, phi);
    SOLVER(m, phi, c.ieq);
    EXPECT_FLOAT_EQ(m.solver.ap(1), c.ap1);
    EXPECT_FLOAT_EQ(m.solver.ap(2), c.ap2);
    EXPECT_FLOAT_EQ(m.flow.su(1), c.su1);
    EXPECT_FLOAT_EQ(m.flow.su(2), c.su2);
    EXPECT_FLOAT_EQ(m.flow.rnorm(c.ieq), c.rnorm);
    EXPECT_EQ(m.solver.isolvstat, 1);
    EXPECT_EQ(phi(1), 2.0f);  // nsolv 0: no solve

    // SIMPLEC factors only for U (2) and V (3): rap = 1/(ap + tiny), sanb = S·rap.
    // Cell 2 (no coefficients, sp = −1): ap = 1.25, rap = 0.8, sanb = 0.
    const Array1<float>& rap = c.ieq == 3 ? m.flow.rapv : m.flow.rapu;
    const Array1<float>& sanb = c.ieq == 3 ? m.flow.sanbv : m.flow.sanbu;
    if (c.ieq == 2 || c.ieq == 3) {
      EXPECT_FLOAT_EQ(rap(1), 0.16f);
      EXPECT_FLOAT_EQ(sanb(1), 0.64f);
      EXPECT_FLOAT_EQ(rap(2), 0.8f);
      EXPECT_EQ(sanb(2), 0.0f);
    } else {
      EXPECT_EQ(m.flow.rapu(1), 0.0f);
      EXPECT_EQ(m.flow.rapv(1), 0.0f);
    }
    // Normalised residuals stored for equations 1..3; the dry cell holds 0.
    const Array1<float>* resn = c.ieq == 1   ? &m.flow.resnp
                                : c.ieq == 2 ? &m.flow.resnu
                                : c.ieq == 3 ? &m.flow.resnv
                                             : nullptr;
    if (resn != nullptr) {
      EXPECT_FLOAT_EQ((*resn)(1), c.ieq == 1 ? 0.16f : 0.1024f);
      EXPECT_EQ((*resn)(2), 0.0f);
    }
  }
}

// The residual norm decides the outer iterations' verdicts: it is the sum of
// the normalised residuals in fixed blocks of threads::kSumBlock cells (cell order
// within a block, then the block sums in block order), the same bits on every
// thread count, for the equations that store them (1..3) and those that do not (4, 5).
TEST(SolverDispatch, NormIsAddedInFixedBlocksOnEveryThreadCount) {
  for (const int ieq : {1, 2, 4, 5}) {
    SCOPED_TRACE(ieq);
    float want = -1.0f;
    for (const int nt : {1, 2, 4, 8}) {
      threads::set_count(nt);
      Model m;
      test::make_cartesian_grid(m, 48, 40);
      Array1<float> phi;
      test::assemble_convection_diffusion(m, phi);
      for (int i = 1; i <= m.grid.ncells; ++i) phi(i) = 0.3f * std::sin(0.7f * static_cast<float>(i));
      m.flow.nsolv = MatrixSolver::none;  // the norm alone
      SOLVER(m, phi, ieq);
      const float norm = m.flow.rnorm(ieq);
      if (nt == 1) {
        want = norm;
        if (ieq == 1 || ieq == 2) {
          const Array1<float>& e = ieq == 1 ? m.flow.resnp : m.flow.resnu;
          const int n = m.grid.ncells;
          ASSERT_GT(n, 2 * threads::kSumBlock);  // several blocks, the last one short
          ASSERT_NE(n % threads::kSumBlock, 0);
          float sum = 0.0f;
          for (int b = 1; b <= n; b += threads::kSumBlock) {
            float block = 0.0f;
            for (int i = b; i < b + threads::kSumBlock && i <= n; ++i) block += e(i);
            sum += block;
          }
          EXPECT_EQ(norm, std::sqrt(sum / static_cast<float>(n)));
        }
      }
      EXPECT_GT(norm, 0.0f);
      EXPECT_EQ(norm, want) << nt << " threads";
    }
  }
}

TEST(SolverDispatch, EveryCellDryGivesNormZero) {
  threads::set_count(1);
  Model m;
  Array1<float> phi;
  two_cells(m, phi);
  m.flow.idry.fill(0);
  SOLVER(m, phi, 2);
  EXPECT_EQ(m.flow.rnorm(2), 0.0f);
}

// A model with a 16 x 16 Poisson equation, the given solver setting, the
// GMRES/HYBRID base limits (20, 5, 5, 3, 2) and the matrix structure.
void poisson_model(Model& m, Array1<float>& phi, int nsolv) {
  test::make_cartesian_grid(m, 16, 16);
  test::assemble_poisson(m, phi);
  m.flow.nsolv = static_cast<MatrixSolver>(nsolv);
  m.flow.itlim0 = {20, 5, 5, 3, 2};
  m.solver.itlim = m.flow.itlim0;
  CSR_ALLOC(m);
  CSR_BUILD(m);
}

enum class Direct { kGaussSeidel, kSor, kGmres };

// What SOLVER should have done: the dispatcher's arithmetic without a solve, then
// the named solver called directly with the given limit (and fill of `nsolv`).
Array1<float> reference(int nsolv, int ieq, int iter, Direct solver, int limit, bool start_converged) {
  Model r;
  Array1<float> phi;
  poisson_model(r, phi, 0);
  r.solver.iter = iter;
  if (start_converged) {
    const auto x = test::direct_solve(r, test::plain_diagonal(r), phi);
    for (int i = 1; i <= r.grid.ncells; ++i) phi(i) = static_cast<float>(x[static_cast<std::size_t>(i - 1)]);
  }
  SOLVER(r, phi, ieq);
  r.flow.nsolv = static_cast<MatrixSolver>(nsolv);
  r.solver.itlim(ieq) = limit;
  if (solver == Direct::kGaussSeidel) GSITER2D(r, phi, r.solver.ap, ieq);
  if (solver == Direct::kSor) GSITER2D_SOR(r, phi, r.solver.ap, ieq);
  if (solver == Direct::kGmres) GMRES2D(r, phi, r.solver.ap, ieq);
  return phi;
}

struct DispatchCase {
  const char* what;
  int nsolv, ieq, iter;
  bool start_converged;
  Direct expected;
  int limit;
};

const DispatchCase kDispatchCases[] = {
    {"GS for every equation", 1, 1, 1, false, Direct::kGaussSeidel, 20},
    {"SOR for the pressure correction", 2, 1, 1, false, Direct::kSor, 20},
    {"plain GS for U under SOR", 2, 2, 1, false, Direct::kGaussSeidel, 5},
    {"GMRES", 4, 1, 1, false, Direct::kGmres, 20},
    {"HYBRID: GMRES in iterations 1..4", 5, 1, 4, false, Direct::kGmres, 20},
    {"HYBRID: GS with 4x the sweeps from iteration 5", 5, 1, 5, false, Direct::kGaussSeidel, 80},
    {"HYBRID: back to GMRES when the start norm is below 0.001", 5, 1, 9, true, Direct::kGmres, 20},
    {"HYBRID: U always by GS with 4x the sweeps", 5, 2, 1, false, Direct::kGaussSeidel, 20},
    {"HYBRID: sediment by GS with 3x the U sweeps", 5, 4, 1, false, Direct::kGaussSeidel, 15},
};

TEST(SolverDispatch, ChoosesTheSolverAndLimitsBySetting) {
  threads::set_count(2);
  for (const DispatchCase& c : kDispatchCases) {
    SCOPED_TRACE(c.what);
    Model m;
    Array1<float> phi;
    poisson_model(m, phi, c.nsolv);
    m.solver.iter = c.iter;
    if (c.start_converged) {
      const auto x = test::direct_solve(m, test::plain_diagonal(m), phi);
      for (int i = 1; i <= m.grid.ncells; ++i) phi(i) = static_cast<float>(x[static_cast<std::size_t>(i - 1)]);
    }
    SOLVER(m, phi, c.ieq);
    const Array1<float> want = reference(c.nsolv, c.ieq, c.iter, c.expected, c.limit, c.start_converged);
    for (int i = 1; i <= m.grid.ncellsD; ++i) ASSERT_EQ(phi(i), want(i)) << "cell " << i;
    if (c.start_converged) {
      EXPECT_LT(m.flow.rnorm(1), 0.001f);
    }
    if (c.nsolv == 5 && c.expected == Direct::kGaussSeidel) {
      // 1..3 restored from the base copy; 4 and 5 keep three times U's and V's.
      EXPECT_EQ(m.solver.itlim, (FixedArray1<int, 5>{20, 5, 5, 15, 15}));
    } else {
      EXPECT_EQ(m.solver.itlim, m.flow.itlim0);
    }
  }
}

TEST(SolverDispatch, UnknownSolverSettingLeavesTheValues) {
  threads::set_count(1);
  Model m;
  Array1<float> phi;
  poisson_model(m, phi, 7);
  const Array1<float> before = phi;
  SOLVER(m, phi, 1);
  for (int i = 1; i <= m.grid.ncellsD; ++i) ASSERT_EQ(phi(i), before(i));
  EXPECT_GT(m.flow.rnorm(1), 0.0f);
  EXPECT_EQ(m.solver.isolvstat, 1);
}

// The first active cell whose solution is not finite is reported, once, and the
// debug output hook runs once; without the hook installed the call is a fault.
TEST(SolverDispatch, ReportsTheFirstNonFiniteCellOnceAndCallsTheDebugHook) {
  threads::set_count(4);
  static int hook_calls;
  hook_calls = 0;
  test::TestModel t;
  Model& m = t.m;
  std::ostringstream& out = t.out;
  std::istringstream& in = t.in;
  Array1<float> phi;
  poisson_model(m, phi, 0);
  m.solver.DEBUG_OUTPUT = [](Model&) { ++hook_calls; };
  phi(7) = std::numeric_limits<float>::quiet_NaN();
  phi(3) = std::numeric_limits<float>::infinity();
  SOLVER(m, phi, 1);
  EXPECT_EQ(m.solver.isolvstat, 0);
  EXPECT_EQ(hook_calls, 1);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind(" isnan(phi(i))\n\n ERROR in solving the pressure equation\n", 0), 0u) << text;
  EXPECT_NE(text.find(" Cell ID: 3\n"), std::string::npos);
  EXPECT_EQ(text.find("Cell ID: 7"), std::string::npos);
  EXPECT_EQ(text.find("isnan", 2), std::string::npos);  // once only

  // A failure while the debug output hook is not installed is a fault of the
  // program that names the hook, never a silent skip.
  Model q;
  std::ostringstream out2;
  q.io.con = Console(in, out2);
  Array1<float> phi2;
  poisson_model(q, phi2, 0);
  phi2(5) = std::numeric_limits<float>::quiet_NaN();
  try {
    SOLVER(q, phi2, 2);
    ADD_FAILURE() << "no InternalError";
  } catch (const InternalError& e) {
    EXPECT_NE(std::string(e.what()).find("DEBUG_OUTPUT"), std::string::npos) << e.what();
  }
  EXPECT_EQ(q.solver.isolvstat, 0);
}

// An empty equation (no coefficients, no source: a dry cell between ghosts) is an
// identity row for every solver: its value stays and its norm contribution is 0.
TEST(SolverDispatch, EmptyEquationKeepsItsValue) {
  threads::set_count(2);
  for (int nsolv = 1; nsolv <= 5; ++nsolv) {
    SCOPED_TRACE(nsolv);
    Model m;
    Array1<float> phi;
    poisson_model(m, phi, nsolv);
    const int c = test::cartesian_cell(16, 5, 5);
    for (int k = 1; k <= 4; ++k) m.flow.acoef(c, k) = 0.0f;
    m.flow.su(c) = 0.0f;
    m.flow.idry(c) = 0;
    phi(c) = 0.25f;
    SOLVER(m, phi, 1);
    EXPECT_EQ(m.solver.ap(c), 0.0f);
    EXPECT_EQ(m.flow.resnp(c), 0.0f);
    EXPECT_TRUE(std::isfinite(m.flow.rnorm(1)));
    EXPECT_EQ(phi(c), 0.25f);
    EXPECT_EQ(m.solver.isolvstat, 1);
  }
}

}  // namespace
}  // namespace hov
