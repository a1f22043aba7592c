#include "solvers/csr_matrix.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/threads.h"
#include "solvers/lane_schedule.h"
#include "solvers/state.h"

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

// Positions a factor row may use with fill limit lfil: lfil L and lfil−1 U entries.
int row_room(int lfil) { return 2 * lfil - 1; }

// Factor storage for fill limit lfil: n inverse pivots, one unused position, and the
// room of every row.
void size_factors(CsrMatrix& A, int lfil) {
  const std::ptrdiff_t n = A.n;
  const std::ptrdiff_t room = n + 1 + n * row_room(lfil);
  A.alu.reserve(room);
  A.jlu.reserve(room);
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

// The number of the next pass of marks (CsrMatrix::done); the marks are cleared
// before the counter would wrap.
std::uint32_t next_pass(CsrMatrix& A) {
  if (A.pass >= 0xfffffff0u) {
    A.done.fill(0u);
    A.pass = 0;
  }
  return ++A.pass;
}

// Threads for a pass over the factors of n rows: one inside another parallel region
// and for fewer rows than threads::kMinParallelItems.
int pass_threads(int n) { return omp_in_parallel() ? 1 : threads::threads_for(n); }

// Forward and backward substitution in the pivoted numbering:
//   y(i) = rhs(i) − Σ_L alu(q)·y(jlu(q)),   y(i) = alu(i)·(y(i) − Σ_U alu(q)·y(jlu(q)))
// each product in 64 bits, the running value rounded to 32 bits after every term,
// the terms of a row in storage order. Rows run in the lane groups of the factors
// (four independent rows at a time), which gives the same values as rows in order.
// With kPar the threads take the groups in order, each group whole; a row that reads
// a row of an earlier group waits until that row is marked done (the rows of a group
// come from its own thread, in the order its lanes give). The values are the same on
// every thread count.
template <bool kPar>
void substitute(CsrMatrix& A, int n, Vec<const float> rhs, Vec<float> y, int nt) {
  HOV_ASSERT(n == 0 || (!A.fwd.empty() && !A.bwd.empty()), "LU_SOLVE without factors");
  const Vec<const double> alu(A.alu.view());
  const Vec<const int> jlu(A.jlu.view()), ju(A.ju), jue(A.jue);
  const Vec<std::uint32_t> done(A.done);
  const std::uint32_t pf = kPar ? next_pass(A) : 0u;
  const std::uint32_t pb = kPar ? next_pass(A) : 0u;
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
  // Waits for the rows of [q, qe) that an earlier group computes (outside the group's
  // rows [lo, hi]).
  const auto await_rows = [&](int q, int qe, int lo, int hi, std::uint32_t pass) {
    if constexpr (kPar) {
      for (; q < qe; ++q) {
        const int c = jlu(q);
        if (c < lo || c > hi) threads::await_mark(done(c), pass);
      }
    }
  };
  const auto mark = [&](int i, std::uint32_t pass) {
    if constexpr (kPar) threads::set_mark(done(i), pass);
  };

  const auto forward_group = [&](const LaneGroup& grp) {
    const int lo = grp.first, hi = grp.last - 1;
    const auto forward = [&](int i) {
      await_rows(jlu(i), ju(i), lo, hi, pf);
      y(i) = terms(rhs(i), jlu(i), ju(i));
      mark(i, pf);
    };
    const auto forward4 = [&](const int* row) {
      float x[kLanes];
      int q[kLanes], qe[kLanes];
      for (int j = 0; j < kLanes; ++j) {
        await_rows(jlu(row[j]), ju(row[j]), lo, hi, pf);
        x[j] = rhs(row[j]);
        q[j] = jlu(row[j]);
        qe[j] = ju(row[j]);
      }
      interleaved(x, q, qe);
      for (int j = 0; j < kLanes; ++j) {
        y(row[j]) = x[j];
        mark(row[j], pf);
      }
    };
    run_lane_group(grp, forward, forward4);
  };
  // Backward groups count rows from the last: item r is row n + 1 − r.
  const auto backward_group = [&](const LaneGroup& grp) {
    const int lo = n + 2 - grp.last, hi = n + 1 - grp.first;
    const auto backward = [&](int r) {
      const int i = n + 1 - r;
      await_rows(ju(i), jue(i), lo, hi, pb);
      y(i) = static_cast<float>(alu(i) * static_cast<double>(terms(y(i), ju(i), jue(i))));
      mark(i, pb);
    };
    const auto backward4 = [&](const int* rev) {
      float x[kLanes];
      int row[kLanes], q[kLanes], qe[kLanes];
      for (int j = 0; j < kLanes; ++j) {
        row[j] = n + 1 - rev[j];
        await_rows(ju(row[j]), jue(row[j]), lo, hi, pb);
        x[j] = y(row[j]);
        q[j] = ju(row[j]);
        qe[j] = jue(row[j]);
      }
      interleaved(x, q, qe);
      for (int j = 0; j < kLanes; ++j) {
        y(row[j]) = static_cast<float>(alu(row[j]) * static_cast<double>(x[j]));
        mark(row[j], pb);
      }
    };
    run_lane_group(grp, backward, backward4);
  };

  if constexpr (!kPar) {
    for (const LaneGroup& grp : A.fwd) forward_group(grp);
    for (const LaneGroup& grp : A.bwd) backward_group(grp);
  } else {
    const int nf = static_cast<int>(A.fwd.size()), nb = static_cast<int>(A.bwd.size());
    std::atomic<int> nextf{0}, nextb{0};
#pragma omp parallel num_threads(nt)
    {
      for (int k; (k = nextf.fetch_add(1, std::memory_order_relaxed)) < nf;)
        forward_group(A.fwd[static_cast<std::size_t>(k)]);
#pragma omp barrier
      for (int k; (k = nextb.fetch_add(1, std::memory_order_relaxed)) < nb;)
        backward_group(A.bwd[static_cast<std::size_t>(k)]);
    }
  }
}

// Groups of the substitutions, [first, last) in item numbers: at most four segments of
// seg items each, every group but the first starting at the start of a run of rows
// where the structure allows (`starts`: the first items of the runs in ascending order,
// then n + 1), so that a group reads the group before it mostly in that group's last
// lane, which starts first.
std::vector<std::pair<int, int>> group_bounds(const std::vector<int>& starts, int n, int seg) {
  std::vector<std::pair<int, int>> out;
  std::size_t k = 0;
  for (int first = 1; first <= n;) {
    const long nominal = static_cast<long>(first) + static_cast<long>(kLanes) * seg;
    int last = n + 1;
    if (nominal <= n) {
      last = static_cast<int>(nominal);
      while (k < starts.size() && starts[k] <= first) ++k;
      // the last run start in (first, nominal]
      std::size_t j = k;
      while (j < starts.size() && starts[j] <= nominal) ++j;
      if (j > k) last = starts[j - 1];
    }
    out.emplace_back(first, last);
    first = last;
  }
  return out;
}

// Lane groups of the substitutions for the current factors: a row depends on the
// rows of its L entries going forward and of its U entries going backward (rows
// counted from the last). Segments are as long as the matrix's band, a grid row of a
// Cartesian grid, so lanes fall on consecutive grid rows and run a few steps apart.
// The groups are formed in parallel (each depends on its own rows only).
void build_substitution_lanes(CsrMatrix& A, int n, int nt) {
  const int seg = std::max(1, A.band);
  std::vector<int> back;  // run starts counted from the last row
  back.reserve(A.run_first.size());
  for (auto it = A.run_first.rbegin(); it != A.run_first.rend(); ++it)
    if (*it >= 2) back.push_back(n + 2 - *it);
  const auto fb = group_bounds(A.run_first, n, seg);
  const auto bb = group_bounds(back, n, seg);
  A.fwd.resize(fb.size());
  A.bwd.resize(bb.size());
  const auto& jlu = A.jlu;
  const auto& ju = A.ju;
  const auto& jue = A.jue;
  const int nf = static_cast<int>(fb.size()), nall = nf + static_cast<int>(bb.size());
#pragma omp parallel for schedule(dynamic, 4) num_threads(nt)
  for (int k = 0; k < nall; ++k) {
    if (k < nf) {
      const auto [first, last] = fb[static_cast<std::size_t>(k)];
      A.fwd[static_cast<std::size_t>(k)] = make_lane_group<false>(first, seg, last, [&](int i, const auto& fn) {
        for (int q = jlu(i); q < ju(i); ++q) fn(jlu(q));
      });
    } else {
      const auto [first, last] = bb[static_cast<std::size_t>(k - nf)];
      A.bwd[static_cast<std::size_t>(k - nf)] = make_lane_group<false>(first, seg, last, [&](int r, const auto& fn) {
        const int i = n + 1 - r;
        for (int q = ju(i); q < jue(i); ++q) fn(n + 1 - jlu(q));
      });
    }
  }
}

// The working row of one factor row: values w and columns jw, L entries at 1..lenl,
// the diagonal at `diag`, U entries after it; jr(c − shift) is the place of column c
// in the row (0 when absent). All of jr is 0 before and after a row.
struct RowView {
  Vec<float> w{nullptr, 0};
  Vec<int> jw{nullptr, 0}, jr{nullptr, 0};
  int diag = 0, shift = 0;
};

// One row ii of ILUTP (see ilutp_factor) into the factor storage from position start.
// `earlier(jrow)` is called before the row reads factor row jrow. Columns go through
// iperm when `permuted`. A pivot exchange is made and recorded in `permuted` when
// `may_pivot`; otherwise a row that would exchange returns false, its factors left
// unfinished.
template <class Earlier>
bool factor_row(CsrMatrix& A, int n, int ii, int start, int lfil, float droptol, float permtol, const RowView& rv,
                bool& permuted, bool may_pivot, const Earlier& earlier) {
  auto& alu = A.alu;
  auto& jlu = A.jlu;
  auto& ju = A.ju;
  auto& jue = A.jue;
  auto& iperm = A.iperm;
  const auto& a = A.a;
  const auto& ja = A.ja;
  const Vec<float>& w = rv.w;
  const Vec<int>& jw = rv.jw;
  const int shift = rv.shift;
  const auto jr = [&rv, shift](int col) -> int& { return rv.jr(col - shift); };
  const int diag = rv.diag;

  const int j1 = A.ia(ii), j2 = A.ia(ii + 1) - 1;
  float tnorm = 0.0f;
  for (int q = j1; q <= j2; ++q) tnorm += static_cast<float>(std::fabs(a(q)));
  tnorm = tnorm / static_cast<float>(j2 - j1 + 1);

  // Unpack: L list at 1..lenl, diagonal at diag, U list at diag+1..diag+lenu-1.
  int lenu = 1, lenl = 0;
  jw(diag) = ii;
  w(diag) = 0.0f;
  jr(ii) = diag;
  for (int q = j1; q <= j2; ++q) {
    const int k = permuted ? iperm(n + ja(q)) : ja(q);
    const float t = static_cast<float>(a(q));
    if (k < ii) {
      ++lenl;
      jw(lenl) = k;
      w(lenl) = t;
      jr(k) = lenl;
    } else if (k == ii) {
      w(diag) = t;
    } else {
      ++lenu;
      const int jpos = diag + lenu - 1;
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
    earlier(jrow);
    const float fact = static_cast<float>(static_cast<double>(w(jj)) * alu(jrow));
    if (std::fabs(fact) <= droptol) continue;
    const int qe = jue(jrow);
    for (int q = ju(jrow); q < qe; ++q) {
      const float s = static_cast<float>(static_cast<double>(fact) * alu(q));
      const int j = permuted ? iperm(n + jlu(q)) : jlu(q);  // iperm is the identity until a pivot moves
      const int jpos = jr(j);
      if (jpos != 0) {
        w(jpos) -= s;
      } else if (j >= ii) {
        ++lenu;
        const int i = diag + lenu - 1;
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
  for (int k = 1; k <= lenu; ++k) jr(jw(diag + k - 1)) = 0;

  // L part: the ncut largest multipliers, columns in the cell numbering for now.
  int p = start;
  jlu(ii) = p;
  const int ncut = std::min(len, lfil);
  quick_split(w, jw, len, ncut);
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
    if (std::fabs(w(diag + k)) > utol) {
      ++len;
      w(diag + len) = w(diag + k);
      jw(diag + len) = jw(diag + k);
    }
  }
  lenu = len + 1;
  len = std::min(lenu, lfil);
  const std::ptrdiff_t after = w.size() - diag;
  quick_split(Vec<float>(&w(diag) + 1, after), Vec<int>(&jw(diag) + 1, after), lenu - 1, len);

  // Pivot: a column replaces the diagonal only when permtol·|u| exceeds the
  // diagonal's magnitude and |u| exceeds every earlier candidate's.
  int imax = diag;
  float xmax = std::fabs(w(diag));
  const float xmax0 = xmax;
  for (int k = diag + 1; k <= diag + len - 1; ++k) {
    const float t = std::fabs(w(k));
    if (t > xmax && t * permtol > xmax0) {
      imax = k;
      xmax = t;
    }
  }
  if (imax != diag) {
    if (!may_pivot) return false;
    permuted = true;
    std::swap(w(diag), w(imax));
    const int j = jw(imax);
    std::swap(iperm(ii), iperm(j));
    iperm(n + iperm(ii)) = ii;
    iperm(n + iperm(j)) = j;
  }

  for (int k = diag + 1; k <= diag + len - 1; ++k) {
    jlu(p) = iperm(jw(k));
    alu(p) = w(k);
    ++p;
  }

  // A zero pivot becomes (0.0001 + droptol)·tnorm; a row of zeros gets pivot 1.
  float piv = w(diag);
  if (piv == 0.0f) piv = (0.0001f + droptol) * tnorm;
  if (piv == 0.0f) piv = 1.0f;
  alu(ii) = 1.0 / static_cast<double>(piv);
  jue(ii) = p;
  return true;
}

// Where row ii's factors start: its run's place when it starts a run (r0 = ii), else
// right after the row before it.
int row_start(const CsrMatrix& A, int n, int ii, int r0, int room) {
  return ii == r0 ? n + 2 + (ii - 1) * room : A.jue(ii - 1);
}

// Rows first..n of ILUTP on the calling thread, with the n-entry working row of the
// matrix (any pivoting).
void factor_rows_in_order(CsrMatrix& A, int n, int first, int lfil, float droptol, float permtol, bool& permuted) {
  RowView rv{A.w.view(), A.jw.view(), A.jr.view(), 0, 0};
  const int room = row_room(lfil);
  std::size_t k = std::upper_bound(A.run_first.begin(), A.run_first.end(), first) - A.run_first.begin() - 1;
  for (int ii = first; ii <= n; ++ii) {
    if (A.run_first[k + 1] == ii) ++k;
    rv.diag = ii;
    const int start = row_start(A, n, ii, A.run_first[k], room);
    factor_row(A, n, ii, start, lfil, droptol, permtol, rv, permuted, true, [](int) {});
  }
}

// The rows of a group of up to kLanes consecutive runs of rows on one thread: each run
// is a lane whose rows go in order; the lanes go round in turn, a row at a time, and a
// row that reads a row of a lower lane not yet factored first has that lane advanced
// up to it (each lane has a working row of its own, so a lane can be advanced while a
// higher one is in the middle of its row). A lower lane thus runs ahead by as many
// rows as the higher one reads, and the group's last lane, which the next group's
// thread reads, starts early. A row of an earlier group is awaited until its thread
// has marked it done.
struct RunGroup {
  CsrMatrix& A;
  int n, lfil, room, band;
  float droptol, permtol;
  std::uint32_t pass;
  std::atomic<int>& pivot_row;
  int first = 0, lanes = 0;
  int lane_first[kLanes + 1] = {};  // the first row of each lane, then the group's end
  int next[kLanes] = {};            // the next row of each lane
  RowView rv[kLanes];
  bool permuted = false;  // (never set: no pivot is exchanged here)

  int lane_of(int row) const {
    int j = 0;
    while (row >= lane_first[j + 1]) ++j;
    return j;
  }
  void earlier(int jrow) {
    if (jrow < first) {
      threads::await_mark(A.done(jrow), pass);
      return;
    }
    const int j = lane_of(jrow);
    while (next[j] <= jrow) advance(j);
  }
  void advance(int j) {
    const int ii = next[j]++;
    if (ii < pivot_row.load(std::memory_order_relaxed)) {
      rv[j].shift = ii - band - 1;
      const int start = row_start(A, n, ii, lane_first[j], room);
      if (!factor_row(A, n, ii, start, lfil, droptol, permtol, rv[j], permuted, false,
                      [this](int jrow) { earlier(jrow); })) {
        int cur = pivot_row.load(std::memory_order_relaxed);
        while (ii < cur && !pivot_row.compare_exchange_weak(cur, ii, std::memory_order_relaxed)) {
        }
      }
    }
    threads::set_mark(A.done(ii), pass);  // (a row after a pivot is only passed over)
  }
  // Factors the runs [k0, k1) of the matrix.
  void run(int k0, int k1) {
    lanes = k1 - k0;
    for (int j = 0; j <= lanes; ++j) lane_first[j] = A.run_first[static_cast<std::size_t>(k0 + j)];
    first = lane_first[0];
    for (int j = 0; j < lanes; ++j) next[j] = lane_first[j];
    for (bool any = true; any;) {
      any = false;
      for (int j = 0; j < lanes; ++j)
        if (next[j] < lane_first[j + 1]) {
          advance(j);
          any = true;
        }
    }
  }
};

// Rows of ILUTP on nt threads while no pivot is exchanged: the threads take groups of
// kLanes runs of rows in order (RunGroup). Without pivoting a row's columns lie within
// `band` of the row, so each working row has 2·band + 1 places. Returns the first row
// that would exchange a pivot (n + 1 when none): the rows before it are the factors of
// the rows in order; the later ones are left to be factored again.
int factor_rows_in_runs(CsrMatrix& A, int n, int lfil, float droptol, float permtol, int nt) {
  const int b = A.band;
  const int width = 2 * b + 1;
  const std::size_t nwork = static_cast<std::size_t>(nt) * kLanes;
  if (A.rowwork.size() < nwork) A.rowwork.resize(nwork);
  for (CsrMatrix::RowWork& rw : A.rowwork)
    if (rw.w.size() != width) {
      rw.w.assign(width);
      rw.jw.assign(width);
      rw.jr.assign(width, 0);
    }
  const std::uint32_t pass = next_pass(A);
  const int nruns = static_cast<int>(A.run_first.size()) - 1;
  const int ngroups = (nruns + kLanes - 1) / kLanes;
  std::atomic<int> next{0}, pivot_row{n + 1};
#pragma omp parallel num_threads(nt)
  {
    RunGroup g{A, n, lfil, row_room(lfil), b, droptol, permtol, pass, pivot_row, 0, 0, {}, {}, {}, false};
    for (int j = 0; j < kLanes; ++j) {
      CsrMatrix::RowWork& rw = A.rowwork[static_cast<std::size_t>(omp_get_thread_num() * kLanes + j)];
      g.rv[j] = RowView{Vec<float>(rw.w), Vec<int>(rw.jw), Vec<int>(rw.jr), b + 1, 0};
    }
    for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < ngroups;)
      g.run(k * kLanes, std::min(nruns, (k + 1) * kLanes));
  }
  return pivot_row.load();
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
// formed in 64 bits and rounded to 32. Every row has its own room in the factor
// storage, so the rows can be formed by several threads: a row needs only the rows
// its elimination reads, and until a pivot is exchanged the permutation is the
// identity; from the first row that exchanges a pivot on, the rows are formed in
// order on one thread. The factors are the same on every thread count.
void ilutp_factor(CsrMatrix& A, int n, int lfil, float droptol, float permtol, bool par) {
  HOV_VERIFY(n == A.n && A.run_first.size() >= 1 && A.run_first.back() == n + 1,
             "ILUTP: the matrix structure was not built for this grid");
  if (A.lfil_room < lfil) size_factors(A, lfil);
  if (A.permuted) reset_permutation(A, n);
  const int nt = par ? pass_threads(n) : 1;
  bool permuted = false;
  int first = 1;
  const std::ptrdiff_t width = 2 * static_cast<std::ptrdiff_t>(A.band) + 1;
  if (width * nt <= n) first = factor_rows_in_runs(A, n, lfil, droptol, permtol, nt);
  if (first <= n) factor_rows_in_order(A, n, first, lfil, droptol, permtol, permuted);

  // Factor columns to the pivoted numbering.
  if (permuted) {
#pragma omp parallel for schedule(static) num_threads(nt)
    for (int i = 1; i <= n; ++i)
      for (int q = A.jlu(i); q < A.jue(i); ++q) A.jlu(q) = A.iperm(n + A.jlu(q));
  }
  A.permuted = permuted;
  build_substitution_lanes(A, n, nt);
}

void lu_solve(CsrMatrix& A, int n, Vec<const float> rhs, Vec<float> x, bool par) {
  const int nt = par ? pass_threads(n) : 1;
  const auto solve = [&](Vec<float> y) {
    if (nt > 1) {
      substitute<true>(A, n, rhs, y, nt);
    } else {
      substitute<false>(A, n, rhs, y, 1);
    }
  };
  if (!A.permuted) {
    solve(x);
    return;
  }
  // The factors solve for the unknowns in pivoted order: y(k) belongs to cell iperm(k).
  Vec<float> y(A.xtmp.view());
  solve(y);
#pragma omp parallel for schedule(static) num_threads(nt)
  for (int k = 1; k <= n; ++k) x(A.iperm(k)) = y(k);
}

std::size_t csr_bytes(const CsrMatrix& A) {
  const auto bytes = [](const auto& arr) { return static_cast<std::size_t>(arr.size()) * sizeof(*arr.data()); };
  return bytes(A.a) + bytes(A.ia) + bytes(A.ja) + bytes(A.kdiag) + bytes(A.nlow) + bytes(A.nup) + bytes(A.lowface) +
         bytes(A.upface) + bytes(A.alu) + bytes(A.jlu) + bytes(A.ju) + bytes(A.jue) + bytes(A.iperm) + bytes(A.done);
}

}  // namespace solvers

void CSR_ALLOC(const GridState& g, MatrixSolver nsolv, CsrMatrix& A) {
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
  A.jue.assign(n);
  A.done.assign(n, 0u);
  A.pass = 0;
  A.iperm.assign(2 * static_cast<std::ptrdiff_t>(n));
  solvers::reset_permutation(A, n);
  solvers::size_factors(A, solvers::ilutp_fill(nsolv));
  A.w.reserve(n);
  A.jw.reserve(n);
  A.jr.reserve(n);
  A.xtmp.reserve(n);
}

void CSR_BUILD(const GridState& g, CsrMatrix& A) {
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
  CSR_DIAGONALS(A);
  // Runs: a row not coupled to the row before it starts one.
  const auto coupled = [&A](int i, int c) {
    for (int q = A.ia(i); q < A.ia(i + 1); ++q)
      if (A.ja(q) == c) return true;
    return false;
  };
  A.run_first.clear();
  for (int i = 1; i <= n; ++i)
    if (i == 1 || (!coupled(i, i - 1) && !coupled(i - 1, i))) A.run_first.push_back(i);
  A.run_first.push_back(n + 1);
}

void CSR_DIAGONALS(CsrMatrix& A) {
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
void CSR_FILL_VALUES(CsrMatrix& A, const Array2<float>& acoef, const Array1<float>& ap) {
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

void ILUTP(CsrMatrix& A, MatrixSolver nsolv, int n, int& ierr) {
  solvers::ilutp_factor(A, n, solvers::ilutp_fill(nsolv), 0.001f, 0.5f);
  ierr = 0;
}

void LU_SOLVE(CsrMatrix& A, int n, const Array1<float>& rhs, Array1<float>& x) {
  HOV_VERIFY(rhs.size() >= n && x.size() >= n, "LU_SOLVE: vectors shorter than the matrix");
  solvers::lu_solve(A, n, Vec<const float>(rhs), Vec<float>(x));
}

void QUICK_SPLIT(Array1<float>& values, Array1<int>& index, int n, int ncut) {
  solvers::quick_split(Vec<float>(values), Vec<int>(index), n, ncut);
}

// Row by row: copy the row into the factor storage (diagonal to alu(ii), L then U
// entries with their columns); for each L entry in turn, multiplier
// l = alu(j)·alu(jrow) (rounded to 32 bits) and alu(col) −= l·U(jrow, col) wherever
// row ii stores that column; finally alu(ii) = 1/alu(ii) (1 for a zero pivot).
void ILU0(CsrMatrix& A, int n) {
  HOV_VERIFY(n == A.n, "ILU0: the matrix structure was not allocated for this grid");
  if (A.permuted) solvers::reset_permutation(A, n);
  auto& alu = A.alu;
  auto& jlu = A.jlu;
  auto& ju = A.ju;
  auto& iw = A.jr;  // column -> factor position of the current row (0 = not stored)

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
    A.jue(ii) = ju0;
    for (int j = js; j < ju(ii); ++j) {
      const int jrow = jlu(j);
      const double tl = static_cast<float>(alu(j) * alu(jrow));
      alu(j) = tl;
      for (int q = ju(jrow); q < A.jue(jrow); ++q) {
        const int pos = iw(jlu(q));
        if (pos != 0) alu(pos) -= tl * alu(q);
      }
    }
    alu(ii) = alu(ii) == 0.0 ? 1.0 : 1.0 / alu(ii);
    iw(ii) = 0;
    for (int q = js; q < ju0; ++q) iw(jlu(q)) = 0;
  }
  solvers::build_substitution_lanes(A, n, solvers::pass_threads(n));
}

}  // namespace hov
