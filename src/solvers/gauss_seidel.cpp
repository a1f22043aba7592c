#include "solvers/gauss_seidel.h"

#include <omp.h>

#include <algorithm>
#include <vector>

#include "platform/threads.h"
#include "solvers/cell_equation.h"
#include "solvers/lane_schedule.h"
#include "solvers/state.h"

namespace hov {

namespace {

// The equation of a sweep as 1-based views of its columns (ncface, cell2cell and
// acoef by face slot, su, ap, φ), so the hot loop indexes plain memory.
struct SweepRows {
  Vec<const int> ncface;
  Vec<const int> nbr[kMaxFaces];
  Vec<const float> a[kMaxFaces];
  Vec<const float> su, ap;
  Vec<float> phi;
  float wsor;

  SweepRows(const GridState& g, const CellEquation& eq, Array1<float>& x, float w)
      : ncface(g.ncface),
        nbr{col(g.cell2cell, 1), col(g.cell2cell, 2), col(g.cell2cell, 3),
            col(g.cell2cell, 4), col(g.cell2cell, 5), col(g.cell2cell, 6)},
        a{col(eq.acoef, 1), col(eq.acoef, 2), col(eq.acoef, 3),
          col(eq.acoef, 4), col(eq.acoef, 5), col(eq.acoef, 6)},
        su(eq.su),
        ap(eq.ap),
        phi(x),
        wsor(w) {}

