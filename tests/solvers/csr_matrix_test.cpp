#include "hydro/solver_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "equation_fixtures.h"
#include "model.h"
#include "platform/threads.h"
#include "support/simple_grid.h"

namespace hov {
namespace {

void build(Model& m, int nx, int ny, int nsolv = 3) {
  test::make_cartesian_grid(m, nx, ny);
  m.flow.nsolv = static_cast<MatrixSolver>(nsolv);
  CSR_ALLOC(m);
  CSR_BUILD(m);
}

// 3 x 3 grid, cell (i, j) = (j−1)·3 + i; face slots 1 north, 2 east, 3 south, 4 west.
TEST(CsrMatrix, RowLayoutFromTheNeighbourTable) {
  Model m;
  build(m, 3, 3);
  const CsrMatrix& A = m.solver.csr;
  const auto row = [&](int i) {
    std::vector<int> cols;
    for (int q = A.ia(i); q < A.ia(i + 1); ++q) cols.push_back(A.ja(q));
    return cols;
  };
  EXPECT_EQ(A.nnz, 9 + 2 * 12);  // the diagonal and both sides of the 12 inner faces
  EXPECT_EQ(A.ia(1), 1);
  EXPECT_EQ(A.ia(10), A.nnz + 1);
  // Corner cell 1: ghosts south and west give no entry.
  EXPECT_EQ(row(1), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(A.nlow(1), 0);
  EXPECT_EQ(A.upface(1, 1), 2);  // east: cell 2
  EXPECT_EQ(A.upface(1, 2), 1);  // north: cell 4
  // Centre cell 5: south 2 and west 4 below the diagonal, east 6 and north 8 above.
  EXPECT_EQ(row(5), (std::vector<int>{2, 4, 5, 6, 8}));
  EXPECT_EQ(A.nlow(5), 2);
  EXPECT_EQ(A.nup(5), 2);
  EXPECT_EQ(A.lowface(5, 1), 3);
  EXPECT_EQ(A.lowface(5, 2), 4);
  EXPECT_EQ(A.upface(5, 1), 2);
  EXPECT_EQ(A.upface(5, 2), 1);
  EXPECT_EQ(A.kdiag(5), A.ia(5) + 2);
  // The last cell has lower entries only; its lower neighbours' rows end in column 9.
  EXPECT_EQ(row(9), (std::vector<int>{6, 8, 9}));
  EXPECT_EQ(A.nup(9), 0);
  EXPECT_EQ(row(8).back(), 9);
  EXPECT_EQ(row(6).back(), 9);

  // Values: −acoef in the order of the row, ap on the diagonal.
  for (int k = 1; k <= 4; ++k) m.flow.acoef(5, k) = static_cast<float>(k);
  Array1<float> ap(9, 10.0f);
  CSR_FILL_VALUES(m, ap);
  std::vector<double> vals;
  for (int q = A.ia(5); q < A.ia(6); ++q) vals.push_back(A.a(q));
  EXPECT_EQ(vals, (std::vector<double>{-3.0, -4.0, 10.0, -2.0, -1.0}));

  // A cell whose neighbours are all ghosts has the diagonal alone.
  Model one;
  build(one, 1, 1);
  EXPECT_EQ(one.solver.csr.nnz, 1);
  EXPECT_EQ(one.solver.csr.kdiag(1), 1);
}

// A chain of n cells: tridiagonal matrix with diagonal d, west coefficient w and
// east coefficient e (entries −w and −e).
void chain(Model& m, int n, float d, float w, float e, Array1<float>& ap) {
  build(m, n, 1);
  for (int i = 1; i <= n; ++i) {
    m.flow.acoef(i, 4) = w;
    m.flow.acoef(i, 2) = e;
  }
  ap.assign(n, d);
  CSR_FILL_VALUES(m, ap);
}

// A·x in float64 over the chain's active cells (ghost values 0).
std::vector<double> times(const Model& m, const Array1<float>& ap, const std::vector<double>& x) {
  const int n = m.grid.ncells;
  std::vector<double> b(n);
  for (int i = 1; i <= n; ++i) {
    double s = ap(i) * x[i - 1];
    for (int k = 1; k <= 4; ++k) {
      const int c = m.grid.cell2cell(i, k);
      if (c <= n) s -= m.flow.acoef(i, k) * x[c - 1];
    }
    b[i - 1] = s;
  }
  return b;
}

struct ChainCase {
  const char* what;
  float d, w, e;
  bool pivots;
};

// Without dropping and with room for every entry, ILUTP is an exact LU of a
// tridiagonal matrix, with or without column exchanges; LU_SOLVE inverts it.
TEST(CsrMatrix, IlutpWithoutDroppingIsAnExactLu) {
  const ChainCase cases[] = {
      {"diagonally dominant", 3.0f, 1.0f, 1.0f, false},
      {"pivoting on the east column", 0.1f, 0.1f, 1.0f, true},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.what);
    Model m;
    Array1<float> ap;
    const int n = 40;
    chain(m, n, c.d, c.w, c.e, ap);
    CsrMatrix& A = m.solver.csr;
    const std::vector<int> ja_before(A.ja.begin(), A.ja.end());
    solvers::ilutp_factor(A, n, n, 0.0f, 0.5f);
    EXPECT_EQ(A.permuted, c.pivots);
    EXPECT_EQ(std::vector<int>(A.ja.begin(), A.ja.end()), ja_before);  // the structure keeps its columns

    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = 1.0 + 0.5 * std::sin(0.7 * i);
    const std::vector<double> b = times(m, ap, x);
    Array1<float> rhs(n), sol(n);
    for (int i = 1; i <= n; ++i) rhs(i) = static_cast<float>(b[i - 1]);
    LU_SOLVE(m, n, rhs, sol);
    // Backward error of the solve ‖A·sol − b‖∞ / (‖A‖∞·‖sol‖∞), and the solution itself.
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i) s[i] = sol(i + 1);
    const std::vector<double> as = times(m, ap, s);
    double res = 0.0, xmax = 0.0, err = 0.0;
    for (int i = 0; i < n; ++i) {
      res = std::max(res, std::abs(as[i] - static_cast<double>(rhs(i + 1))));
      xmax = std::max(xmax, std::abs(s[i]));
      err = std::max(err, std::abs(s[i] - x[i]));
    }
    const double anorm = std::abs(c.d) + std::abs(c.w) + std::abs(c.e);
    EXPECT_LT(res / (anorm * xmax), 1e-6);
    if (!c.pivots) {
      EXPECT_LT(err / xmax, 1e-6);
    }

    // In place gives the same as separate arrays.
    LU_SOLVE(m, n, rhs, rhs);
    for (int i = 1; i <= n; ++i) ASSERT_EQ(rhs(i), sol(i));
  }
}

TEST(CsrMatrix, IlutpEdgeCases) {
  // Diagonal matrix: LU_SOLVE divides by the diagonal.
  {
    Model m;
    Array1<float> ap;
    chain(m, 5, 4.0f, 0.0f, 0.0f, ap);
    int ierr = -1;
    ILUTP(m, 5, ierr);
    EXPECT_EQ(ierr, 0);
    Array1<float> x(5, 3.0f);
    LU_SOLVE(m, 5, x, x);
    for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(x(i), 0.75f);
  }
  // A row of zeros gets pivot 1; a zero pivot with entries becomes 0.0011·tnorm.
  {
    Model m;
    Array1<float> ap;
    chain(m, 3, 2.0f, 0.0f, 0.0f, ap);
    CsrMatrix& A = m.solver.csr;
    for (int q = A.ia(2); q < A.ia(3); ++q) A.a(q) = 0.0;
    A.a(A.kdiag(3)) = 0.0;
    A.a(A.kdiag(3) - 1) = -3e-9;  // below the drop tolerance: only the tnorm remains
    int ierr = 0;
    ILUTP(m, 3, ierr);
    EXPECT_EQ(A.alu(2), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(1.0 / A.alu(3)), 0.0011f * (3e-9f / 2.0f));
  }
  // A multiplier of magnitude exactly 0.001 is dropped; 0.0011 is kept.
  for (float w : {0.001f, 0.0011f}) {
    Model m;
    Array1<float> ap;
    chain(m, 2, 1.0f, w, 0.0f, ap);
    int ierr = 0;
    ILUTP(m, 2, ierr);
    const CsrMatrix& A = m.solver.csr;
    EXPECT_EQ(A.ju(2) - A.jlu(2), w == 0.001f ? 0 : 1);
  }
  // A column exactly twice the diagonal does not become the pivot; a larger one does.
  for (float e : {2.0f, 2.5f}) {
    Model m;
    Array1<float> ap;
    chain(m, 2, 1.0f, 0.0f, e, ap);
    int ierr = 0;
    ILUTP(m, 2, ierr);
    EXPECT_EQ(m.solver.csr.permuted, e > 2.0f);
  }
}

// The fill limit: at most 8 L and 7 U entries per row under GMRES, 35 and 34
// otherwise; the limit is reached on a Poisson matrix.
TEST(CsrMatrix, FillLimitsBySolverSetting) {
  for (int nsolv : {4, 3}) {
    Model m;
    build(m, 30, 30, nsolv);
    Array1<float> phi;
    test::assemble_poisson(m, phi);
    CSR_FILL_VALUES(m, test::plain_diagonal(m));
    int ierr = 0;
    ILUTP(m, m.grid.ncells, ierr);
    const CsrMatrix& A = m.solver.csr;
    const int lfil = nsolv == 4 ? 8 : 35;
    int lmax = 0, umax = 0;
    for (int i = 1; i <= m.grid.ncells; ++i) {
      lmax = std::max(lmax, A.ju(i) - A.jlu(i));
      umax = std::max(umax, A.jue(i) - A.ju(i));
    }
    EXPECT_LE(lmax, lfil);
    EXPECT_LE(umax, lfil - 1);
    if (nsolv == 4) {
      EXPECT_EQ(lmax, lfil);
    }
  }
}

// The structure and the factors at fill 35 take at most 1 KB per cell.
TEST(CsrMatrix, StorageAtTheLargestFillIsBelowOneKilobytePerCell) {
  Model m;
  build(m, 100, 100, 3);
  const double per_cell = static_cast<double>(solvers::csr_bytes(m.solver.csr)) / m.grid.ncells;
  EXPECT_LT(per_cell, 1024.0);
  RecordProperty("bytes_per_cell", std::to_string(per_cell));
}

TEST(CsrMatrix, QuickSplitOrdersAroundTheCut) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int ncut : {1, 5, 17, 20}) {
    Array1<float> v(20);
    Array1<int> idx(20);
    for (int i = 1; i <= 20; ++i) {
      v(i) = dist(gen);
      idx(i) = i;
    }
    const Array1<float> orig = v;
    QUICK_SPLIT(v, idx, 20, ncut);
    for (int i = 1; i <= 20; ++i) {
      EXPECT_EQ(v(i), orig(idx(i)));  // indices travel with their values
      if (i < ncut) {
        EXPECT_GE(std::fabs(v(i)), std::fabs(v(ncut)));
      }
      if (i > ncut) {
        EXPECT_LE(std::fabs(v(i)), std::fabs(v(ncut)));
      }
    }
  }
  Array1<float> v(3, 1.0f);
  Array1<int> idx(3, 0);
  QUICK_SPLIT(v, idx, 3, 0);  // outside 1..n: nothing happens
  EXPECT_EQ(idx(1), 0);
}

