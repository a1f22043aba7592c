// The steering set-up: the steering's arrays of the wave forcing on the flow grid,
// and (run mode 3) the wave grid as the steering keeps it, with each grid's positions
// in the other grid's frame.
#pragma once

namespace hov {

struct Model;

// Run mode 3, once, after the first wave run: the cache names wavflfile = simdir +
// "Intpcoef_wavfl.bin" and flwavfile = flowpath + "Intpcoef_flwav.bin";
// ALLOC_WAVE_FORCING; niw, njw, nijw from the wave model's ni, nj; the wave-grid
// arrays (hand-over and result fields 0, the flow-to-wave stencils); depwav (and,
// with sediment transport, depwav0) from depin; dxwav, dywav from dxa, dya; the
// column and row centres xcolwav, yrowwav; the flow cells in the wave frame
// (xcellwav, ycellwav) and the wave nodes in the flow frame (xwav, ywav).
// Reads m.wave (ni, nj, dxa, dya, depin, xorig, yorig, azimuth), m.grid (x, y,
// anglefl, xoriginfl, yoriginfl, ncells, ncellsD), m.run (simdir, flowpath),
// m.sed.lsediment; writes m.steer.
void STEER_SETUP(Model& m);

// Once per run (from STEER_SETUP, or the start-up of run mode 4): the steering's
// arrays of the wave forcing on the flow grid: wetwav 1 in each active cell whose bed
// lies deeper than the drying depth (-zb > hmin), else 0 (the bed of a hot start
// included); xcellwav, ycellwav, the direction work array wavedir and the wave-to-flow
// map (iwavfl (ncellsD, 2), wwavfl (ncellsD, 4)) 0. The forcing itself (m.flow.waves)
// is allocated by the start-up before a hot-start file is read (wave_forcing_allocate,
// core/wave_levels.h), which reads its levels straight into it.
// Reads m.grid (ncells, ncellsD), m.flow (zb, hmin); writes m.steer.
void ALLOC_WAVE_FORCING(Model& m);

// The two grids' frames: each grid's local axes are the world axes turned
// counter-clockwise by its angle (anglefl, azimuth, degrees) about its origin.
// Computed in 64 bits: world coordinates of the origins may be large.
struct GridFrames {
  double xorigfl = 0, yorigfl = 0, cosf = 1, sinf = 0;  // flow grid
  double xorigw = 0, yorigw = 0, cosw = 1, sinw = 0;    // wave grid

  // A point of the flow frame in the wave frame:
  //   X = xorigfl + x cos af - y sin af - xorigw,  Y = yorigfl + x sin af + y cos af - yorigw,
  //   xw = X cos az + Y sin az,  yw = -X sin az + Y cos az.
  void flow_to_wave(double x, double y, double& xw, double& yw) const;
  // A point of the wave frame in the flow frame (the inverse).
  void wave_to_flow(double xw, double yw, double& x, double& y) const;
};
// The frames of m.grid (anglefl, xoriginfl, yoriginfl) and m.wave (azimuth, xorig, yorig).
GridFrames grid_frames(const Model& m);

}  // namespace hov
