#include "solvers/csr_matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model.h"
#include "solvers/lane_schedule.h"

namespace hov {

namespace solvers {

namespace {

// Entries of row i: the diagonal and one per active neighbour.
int row_entries(const GridState& g, int i) {
  int cnt = 1;
  const int nf = g.ncface(i);
  for (int k = 1; k <= nf; ++k) {
    const int c = g.cell2cell(i, k);
    if (c >= 1 && c <= g.ncells) ++cnt;
  }
  return cnt;
}

int count_entries(const GridState& g) {
  int nnz = 0;
  for (int i = 1; i <= g.ncells; ++i) nnz += row_entries(g, i);
  return nnz;
}

// Factor storage for fill limit lfil: n inverse pivots, one unused position, and
// at most lfil L and lfil−1 U entries per row.
void size_factors(CsrMatrix& A, int lfil) {
  const std::ptrdiff_t n = A.n;
  const std::ptrdiff_t room = n + 1 + n * (2 * static_cast<std::ptrdiff_t>(lfil) - 1);
  A.alu.assign(room);
  A.jlu.assign(room);
  A.lfil_room = lfil;
}

// Sets iperm to the identity and clears the pivoting flag.
void reset_permutation(CsrMatrix& A, int n) {
  for (int k = 1; k <= n; ++k) {
    A.iperm(k) = k;
    A.iperm(n + k) = k;
  }
  A.permuted = false;
}

// Forward and backward substitution in the pivoted numbering:
//   y(i) = rhs(i) − Σ_L alu(q)·y(jlu(q)),   y(i) = alu(i)·(y(i) − Σ_U alu(q)·y(jlu(q)))
// each product in 64 bits, the running value rounded to 32 bits after every term,
// the terms of a row in storage order. Rows run in the lane groups of the factors
// (four independent rows at a time), which gives the same values as rows in order.
void substitute(const CsrMatrix& A, int n, Vec<const float> rhs, Vec<float> y) {
  HOV_ASSERT(n == 0 || (!A.fwd.empty() && !A.bwd.empty()), "LU_SOLVE without factors");
  const Vec<const double> alu(A.alu);
  const Vec<const int> jlu(A.jlu), ju(A.ju);
  // x := x − alu(q)·y(jlu(q)) for the terms q of [q, qe) in order.
  const auto terms = [&](float x, int q, int qe) {
    for (; q < qe; ++q) x = static_cast<float>(static_cast<double>(x) - alu(q) * static_cast<double>(y(jlu(q))));
    return x;
  };
  // The term loops of the rows of one step advance together, so the processor keeps
  // their independent chains in flight however long the rows are.
  const auto interleaved = [&](float* x, int* q, const int* qe) {
    int common = qe[0] - q[0];
    for (int j = 1; j < kLanes; ++j) common = std::min(common, qe[j] - q[j]);
    for (int k = 0; k < common; ++k)
      for (int j = 0; j < kLanes; ++j) {
        const int qj = q[j] + k;
        x[j] = static_cast<float>(static_cast<double>(x[j]) - alu(qj) * static_cast<double>(y(jlu(qj))));
      }
    for (int j = 0; j < kLanes; ++j) x[j] = terms(x[j], q[j] + common, qe[j]);
  };

  const auto forward = [&](int i) { y(i) = terms(rhs(i), jlu(i), ju(i)); };
  const auto forward4 = [&](const int* row) {
    float x[kLanes];
    int q[kLanes], qe[kLanes];
    for (int j = 0; j < kLanes; ++j) {
      x[j] = rhs(row[j]);
      q[j] = jlu(row[j]);
      qe[j] = ju(row[j]);
    }
    interleaved(x, q, qe);
    for (int j = 0; j < kLanes; ++j) y(row[j]) = x[j];
  };
  const auto backward = [&](int r) {
    const int i = n + 1 - r;
    y(i) = static_cast<float>(alu(i) * static_cast<double>(terms(y(i), ju(i), jlu(i + 1))));
  };
  const auto backward4 = [&](const int* rev) {
    float x[kLanes];
    int row[kLanes], q[kLanes], qe[kLanes];
    for (int j = 0; j < kLanes; ++j) {
      row[j] = n + 1 - rev[j];
      x[j] = y(row[j]);
      q[j] = ju(row[j]);
      qe[j] = jlu(row[j] + 1);
    }
    interleaved(x, q, qe);
    for (int j = 0; j < kLanes; ++j) y(row[j]) = static_cast<float>(alu(row[j]) * static_cast<double>(x[j]));
  };
  for (const LaneGroup& grp : A.fwd) run_lane_group(grp, forward, forward4);
  for (const LaneGroup& grp : A.bwd) run_lane_group(grp, backward, backward4);
}

// Lane groups of the substitutions for the current factors: a row depends on the
// rows of its L entries going forward and of its U entries going backward (rows
// counted from the last). Segments are as long as the matrix's band, a grid row of a
// Cartesian grid, so lanes fall on consecutive grid rows and run a few steps apart.
void build_substitution_lanes(CsrMatrix& A, int n) {
  const int seg = std::max(1, A.band);
  A.fwd.clear();
  A.bwd.clear();
  const auto& jlu = A.jlu;
  const auto& ju = A.ju;
  for (int first = 1; first <= n; first += kLanes * seg) {
    A.fwd.push_back(make_lane_group<false>(first, seg, n + 1, [&](int i, const auto& fn) {
      for (int q = jlu(i); q < ju(i); ++q) fn(jlu(q));
    }));
    A.bwd.push_back(make_lane_group<false>(first, seg, n + 1, [&](int r, const auto& fn) {
      const int i = n + 1 - r;
      for (int q = ju(i); q < jlu(i + 1); ++q) fn(n + 1 - jlu(q));
    }));
  }
}

}  // namespace

int ilutp_fill(MatrixSolver nsolv) { return nsolv == MatrixSolver::gmres ? 8 : 35; }

void quick_split(Vec<float> values, Vec<int> index, int n, int ncut) {
  int first = 1, last = n;
  if (ncut < first || ncut > last) return;
  for (;;) {
    int mid = first;
    const float key = std::fabs(values(mid));
    for (int j = first + 1; j <= last; ++j) {
      if (std::fabs(values(j)) > key) {
        ++mid;
        std::swap(values(mid), values(j));
        std::swap(index(mid), index(j));
      }
    }
    std::swap(values(mid), values(first));
    std::swap(index(mid), index(first));
    if (mid == ncut) return;
    if (mid > ncut) {
      last = mid - 1;
    } else {
      first = mid + 1;
    }
  }
}

// Row by row (ii = 1..n), in a 32-bit working row w whose columns are pivoted
// positions: unpack row ii, eliminate its L entries in ascending column order with
// the earlier factor rows (multiplier fact = w·(1/pivot), dropped when
// |fact| <= droptol; fill-in appended), keep the lfil largest multipliers, drop U
// entries with |u| <= droptol·tnorm and keep the lfil−1 largest, choose the pivot
// column, store the row and the inverse pivot. Products with 64-bit factors are
// formed in 64 bits and rounded to 32.
void ilutp_factor(CsrMatrix& A, int n, int lfil, float droptol, float permtol) {
  HOV_VERIFY(n == A.n, "ILUTP: the matrix structure was not allocated for this grid");
  if (A.lfil_room < lfil) size_factors(A, lfil);
  if (A.permuted) reset_permutation(A, n);
  A.jr.fill(0);

  auto& alu = A.alu;
  auto& jlu = A.jlu;
  auto& ju = A.ju;
  auto& iperm = A.iperm;
  auto& w = A.w;
  auto& jw = A.jw;
  auto& jr = A.jr;
  const auto& a = A.a;
  const auto& ia = A.ia;
  const auto& ja = A.ja;
  bool permuted = false;

  int p = n + 2;  // next free factor position
  jlu(1) = p;
  for (int ii = 1; ii <= n; ++ii) {
    const int j1 = ia(ii), j2 = ia(ii + 1) - 1;
    float tnorm = 0.0f;
    for (int q = j1; q <= j2; ++q) tnorm += static_cast<float>(std::fabs(a(q)));
    tnorm = tnorm / static_cast<float>(j2 - j1 + 1);

    // Unpack: L list at 1..lenl, diagonal at ii, U list at ii+1..ii+lenu-1.
    int lenu = 1, lenl = 0;
    jw(ii) = ii;
    w(ii) = 0.0f;
    jr(ii) = ii;
    for (int q = j1; q <= j2; ++q) {
      const int k = permuted ? iperm(n + ja(q)) : ja(q);
      const float t = static_cast<float>(a(q));
      if (k < ii) {
        ++lenl;
        jw(lenl) = k;
        w(lenl) = t;
        jr(k) = lenl;
      } else if (k == ii) {
        w(ii) = t;
      } else {
        ++lenu;
        const int jpos = ii + lenu - 1;
        jw(jpos) = k;
        w(jpos) = t;
        jr(k) = jpos;
      }
    }

    // Elimination.
    int len = 0;
    for (int jj = 1; jj <= lenl; ++jj) {
      int jrow = jw(jj);
      int kmin = jj;
      for (int j = jj + 1; j <= lenl; ++j) {
        if (jw(j) < jrow) {
          jrow = jw(j);
          kmin = j;
        }
      }
      if (kmin != jj) {
        const int jold = jw(jj);
        jw(jj) = jrow;
        jw(kmin) = jold;
        jr(jrow) = jj;
        jr(jold) = kmin;
        std::swap(w(jj), w(kmin));
      }
      jr(jrow) = 0;
      const float fact = static_cast<float>(static_cast<double>(w(jj)) * alu(jrow));
      if (std::fabs(fact) <= droptol) continue;
      const int qe = jlu(jrow + 1);
      for (int q = ju(jrow); q < qe; ++q) {
        const float s = static_cast<float>(static_cast<double>(fact) * alu(q));
        const int j = permuted ? iperm(n + jlu(q)) : jlu(q);  // iperm is the identity until a pivot moves
        const int jpos = jr(j);
        if (jpos != 0) {
          w(jpos) -= s;
        } else if (j >= ii) {
          ++lenu;
          const int i = ii + lenu - 1;
          jw(i) = j;
          jr(j) = i;
          w(i) = -s;
        } else {
          ++lenl;
          jw(lenl) = j;
          jr(j) = lenl;
          w(lenl) = -s;
        }
      }
      ++len;
      w(len) = fact;
      jw(len) = jrow;
    }
    for (int k = 1; k <= lenu; ++k) jr(jw(ii + k - 1)) = 0;

    // L part: the ncut largest multipliers, columns in the cell numbering for now.
    const int ncut = std::min(len, lfil);
    quick_split(Vec<float>(w), Vec<int>(jw), len, ncut);
    for (int k = 1; k <= ncut; ++k) {
      alu(p) = w(k);
      jlu(p) = iperm(jw(k));
      ++p;
    }
    ju(ii) = p;

    // U part: threshold dropping, then the lfil−1 largest off-diagonals.
    len = 0;
    const float utol = droptol * tnorm;
    for (int k = 1; k <= lenu - 1; ++k) {
      if (std::fabs(w(ii + k)) > utol) {
        ++len;
        w(ii + len) = w(ii + k);
        jw(ii + len) = jw(ii + k);
      }
    }
    lenu = len + 1;
    len = std::min(lenu, lfil);
    quick_split(Vec<float>(&w(ii) + 1, n - ii), Vec<int>(&jw(ii) + 1, n - ii), lenu - 1, len);

    // Pivot: a column replaces the diagonal only when permtol·|u| exceeds the
    // diagonal's magnitude and |u| exceeds every earlier candidate's.
    int imax = ii;
    float xmax = std::fabs(w(ii));
    const float xmax0 = xmax;
    for (int k = ii + 1; k <= ii + len - 1; ++k) {
      const float t = std::fabs(w(k));
      if (t > xmax && t * permtol > xmax0) {
        imax = k;
        xmax = t;
      }
    }
    if (imax != ii) {
      permuted = true;
      std::swap(w(ii), w(imax));
      const int j = jw(imax);
      std::swap(iperm(ii), iperm(j));
      iperm(n + iperm(ii)) = ii;
      iperm(n + iperm(j)) = j;
    }

    for (int k = ii + 1; k <= ii + len - 1; ++k) {
      jlu(p) = iperm(jw(k));
      alu(p) = w(k);
      ++p;
    }

    // A zero pivot becomes (0.0001 + droptol)·tnorm; a row of zeros gets pivot 1.
    float piv = w(ii);
    if (piv == 0.0f) piv = (0.0001f + droptol) * tnorm;
    if (piv == 0.0f) piv = 1.0f;
    alu(ii) = 1.0 / static_cast<double>(piv);
    jlu(ii + 1) = p;
  }

  // Factor columns to the pivoted numbering.
  if (permuted) {
    for (int q = jlu(1); q < jlu(n + 1); ++q) jlu(q) = iperm(n + jlu(q));
  }
  A.permuted = permuted;
  build_substitution_lanes(A, n);
}

void lu_solve(CsrMatrix& A, int n, Vec<const float> rhs, Vec<float> x) {
  if (!A.permuted) {
    substitute(A, n, rhs, x);
    return;
  }
  // The factors solve for the unknowns in pivoted order: y(k) belongs to cell iperm(k).
  Vec<float> y(A.xtmp);
  substitute(A, n, rhs, y);
  for (int k = 1; k <= n; ++k) x(A.iperm(k)) = y(k);
}

std::size_t csr_bytes(const CsrMatrix& A) {
  const auto bytes = [](const auto& arr) { return static_cast<std::size_t>(arr.size()) * sizeof(*arr.data()); };
  return bytes(A.a) + bytes(A.ia) + bytes(A.ja) + bytes(A.kdiag) + bytes(A.nlow) + bytes(A.nup) + bytes(A.lowface) +
         bytes(A.upface) + bytes(A.alu) + bytes(A.jlu) + bytes(A.ju) + bytes(A.iperm);
}

}  // namespace solvers

void CSR_ALLOC(Model& m) {
  const GridState& g = m.grid;
  CsrMatrix& A = m.solver.csr;
  const int n = g.ncells;
  A = CsrMatrix{};
  A.n = n;
  const int nnz = solvers::count_entries(g);
  A.a.assign(nnz);
  A.ja.assign(nnz);
  A.ia.assign(n + 1);
  A.kdiag.assign(n, -1);
  A.nlow.assign(n);
  A.nup.assign(n);
  A.lowface.assign(n, kMaxFaces);
  A.upface.assign(n, kMaxFaces);
  A.ju.assign(n);
  A.iperm.assign(2 * static_cast<std::ptrdiff_t>(n));
  solvers::reset_permutation(A, n);
  solvers::size_factors(A, solvers::ilutp_fill(m.flow.nsolv));
  A.w.assign(n);
  A.jw.assign(n);
  A.jr.assign(n);
  A.xtmp.assign(n);
}

void CSR_BUILD(Model& m) {
  const GridState& g = m.grid;
  CsrMatrix& A = m.solver.csr;
  const int n = g.ncells;
  HOV_VERIFY(A.n == n, "CSR_BUILD: CSR_ALLOC has not run for this grid");
  const int nnz = solvers::count_entries(g);
  if (A.a.size() != nnz) {
    A.a.assign(nnz);
    A.ja.assign(nnz);
  }

  A.ia(1) = 1;
  int pos = 0;
  for (int i = 1; i <= n; ++i) {
    // The row's active neighbours with their face slots, in ascending cell order.
    int nbr[kMaxFaces], face[kMaxFaces];
    int cnt = 0;
    const int nf = g.ncface(i);
    HOV_VERIFY(nf <= kMaxFaces, "CSR_BUILD: a cell has more than six faces");
    for (int k = 1; k <= nf; ++k) {
      const int c = g.cell2cell(i, k);
      HOV_VERIFY(c >= 1 && c != i, "CSR_BUILD: a face slot of an active cell names no neighbour");
      if (c > n) continue;  // ghost cell: no entry
      int q = cnt++;
      while (q > 0 && nbr[q - 1] > c) {
        nbr[q] = nbr[q - 1];
        face[q] = face[q - 1];
        --q;
      }
      nbr[q] = c;
      face[q] = k;
    }
    A.nlow(i) = 0;
    A.nup(i) = 0;
    int q = 0;
    for (; q < cnt && nbr[q] < i; ++q) {
      A.ja(++pos) = nbr[q];
      A.lowface(i, ++A.nlow(i)) = static_cast<std::uint8_t>(face[q]);
    }
    A.ja(++pos) = i;
    for (; q < cnt; ++q) {
      A.ja(++pos) = nbr[q];
      A.upface(i, ++A.nup(i)) = static_cast<std::uint8_t>(face[q]);
    }
    A.ia(i + 1) = pos + 1;
  }
  A.nnz = pos;
  A.band = 1;
  for (int i = 1; i <= n; ++i)
    for (int q = A.ia(i); q < A.ia(i + 1); ++q) A.band = std::max(A.band, std::abs(A.ja(q) - i));
  CSR_DIAGONALS(m);
}

void CSR_DIAGONALS(Model& m) {
  CsrMatrix& A = m.solver.csr;
  for (int i = 1; i <= A.n; ++i) {
    A.kdiag(i) = -1;
    for (int q = A.ia(i); q < A.ia(i + 1); ++q) {
      if (A.ja(q) == i) {
        A.kdiag(i) = q;
        break;
      }
    }
  }
}

// Row i: a = −acoef(i, lowface(i,·)), then ap(i), then −acoef(i, upface(i,·)), in
// storage order; an empty row (ap = 0) is the identity row.
void CSR_FILL_VALUES(Model& m, const Array1<float>& ap) {
  CsrMatrix& A = m.solver.csr;
  const auto& acoef = m.flow.acoef;
  const int n = A.n;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) {
    int p = A.ia(i);
    const bool empty = ap(i) == 0.0f;
    for (int q = 1; q <= A.nlow(i); ++q) A.a(p++) = empty ? 0.0 : -static_cast<double>(acoef(i, A.lowface(i, q)));
    A.a(p++) = empty ? 1.0 : static_cast<double>(ap(i));
    for (int q = 1; q <= A.nup(i); ++q) A.a(p++) = empty ? 0.0 : -static_cast<double>(acoef(i, A.upface(i, q)));
  }
}