// Substitution row by row in order, from the stored factors, with the stated
// arithmetic (64-bit products, running value rounded to 32 bits after each term),
// mapped back through the pivoting permutation.
std::vector<float> in_order_solve(const CsrMatrix& A, int n, const Array1<float>& rhs) {
  std::vector<float> y(static_cast<std::size_t>(n) + 1), x(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    float xi = rhs(i);
    for (int q = A.jlu(i); q < A.ju(i); ++q)
      xi = static_cast<float>(static_cast<double>(xi) - A.alu(q) * static_cast<double>(y[A.jlu(q)]));
    y[i] = xi;
  }
  for (int i = n; i >= 1; --i) {
    float xi = y[i];
    for (int q = A.ju(i); q < A.jue(i); ++q)
      xi = static_cast<float>(static_cast<double>(xi) - A.alu(q) * static_cast<double>(y[A.jlu(q)]));
    y[i] = static_cast<float>(A.alu(i) * static_cast<double>(xi));
  }
  for (int k = 1; k <= n; ++k) x[A.permuted ? A.iperm(k) : k] = y[k];
  return x;
}

// Renumbers the cells of m (and ap) by exchanging cells a few apart: the structure
// stays banded but irregular.
void shuffle_numbering(Model& m, Array1<float>& ap) {
  std::mt19937 gen(5);
  GridState& g = m.grid;
  const int n = g.ncells;
  std::vector<int> perm(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) perm[static_cast<std::size_t>(i)] = i + 1;
  for (int i = 0; i + 9 < n; i += 4) std::swap(perm[static_cast<std::size_t>(i)], perm[i + gen() % 9]);
  const GridState g0 = g;
  const Array2<float> a0 = m.flow.acoef;
  const Array1<float> ap0 = ap;
  const auto to = [&](int x) { return x <= n ? perm[static_cast<std::size_t>(x - 1)] : x; };
  for (int i = 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= 6; ++k) {
      g.cell2cell(to(i), k) = g0.cell2cell(i, k) == 0 ? 0 : to(g0.cell2cell(i, k));
      m.flow.acoef(to(i), k) = a0(i, k);
    }
  for (int i = 1; i <= n; ++i) ap(to(i)) = ap0(i);
}

