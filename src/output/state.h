// State of the output subsystem.
#pragma once

#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_time_list.h"
#include "platform/arrays.h"

namespace hov {

class RecordReader;

// One kind of solution output with its own schedule and data file (13 of them,
// numbered as the constants below).
struct OutputGroup {
  std::string name;
  bool active = false;     // the group has a non-empty schedule
  std::string file;        // data file of the group's datasets (with the flow folder once set up)
  int listno = 0;          // number of the output time list that drives the group; 0 = none
  std::string listcard{};  // the card that set listno, for messages
  int next = 1;            // index into times of the next output time still to come
  int ntimes = 0;          // number of entries in times
  Array1<double> times{};  // the group's own copy of its list, h
  // The time the group was last due (h; NaN before the first), and the listed
  // times of the run it passed without output (no step came near enough).
  double lastdue = std::numeric_limits<double>::quiet_NaN();
  int nskipped = 0;

  // Sets the list number from a card (the card is named in messages).
  void set_list(int n, std::string_view card) {
    listno = n;
    listcard = std::string(card);
  }
};

// One observation-cell group (4 of them: 1 time series, 2 flow rate, 3 transport,
// 4 bed).
struct ObsCellGroup {
  std::string name;
  bool active = false;                   // a begin card of the group was read
  float increment = 0.0f;                // output interval, s
  int nvar = 0;                          // variables of the group
  std::vector<std::string> varnames{};   // one output file each
  std::vector<int> units{};              // file unit per variable (observation files)
  std::vector<std::string> filenames{};  // output file per variable (observation files)
  int ncells = 0;                        // observation cells read (those kept once set up)
  Array1<int> cells{};                   // grid record ids as read (model cells once set up)
  Array1<int> ids{};                     // the kept ids as read, for the header lines (set up)
};

// The output groups.
inline constexpr int kWseGroup = 1;
inline constexpr int kVelGroup = 2;
inline constexpr int kEddyGroup = 3;
inline constexpr int kSedGroup = 4;
inline constexpr int kMorphGroup = 5;
inline constexpr int kSaltGroup = 6;
inline constexpr int kWaveGroup = 7;
inline constexpr int kWindGroup = 8;
inline constexpr int kTransGroup = 9;
inline constexpr int kBedGroup = 10;
inline constexpr int kSedmixGroup = 11;
inline constexpr int kWaveadvGroup = 12;
inline constexpr int kShearGroup = 13;
inline constexpr int kOutputGroups = 13;
inline constexpr int kObsGroups = 4;
// Null value of every dataset written from the cells.
inline constexpr float kNullValue = -999.0f;

// The time window of one statistics kind. The cards give hours; the reader
// keeps seconds of model time.
struct StatsWindow {
  float tstart = 0.0f;  // start of the window, s
  float tend = 0.0f;    // end of the window, s
  float tinc = 0.0f;    // sampling interval, s
  bool on = false;      // the kind is switched on
};

// A field of the wave grid as a hot-start file holds it: node (i, j) at (j - 1) niw + i.
struct HotStartWaveGridField {
  bool read = false;
  std::vector<float> values;
  std::string path;  // its dataset path in the file (messages)
};

// The wave state of a steered run (run mode 3) that a hot start continues, as
// READ_HOTSTART found it in the initial-condition file, beside the two levels and their
// times, which it reads straight into the wave forcing (m.flow.waves); the steering
// start puts the rest in place, once the wave grid exists, instead of running the wave
// model afresh.
struct HotStartWaves {
  bool levels = false;                   // both levels, their times and the wave-run count were read
  int ncycle = 0;                        // the wave runs the continued run made
  bool wet = false;                      // wetwav was read (with sediment transport)
  Array1<float> wetwav;                  // wet since the last wave run, ncellsD
  HotStartWaveGridField rollwav;         // the roller energy (with the roller)
  HotStartWaveGridField depin;           // the wave model's depth (with sediment transport: the moving bed)
};

struct OutputState {
  // The four output time lists, numbered 1 to 4.
  Array1<OutputTimeList> timelist = Array1<OutputTimeList>(4);
  Array1<OutputGroup> outgroup = Array1<OutputGroup>(kOutputGroups);
  Array1<ObsCellGroup> obsgroup = Array1<ObsCellGroup>(kObsGroups);
  // Listed output times up to this time (h) lie before the run's first step or
  // are stored already (a hot start): a group passes them without a word. Set
  // by the check of the output times before the run.
  double skipfrom = -std::numeric_limits<double>::infinity();

