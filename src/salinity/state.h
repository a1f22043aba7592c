// State of the salinity subsystem: the salinity settings read from the
// salinity cards, the boundary series, the fields and the step's work arrays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/grid_state.h"
#include "platform/arrays.h"

namespace hov {

// Kinds of salinity initial condition (salictype).
inline constexpr int kSalicConstant = 1;  // one value everywhere
inline constexpr int kSalicDataset = 2;   // a dataset
inline constexpr int kSalicPoints = 3;    // a file of measurement points

// The salinity series of one open-boundary cell string (water level, tidal,
// multi-water-level or flux string), read from the string's group of the model
// parameters file.
struct SalStr {
  int nscells = 0;      // cells of the string (length of "Cells")
  int ntimes = 0;       // series times (length of "Sal_Times")
  int itime = 1;        // interval pointer of the time interpolation; only moves forward
  Array1<int> cells;    // model cell numbers of the string
  Array1<float> times;  // h, ascending
  Array1<float> vals;   // ppt
};

// One block of threads::kSumBlock cells (block q holds cells (q − 1)·kSumBlock + 1 on)
// as the step's residual loop sees it, formed from the grid with the step's equation
// (sal_relaxed_centre), so the loop itself reads neither ncface nor, where the
// neighbour numbers run on with the cell numbers, cell2cell.
struct SalResidualBlock {
  static constexpr int kBreakWords = 4;  // threads::kSumBlock / 64 (checked where the blocks are formed)
  FixedArray1<int, kMaxFaces> first{};  // neighbour numbers of the block's first cell, per face slot
  // Bit j (word j / 64 + 1, bit j mod 64) for cell j of the block counted from 0: the pair
  // of cells j, j + 1 does not run on (some face's N(j + 1) is not N(j) + 1). Formed
  // for blocks whose cells all have one face count; 0 elsewhere and past the block.
  FixedArray1<std::uint64_t, kBreakWords> breaks{};
  int nfmin = 0, nfmax = 0;  // fewest and most faces of the block's cells (at most the face slots)
};

struct SalinityState {
  bool lsalinity = false;               // salinity transport on (CALC_SALINITY)
  int salmaxiter = 30;                  // iteration limit of the salinity solve
  float saltol = 1.0e-6f;               // tolerance of the salinity solve (no card)
  float salic = 30.0f;                  // constant initial salinity, ppt
  int salictype = kSalicConstant;       // kind of initial condition
  std::string salicfile, salicpath;     // initial-condition dataset: data file and path
  std::string salscatfile;              // initial-condition measurement-point file
  std::vector<std::string> salstrname;  // SALINITY_CELLSTRING names, in card order (not used by the run)
  Array1<float> sal, sal1;     // salinity now and at the previous time level, ppt (per cell)

  // Boundary series: one record per water-level string, the tidal string, each
  // multi-water-level string and each flux string, in that order; salbnd holds each
  // record's value at the current time.
  int nsalstr = 0;
  Array1<SalStr> salstr;
  Array1<float> salbnd;

  // Measurement points of the initial condition: (point, 1..4) x, y in the grid frame
  // (m), salinity (ppt), the cell found (-1 until found).
  int nsalpts = 0;
  Array2<float> salpts;

  // The step's work arrays (active cells): the relaxed centre coefficient aP, the
  // source before relaxation and aP's relaxed part (1 − relax)·aP in 64 bits; kept
  // between steps so the step allocates nothing.
  Array1<float> salap, salsu0;
  Array1<double> salaprel;
  // The residual loop's description of the grid in blocks (formed with salap, for
  // salblockcells active cells; resized only when the cell count changes).
  Array1<SalResidualBlock> salblocks;
  int salblockcells = 0;
  bool schemewarned = false;  // the warning on an advection scheme without a salinity form was given

  // Time-step truncation report (ADAPTIVE_TIMESTEP): residual tolerances of equations
  // 1..3, the largest and smallest proposed time step (s), and the last rates of change
  // of water level, u and v per cell (ncellsD, 3).
  FixedArray1<float, 3> truncres{0.001f, 0.0001f, 0.0001f};
  float truncmax = 0.0f, truncmin = 0.0f;
  Array2<float> truncrate;
};

}  // namespace hov