// A matrix of the factorisation tests: fill (nsolv), an irregular numbering, and a
// weak diagonal in every third row (from the first row, or from the middle on) that
// makes ILUTP exchange pivots.
struct FactorCase {
  const char* what;
  int nsolv;
  bool shuffle, weak_diagonal;
};

// The convection-diffusion matrix of an ni x nj grid for case c, factored by ILUTP.
void factor_case(Model& m, const FactorCase& c, int ni, int nj, bool weak_from_middle) {
  test::make_cartesian_grid(m, ni, nj);
  Array1<float> phi;
  test::assemble_convection_diffusion(m, phi);
  Array1<float> ap = test::plain_diagonal(m);
  const int n = m.grid.ncells;
  if (c.weak_diagonal)
    for (int i = weak_from_middle ? n / 2 : 1; i <= n; i += 3) ap(i) = 0.05f;
  if (c.shuffle) shuffle_numbering(m, ap);
  m.flow.nsolv = static_cast<MatrixSolver>(c.nsolv);
  CSR_ALLOC(m);
  CSR_BUILD(m);
  CSR_FILL_VALUES(m, ap);
  int ierr = 0;
  ILUTP(m, n, ierr);
}

// LU_SOLVE runs rows of several grid rows interleaved; every value must still be the
// one of the in-order substitution, for each fill, a pivoting matrix and an
// irregular cell numbering.
TEST(CsrMatrix, LuSolveEqualsInOrderSubstitution) {
  const FactorCase cases[] = {{"fill 8", 4, false, false},
                              {"fill 35", 3, false, false},
                              {"pivoting", 3, false, true},
                              {"shuffled numbering", 4, true, false}};
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Model m;
    factor_case(m, c, 23, 17, false);
    EXPECT_EQ(m.solver.csr.permuted, c.weak_diagonal);
    const int n = m.grid.ncells;
    Array1<float> rhs(n), x(n);
    for (int i = 1; i <= n; ++i) rhs(i) = std::sin(0.37f * static_cast<float>(i)) + 0.2f;
    LU_SOLVE(m, n, rhs, x);
    const std::vector<float> want = in_order_solve(m.solver.csr, n, rhs);
    for (int i = 1; i <= n; ++i) ASSERT_EQ(x(i), want[static_cast<std::size_t>(i)]) << "row " << i;
  }
}