void ILUTP(Model& m, int n, int& ierr) {
  solvers::ilutp_factor(m.solver.csr, n, solvers::ilutp_fill(m.flow.nsolv), 0.001f, 0.5f);
  ierr = 0;
}

void LU_SOLVE(Model& m, int n, const Array1<float>& rhs, Array1<float>& x) {
  HOV_VERIFY(rhs.size() >= n && x.size() >= n, "LU_SOLVE: vectors shorter than the matrix");
  solvers::lu_solve(m.solver.csr, n, Vec<const float>(rhs), Vec<float>(x));
}

void QUICK_SPLIT(Array1<float>& values, Array1<int>& index, int n, int ncut) {
  solvers::quick_split(Vec<float>(values), Vec<int>(index), n, ncut);
}

// Row by row: copy the row into the factor storage (diagonal to alu(ii), L then U
// entries with their columns); for each L entry in turn, multiplier
// l = alu(j)·alu(jrow) (rounded to 32 bits) and alu(col) −= l·U(jrow, col) wherever
// row ii stores that column; finally alu(ii) = 1/alu(ii) (1 for a zero pivot).
void ILU0(Model& m, int n) {
  CsrMatrix& A = m.solver.csr;
  HOV_VERIFY(n == A.n, "ILU0: the matrix structure was not allocated for this grid");
  if (A.permuted) solvers::reset_permutation(A, n);
  auto& alu = A.alu;
  auto& jlu = A.jlu;
  auto& ju = A.ju;
  auto& iw = A.jr;  // column -> factor position of the current row (0 = not stored)
  iw.fill(0);

  int ju0 = n + 2;
  jlu(1) = ju0;
  for (int ii = 1; ii <= n; ++ii) {
    const int js = ju0;
    for (int q = A.ia(ii); q < A.ia(ii + 1); ++q) {
      const int col = A.ja(q);
      if (col == ii) {
        alu(ii) = A.a(q);
        iw(col) = ii;
        ju(ii) = ju0;
      } else {
        alu(ju0) = A.a(q);
        jlu(ju0) = col;
        iw(col) = ju0;
        ++ju0;
      }
    }
    jlu(ii + 1) = ju0;
    for (int j = js; j < ju(ii); ++j) {
      const int jrow = jlu(j);
      const double tl = static_cast<float>(alu(j) * alu(jrow));
      alu(j) = tl;
      for (int q = ju(jrow); q < jlu(jrow + 1); ++q) {
        const int pos = iw(jlu(q));
        if (pos != 0) alu(pos) -= tl * alu(q);
      }
    }
    alu(ii) = alu(ii) == 0.0 ? 1.0 : 1.0 / alu(ii);
    iw(ii) = 0;
    for (int q = js; q < ju0; ++q) iw(jlu(q)) = 0;
  }
  solvers::build_substitution_lanes(A, n);
}

}  // namespace hov
