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
  int listno = 0;       // number of the output time list that drives the group; 0 = none
};

// One observation-cell group (4 of them: 1 time series, 2 flow rate, 3 transport,
// 4 bed). So far only what the hydrodynamic summary reads.
struct ObsCellGroup {
  std::string name;
  bool active = false;     // a begin card of the group was read
  float increment = 0.0f;  // output interval, s
};

// Numbers of the output groups that the topic cards outside the output topic set.
inline constexpr int kSaltGroup = 6;
inline constexpr int kWindGroup = 8;

// The time window of one statistics kind. The cards give hours; the reader
// keeps seconds of model time.
struct StatsWindow {
  float tstart = 0.0f;  // start of the window, s
  float tend = 0.0f;    // end of the window, s
  float tinc = 0.0f;    // sampling interval, s
  bool on = false;      // the kind is switched on
};

struct OutputState {
  // The four output time lists, numbered 1 to 4.
  Array1<OutputTimeList> timelist = Array1<OutputTimeList>(4);
  Array1<OutputGroup> outgroup = Array1<OutputGroup>(13);
  Array1<ObsCellGroup> obsgroup = Array1<ObsCellGroup>(4);

  // Hot start (HOTSTART_DEFAULTS, the hot-start cards). Times are hours of model time.
  bool coldstart = true;                       // true: cold start; false: hot start from icfile
  std::string icfile = "Initial_Cond_File.h5"; // initial-condition file; "NONE" after a DEFAULT or NONE card
  std::string icpath = "Datasets";             // group of the datasets inside icfile
  float ictime = -999.0f;                      // INITIAL_CONDITION_TIME; negative when not given
  std::string hsfile = "Hot_Start.h5";         // hot-start file the run writes
  std::string hspath = "Datasets";             // group of the datasets inside hsfile (no card)
  float hstime = 0.0f;                         // HOT_START_TIME
  bool lhstime = false;                        // HOT_START_TIME was read
  float hsinterval = 0.0f;                     // AUTO_HOT_START_INTERVAL
  bool lhsinterval = false;                    // AUTO_HOT_START_INTERVAL was read
  bool lhotstart = false;   // hot-start output on: the flow driver offers every step to WRITE_HOTSTART
  float hottime = -1.0f;    // last output time already in the run's solution file, h; -1 when none
  bool lceqstart = false;   // the initial condition held no sediment concentrations

  // Output switches.
  bool ltecplot = false;   // Tecplot files
  bool lsuper = false;     // SUPER ASCII files
  bool lwrtascii = false;  // legacy ASCII model files
  bool lobscells = false;  // at least one observation cell was read
  bool ldebug = false;     // debug mode (DEBUG_MODE)

  // Statistics: the windows (GLOBAL_STATISTICS only lends its window to the
  // other three), the sample counters and the accumulators. The accumulators
  // have ncellsD elements and exist only for the kinds that are on.
  StatsWindow statglobal, statflow, statsed, statsal;
  int nstatflow = 0, nstatsed = 0, nstatsal = 0;
  Array1<float> stcurmax_mag, stcurmax_x, stcurmax_y, stwsemax, stcurres_mag, stcurres_x, stcurres_y, sthydroper,
      stwsegrad, stcurgrad, stbedgrad, stresp, stresu, stresv;
  Array1<float> stqtnet_x, stqtnet_y, stqtnet_mag, stqtgross_x, stqtgross_y, stqtgross_mag, stqtpos_x, stqtneg_x,
      stqtpos_y, stqtneg_y, stqtavg_x, stqtavg_y, stqtavg_mag;
  Array1<float> stsalavg;

  // The Tecplot time-series file (hisfile), open for the whole run while Tecplot
  // output is on; APPEND_TECPLOT writes to it.
  std::shared_ptr<std::ostream> hisunit;
};

}  // namespace hov
