#include "hydro/eddy_viscosity.h"

#include <algorithm>
#include <cmath>

#include "hydro/face_gradients.h"
#include "model.h"

namespace hov {

namespace {

// Step 1 for models 1..5, one loop per model and wave switch (no model test inside).
template <int Model_, bool Waves>
void cell_viscosity(Model& m) {
  FlowState& f = m.flow;
  const SteeringState& s = m.steer;
  const int n = m.grid.ncells;
  const float cvisbot = f.cvisbot, visconst = f.visconst, vismax = f.vismax;
  const float cvisarea = f.cvisarea, cvisarea2 = f.cvisarea2, cvishor = f.cvishor, kappa = f.vonkarman;
  const float cviswav = f.cviswav, cvisbrk = f.cvisbrk, rhow = f.rhow;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    const float h = f.h(c);
    const bool wet = f.idry(c) == 1;
    const float s2 = 2.0f * f.dux(c) * f.dux(c) + 2.0f * f.dvy(c) * f.dvy(c) +
                     (f.duy(c) + f.dvx(c)) * (f.duy(c) + f.dvx(c));
    const float bot = cvisbot * f.ustar(c) * h;
    float v;
    if constexpr (Model_ == 1) v = cvisbot * f.cfrict(c) * f.uv(c) * h + visconst;
    if constexpr (Model_ == 2) v = bot + visconst;
    if constexpr (Model_ == 3) v = std::sqrt(bot * bot + cvisarea2 * s2) + visconst;
    if constexpr (Model_ == 4) {
      const float l = kappa * std::min(f.drydist(c), cvishor * h);
      v = std::sqrt(bot * bot + l * l * l * l * s2) + visconst;
    }
    if constexpr (Model_ == 5) v = bot + visconst + cvisarea * std::sqrt(s2);
    if constexpr (Waves) {
      if (Model_ <= 2 || wet)
        v += cviswav * s.waveh(c) * s.waveob(c) +
             cvisbrk * h * std::pow(std::max(s.wavediss(c) / rhow, 1e-6f), 0.33333f);
    }
    v = std::min(v, vismax);
    if (Model_ >= 3 && !wet) v = 1e-6f;
    f.vis(c) = v;
  }
}

template <int Model_>
void cell_viscosity(Model& m, bool waves) {
  waves ? cell_viscosity<Model_, true>(m) : cell_viscosity<Model_, false>(m);
}

// vissnap := vis over every cell, ghosts included: the values before a pass, copied
// by the threads together (a copy on one thread held seven waiting).
void snapshot_vis(Model& m) {
  const Array1<float>& vis = m.flow.vis;
  Array1<float>& before = m.hydro.vissnap;
  if (before.size() != vis.size() || before.lbound() != vis.lbound()) {
    before = vis;  // the first call sizes it
    return;
  }
  const std::ptrdiff_t lo = vis.lbound(), hi = vis.ubound();
#pragma omp parallel for schedule(static)
  for (std::ptrdiff_t i = lo; i <= hi; ++i) before(i) = vis(i);
}

// visconst + Σ (vis(m) − visconst)/(n + tiny) over the n faces of c in the direction
// opposite to that of face k, from the values before the pass.
float far_side_value(const Model& m, const Array1<float>& before, int c, int k) {
  const GridState& g = m.grid;
  const float visconst = m.flow.visconst;
  const int o = FaceDirTable::iopposite(g.idirface(c, k));
  float sum = 0.0f;
  int count = 0;
  for (int j = 1; j <= g.ncface(c); ++j) {
    if (g.idirface(c, j) != o) continue;
    sum += before(g.cell2cell(c, j)) - visconst;
    ++count;
  }
  return visconst + sum / (static_cast<float>(count) + m.flow.tiny);
}

// Pass 2: a wet cell next to a dry or a ghost cell, and that neighbour, take the far
// side's value (of the last such face of the cell). A dry active cell takes it from its
// highest-numbered wet neighbour (the last writer in cell order); a ghost cell from its
// one active cell.
void dry_side_pass(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const Array1<float>& before = m.hydro.vissnap;
  snapshot_vis(m);
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    const int nf = g.ncface(c);
    if (f.idry(c) == 1) {
      for (int k = 1; k <= nf; ++k) {
        const int nb = g.cell2cell(c, k);
        if (nb <= n && f.idry(nb) == 1) continue;
        const float v = far_side_value(m, before, c, k);
        f.vis(c) = v;
        if (nb > n) f.vis(nb) = v;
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
      if (last > 0) f.vis(c) = far_side_value(m, before, last, kk);
    }
  }
}

// Pass 3: shore cells take visconst plus the mean excess of their wet neighbours.
void shore_pass(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const Array1<float>& before = m.hydro.vissnap;
  snapshot_vis(m);
  const float visconst = f.visconst, tiny = f.tiny;
  const int n = g.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    if (m.hydro.ishore(c) != 1) continue;
    float sum = 0.0f, wet = 0.0f;
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      const float w = static_cast<float>(f.idry(nb));
      sum += w * (before(nb) - visconst);
      wet += w;
    }
    f.vis(c) = visconst + sum / (wet + tiny);
  }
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
    const SteeringState& s = m.steer;
    const int n = m.grid.ncells;
    HOV_VERIFY(s.waveh.size() >= n && s.waveob.size() >= n && s.wavediss.size() >= n,
               "the wave forcing fields are not allocated");
  }
  switch (f.turbul) {
    case 0:
      f.vis.fill(f.visconst);
      break;
    case 1:
      cell_viscosity<1>(m, waves);
      break;
    case 2:
      cell_viscosity<2>(m, waves);
      break;
    case 3:
      cell_viscosity<3>(m, waves);
      break;
    case 4:
      cell_viscosity<4>(m, waves);
      break;
    default:
      cell_viscosity<5>(m, waves);
      break;
  }
  if (f.turbul != 0) {
    dry_side_pass(m);
    shore_pass(m);
  }
  open_boundary_ghosts(m);
  INTERP2FACE(m, f.vis, f.visk);
}

}  // namespace hov
