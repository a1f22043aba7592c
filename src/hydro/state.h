// State of the hydro subsystem.
#pragma once

#include <string>
#include <vector>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Coefficients of the parametric wave-current stress fits and the tables of the
// drag coefficient and the wave friction factor (natural logarithms at log10 of the
// ratio = 2, 3, 4, 5); zero until WCSTRESS_COEFS fills them.
struct WcFit {
  float I = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0, q1 = 0, q2 = 0, q3 = 0, q4 = 0;
  float J = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, m1 = 0, m2 = 0, m3 = 0, m4 = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0;
  FixedArray1<float, 5> lncd{};  // elements 2..5 (1 unused)
  FixedArray1<float, 5> lnfw{};  // elements 2..5 (1 unused)
};

struct HydroState {
  // The status the implicit step leaves (1 success, 0 failure, 2 converged, 3 accepted
  // at the iteration limit) is m.solver.isolvstat, shared with the solvers that set it.
  bool lveg = false;  // vegetation drag on (INCLUDE_VEGETATION)

  // Vegetation drag (VEG_DEFAULTS, VEG_CARDS, VEG_INIT): stem drag coefficient and
  // scale factor (no cards), stem diameter and vegetation height (m), the data file
  // and dataset path of the stem density, and the stem density per cell (stems/m²).
  float cdveg = 0.75f, vegfactor = 1.0f, stemdiam = 0.0064f, vegheight = 1.0f;
  std::string stemdensfile, stemdenspath;
  Array1<float> stemdens;

  // The last flow step was accepted at the iteration limit with the request to halve
  // the next time step (convergence verdict 3). Kept apart from isolvstat, which a
  // sediment or salinity solve overwrites. Every flow step sets it; TIMESTEP reads it.
  bool lhalvedt = false;

  // Reference norms of the convergence test's decrease test, by equation number 1..3.
  FixedArray1<float, 5> rnormref{};

  // Signed extremes of u, v (m/s) and p (m²/s²) over the wet active cells and the grid
  // records (mapid) of their cells (MAX_VELOCITY_CELLS).
  float umaxabs = 0.0f, vmaxabs = 0.0f, pmaxabs = 0.0f;
  int idumax = 0, idvmax = 0, idpmax = 0;

  // Bed shear: the fits of the wave-current stress models (WCSTRESS_COEFS) and, with a
  // drag-coefficient input and the bed-slope factor, the input drag coefficient per
  // cell (kept at the first UV_BEDSHEAR call, the start-up's).
  WcFit wcfit;
  Array1<float> cfrictin;

  // Wetting and drying: 1 for a wet active cell with at least two dry neighbours (read
  // by the eddy viscosity).
  Array1<int> ishore;
  // Wetting and drying work arrays, sized at the first call (ncellsD): a mark per cell
  // (queued for the isolation test, or reached from an open boundary) and a queue of
  // cells; the dry cells ordered as a search tree for the distance to the nearest dry
  // cell, with per node its bounding box (x0, x1, y0, y1) and the largest half size
  // 0.5·min(dx, dy) of its cells.
  Array1<int> wdmark, wdqueue;
  Array1<int> drytree;
  Array2<float> drynode;  // (nodes, 5)

  // Pressure correction: per active cell 1 once its dry-cell weight warning has been
  // written (one per cell and run).
  Array1<unsigned char> ppwarned;

  // Momentum boundaries: per active cell 1 while its row is left out of the joined
  // dry cut of the U or V assembly (mark_listed_rows), else 0.
  Array1<unsigned char> uvlisted;

  // Eddy viscosity, work array of its passes along dry land: the ghost cells' values
  // before the dry-side pass, then the shore cells' new values.
  Array1<float> vissnap;

  // The steering update of the wave forcing (run modes 3 and 4), called at every
  // (re)start of a flow step; installed by the start-up.
  void (*WAVEINTERPOL)(Model& m) = nullptr;

  // The old time level of the transported fields, restored by the recovery of a failed
  // flow step (RECALCULATE) before its wetting and drying: the sediment step's (the bed,
  // the concentrations, the bed layers) and the salinity's; each does nothing while its
  // transport is off. Installed by the start-up.
  void (*sediment_restore)(Model& m) = nullptr;
  void (*salinity_restore)(Model& m) = nullptr;

  // The sediment block of the report on a cell whose sediment transport equation
  // (equation 4) failed (SOLVER_FAILURE_REPORT), as the lines to write. Installed by
  // the start-up.
  std::vector<std::string> (*sediment_failure_lines)(const Model& m, int i) = nullptr;
};

}  // namespace hov
