#include "hydro/eddy_viscosity.h"

#include <algorithm>
#include <cmath>

#include "hydro/cell_passes.h"
#include "hydro/face_gradients.h"
#include "model.h"

namespace hov {

namespace {

// Cells per chunk of the model pass.
constexpr int kChunk = 512;

// Step 1 for models 1..5 at one cell: the model value before the passes along dry
// land. One form for the vector loop of the model pass and for the neighbours that
// the dry-side rule reads (the same operations, so the same bits).
template <int Model_, bool Waves>
struct CellModel {
  // Models 3 to 5 take a square root and the wave terms a power: library calls, so
  // the cell loop does not vectorise.
  static constexpr bool kVectorises = Model_ <= 2 && !Waves;
  Vec<const float> h, dux, duy, dvx, dvy, ustar, cfrict, uv, drydist, waveh, waveob, wavediss;
  Vec<const int> idry;
  float cvisbot, visconst, vismax, cvisarea, cvisarea2, cvishor, kappa, cviswav, cvisbrk, rhow;

  CellModel(const FlowState& f, const WaveForcing& wf)
      : h(f.h),
        dux(f.dux),
        duy(f.duy),
        dvx(f.dvx),
        dvy(f.dvy),
        ustar(f.ustar),
        cfrict(Model_ == 1 ? Vec<const float>(f.cfrict) : Vec<const float>(nullptr, 0)),
        uv(Model_ == 1 ? Vec<const float>(f.uv) : Vec<const float>(nullptr, 0)),
        drydist(Model_ == 4 ? Vec<const float>(f.drydist) : Vec<const float>(nullptr, 0)),
        waveh(Waves ? Vec<const float>(wf.waveh) : Vec<const float>(nullptr, 0)),
        waveob(Waves ? Vec<const float>(wf.waveob) : Vec<const float>(nullptr, 0)),
        wavediss(Waves ? Vec<const float>(wf.wavediss) : Vec<const float>(nullptr, 0)),
        idry(f.idry),
        cvisbot(f.cvisbot),
        visconst(f.visconst),
        vismax(f.vismax),
        cvisarea(f.cvisarea),
        cvisarea2(f.cvisarea2),
        cvishor(f.cvishor),
        kappa(f.vonkarman),
        cviswav(f.cviswav),
        cvisbrk(f.cvisbrk),
        rhow(f.rhow) {}