  // Hot start (HOTSTART_DEFAULTS, the hot-start cards). Times are hours of model time.
  bool coldstart = true;                        // true: cold start; false: hot start from icfile
  std::string icfile = "Initial_Cond_File.h5";  // initial-condition file; "NONE" after a DEFAULT or NONE card
  std::string icpath = "Datasets";              // group of the datasets inside icfile
  double ictime = -999.0;                       // INITIAL_CONDITION_TIME, h; negative when not given
  std::string hsfile = "Hot_Start.h5";          // hot-start file the run writes
  std::string hspath = "Datasets";              // group of the datasets inside hsfile (no card)
  float hstime = 0.0f;                          // HOT_START_TIME
  bool lhstime = false;                         // HOT_START_TIME was read
  float hsinterval = 0.0f;                      // AUTO_HOT_START_INTERVAL
  bool lhsinterval = false;                     // AUTO_HOT_START_INTERVAL was read
  bool lhotstart = false;  // hot-start output on: the flow driver offers every step to WRITE_HOTSTART
  // Times of a hot start stay 64-bit: the restart clock and the last stored
  // output time keep the values stored in the files.
  double hottime = -1.0;   // last output time already in the run's solution file, h; -1 when none
  bool lceqstart = false;  // the initial condition held no sediment concentrations
  // The clock at the previous offer to WRITE_HOTSTART (h); NaN before the first,
  // when the run's start time stands in for it.
  double hsclock = std::numeric_limits<double>::quiet_NaN();
  // Called after each dataset of a hot-start write with the dataset's name
  // (tests inject a failed write there); empty in a run.
  std::function<void(const std::string&)> hotstart_dataset_written;
  // The wave state a run-mode-3 hot start continues (READ_HOTSTART).
  HotStartWaves hotwaves;

  // Output switches.
  int xfcompress = 0;      // deflate level of new datasets (XMDF_COMPRESSION ON: 1); 0 writes no filter
  bool lwavdet = false;    // wave-detail group (OUTPUT_WAVE_DETAILS)
  bool ltecplot = false;   // Tecplot files
  bool lsuper = false;     // SUPER ASCII files
  bool lwrtascii = false;  // legacy ASCII model files
  bool lobscells = false;  // at least one observation cell was read

  // Statistics: the windows (GLOBAL_STATISTICS only lends its window to the
  // other three), the sample counters and the accumulators. The accumulators
  // have ncellsD elements and exist only for the kinds that are on.
  StatsWindow statglobal, statflow, statsed, statsal;
  int nstatflow = 0, nstatsed = 0, nstatsal = 0;
  // Model time (s) of the last flow sample: a time is sampled at most once.
  double statflowlast = std::numeric_limits<double>::quiet_NaN();
  double statsedlast = std::numeric_limits<double>::quiet_NaN();  // the same for sediment
  double statsallast = std::numeric_limits<double>::quiet_NaN();  // and for salinity
  Array1<float> stcurmax_mag, stcurmax_x, stcurmax_y, stwsemax, stcurres_mag, stcurres_x, stcurres_y, sthydroper,
      stwsegrad, stcurgrad, stbedgrad, stresp, stresu, stresv;
  Array1<float> stcuravg;  // sum of the speeds uv, then their mean ("Current_Average_Mag")
  Array1<float> stqtnet_x, stqtnet_y, stqtnet_mag, stqtgross_x, stqtgross_y, stqtgross_mag, stqtpos_x, stqtneg_x,
      stqtpos_y, stqtneg_y, stqtavg_x, stqtavg_y, stqtavg_mag;
  Array1<float> stsalavg;

  // Work arrays of the output (sized on first use, kept for the run): the
  // grid-record buffer of the dataset writers (2 ncellsfull) and three per-cell
  // fields of GLOBAL_OUTPUT (ncellsD each).
  Array1<float> recbuf;
  Array1<float> work1, work2, work3;
  // SUPER dataset files already written in this run (by short name).
  std::vector<std::string> superdone;

  // The Tecplot time-series file (hisfile), open for the whole run while Tecplot
  // output is on; APPEND_TECPLOT writes to it.
  std::shared_ptr<std::ostream> hisunit;

  // Legacy ASCII model files (ASCII_FILE_NAMES): cell table, boundary lists,
  // flux and water-level series, run parameters; the cell-table file held open
  // for the reader after ASCII_FILE_NAMES.
  std::string geofile, bndfile, rivfile, wsefile, flpfile;
  std::shared_ptr<RecordReader> geounit;
  int legacystart = 0;  // start kind of the run parameters file (0 cold, 1 hot); no effect
  // Kind-3 water-level segment of the legacy series file: a value, an interval
  // (s) and three values per boundary cell of the segment, kept as read.
  float wse3value = 0.0f, wse3interval = 0.0f;
  Array2<float> wse3cells;  // (3, cells of the segment)
};

}  // namespace hov
