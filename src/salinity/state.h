// State of the salinity subsystem: the salinity settings read from the
// salinity cards.
#pragma once

#include <string>
#include <vector>

#include "platform/arrays.h"

namespace hov {

// Kinds of salinity initial condition (salictype).
inline constexpr int kSalicConstant = 1;  // one value everywhere
inline constexpr int kSalicDataset = 2;   // a dataset
inline constexpr int kSalicPoints = 3;    // a file of measurement points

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
};

}  // namespace hov
