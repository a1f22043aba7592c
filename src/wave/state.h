// State of the wave model (m.wave): options, file names, grid and depth, input
// fields, spectra, cell lists, per-step fields, results and counters.
//
// It persists between calls of HOV_WAVE, so that in run mode 3 the first call sets
// the model up and each later call runs one step on that set-up. The per-cell fields
// are allocated at set-up to the grid read: cell fields ni x nj, corner fields one
// more each way; a pass on a turned grid (imod 1 or 3) views the same storage as
// nj x ni. Spectral arrays keep their fixed extent of kMaxWaveBins.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/arrays.h"
#include "platform/records.h"
#include "platform/team_size.h"
#include "wave/column_work.h"

namespace hov {

struct Io;

// Limits of the wave model, checked where the input is read.
inline constexpr int kMaxWaveGrid = 2500;     // columns ni and rows nj
inline constexpr int kMaxWaveBins = 50;       // frequencies nfreq and directions ndir
inline constexpr int kMaxWaveCells = 4000;    // output cells kout and nest cells knest
inline constexpr int kMaxFwdRefl = 10000;     // forward-reflection cell list
inline constexpr int kMaxBckRefl = 5000;      // backward-reflection cell list
inline constexpr int kMaxRunupCells = 80000;  // run-up cells

// A cell (column i, row j) of the wave grid.
struct WaveCellIndex {
  int i = 0, j = 0;
};

// A listed cell of the structure lists (file orientation): land, reef and trench
// cells (value: feature depth), run-up cells (value: ground level) and bottom-mound
// cells (value: crest elevation; kind 4 or 5).
struct WaveListCell {
  int i = 0, j = 0;
  int kind = 0;
  float value = 0.0f;
};

// A breakwater cell (file orientation): kind 3, 6 or 7, vs its value (draft, or depth
// without the breakwater), ws the depth before the structure.
struct WaveBreakwaterCell {
  int i = 0, j = 0;
  int kind = 0;
  float vs = 0.0f, ws = 0.0f;
};

// The nineteen wave file names, in the order of the ".sim" key table.
struct WaveFileNames {
  std::string optsfile = "options.std";
  std::string depfile = "dep.in";
  std::string curfile = "current.in";
  std::string specfile = "spec.in";
  std::string wavfldfile = "wavfld";
  std::string selhtsfile = "selhts.out";
  std::string obsfile = "spec.out";
  std::string nestfile = "nest.out";
  std::string brkfile = "break";
  std::string radsfile = "radstress";
  std::string strucfile = "struct.dat";
  std::string etafile = "eta.in";
  std::string mudfile = "mud.dat";
  std::string fricfile = "friction.dat";
  std::string freffile = "forward.dat";
  std::string breffile = "backward.dat";
  std::string wavwndfile = "wind.dat";
  std::string xmdfname = "hov-wave_out.h5";
  std::string setupfile = "setup.wav";

  // Where the names came from, for the messages of a file that cannot be opened: the
  // ".sim" file read (empty when none was), why its key lines were not read (empty
  // when they were), whether its header placed the grid, and the record of the key
  // line that set each name of the key table (0: none did, the name is the default).
  std::string simfile;
  std::string unread;
  bool placed = false;  // the header gave the grid origin x, y and azimuth
  std::vector<long> keylines;
};

// What the caller of HOV_WAVE tells the wave model of the run around it (everything
// the wave model reads of the run); HOV_WAVE keeps it in m.wave.call for the step it runs.
struct WaveCall {
  int ncycle = 0;          // steering cycle of a run-mode-3 call: 1 for the first call, then 2, 3, ...
  bool coldstart = true;   // the flow run started cold; a hot start's first steered call skips the
                           // spectra of the time the flow has already run, and its wave data file
                           // keeps the steps of the run it continues
  bool lsediment = false;  // the flow's sediment switch: a steered data file with a moving bed holds the depth
  bool steered = false;    // run mode 3: the steering runs the wave model inside a flow run
  std::string simdir;      // folder of the ".sim" file (with its trailing separator), or empty
  std::string wavsimfile;  // base name of the ".sim" file followed by ".sim"; empty without one
  float dtsteer = -1.0f;   // steering interval, s
  double timesec = 0.0;    // model time of the flow run at the call, s
  double reftime = 0.0;    // Julian date of the run's start (the steered data file's reference time)
  double time = 0.0;       // run mode 3: the model time the wave run belongs to, h (its stamp in the data file)
  int continued = 0;       // run mode 3, a hot start that continues the wave runs of an earlier run: the
                           // wave runs that run made. The call only sets the model up, passing over their
                           // spectrum records; the steps that follow count on from them.
};

struct WaveState {
  // The current call's record of the run: steering cycle, start kind, sediment switch,
  // run mode, ".sim" file, steering interval, model time and reference time.
  WaveCall call;

