#include "hydro/surface_forcing.h"

#include "model.h"

namespace hov {

namespace {

// forcex = wave + wind forcing of each active cell (either may be absent).
template <bool Waves, bool Wind>
void forcing_loop(Model& m) {
  FlowState& f = m.flow;
  const WindState& w = m.wind;
  const WaveForcing& wf = m.flow.waves;
  const int n = m.grid.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    float fx = 0.0f, fy = 0.0f;
    if constexpr (Waves) {
      fx = wf.wavestrx(c);
      fy = wf.wavestry(c);
    }
    if constexpr (Wind) {
      fx += w.tauwindx(c);
      fy += w.tauwindy(c);
    }
    f.forcex(c) = fx;
    f.forcey(c) = fy;
  }
}

}  // namespace

void FORCEACT(Model& m) {
  const bool wind = m.wind.lwindcurve || m.wind.lwindfld;
  const bool waves = m.run.irunmode == RunMode::flow_with_waves || m.run.irunmode == RunMode::flow_with_wave_datasets;
  if (waves) {
    const WaveForcing& wf = m.flow.waves;
    HOV_VERIFY(wf.wavestrx.size() >= m.grid.ncells && wf.wavestry.size() >= m.grid.ncells,
               "the wave forcing fields are not allocated");
  }
  if (waves && wind) {
    forcing_loop<true, true>(m);
  } else if (waves) {
    forcing_loop<true, false>(m);
  } else if (wind) {
    forcing_loop<false, true>(m);
  }
}

void PRESSURE_GRADIENT(Model& m) {
  const GridState& g = m.grid;
  WindState& w = m.wind;
  const Array1<float>& pa = w.pressatm;
  Array1<float>& gx = w.dpatmx;
  Array1<float>& gy = w.dpatmy;
  const float rhow = m.flow.rhow;
  const int n = g.ncells;

  // Face sums over the water density, divided by the cell's area. The faces of each
  // side add up to the side's length, so pf·ds is summed as (pf − pressatm(c))·ds =
  // fintp·(pressatm(nb) − pressatm(c))·ds: the same sums without the ambient pressure,
  // which in 32 bits would bury a gradient across a small cell.
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    float sx = 0.0f, sy = 0.0f;
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      const int d = g.idirface(c, k);
      const float term = FaceDirTable::sign(d) * g.fintp(c, k) * (pa(nb) - pa(c)) * g.ds(c, k);
      if (FaceDirTable::along_x(d)) sx += term;
      if (FaceDirTable::along_y(d)) sy += term;
    }
    gx(c) = sx / rhow / g.area(c);
    gy(c) = sy / rhow / g.area(c);
  }

  // Boundary cells, serially in list order: the normal component is the mean of the
  // neighbours' gradients across the opposite faces.
  for (int b = 1; b <= g.nbndface; ++b) {
    const int c = g.ibndface_cell(b);
    const int d = g.idirface(c, g.ibndface_face(b));
    if (d < 1 || d > 4) continue;
    const int o = FaceDirTable::iopposite(d);
    Array1<float>& comp = FaceDirTable::along_x(d) ? gx : gy;
    float sum = 0.0f;
    int count = 0;
    for (int k = 1; k <= g.ncface(c); ++k) {
      if (g.idirface(c, k) != o) continue;
      sum += comp(g.cell2cell(c, k));
      ++count;
    }
    if (count > 0) comp(c) = sum / static_cast<float>(count);
  }
}

}  // namespace hov