  template <class T>
  static Vec<const T> col(const Array2<T>& arr, int k) {
    return arr.extent(2) >= k ? Vec<const T>(arr.column(k), arr.extent(1)) : Vec<const T>(nullptr, 0);
  }
};

// The cell's new value from s = Σ acoef·φ(nb): (s + su)/aP, over-relaxed by w(i) with kSor.
template <bool kSor, class W>
[[gnu::always_inline]] inline float new_value(const SweepRows& r, int i, float s, float api, const W& w) {
  if constexpr (kSor) {
    const float wi = w(i);
    return (1.0f - wi) * r.phi(i) + wi * (s + r.su(i)) / api;
  } else {
    return (s + r.su(i)) / api;
  }
}

// One cell update: φ(i) := (Σ_k acoef(i,k)·φ(nb_k) + su(i)) / ap(i), or over-relaxed
// φ(i) := (1 − ω)·φ(i) + ω·(Σ + su(i)) / ap(i) with ω = w(i). An empty row (ap = 0)
// keeps its value. `nb` gives the value to use for neighbour cell c.
template <bool kSor, class Nb, class W>
inline void update_cell(const SweepRows& r, int i, const Nb& nb, const W& w) {
  const float api = r.ap(i);
  if (api == 0.0f) return;
  float s = 0.0f;
  const int nf = r.ncface(i);
  if (nf == 4) {
    // The common four-face cell written out (same order of additions): one load
    // instruction per face column keeps each column a stream the hardware prefetches.
    s += r.a[0](i) * nb(r.nbr[0](i));
    s += r.a[1](i) * nb(r.nbr[1](i));
    s += r.a[2](i) * nb(r.nbr[2](i));
    s += r.a[3](i) * nb(r.nbr[3](i));
  } else {
    for (int k = 0; k < nf; ++k) s += r.a[k](i) * nb(r.nbr[k](i));
  }
  r.phi(i) = new_value<kSor>(r, i, s, api, w);
}

// A cell with four faces and a diagonal that is not zero, without the checks.
template <bool kSor, class Nb, class W>
inline void update_plain_cell(const SweepRows& r, int i, const Nb& nb, const W& w) {
  float s = 0.0f;
  s += r.a[0](i) * nb(r.nbr[0](i));
  s += r.a[1](i) * nb(r.nbr[1](i));
  s += r.a[2](i) * nb(r.nbr[2](i));
  s += r.a[3](i) * nb(r.nbr[3](i));
  r.phi(i) = new_value<kSor>(r, i, s, r.ap(i), w);
}

// Lanes per group of a sweep on `team` threads. One thread sweeps four rows at a
// time, which overlaps four chains of dependent updates; when every processor
// sweeps, two rows at a time are faster (half the memory streams per thread, which
// the processors' prefetchers then follow). The values are the same either way.
int sweep_lanes(int team) { return team == 1 ? solvers::kLanes : 2; }

// The lane group of cells from `first` (before `end`) of the block [b, e) with
// `lanes` lanes; it is marked when one of its cells reads a cell outside the block,
// when all its cells have four faces, and when every cell after the first of its
// lane reads the cell before it through slot 4 (a grid numbered row by row).
LaneGroup make_group(const GridState& g, int lanes, int first, int seglen, int end, int b, int e) {
  const auto deps = [&g](int x, const auto& fn) {
    for (int k = 1; k <= g.ncface(x); ++k) fn(g.cell2cell(x, k));
  };
  LaneGroup grp = lanes == 2 ? solvers::make_lane_group<true, 2>(first, seglen, end, deps)
                             : solvers::make_lane_group<true>(first, seglen, end, deps);
  grp.four = true;
  grp.west_prev = true;
  grp.offsets = true;
  bool inner = false;  // a cell strictly inside its lane was seen
  for (int x = first; x < grp.last; ++x) {
    if (g.ncface(x) != 4) grp.four = false;
    const int o = (x - first) % seglen;
    if (o != 0 && (g.ncface(x) < 4 || g.cell2cell(x, 4) != x - 1)) grp.west_prev = false;
    if (o != 0 && o != seglen - 1 && x != grp.last - 1 && g.ncface(x) >= 4) {
      for (int k = 1; k <= 3; ++k) {
        const int d = g.cell2cell(x, k) - x;
        auto& off = grp.off[static_cast<std::size_t>(k - 1)];
        if (!inner) off = d;
        if (d != off) grp.offsets = false;
      }
      inner = true;
    }
    for (int k = 1; k <= g.ncface(x); ++k) {
      const int c = g.cell2cell(x, k);
      if (c <= g.ncells && (c < b || c >= e)) grp.foreign = true;
    }
  }
  grp.offsets = grp.offsets && inner && grp.west_prev && grp.four;
  return grp;
}

// The blocks of a team of `team` threads (the static schedule), the cells each
// block must publish for the others, and the lane groups of each block. The
// segment length of a block is its largest coupling distance, the width of a
// grid row on a Cartesian grid, which lets the lanes run one step apart.
void build_schedule(const GridState& g, int team, GsSchedule& s) {
  const int n = g.ncells;
  s.team = team;
  s.lanes = sweep_lanes(team);
  s.ncells = n;
  s.ncellsD = g.ncellsD;
  s.block.assign(team + 1);
  s.group_first.assign(team + 1);
  s.edge_first.assign(team + 1);
  s.groups.clear();
  std::vector<int> owner(static_cast<std::size_t>(n) + 1, 0);
  for (int t = 0; t < team; ++t) {
    std::ptrdiff_t b, e;
    threads::static_block(1, n + 1, t, team, b, e);
    s.block(t + 1) = static_cast<int>(b);
    for (auto i = b; i < e; ++i) owner[static_cast<std::size_t>(i)] = t;
  }
  s.block(team + 1) = n + 1;
  for (int i = 1; i <= n; ++i) HOV_VERIFY(g.ncface(i) <= kMaxFaces, "Gauss-Seidel: a cell has more than six faces");

  // Cells another block reads (from the readers' lists, so every read is covered),
  // and the cells that read them.
  std::vector<char> shared(static_cast<std::size_t>(n) + 1, 0);
  s.reads_other.assign(n, 0);
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int c = g.cell2cell(i, k);
      if (c >= 1 && c <= n && owner[static_cast<std::size_t>(c)] != owner[static_cast<std::size_t>(i)]) {
        shared[static_cast<std::size_t>(c)] = 1;
        s.reads_other(i) = 1;
      }
    }
  int nedge = 0;
  for (int i = 1; i <= n; ++i) nedge += shared[static_cast<std::size_t>(i)];
  s.edge.assign(nedge);
  int q = 0;
  for (int t = 0; t < team; ++t) {
    s.edge_first(t + 1) = q + 1;
    for (int i = s.block(t + 1); i < s.block(t + 2); ++i)
      if (shared[static_cast<std::size_t>(i)]) s.edge(++q) = i;
  }
  s.edge_first(team + 1) = q + 1;

  const auto coupled = [&g](int i, int c) {
    for (int k = 1; k <= g.ncface(i); ++k)
      if (g.cell2cell(i, k) == c) return true;
    return false;
  };
  for (int t = 0; t < team; ++t) {
    const int b = s.block(t + 1), e = s.block(t + 2);
    int width = 1;
    for (int i = b; i < e; ++i)
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int c = g.cell2cell(i, k);
        if (c >= b && c < i) width = std::max(width, i - c);
      }
    // Lanes should start where a grid row starts (a cell not coupled to the cell
    // before it); a block that begins inside a row first sweeps the rest of that row
    // as a group of one lane.
    int start = b;
    for (int i = b + 1; i < std::min(e, b + width); ++i)
      if (!coupled(i, i - 1) && !coupled(i - 1, i)) {
        start = i;
        break;
      }
    s.group_first(t + 1) = static_cast<int>(s.groups.size());
    if (start > b) s.groups.push_back(make_group(g, s.lanes, b, start - b, start, b, e));
    for (int first = start; first < e; first += s.lanes * width)
      s.groups.push_back(make_group(g, s.lanes, first, width, e, b, e));
  }
  s.group_first(team + 1) = static_cast<int>(s.groups.size());
  s.snap.assign(n, 2, 0.0f);
}