  // Where the fixed-name side files ("std.dat", "nest.dat", "struct.dat", "wind.dat",
  // "wave.spc", the cycle counters) are looked for: the working folder (empty), or a
  // folder with its trailing separator.
  std::string workdir;

  // Constants, set at every full set-up.
  float gravw = 0.0f, piw = 0.0f, halfpiw = 0.0f, twopiw = 0.0f, deg2radw = 0.0f;

  // Options (options file and "std.dat").
  int iprp = 1, icur = 0, ibk = 0, irs = 0, kout = 0, ibnd = 0, iwet = 0, ibf = 0, iark = 0, iarkr = 0;
  float akap = 1.0f, bf = 0.0f, ark = 0.5f, arkr = 0.3f;
  int iwvbk = 0, nonln = 0, igrav = 0, irunup = 0, imud = 0, iwnd = 0, isolv = 0, ixmdf = 0, iproc = 1, iview = 0;

  // File names and the grid's placement (".sim" file).
  WaveFileNames names;
  std::string simname;  // the ".sim" file of the run, "none" without one
  float xorig = 0.0f, yorig = 0.0f, azimuth = 0.0f, azsin = 0.0f, azcos = 0.0f;

  // Grid, depth and water level.
  int ni = 0, nj = 0;  // file orientation outside a call; exchanged during a step with imod 1 or 3
  float dxw = 0.0f;    // cell size in x from the depth file's header, m
  Array1<float> dxa, dya;  // column and row widths, m
  Array2<float> depw;      // depth of the step, m, positive down (file orientation)
  Array2<float> depin;     // depth input (set-up copy, or the steering's), file orientation
  Array2<float> etain;     // water-level input, file orientation
  Array2<float> uin, vin;  // current input along the grid's x and y axes, m/s, file orientation
  // Run mode 3 with a moving bed: the steering hands the present still-water depths in
  // depin, and the set-up's dry test reads them in place of the depth file's.
  bool depin_moving = false;
  Array2<float> wsetup;    // water level per cell; later the wave set-up of the march, m
  float dmax = 0.0f, dmin = 0.0f, dmax1 = 0.0f, dmin1 = 0.0f, hcalm = 0.0f, hbmax = 0.0f;
  int nim = 0, njm = 0, nip1 = 0, njp1 = 0;  // march columns and rows of the step, and one more
  Array1<float> dxm, dym;                    // column and row widths in the step's orientation
  Array2<float> dwt;                         // total depth of the step, step orientation
  Array2<int> kcell;                         // cell kind of the step

  // Spectrum file and the step's spectrum.
  std::unique_ptr<RecordReader> specin;  // the spectrum file (or "nest.dat"), open between calls
  std::unique_ptr<RecordReader> spc2in;  // the second spectrum file "wave.spc"
  // Where the spectrum input stands, for its messages: the record of the spectrum file
  // last begun (with nested input its cycle), counted from its first again after a
  // reset, and the line of its header; the record of "wave.spc" last begun; in run
  // mode 1 where the input ended inside a record (said at the end of the run).
  int specrec = 0, spc2rec = 0;
  long spechead = 0;
  std::string input_end;
  std::unique_ptr<RecordReader> etaunit; // the water-level file, open after its first block
  std::unique_ptr<RecordReader> curin;   // the current file, open between steps while icur is 1
  std::unique_ptr<RecordReader> windin;  // the wind file, open from the set-up while iwindf is 1
  std::unique_ptr<RecordReader> strucin; // the structure file, open from its detection to its reading
  int ncx = 0, ncy = 0;                  // the current file's header: columns and rows (file orientation)
  float fmax = 0.0f; // largest bottom-friction value of the pass
  int nfreq = 0, ndir = 0, nnest = 0;
  float aznest = 0.0f;
  // Nested input, per nest point 1..nnest (+ the two ends of the seaward boundary):
  // position, cap height, energy (then relative to the mean) and mean direction (then
  // its offset from the combined mean in bins); the wind speed, peak frequency and level
  // of points 2..nnest, and their spectra (frequency, direction bin, point).
  Array1<float> xnest, ynest, hnest, enest, dnest;
  Array1<float> wspdnest, fpknest, wlevnest;
  Array3<float> nestspec;
  Array1<float> freq = Array1<float>(kMaxWaveBins);
  Array1<float> freqw = Array1<float>(kMaxWaveBins);
  Array1<float> dfreq = Array1<float>(kMaxWaveBins);
  Array2<float> spec = Array2<float>(kMaxWaveBins, kMaxWaveBins);  // spec(frequency, direction bin)
  Array2<float> specwork = Array2<float>(kMaxWaveBins, kMaxWaveBins);  // scratch copy of spec
  std::vector<double> readbuf;  // values of one list-directed read of the spectrum input
  int nfw = 0, jd1 = 0, jd2 = 0, ifast = 0, iprpw = 0;
  float dth = 0.0f;
  int istamp = 0;
  float wspd = 0.0f, wdir = 0.0f, fpk = 0.0f, wlev = 0.0f, hsin = 0.0f;
  bool wdir_rad = false;  // the pass's regrouping has turned wdir into radians
  int kmid = 0;           // middle direction bin of the pass, (ndir + 1) / 2

