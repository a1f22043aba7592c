// State of the output subsystem.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "core/output_time_list.h"

namespace hov {

// One kind of solution output with its own schedule and data file (13 of them:
// 1 WSE, 2 VEL, 3 EDDY, 4 SED, 5 MORPH, 6 SALT, 7 WAVE, 8 WIND, 9 TRANS, 10 BED,
// 11 SEDMIX, 12 WAVEADV, 13 SHEAR). So far only what the flow start-up reads.
struct OutputGroup {
  std::string name;
  bool active = false;  // the group has a non-empty schedule
  std::string file;     // data file of the group's datasets (with the flow folder once set up)
  int listno = 0;       // number of the output time list that drives the group; 0 = no list
};

// One observation-cell group (4 of them: 1 time series, 2 flow rate, 3 transport,
// 4 bed). So far only what the hydrodynamic summary reads.
struct ObsCellGroup {
  std::string name;
  bool active = false;     // a begin card of the group was read
  float increment = 0.0f;  // output interval, s
};

struct OutputState {
  // The four output time lists, numbered 1 to 4.
  Array1<OutputTimeList> timelist = Array1<OutputTimeList>(4);
  Array1<OutputGroup> outgroup = Array1<OutputGroup>(13);
  Array1<ObsCellGroup> obsgroup = Array1<ObsCellGroup>(4);

  // Hot start.
  bool coldstart = true;   // true: cold start; false: hot start from the initial-condition file
  float hottime = -1.0f;   // last output time already in the run's solution file, h; -1 when none
  bool lhotstart = false;  // hot-start output on: the flow driver offers every step to WRITE_HOTSTART

  // Output switches.
  bool ltecplot = false;   // Tecplot files
  bool lsuper = false;     // SUPER ASCII files
  bool lwrtascii = false;  // legacy ASCII model files
  bool lobscells = false;  // at least one observation cell was read
  bool ldebug = false;     // debug mode (DEBUG_MODE)

  // Statistics switches.
  bool lflowstat = false, lsedstat = false, lsalstat = false;

  // The Tecplot time-series file (hisfile), open for the whole run while Tecplot
  // output is on; APPEND_TECPLOT writes to it.
  std::shared_ptr<std::ostream> hisunit;
};

}  // namespace hov