// The threads of ILUTP take runs of rows and those of LU_SOLVE groups of rows, each
// waiting for the rows it reads; the factors (every row's pivot, entries and columns,
// the permutation) and the solution must be those of one thread, bit for bit: with
// either fill, an irregular numbering, and pivots first exchanged in the middle of
// the matrix (from there the rows are formed in order).
TEST(CsrMatrix, FactorsAndSolutionAreTheSameOnEveryThreadCount) {
  const FactorCase cases[] = {{"fill 8", 4, false, false},
                              {"fill 35", 3, false, false},
                              {"shuffled numbering", 4, true, false},
                              {"pivots from the middle on", 4, false, true}};
  struct Result {
    std::vector<double> values;
    std::vector<int> columns;
    std::vector<float> x;
    bool permuted;
  };
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Result> results;
    for (int nt : {1, 3, 8}) {
      SCOPED_TRACE(nt);
      threads::set_count(nt);
      Model m;
      factor_case(m, c, 61, 37, true);
      const int n = m.grid.ncells;
      const CsrMatrix& A = m.solver.csr;
      Result r;
      r.permuted = A.permuted;
      for (int i = 1; i <= n; ++i) {
        r.values.push_back(A.alu(i));
        r.columns.push_back(A.ju(i) - A.jlu(i));
        r.columns.push_back(A.jue(i) - A.ju(i));
        for (int q = A.jlu(i); q < A.jue(i); ++q) {
          r.values.push_back(A.alu(q));
          r.columns.push_back(A.jlu(q));
        }
        r.columns.push_back(A.iperm(i));
      }
      Array1<float> x(n);
      for (int i = 1; i <= n; ++i) x(i) = std::cos(0.13f * static_cast<float>(i)) - 0.3f;
      LU_SOLVE(m, n, x, x);
      r.x.assign(x.begin(), x.end());
      results.push_back(r);
    }
    threads::set_count(1);
    EXPECT_EQ(results[0].permuted, c.weak_diagonal);
    for (std::size_t k = 1; k < results.size(); ++k) {
      EXPECT_EQ(results[k].permuted, results[0].permuted);
      EXPECT_EQ(results[k].columns, results[0].columns);
      EXPECT_EQ(results[k].values, results[0].values);
      EXPECT_EQ(results[k].x, results[0].x);
    }
  }
}

TEST(CsrMatrix, Ilu0OfATridiagonalMatrixIsExact) {
  Model m;
  Array1<float> ap;
  const int n = 30;
  chain(m, n, 3.0f, 1.0f, 0.5f, ap);
  ILU0(m, n);
  std::vector<double> x(n, 0.0);
  for (int i = 0; i < n; ++i) x[i] = std::cos(0.3 * i);
  const std::vector<double> b = times(m, ap, x);
  Array1<float> r(n);
  for (int i = 1; i <= n; ++i) r(i) = static_cast<float>(b[i - 1]);
  LU_SOLVE(m, n, r, r);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(r(i), x[i - 1], 1e-6);
}

}  // namespace
}  // namespace hov