  // Spectral work of the pass (the bins angd, cosd, sind are with the march's values below).
  Array1<float> e1d = Array1<float>(kMaxWaveBins);      // one-dimensional spectrum of the pass
  Array1<float> wspread = Array1<float>(kMaxWaveBins);  // wind-sea spreading weight per direction bin
  float omwind = 0.0f;  // wind-sea peak angular frequency, rad/s

  // Cell lists given in the options file (file orientation).
  Array2<int> ijout = Array2<int>(2, kMaxWaveCells);  // ijout(1, k) = i, ijout(2, k) = j of output cell k
  int knest = 0;
  Array1<int> inest = Array1<int>(kMaxWaveCells);
  Array1<int> jnest = Array1<int>(kMaxWaveCells);
  bool knest_read = false;  // a nest-cell count was read (the nest output file is then opened)

  // Structure lists (file orientation) and their per-pass values.
  int nstr1 = 0, nrunup = 0, nstr3 = 0, nstr45 = 0;
  Array1<WaveListCell> struclist;          // land, reef and trench cells
  Array1<WaveListCell> runuplist;          // run-up cells
  Array1<WaveBreakwaterCell> stranslist;   // breakwater cells
  Array1<WaveListCell> moundlist;          // bottom-mound cells
  Array1<float> bmsub = Array1<float>(kMaxWaveCells);  // submergence of each mound cell in the pass, m
  Array1<int> bmflag = Array1<int>(kMaxWaveCells);     // 1: the level falls towards the march at the mound
  std::vector<WaveCellIndex> blocklist;  // the cells of "block.dat" on the turned grid of the pass

  // Reflection coefficient lists of a pass.
  int nfrc = 0, nbrc = 0;
  Array1<float> cfr = Array1<float>(kMaxFwdRefl);
  Array1<float> cbr = Array1<float>(kMaxBckRefl);

  // Per-step input fields, step orientation.
  Array2<float> frfl, brfl, fricw, mudw, ucur, vcur, uwnd, vwnd;

  // Results of a step (orientation of the last step, imod).
  Array2<float> wheight, wperiod, wdirec, qwork, wdiss, rsgx, rsgy;
  Array2<float> sxx, syy, sxy;                      // radiation stresses per unit density, m3/s2
  Array2<float> dsxxdx, dsxydx, dsxydy, dsyydy;     // their derivatives
  Array2<float> eflx, efly;                         // energy flux along and across the march
  Array2<float> rsgwork1, rsgwork2;                 // the first pass's forcing during a two-pass step
  Array1<float> crunup;                             // run-up slope coefficient per row (1.0 at a pass start)
  Array2<int> ibr;
  Array2<float> hsave, tsave, dsave;
  // The six fields in which the two passes of a step combine.
  Array2<float> hswell, tswell, dswell, hsea, tsea, dsea;
  Array2<float> turnwork;  // scratch field (the 180-degree turn after pass 1, a level block)
  Array2<float> depwork;   // scratch field of the depths read again with a level block

  // Counters and flags.
  int itms = 0, ipass = 0, imod = 0, iwindf = 0, lwavspc = 0;
  bool turned = false;  // ni and nj are exchanged (a pass with imod 1 or 3 is under way)
  bool lnest = false, leta = false, lmud = false, lfric = false;
  int isteer = 0, ncycsw = 0, inst = 0, ncycnest = 0;
  bool setup_done = false;  // a full set-up has run (run mode 3 steps on it)
  int itms0 = 0;            // the steps of an earlier run that the set-up passed over (a continued run):
                            // itms counts on from them, and step itms0 + 1 is this run's first
  bool input_ended = false; // the spectrum input has ended (run mode 3: later calls run no step)

