// State of the hydro subsystem.
#pragma once

#include <array>

namespace hov {

struct Model;

struct HydroState {
  // The status the implicit step leaves (1 success, 0 failure, 2 converged, 3 accepted
  // at the iteration limit) is m.solver.isolvstat, shared with the solvers that set it.
  bool lveg = false;  // vegetation drag on (INCLUDE_VEGETATION)

  // The last flow step was accepted at the iteration limit with the request to halve
  // the next time step (convergence verdict 3). Kept apart from isolvstat, which a
  // sediment or salinity solve overwrites; TIMESTEP reads and clears it.
  bool lhalvedt = false;

  // Reference norms of the convergence test's decrease test, by equation number 1..3
  // (index e-1).
  std::array<float, 5> rnormref{};

  // Signed extremes of u, v (m/s) and p (m²/s²) over the wet active cells and the grid
  // records (mapid) of their cells (MAX_VELOCITY_CELLS).
  float umaxabs = 0.0f, vmaxabs = 0.0f, pmaxabs = 0.0f;
  int idumax = 0, idvmax = 0, idpmax = 0;

  // The steering update of the wave forcing (run modes 3 and 4), called at every
  // (re)start of a flow step; installed by the start-up.
  void (*WAVEINTERPOL)(Model& m) = nullptr;
};

}  // namespace hov
