#include "solvers/gauss_seidel.h"

#include <omp.h>

#include "model.h"
#include "platform/threads.h"

namespace hov {

namespace {

// One cell update: φ(i) := (Σ_k acoef(i,k)·φ(nb_k) + su(i)) / ap(i), or over-relaxed
// φ(i) := (1 − wsor)·φ(i) + wsor·(Σ + su(i)) / ap(i). An empty row (ap = 0) keeps its value.
// `nb` returns the value to use for neighbour cell c.
template <bool kSor, class Nb>
inline void update_cell(const GridState& g, const Array2<float>& acoef, const Array1<float>& su,
                        const Array1<float>& ap, float wsor, Array1<float>& phi, int i, const Nb& nb) {
  const float api = ap(i);
  if (api == 0.0f) return;
  float s = 0.0f;
  const int nf = g.ncface(i);
  for (int k = 1; k <= nf; ++k) s += acoef(i, k) * nb(g.cell2cell(i, k));
  if constexpr (kSor) {
    phi(i) = (1.0f - wsor) * phi(i) + wsor * (s + su(i)) / api;
  } else {
    phi(i) = (s + su(i)) / api;
  }
}

template <bool kSor>
void gauss_seidel_sweeps(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  const int nsweep = m.solver.itlim[static_cast<std::size_t>(ieq - 1)];
  if (nsweep < 1) return;
  const GridState& g = m.grid;
  const auto& acoef = m.flow.acoef;
  const auto& su = m.flow.su;
  const float wsor = m.flow.wsor;
  const int n = g.ncells;
  const int nt = threads::max_threads();

  if (nt == 1 || n < 2 * nt) {
    // One block: true Gauss-Seidel in ascending cell order.
    const auto own = [&phi](int c) { return phi(c); };
    for (int sweep = 1; sweep <= nsweep; ++sweep)
      for (int i = 1; i <= n; ++i) update_cell<kSor>(g, acoef, su, ap, wsor, phi, i, own);
    return;
  }

  // One contiguous block of cells per thread, each swept in ascending order in
  // place. A neighbour in another block is read from gs_snap, the copy of the
  // block edges taken at the start of the sweep: no thread reads a value that
  // another may be writing, and the result depends only on the thread count.
  SolverState& st = m.solver;
  if (st.gs_snap.size() != n) st.gs_snap.assign(n);
  if (st.gs_edge.size() != n) st.gs_edge.assign(n);
  Array1<float>& snap = st.gs_snap;
  Array1<int>& edge = st.gs_edge;

#pragma omp parallel num_threads(nt)
  {
    const int t = omp_get_thread_num();
    const int team = omp_get_num_threads();
    std::ptrdiff_t b0, e0;
    threads::static_block(1, n + 1, t, team, b0, e0);
    const int b = static_cast<int>(b0), e = static_cast<int>(e0);

    // Edge cells of this block: those with an active neighbour in another block.
    // They are listed in edge(b..b+nedge-1), inside this block's own range.
    int nedge = 0;
    for (int i = b; i < e; ++i) {
      const int nf = g.ncface(i);
      for (int k = 1; k <= nf; ++k) {
        const int c = g.cell2cell(i, k);
        if (c <= n && (c < b || c >= e)) {
          edge(b + nedge) = i;
          ++nedge;
          break;
        }
      }
    }
    const auto nb = [&phi, &snap, b, e, n](int c) { return (c < b || c >= e) && c <= n ? snap(c) : phi(c); };

    for (int sweep = 1; sweep <= nsweep; ++sweep) {
      for (int q = 0; q < nedge; ++q) {
        const int c = edge(b + q);
        snap(c) = phi(c);
      }
#pragma omp barrier
      for (int i = b; i < e; ++i) update_cell<kSor>(g, acoef, su, ap, wsor, phi, i, nb);
#pragma omp barrier
    }
  }
}

}  // namespace

void GSITER2D(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  gauss_seidel_sweeps<false>(m, phi, ap, ieq);
}

void GSITER2D_SOR(Model& m, Array1<float>& phi, const Array1<float>& ap, int ieq) {
  gauss_seidel_sweeps<true>(m, phi, ap, ieq);
}

}  // namespace hov
