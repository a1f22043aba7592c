// Run control (m.run): start-up choices, file names, the model clock and the
// time-step control.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/records.h"

namespace hov {

// What a run does (m.run.irunmode).
enum class RunMode {
  wave_alone = 1,               // the wave model alone
  flow_alone = 2,               // the flow model alone
  flow_with_waves = 3,          // flow with the wave model run in line (steered)
  flow_with_wave_datasets = 4,  // flow with wave datasets
};

struct RunState {
  // Start-up (set by STARTUP and the steering pre-scan).
  RunMode irunmode = RunMode::flow_with_waves;
  bool flowon = false, waveon = false, lcardin = false;
  std::string cardfile;    // card file name (the dispatcher puts flowpath in front)
  std::string flowpath;    // folder of the card file, with its trailing separator; empty for the working folder
  std::string projname;    // base name of the card file
  std::string wavsimfile;  // base name of the ".sim" file followed by ".sim"
  std::string simdir;      // folder of the ".sim" file
  float dtsteer = -1.0f;   // steering interval, s; below 0 = not given
  int iwsemeth = -1;       // flow-to-wave water-level method 1..3; below 1 = not given
  std::string diagfile;    // diagnostics file name
  bool ldebug = false;     // debug mode (DEBUG_MODE, an output card): debug lines, NaN checks, debug datasets
  long iline = 0;          // card-word counter of the card file
  std::unique_ptr<RecordReader> cards;  // the card file while it is being read (the card-file handle)
  // The card of each single-valued setting and where it was last met, for the
  // warning of a card given twice and for checks made after the cards.
  struct CardLine {
    std::string card;
    long line = 0;
    std::string file;
  };
  std::map<std::string, CardLine, std::less<>> cardlines;

  // Names derived from the card file by the dispatcher.
  std::string gridfile, paramsfile, solfile, telfile, hisfile, datfile, sedfile, bedfile;
  bool ltelgrid = false;
  // Files named on dataset, wind and salinity cards (their readers add them): inputs of
  // the run, which the removal of old output never deletes.
  std::vector<std::string> inputfiles;

  // Model clock. Held in 64-bit reals: a 32-bit clock stops advancing on long runs.
  double timesec = 0.0;  // s
  double timehrs = 0.0;  // h
  // Time-step control.
  int ntime = 0;         // step counter
  int nspinup = 0;       // spin-up steps
  int nquiet = 0;        // steps since the last change of the time step
  float dtime = 0.0f;    // current time step, s
  float dtcard = 0.0f;   // card time step, s (upper bound of dtime)
  float durrun = 0.0f;   // run duration, h
  float stimet = 0.0f;   // end time of the run, s
  float rampdur = 0.0f;  // ramp duration, h
  float ramp = 0.0f;     // ramp factor 0..1

  // Run reports.
  double cpustart = 0.0, cpuend = 0.0;      // processor time, s
  double clockstart = 0.0, clockend = 0.0;  // wall clock, h on the JULIAN_DAY scale
};

}  // namespace hov