// A plain group whose cells after the first of each lane read the cell before them
// through slot 4: the lanes as run_lane_group runs them, but each lane keeps the
// value it has just written and hands it to its next cell as that cell's slot-4
// neighbour value (the same value the next cell would load from φ, without
// waiting for the store to reach the load). With kOffsets (LaneGroup::offsets) the
// cells strictly inside their lanes find their slot 1 to 3 neighbours at the group's
// fixed distances, without loading the neighbour numbers.
template <bool kSor, bool kOffsets, int Lanes, class Nb, class W>
inline void sweep_west_group(const SweepRows& r, const LaneGroup& grp, const Nb& nb, const W& w) {
  const solvers::LaneSteps<Lanes> ls(grp);
  const int tlo = ls.tlo + 1;  // from here every lane is past its first cell
  // Up to here every lane is before its end (with kOffsets: before its last cell).
  const int thi = kOffsets ? ls.thi - 1 : ls.thi;
  const int o1 = grp.off[0], o2 = grp.off[1], o3 = grp.off[2];
  const auto one = [&](int i) { update_plain_cell<kSor>(r, i, nb, w); };
  if (thi <= tlo) {
    for (int t = 0; t < ls.tend; ++t) ls.step(t, one);
    return;
  }
  for (int t = 0; t < tlo; ++t) ls.step(t, one);
  float west[Lanes];
  int item[Lanes];
  for (int j = 0; j < Lanes; ++j) {
    item[j] = ls.s[j] + tlo - ls.d[j];
    west[j] = r.phi(item[j] - 1);
  }
  for (int t = tlo; t < thi; ++t) {
#pragma GCC unroll 4
    for (int j = 0; j < Lanes; ++j) {
      const int i = item[j];
      float sum = 0.0f;
      if constexpr (kOffsets) {  // the same neighbours as nbr, without loading their numbers
        sum += r.a[0](i) * nb(i + o1);
        sum += r.a[1](i) * nb(i + o2);
        sum += r.a[2](i) * nb(i + o3);
      } else {
        sum += r.a[0](i) * nb(r.nbr[0](i));
        sum += r.a[1](i) * nb(r.nbr[1](i));
        sum += r.a[2](i) * nb(r.nbr[2](i));
      }
      sum += r.a[3](i) * west[j];
      const float v = new_value<kSor>(r, i, sum, r.ap(i), w);
      r.phi(i) = v;
      west[j] = v;
      item[j] = i + 1;
    }
  }
  for (int t = thi; t < ls.tend; ++t) ls.step(t, one);
}

// Sweeps one lane group of `lanes` lanes; `plain` when every cell has four faces
// and a diagonal that is not zero.
template <bool kSor, int Lanes, class Nb, class W>
inline void sweep_group(const SweepRows& r, const LaneGroup& grp, bool plain, const Nb& nb, const W& w) {
  if (plain && grp.offsets) {
    sweep_west_group<kSor, true, Lanes>(r, grp, nb, w);
  } else if (plain && grp.west_prev) {
    sweep_west_group<kSor, false, Lanes>(r, grp, nb, w);
  } else if (plain) {
    solvers::run_lane_group<Lanes>(grp, [&](int i) { update_plain_cell<kSor>(r, i, nb, w); });
  } else {
    solvers::run_lane_group<Lanes>(grp, [&](int i) { update_cell<kSor>(r, i, nb, w); });
  }
}
template <bool kSor, class Nb, class W>
inline void sweep_group(const SweepRows& r, int lanes, const LaneGroup& grp, bool plain, const Nb& nb, const W& w) {
  if (lanes == 2) {
    sweep_group<kSor, 2>(r, grp, plain, nb, w);
  } else {
    sweep_group<kSor, solvers::kLanes>(r, grp, plain, nb, w);
  }
}

// Marks, for this call's diagonal, the groups [g0, g1) whose cells all have four
// faces and a diagonal that is not zero.
void mark_plain_groups(GsSchedule& sch, const Vec<const float>& ap, int g0, int g1) {
  for (int k = g0; k < g1; ++k) {
    const LaneGroup& grp = sch.groups[static_cast<std::size_t>(k)];
    bool plain = grp.four;
    for (int i = grp.first; plain && i < grp.last; ++i) plain = ap(i) != 0.0f;
    sch.plain[static_cast<std::size_t>(k)] = plain;
  }
}