  float operator()(int c) const {
    const float hc = h(c);
    const bool wet = idry(c) == 1;
    const float s2 = 2.0f * dux(c) * dux(c) + 2.0f * dvy(c) * dvy(c) + (duy(c) + dvx(c)) * (duy(c) + dvx(c));
    const float bot = cvisbot * ustar(c) * hc;
    float v;
    if constexpr (Model_ == 1) v = cvisbot * cfrict(c) * uv(c) * hc + visconst;
    if constexpr (Model_ == 2) v = bot + visconst;
    if constexpr (Model_ == 3) v = std::sqrt(bot * bot + cvisarea2 * s2) + visconst;
    if constexpr (Model_ == 4) {
      const float l = kappa * std::min(drydist(c), cvishor * hc);
      v = std::sqrt(bot * bot + l * l * l * l * s2) + visconst;
    }
    if constexpr (Model_ == 5) v = bot + visconst + cvisarea * std::sqrt(s2);
    if constexpr (Waves) {
      if (Model_ <= 2 || wet)
        v += cviswav * waveh(c) * waveob(c) + cvisbrk * hc * std::pow(std::max(wavediss(c) / rhow, 1e-6f), 0.33333f);
    }
    v = std::min(v, vismax);
    if (Model_ >= 3 && !wet) v = 1e-6f;
    return v;
  }
};

// visconst + Σ (before(m) − visconst)/(n + tiny) over the n faces of c in the direction
// opposite to that of face k.
template <class Before>
float far_side_value(const GridState& g, float visconst, float tiny, const Before& before, int c, int k) {
  const int o = FaceDirTable::iopposite(g.idirface(c, k));
  float sum = 0.0f;
  int count = 0;
  for (int j = 1; j <= g.ncface(c); ++j) {
    if (g.idirface(c, j) != o) continue;
    sum += before(g.cell2cell(c, j)) - visconst;
    ++count;
  }
  return visconst + sum / (static_cast<float>(count) + tiny);
}

// Flags of a cell in the model pass: it borders a cell across which the dry-side rule
// acts, and it is a shore cell.
constexpr int kDrySide = 1, kShore = 2;

// Pass 2 at one flagged cell c, from the values before the pass (before(x)): a wet cell
// next to a dry or a ghost cell, and that ghost cell, take the far side's value (of the
// last such face of the cell); a dry cell takes it from its highest-numbered wet
// neighbour (the last writer in cell order of the pass on one thread).
template <class Before>
void dry_side_cell(const GridState& g, const FlowState& f, const Before& before, Array1<float>& vis, int c) {
  const int n = g.ncells, nf = g.ncface(c);
  const float visconst = f.visconst, tiny = f.tiny;
  if (f.idry(c) == 1) {
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb <= n && f.idry(nb) == 1) continue;
      const float v = far_side_value(g, visconst, tiny, before, c, k);
      vis(c) = v;
      if (nb > n) vis(nb) = v;
    }
  } else {
    int last = 0, kk = 0;
    for (int k = 1; k <= nf; ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb <= n && f.idry(nb) == 1 && nb > last) {
        last = nb;
        kk = g.idjface(c, k);
      }
    }
    if (last > 0) vis(c) = far_side_value(g, visconst, tiny, before, last, kk);
  }
}

// Steps 1 to 3 for models 1..5. One parallel pass forms the model values (step 1) and,
// at the cells along dry land and ghost cells, pass 2 with the values before it taken
// afresh from the formula (active cells) or from a copy of the ghost cells' values, so
// no cell waits for another. Pass 3 (shore cells take visconst plus the mean excess of
// their wet neighbours, from the values after pass 2) forms its values into
// m.hydro.vissnap and stores them after all are formed; it is skipped when there is
// no shore cell.
template <int Model_, bool Waves>
void model_and_dry_land(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  Array1<float>& vis = f.vis;
  Array1<float>& snap = m.hydro.vissnap;
  const Array1<int>& ishore = m.hydro.ishore;
  const int n = g.ncells;
  if (snap.size() != vis.size() || snap.lbound() != vis.lbound()) snap = vis;  // the first call sizes it
  for (std::ptrdiff_t i = n + 1; i <= vis.ubound(); ++i) snap(i) = vis(i);     // the ghost cells

  const WaveForcing& wf = m.flow.waves;
  const CellModel<Model_, Waves> model(f, wf);
  const auto before = [&](int x) { return x <= n ? model(x) : snap(x); };
  const Slots slot(g.cell2cell.extent(1), g.cell2cell.extent(2));
  const Vec<const int> c2c = slot.view(g.cell2cell), idry(f.idry), shore(ishore);
  const Vec<float> out(vis);
  const int nchunk = (n + kChunk - 1) / kChunk;
  int nshore = 0;
#pragma omp parallel for schedule(static) reduction(+ : nshore)
  for (int q = 0; q < nchunk; ++q) {
    const int c0 = q * kChunk + 1, c1 = std::min(n, c0 + kChunk - 1);
    // The model value of each cell and its flags (vectorised where the chunk's cells
    // have four faces): a wet cell needs the dry-side rule when a neighbour is dry or
    // a ghost cell, a dry cell when a neighbour is a wet active cell.
    int flags[kChunk];
    auto cell = [&](int c, auto nf) {
      out(c) = model(c);
      const bool wet = idry(c) == 1;
      int across = 0;
      for (int k = 1; k <= nf; ++k) {
        const int nb = c2c(slot.at(c, k));
        const bool nbwet = nb <= n && idry(nb) == 1;
        across |= (wet ? !nbwet : nbwet) ? 1 : 0;
      }
      flags[c - c0] = across * kDrySide + (shore(c) == 1 ? kShore : 0);
    };
    cells_by_faces_chunk<CellModel<Model_, Waves>::kVectorises>(g.ncface, c0, c1, cell);
    for (int c = c0; c <= c1; ++c) {
      const int fl = flags[c - c0];
      if ((fl & kDrySide) != 0) dry_side_cell(g, f, before, vis, c);
      nshore += fl >> 1;
    }
  }
  if (nshore == 0) return;

  const float visconst = f.visconst, tiny = f.tiny;
#pragma omp parallel
  {
#pragma omp for schedule(static)
    for (int c = 1; c <= n; ++c) {
      if (ishore(c) != 1) continue;
      float sum = 0.0f, wet = 0.0f;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int nb = g.cell2cell(c, k);
        const float w = static_cast<float>(f.idry(nb));
        sum += w * (vis(nb) - visconst);
        wet += w;
      }
      snap(c) = visconst + sum / (wet + tiny);
    }
#pragma omp for schedule(static)
    for (int c = 1; c <= n; ++c)
      if (ishore(c) == 1) vis(c) = snap(c);
  }
}