  // Values the pass preparation hands the march (in the step's orientation). Rows and
  // columns are sized to the larger grid extent, corner fields to one more each way.
  float hfac = 4.0f;                                  // height factor: H = hfac sqrt(E)
  Array1<float> angd = Array1<float>(kMaxWaveBins);   // bin directions from the march axis, radians
  Array1<float> cosd = Array1<float>(kMaxWaveBins);
  Array1<float> sind = Array1<float>(kMaxWaveBins);
  float thpk = 0.0f;                                  // the pass's direction, radians
  float tpk = 0.0f, wl0 = 0.0f;                       // peak period (s), deep-water length (m)
  int kfpk = 1;                                       // frequency bin nearest the peak
  int lfrefl = 0, lbrefl = 0;                         // forward and backward reflection in use
  int lblock = 0;                                     // "block.dat" in use
  int icstr = 10000;                                  // column before the first structure column
  Array1<float> hrow, rowth;                          // reference height and mean direction per row
  Array1<float> rowfac, rowshift;                     // boundary energy factor and shift (bins) per row
  Array1<float> dcolmin;                              // shallowest total depth per column
  Array1<int> nonuni2, nonuni3;                       // per-column non-uniformity flags
  Array2<float> dwtn, ucurn, vcurn;                   // total depth and current at cell corners
  Array2<int> ijfr = Array2<int>(2, kMaxFwdRefl);     // forward-reflection cells (march column, row)
  Array1<float> angfr = Array1<float>(kMaxFwdRefl);   // their face angles, degrees
  Array2<int> ijbr = Array2<int>(2, kMaxBckRefl);     // backward-reflection cells
  Array1<float> angbr = Array1<float>(kMaxBckRefl);
  // Backward reflection of a march: incident spectra (listed cell, frequency, direction) of
  // the backward-reflection cells, the kinds as the march started and, during the sweep,
  // what the mirrored grid cannot give back.
  Array3<float> specinc;
  Array2<int> kcellmarch, kcellsweep, reflmask;
  std::vector<float> dwtnlast;

  // Spectral solver state of the march (step orientation; rows 1..njm).
  Array3<float> espec, especold;          // (row, frequency, direction): column spectrum, previous column
  Array3<float> wnum;                     // (row, frequency, direction): wave numbers of the column
  Array1<float> rowdep, rowslope, rowlen, rowcel, rowsig;  // per row: the local mean wave
  Array1<float> rowdb;                    // per row: breaking loss rate of the column being solved, 1/s
  Array1<float> m0row, m0rowold;          // row energy of the column, and of the previous column
  Array1<float> hsrow, hqprow, pkdir, fprow;  // per row: Hs, mean Hs/sqrt(Qp), peak direction, peak frequency
  Array1<float> hsteady, hrun;            // per row: steady and running heights of the run-up
  float dxstep = 0.0f;                    // width of the current march step, m
  int inobrk = 0, ibackpass = 0;          // breaking off / backward sweep running
  int isteplock = 0;                      // single-column steps from now on in this march
  int nsolvefail = 0;                     // column solver failures in this march
  Array1<ColumnWork> colwork;             // one work per frequency bin of the column solve (wact, sigprev, eqs, ...)
  int nrowwork = 0;                       // rows the works are sized for
  Array1<int> segjs, segje;               // row segments of the column being solved
  Array1<float> rowscratch;               // scratch row
  Array3<float> specsave;                 // (cell, frequency, direction): spectra of output and nest cells

  // Output channels, opened at set-up and appended to by every step until the run ends.
  std::ofstream obsout;     // "spec.out": spectra at the output cells
  std::ofstream selhtsout;  // "selhts.out": summaries at the output cells
  std::ofstream wavfldout;  // "wavfld": wave field file (ixmdf 0)
  std::ofstream nestout;    // "nest.out": nest spectra
  std::ofstream nstout;     // "nst.dat": nest spectra of a steering chain
  std::ofstream brkout;     // "break": breaking flags or dissipation
  std::ofstream totalout, swellout, seaout;  // "total.wav", "swell.wav", "sea.wav"
  std::ofstream radsout;    // "radstress": wave forcing
  std::ofstream setupout;   // "setup.wav": set-up field file
  std::ofstream ptsout;     // "wave.pts": values at the point set of "simgrid.dat"
  int ncycwind = 0;         // wind cycles already run ("wind1.dat"), for the per-step wind input
  // Work fields of the step outputs, sized to the grid read (file orientation counts;
  // the step views them turned).
  Array2<float> wlevel;     // water-level field L of the step, step orientation
  Array2<float> depcopy;    // depths read again from the depth file, file orientation
  Array2<float> xchg;       // pass exchange buffer ("setup.dat")
  Array1<float> xcen, ycen; // column and row centres of the step's grid, m
  Array1<float> xfwork;     // values of one data-file time step (two per cell for a vector)
};

// What every routine of the wave model works on: its own state and the console and
// diagnostics file it writes. The caller lends both (in a run, the Model's wave state
// and console); what the wave model reads of the run comes in the call (m.wave.call).
struct WaveModel {
  WaveState& wave;
  Io& io;
};

// Threads of the wave model's parallel loops: the current team (which follows the
// processors other programs leave free), at most iproc.
inline int wave_threads(const WaveState& w) { return threads::team_within(w.iproc); }

}  // namespace hov