template <bool kSor>
void gauss_seidel_sweeps(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
                         SolverState& st) {
  const int nsweep = set.itlim;
  if (nsweep < 1) return;
  const int n = g.ncells;
  GsSchedule& sch = st.gs;
  const SweepRows rows(g, eq, phi, set.wsor);
  const Vec<float> x = rows.phi;

  int team = omp_in_parallel() ? 1 : threads::max_threads();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (sch.team != team || sch.ncells != n || sch.ncellsD != g.ncellsD) build_schedule(g, team, sch);

    sch.plain.resize(sch.groups.size());
    if (team == 1) {
      // One block: in-order Gauss-Seidel over all active cells.
      const auto own = [x](int c) { return x(c); };
      const float wsor = rows.wsor;
      const auto w = [wsor](int) { return wsor; };
      mark_plain_groups(sch, rows.ap, 0, static_cast<int>(sch.groups.size()));
      for (int sweep = 1; sweep <= nsweep; ++sweep)
        for (std::size_t k = 0; k < sch.groups.size(); ++k)
          sweep_group<kSor>(rows, sch.lanes, sch.groups[k], sch.plain[k], own, w);
      return;
    }

    // One block per thread, swept in place. A cell of another block is read from
    // snap, where its owner published it at the end of the previous sweep (the
    // values at the start of this sweep; two buffers, even and odd sweeps), so no
    // thread reads a value another may be writing and the result depends on the
    // thread count only. Over-relaxed, a cell that reads another block's values
    // takes factor 1 (ω(i) = 1 there, wsor elsewhere): with a symmetric equation
    // whose diagonal is at least Σ acoef, D/ω + lower part is then a splitting
    // whose M + Mᵀ − A is positive definite, so the sweeps converge for every
    // block size, where over-relaxing against start-of-sweep values diverges.
    bool complete = true;
#pragma omp parallel num_threads(team)
    {
      if (omp_get_num_threads() != team) {
#pragma omp single
        complete = false;
      } else {
        const int t = omp_get_thread_num();
        const int b = sch.block(t + 1), e = sch.block(t + 2);
        const int e0 = sch.edge_first(t + 1), e1 = sch.edge_first(t + 2);
        const int g0 = sch.group_first(t + 1), g1 = sch.group_first(t + 2);
        const Vec<float> snap[2] = {Vec<float>(sch.snap.column(1), n), Vec<float>(sch.snap.column(2), n)};
        for (int q = e0; q < e1; ++q) snap[0](sch.edge(q)) = x(sch.edge(q));
        mark_plain_groups(sch, rows.ap, g0, g1);
#pragma omp barrier
        for (int sweep = 1; sweep <= nsweep; ++sweep) {
          const Vec<float> cur = snap[(sweep - 1) % 2], next = snap[sweep % 2];
          const auto nb = [x, cur, b, e, n](int c) { return c <= n && (c < b || c >= e) ? cur(c) : x(c); };
          const auto own = [x](int c) { return x(c); };
          const float wsor = rows.wsor;
          const auto w = [wsor](int) { return wsor; };
          const auto w_edge = [wsor, other = Vec<const unsigned char>(sch.reads_other)](int i) {
            return other(i) != 0 ? 1.0f : wsor;
          };
          for (int k = g0; k < g1; ++k) {
            const LaneGroup& grp = sch.groups[static_cast<std::size_t>(k)];
            const bool plain = sch.plain[static_cast<std::size_t>(k)];
            if (grp.foreign) {
              sweep_group<kSor>(rows, sch.lanes, grp, plain, nb, w_edge);
            } else {
              sweep_group<kSor>(rows, sch.lanes, grp, plain, own, w);
            }
          }
          for (int q = e0; q < e1; ++q) next(sch.edge(q)) = x(sch.edge(q));
#pragma omp barrier
        }
      }
    }
    if (complete) return;
    team = 1;  // the run time gave a smaller team: sweep on one thread instead
  }
}

}  // namespace

void GSITER2D(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
              SolverState& st) {
  gauss_seidel_sweeps<false>(g, eq, phi, set, st);
}

void GSITER2D_SOR(const GridState& g, const CellEquation& eq, Array1<float>& phi, const SolveSettings& set,
                  SolverState& st) {
  gauss_seidel_sweeps<true>(g, eq, phi, set, st);
}

}  // namespace hov