template <int Model_>
void model_and_dry_land(Model& m, bool waves) {
  waves ? model_and_dry_land<Model_, true>(m) : model_and_dry_land<Model_, false>(m);
}

// Step 4: the ghost cell of every flux-boundary, water-level and cross-shore entry
// takes the viscosity of its cell: vis(cell2cell(c, k)) = vis(c). Ghost cells behind
// walls keep what the passes gave them. Serial: a ghost cell is written by one entry.
void open_boundary_ghosts(Model& m) {
  const GridState& g = m.grid;
  const BoundaryState& b = m.bnd;
  Array1<float>& vis = m.flow.vis;
  auto copy = [&](const Array1<int>& cell, const Array1<int>& face, int count) {
    for (int e = 1; e <= count; ++e) vis(g.cell2cell(cell(e), face(e))) = vis(cell(e));
  };
  copy(b.iqbnd_cell, b.iqbnd_face, b.nqbnd > 0 ? b.iqbnd_ptr(b.nqbnd) : 0);
  copy(b.iwsebnd_cell, b.iwsebnd_face, b.nwsebnd > 0 ? b.iwsebnd_ptr(b.nwsebnd) : 0);
  copy(b.icsbnd_cell, b.icsbnd_face, b.ncsbnd > 0 ? b.icsbnd_ptr(b.ncsbnd) : 0);
}

}  // namespace

void EDDYVIS(Model& m) {
  FlowState& f = m.flow;
  const bool waves = m.run.irunmode == RunMode::flow_with_waves || m.run.irunmode == RunMode::flow_with_wave_datasets;
  if (waves) {
    const WaveForcing& wf = m.flow.waves;
    const int n = m.grid.ncells;
    HOV_VERIFY(wf.waveh.size() >= n && wf.waveob.size() >= n && wf.wavediss.size() >= n,
               "the wave forcing fields are not allocated");
  }
  switch (f.turbul) {
    case 0:
      f.vis.fill(f.visconst);
      break;
    case 1:
      model_and_dry_land<1>(m, waves);
      break;
    case 2:
      model_and_dry_land<2>(m, waves);
      break;
    case 3:
      model_and_dry_land<3>(m, waves);
      break;
    case 4:
      model_and_dry_land<4>(m, waves);
      break;
    default:
      model_and_dry_land<5>(m, waves);
      break;
  }
  open_boundary_ghosts(m);
  INTERP2FACE(m, f.vis, f.visk);
}

}  // namespace hov
