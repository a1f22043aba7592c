// State of the steering subsystem (m.steer): the coupling settings read from
// the steering cards, the steering cycle counter, the wave grid and the maps
// between the wave and flow grids. The wave forcing on the flow cells that the
// steering writes is the flow's (m.flow.waves, core/wave_forcing.h).
//
// The run mode, the coupling switches, the steering interval and the
// water-level method are start-up choices and live in m.run (irunmode, waveon,
// flowon, lcardin, dtsteer, iwsemeth, wavsimfile, simdir, flowpath).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/arrays.h"

namespace hov {

// Slots of SteeringState::wvdsetpath, one per wave dataset card.
enum WaveDatasetSlot : int {
  kWaveRstressDset = 0,  // WAVE_RSTRESS_DATASET (radiation-stress forcing, a vector dataset)
  kWaveHeightDset,       // WAVE_HEIGHT_DATASET
  kWavePeriodDset,       // WAVE_PERIOD_DATASET
  kWaveDirectionDset,    // WAVE_DIRECTION_DATASET
  kWaveDissDset,         // WAVE_DISS_DATASET
  kWaveDsetCount
};

// Advection schemes of the surface roller (rollscheme).
inline constexpr int kRollerUpwind1 = 1;  // first-order upwind
inline constexpr int kRollerLax = 2;      // Lax
inline constexpr int kRollerUpwind2 = 3;  // second-order upwind

struct SteeringState {
  int ncycle = 0;           // steering cycle counter (wave runs, or wave dataset steps)
  int iextrapfl = 2;        // flow-to-wave extrapolation distance: 1 given, 2 automatic
  float extrapfl = 0.0f;    // given flow-to-wave extrapolation distance, m
  int iextrapwv = 2;        // wave-to-flow extrapolation distance: 1 given, 2 automatic
  float extrapwv = 0.0f;    // given wave-to-flow extrapolation distance, m
  std::string wavprojname;  // base name of the ".sim" file named on HOV-WAVE_SIM_FILE
  // Dataset paths inside the grid file of the wave dataset cards (run mode 4), by WaveDatasetSlot.
  std::array<std::string, kWaveDsetCount> wvdsetpath;

  // The mean boundary water levels at the two wave forcing levels (TIDE_LEVEL, m):
  // tide1 at the latest wave step, tide2 at tswave2 (m.flow.waves).
  float tide1 = 0.0f, tide2 = 0.0f;
  // Run mode 4: seconds per time unit of each wave dataset (by WaveDatasetSlot; 0
  // until its units are read), the times of the height dataset's steps (s, read with
  // its units; every dataset of the set has these steps), and the end of the datasets'
  // steps (then reported once, and the forcing holds the last step without reading
  // again).
  std::array<double, kWaveDsetCount> wvdsetsec{};
  std::vector<double> wvdsettimes;
  bool wvdsetend = false;
  // Run mode 4, read with the time units: each wave dataset's null value (by
  // WaveDatasetSlot; a record holding it means no waves at that cell), and whether the
  // stress dataset's components lie along the flow grid's own axes (its "LocalCoords"
  // mark, as the solution files store vectors) instead of the world's.
  std::array<std::optional<float>, kWaveDsetCount> wvdsetnull{};
  bool wvdsetlocal = false;
  // The warning that the wave time lags the flow time (run mode 3) has been given.
  bool lagwarned = false;
  // Run mode 4: the warning of a step whose every height holds the null value has
  // been given.
  bool wvnullwarned = false;
  // Run mode 3: how much farther the wave grid must reach beyond each of its sides
  // (first row, last row, first column, last column) to keep its shadow off the flow
  // grid, as last said (m; 0 while nothing was said of the side).
  std::array<float, 4> shadowwarned{};

  // Run mode 4: the direction dataset's values as read, degrees counter-clockwise from
  // the world's x axis (a work array; the unit vectors are formed from it).
  Array1<float> wavedir;
  // 1 where the cell has been wet at some flow step since the last wave run, else
  // 0 (kept only with sediment transport; read by the flow-to-wave transfer).
  Array1<float> wetwav;
  // Flow cell centres in the wave grid's frame, m (run mode 3).
  Array1<float> xcellwav, ycellwav;

  // The wave grid as the steering set-up knows it: columns and rows (nijw their
  // product), and the positions of their centres along the wave grid's own axes, m.
  int niw = 0, njw = 0, nijw = 0;
  Array1<float> xcolwav, yrowwav;
  // Column and row widths of the wave grid, m.
  Array1<float> dxwav, dywav;
  // Wave nodes in the flow grid's frame, m, (niw, njw).
  Array2<float> xwav, ywav;
  // Flow fields handed to the wave grid, (niw, njw): still-water depth (m, positive
  // down), water level (m) and currents along the wave grid's axes (m/s); depwav0 is
  // the start depth (only with sediment transport).
  Array2<float> depwav, depwav0, etawav, uwav, vwav;
  // Wave results on the wave grid, (niw, njw), unturned orientation: height (m),
  // period (s), direction unit vector, breaking index, dissipation and the wave
  // forcing along the wave grid's axes.
  Array2<float> hgtwav, perwav, wunitxwav, wunitywav, brkwav, disswav, strxwav, strywav;

  // Wave-to-flow map: iwavfl(c, 1..2) the base wave node (i, j) of flow cell c
  // (0 where none), wwavfl(c, 1..4) the weights of the nodes (i, j), (i+1, j),
  // (i+1, j+1), (i, j+1).
  Array2<int> iwavfl;
  Array2<float> wwavfl;
  // The two interpolation cache files.
  std::string wavflfile, flwavfile;

  // The grid transfers (INTPCOEF_FLWAV, FLOW_TO_WAVE, GETWAVE, WAVE_CELERITY).
  // Flow-to-wave stencils, (niw, njw, 0:4) and (niw, njw, 1..4): iflwav(i, j, 0) the
  // count n of wave node (i, j)'s stencil (0, 1, 3 or 4), iflwav(i, j, 1..n) its flow
  // cells and wflwav(i, j, 1..n) their weights; with n = 0, slot 1 holds the nearest
  // boundary cell (0 when there is none) and its distance taper. Other slots 0.
  Array3<int> iflwav;
  Array3<float> wflwav;
  // Work fields on the wave grid, (niw, njw), sized at their first use: the wetted
  // share of each node's stencil (FLOW_TO_WAVE), the smoothed breaking index and a
  // smoothed copy of a field (GETWAVE), the energy flux and the three Stokes-drift
  // momentum fluxes (WAVE_CELERITY).
  Array2<float> covwav, brksmooth, smoothwork, fluxwav, mxxwav, mxywav, myywav;

  // Surface roller settings (ROLLER_DEFAULTS and the roller cards).
  bool calcroller = false;           // roller model on
  float rolldiss = 0.1f;             // roller dissipation coefficient
  float rolleff = 1.0f;              // share of the breaking dissipation fed into the roller
  float rolltol = 0.001f;            // tolerance of the roller iteration error
  int rollscheme = kRollerUpwind1;   // advection scheme

  // Roller arrays on the wave grid (ROLLER_ALLOC, run mode 3): the roller
  // energy (niw, njw), and per column (niw) and row (njw) the distance spanned
  // by the two neighbours and the distance to the next one.
  Array2<float> rollwav;
  Array1<float> dxspanwav, dyspanwav, dxnextwav, dynextwav;
  // True once the roller has written to the wave data file in this run (its first
  // write removes an old file that the wave model did not already replace).
  bool rollxmdf = false;
};

}  // namespace hov
