#include <gtest/gtest.h>

#include "equation_fixtures.h"
#include "hydro/solver_calls.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/threads.h"
#include "support/simple_grid.h"

namespace hov {
namespace {

struct ConvergenceCase {
  const char* what;
  int nsolv;
  int limit;  // itlim(1) of every call (the HYBRID base limit)
  int calls;  // SOLVER calls, as outer iterations would make them
  int nthreads;
};

const ConvergenceCase kCases[] = {
    {"GAUSS-SEIDEL", 1, 100, 12, 1},
    {"GAUSS-SEIDEL, 4 threads", 1, 100, 12, 4},
    {"GAUSS-SEIDEL-SOR", 2, 60, 5, 2},
    {"BICGSTAB", 3, 20, 8, 2},
    {"GMRES", 4, 25, 8, 4},
    {"HYBRID", 5, 10, 12, 2},
};

// 22 x 22 Poisson problem with Dirichlet ghost values: repeated SOLVER calls for the
// pressure-correction equation reach the float64 discrete solution. With 4 threads
// the blocks of 121 cells begin inside grid rows.
TEST(SolverConvergence, EverySolverReachesTheDiscretePoissonSolution) {
  for (const ConvergenceCase& c : kCases) {
    SCOPED_TRACE(c.what);
    threads::set_count(c.nthreads);
    Model m;
    test::make_cartesian_grid(m, 22, 22);
    Array1<float> phi;
    test::assemble_poisson(m, phi);
    const Array1<float> start = phi;
    const std::vector<double> want = test::direct_solve(m, test::plain_diagonal(m), phi);
    m.flow.nsolv = static_cast<MatrixSolver>(c.nsolv);
    m.flow.itlim0 = {c.limit, 5, 5, 3, 2};
    m.solver.itlim = m.flow.itlim0;
    if (c.nsolv >= 3) {
      CSR_ALLOC(m);
      CSR_BUILD(m);
    }
    for (int call = 1; call <= c.calls; ++call) {
      m.solver.iter = call;
      test::assemble_poisson(m, phi);
      SOLVER(m, phi, 1);
      ASSERT_EQ(m.solver.isolvstat, 1);
    }
    EXPECT_LT(test::relative_error(phi, want), 1e-4);
    for (int i = m.grid.ncells + 1; i <= m.grid.ncellsD; ++i) ASSERT_EQ(phi(i), start(i));
  }
}

}  // namespace
}  // namespace hov
